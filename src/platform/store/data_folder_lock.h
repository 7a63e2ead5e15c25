#pragma once
// One game per data folder: an exclusive lock on a file in it, held while the game runs and
// taken by the save inspector before it changes anything.
#include <string>

namespace pitfolk {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "pitfolk.lock";

  DataFolderLock() = default;
  ~DataFolderLock() { Release(); }
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  enum class Outcome { kTaken, kHeldElsewhere, kFailed };
  // Never waits: a folder in use is refused at once. `error` says why it was not taken.
  Outcome Acquire(const std::string& dataDir, std::string& error);
  void Release();
  [[nodiscard]] bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace pitfolk
