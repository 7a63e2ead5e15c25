/*
 * Sends each line to stderr, an append-only file and a bounded deque in memory, each independently
 * of the others. The descriptor and a running byte count are shared state: opening sets them,
 * writing advances the count, and rotation resets both.
 */
#include "platform/log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/files.h"

namespace pitfolk {

Log::~Log() {
  CloseFile();
}

void Log::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool Log::OpenFile(const std::string& path) {
  CloseFile();
  path_ = path;
  openError_.clear();
  fd_ = OpenPrivateForAppend(path_, openError_);
  if (fd_ < 0) return false;
  struct stat info {};
  // Appending continues an existing file, so its present size counts towards the limit.
  fileBytes_ = ::fstat(fd_, &info) == 0 ? static_cast<long>(info.st_size) : 0;
  if (fileBytes_ >= kRotateBytes) Rotate();
  return fd_ >= 0;
}

void Log::Rotate() {
  CloseFile();
  // The one old file is replaced; a player's log never grows without bound.
  std::rename(path_.c_str(), (path_ + ".1").c_str());
  std::string why;
  fd_ = OpenPrivateForAppend(path_, why);
  fileBytes_ = 0;
}

void Log::Line(std::string_view text) {
  if (echoToStderr_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (fd_ >= 0) {
    std::string line(text);
    line += '\n';
    // With 1048570 bytes written, a 10-byte line (newline included) would pass 1048576, so it
    // starts the new file. An empty file takes even an oversized line.
    if (fileBytes_ + static_cast<long>(line.size()) > kRotateBytes && fileBytes_ > 0) Rotate();
    if (fd_ >= 0 && ::write(fd_, line.data(), line.size()) > 0) {
      fileBytes_ += static_cast<long>(line.size());
    }
  }
  if (keepLines_) {
    // A long session logs for hours; memory keeps only the tail.
    while (!lines_.empty() && lines_.size() >= keptLines_) {
      lines_.pop_front();
      ++droppedLines_;
    }
    lines_.emplace_back(text);
  }
}

}  // namespace pitfolk
