/*
 * Reads, appends to and replaces files through POSIX descriptors, and finds the program's folder.
 * Reading and appending open first and then check the open descriptor, so the file checked is the
 * file used. Both appends go through OpenPrivateForAppend, and WriteAll does the writing for
 * appends and replacements alike. Failures come back as a result with the reason in `why`, apart
 * from ExecutableDir, which returns an empty string.
 */
#include "platform/files.h"

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pitfolk {

// Use `text` only on kOk: a read that fails or passes the limit midway leaves the part already
// read in it.
ReadOutcome ReadRegularFile(const std::string& path, std::string& text, std::string& why,
                            std::size_t maxBytes) {
  text.clear();
  // Non-blocking, so opening a FIFO with no writer returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return errno == ENOENT ? ReadOutcome::kMissing : ReadOutcome::kUnreadable;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    ::close(fd);
    return ReadOutcome::kNotRegular;
  }
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    why = "it is larger than " + std::to_string(maxBytes) + " bytes";
    ::close(fd);
    return ReadOutcome::kUnreadable;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // A signal interrupted the read before any data came; nothing is lost by asking again.
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ::close(fd);
      return ReadOutcome::kUnreadable;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    // The size is checked again while reading, because the file may grow after fstat and some
    // system files report a size of 0.
    if (text.size() > maxBytes) {
      why = "it is larger than " + std::to_string(maxBytes) + " bytes";
      ::close(fd);
      return ReadOutcome::kUnreadable;
    }
  }
  ::close(fd);
  return ReadOutcome::kOk;
}

// The caller owns the returned descriptor and must close it.
int OpenPrivateForAppend(const std::string& path, std::string& why) {
  // O_NOFOLLOW makes a link as the last part of the path fail with ELOOP. O_NONBLOCK makes a FIFO
  // without a reader fail at once instead of waiting for one.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = errno == ELOOP ? std::string("a link is in its place") : std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
    ::close(fd);
    return -1;
  }
  // A file an earlier version made with the umask is closed up too.
  if ((info.st_mode & 077) != 0) ::fchmod(fd, 0600);
  return fd;
}

namespace {

bool WriteAll(int fd, const std::string& text, std::string& why) {
  std::size_t done = 0;
  while (done < text.size()) {
    // One write may take only part of the text, so the next starts at the first byte not yet
    // written.
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      why = std::strerror(errno);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

bool AppendToPrivateFile(const std::string& path, const std::string& text, long rotateBytes,
                         std::string& why) {
  struct stat info {};
  // lstat sees a link itself, so a link is not renamed here and the append then refuses it. With a
  // limit of 1000, a file of 900 bytes takes 100 more as it is, but 101 more rotate it first. An
  // empty file is not rotated, even for a text over the limit.
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      info.st_size + static_cast<long>(text.size()) > rotateBytes) {
    std::rename(path.c_str(), (path + ".1").c_str());
  }
  return AppendToPrivateFile(path, text, why);
}

bool WritePrivateFile(const std::string& path, const std::string& text, std::string& why) {
  // The temporary file sits in the same folder because rename cannot cross file systems. A
  // leftover under this name is unlinked first, since O_EXCL fails on an existing file.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  ::unlink(temporary.c_str());
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  // The umask may only take bits away; this makes sure of the rest.
  ::fchmod(fd, 0600);
  bool ok = WriteAll(fd, text, why);
  // Some file systems report a failed write only at close, so this must come before the rename. An
  // earlier error keeps its own message.
  if (::close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool AppendToPrivateFile(const std::string& path, const std::string& text, std::string& why) {
  const int fd = OpenPrivateForAppend(path, why);
  if (fd < 0) return false;
  if (!WriteAll(fd, text, why)) {
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

std::string ExecutableDir() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  std::error_code ec;
  // This link is Linux's path to the running program; with `ec` a failure gives an empty string
  // instead of an exception.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
#endif
}

}  // namespace pitfolk
