// Opening the store: the folder check, recovery of a damaged file, and backups.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/store/key_value_store.h"
#include "platform/store/store_backups.h"
#include "platform/store/store_file.h"

namespace pitfolk {
namespace fs = std::filesystem;
namespace {

// Proves the folder takes new files, so a read-only folder is never taken for a damaged store.
bool CanWriteIn(const std::string& dir, std::string& why) {
  std::string probe = (fs::path(dir) / (std::string(KeyValueStore::kFileName) + ".probe-" +
                                        std::to_string(getpid())))
                          .string();
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  bool wrote = ::write(fd, "x", 1) == 1;
  if (!wrote) why = std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return wrote;
}

std::string FileName(const std::string& path) {
  return fs::path(path).filename().string();
}

}  // namespace

KeyValueStore::OpenResult KeyValueStore::Open(const std::string& dataDir, Log& log) {
  return Open(dataDir, log, OpenOptions{});
}

KeyValueStore::OpenResult KeyValueStore::Open(const std::string& dataDir, Log& log,
                                              const OpenOptions& options) {
  OpenResult result;
  if (dataDir.empty()) {
    result.error = "no data folder was given";
    return result;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir, ec)) {
    result.error = "cannot create the data folder " + dataDir + ": " +
                   (ec ? ec.message() : std::string("a file of that name is in the way"));
    return result;
  }
  std::string why;
  if (!CanWriteIn(dataDir, why)) {
    result.error = "cannot write in the data folder " + dataDir + ": " + why;
    return result;
  }

  std::string path = (fs::path(dataDir) / kFileName).string();
  StoreBackups backups(path);
  backups.RemoveStaleTemporaries();

  StoreMap values;
  std::vector<std::string> problems;
  auto file = std::make_unique<StoreFile>();
  StoreFile::Outcome opened = file->Open(path, values, problems);
  if (opened.status == StoreFile::Status::kUnreadable) {
    file.reset();
    std::string aside;
    if (!backups.MoveAside(aside, why)) {
      result.error =
          "the save store " + path + " cannot be read (" + opened.detail + ") and " + why;
      return result;
    }
    std::string restored;
    for (const std::string& candidate : backups.NewestFirst()) {
      if (!StoreFile::CheckReadable(candidate, why)) {
        log.Line("Store: backup " + FileName(candidate) + " is damaged too (" + why + "); skipped");
        continue;
      }
      // Copied under a temporary name so a crash here leaves no half store behind.
      std::string temporary = backups.TemporaryPath("restore");
      fs::remove(temporary, ec);
      bool copied = StoreFile::Copy(candidate, temporary, why);
      if (copied) {
        fs::rename(temporary, path, ec);
        if (!ec) {
          restored = candidate;
          break;
        }
        why = ec.message();
      }
      fs::remove(temporary, ec);
      log.Line("Store: backup " + FileName(candidate) + " could not be restored (" + why +
               "); skipped");
    }
    std::string line = "Store: " + path + " could not be read (" + opened.detail +
                       "); moved it aside as " + FileName(aside);
    line += restored.empty()
                ? "; no backup passed the integrity check, so the game starts on a fresh store"
                : " and restored the backup " + FileName(restored);
    log.Line(line);

    values.clear();
    problems.clear();
    file = std::make_unique<StoreFile>();
    opened = file->Open(path, values, problems);
  }
  if (!opened.ok()) {
    result.error = "cannot open the save store " + path + ": " + opened.detail;
    return result;
  }
  for (const std::string& problem : problems) log.Line(problem);

  result.store.reset(new KeyValueStore(log, std::move(file), path, std::move(values)));
  if (options.backupAtOpen) result.store->BackupNow();
  return result;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory(Log& log) {
  StoreMap values;
  std::vector<std::string> problems;
  auto file = std::make_unique<StoreFile>();
  // An in-memory database cannot be damaged or locked; failing here means no memory at all.
  if (!file->Open(":memory:", values, problems).ok()) return nullptr;
  return std::unique_ptr<KeyValueStore>(
      new KeyValueStore(log, std::move(file), std::string(), std::move(values)));
}

bool KeyValueStore::BackupNow() {
  if (path_.empty()) return false;
  std::string created;
  std::string error;
  if (!StoreBackups(path_).Create(*file_, kBackupsKept, created, error)) {
    lastError_ = "cannot back up " + path_ + ": " + error;
    log_->Line("Store: " + lastError_);
    return false;
  }
  return true;
}

}  // namespace pitfolk
