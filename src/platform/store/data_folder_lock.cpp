#include "platform/store/data_folder_lock.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace pitfolk {

#ifdef __EMSCRIPTEN__
// A browser tab has its own storage and no second process to share it with.
DataFolderLock::Outcome DataFolderLock::Acquire(const std::string&, std::string&) {
  return Outcome::kTaken;
}
void DataFolderLock::Release() {}
#else
DataFolderLock::Outcome DataFolderLock::Acquire(const std::string& dataDir, std::string& error) {
  Release();
  const std::string path = dataDir + "/" + kFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return Outcome::kFailed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = "another game is running on the data folder " + dataDir;
      return Outcome::kHeldElsewhere;
    }
    error = "cannot lock the data folder " + dataDir + ": " + std::strerror(why);
    return Outcome::kFailed;
  }
  fd_ = fd;
  return Outcome::kTaken;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  // Closing drops the lock; the file stays, so no two games race to create it.
  ::close(fd_);
  fd_ = -1;
}
#endif

}  // namespace pitfolk
