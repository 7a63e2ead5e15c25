// Opening the store: the folder check, recovery of a damaged file, and backups.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/store/data_folder.h"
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

bool IsMissingOrEmpty(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return true;
  return fs::is_regular_file(status) && fs::file_size(path, ec) == 0 && !ec;
}

// The store file exists before SQLite opens it, so it is only ever the user's to read; a
// file of an earlier version made with the umask is closed up too.
bool EnsurePrivateStore(const std::string& path, std::string& why) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) {
    return StoreBackups::CreatePrivateFile(path, why);
  }
  if (fs::is_regular_file(status)) ::chmod(path.c_str(), 0600);
  return true;
}

// Copies the newest backup that passes the check and holds at least one key into the store's
// place; returns its path, or empty when none would do.
std::string RestoreNewestGame(const StoreBackups& backups,
                              const std::vector<std::string>& candidates, Log& log) {
  std::string why;
  std::error_code ec;
  for (const std::string& candidate : candidates) {
    size_t keys = 0;
    if (!StoreFile::CheckReadable(candidate, why, &keys)) {
      log.Line("Store: backup " + FileName(candidate) + " is damaged too (" + why + "); skipped");
      continue;
    }
    if (keys == 0) continue;
    // Copied under a temporary name so a crash here leaves no half store behind.
    std::string temporary = backups.TemporaryPath("restore");
    fs::remove(temporary, ec);
    if (StoreBackups::CreatePrivateFile(temporary, why) &&
        StoreFile::Copy(candidate, temporary, why) && backups.ReplaceStoreWith(temporary, why)) {
      return candidate;
    }
    fs::remove(temporary, ec);
    log.Line("Store: backup " + FileName(candidate) + " could not be restored (" + why +
             "); skipped");
  }
  return {};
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
  std::string why = DataFolder::CreateFolders(dataDir);
  if (!why.empty()) {
    result.error = "cannot create the data folder " + dataDir + ": " + why;
    return result;
  }
  if (!CanWriteIn(dataDir, why)) {
    result.error = "cannot write in the data folder " + dataDir + ": " + why;
    return result;
  }

  std::string path = (fs::path(dataDir) / kFileName).string();
  StoreBackups backups(path);
  backups.RemoveStaleTemporaries();

  // A missing or empty store next to backups of a game is a save lost on the way (a crash
  // during a restore, a file removed by hand); the newest backup holding keys brings it back.
  if (IsMissingOrEmpty(path)) {
    std::vector<std::string> candidates = backups.NewestFirst();
    std::string restored = RestoreNewestGame(backups, candidates, log);
    if (!restored.empty()) {
      log.Line("Store: " + path + " is missing or empty; restored the backup " +
               FileName(restored));
    } else if (!candidates.empty()) {
      log.Line("Store: " + path +
               " is missing or empty and no backup holds a game, so the game starts on a "
               "fresh store");
    }
  }
  if (!EnsurePrivateStore(path, why)) {
    result.error = "cannot create the save store " + path + ": " + why;
    return result;
  }

  StoreMap values;
  std::vector<std::string> problems;
  auto file = std::make_unique<StoreFile>();
  StoreFile::Outcome opened = file->Open(path, values, problems);
  if (opened.status == StoreFile::Status::kUnreadable) {
    file.reset();
    std::string aside;
    if (!backups.KeepAside(aside, why)) {
      result.error =
          "the save store " + path + " cannot be read (" + opened.detail + ") and " + why;
      return result;
    }
    // Until the restored copy lands, the damaged file stays in place: a crash at any step
    // leaves one or the other, never nothing.
    std::string restored = RestoreNewestGame(backups, backups.NewestFirst(), log);
    if (restored.empty()) backups.RemoveStore();
    std::string line = "Store: " + path + " could not be read (" + opened.detail +
                       "); moved it aside as " + FileName(aside);
    line += restored.empty()
                ? "; no backup passed the integrity check, so the game starts on a fresh store"
                : " and restored the backup " + FileName(restored);
    log.Line(line);

    values.clear();
    problems.clear();
    if (!EnsurePrivateStore(path, why)) {
      result.error = "cannot create the save store " + path + ": " + why;
      return result;
    }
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
  // An empty store is nothing to go back to; its backup would push out one of a real game.
  if (values_.empty()) return true;
  std::string created;
  std::string error;
  if (!StoreBackups(path_).Create(*file_, kBackupsKept, created, error)) {
    lastError_ = "cannot back up " + path_ + ": " + error;
    log_->Line("Store: " + lastError_);
    return false;
  }
  // After a backup is a quiet moment to give the WAL's space back.
  if (!file_->TruncateWal(error)) log_->Line("Store: " + error);
  return true;
}

}  // namespace pitfolk
