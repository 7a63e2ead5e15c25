// Opening the store: the folder check, recovery of a damaged file, and backups.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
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

// What is wrong when something other than a file sits at PATH (a link, a folder, a FIFO);
// empty when nothing is there or a plain file is.
std::string NotAFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  if (S_ISLNK(info.st_mode)) return FileName(path) + " is a link, which the store never follows";
  if (S_ISDIR(info.st_mode)) return FileName(path) + " is a folder, not a file";
  if (S_ISFIFO(info.st_mode)) return FileName(path) + " is a FIFO (a named pipe), not a file";
  return FileName(path) + " is a device or socket, not a file";
}

// The store file exists before SQLite opens it, so it is only ever the user's to read. A mode
// the player chose stays as it is: read-only is reported, never quietly undone.
bool EnsurePrivateStore(const std::string& path, std::string& why) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return StoreBackups::CreatePrivateFile(path, why);
  if (!S_ISREG(info.st_mode)) return true;
  if ((info.st_mode & S_IWUSR) == 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 0777));
    why = "it is read-only (mode " + std::string(mode) +
          "); the game leaves it so and cannot save: make it writable to play on";
    return false;
  }
  return true;
}

// Why VALUES cannot be played from: a core int of another kind, unreadable or out of range.
std::string UnusableCore(const std::vector<KeyValueStore::CoreInt>& core, const StoreMap& values,
                         const std::set<std::string>& badKeys) {
  for (const KeyValueStore::CoreInt& k : core) {
    const std::string quoted = std::string("\"") + k.name + "\"";
    if (badKeys.count(k.name) != 0) return quoted + " holds a value that is not a 32-bit int";
    auto it = values.find(std::string_view(k.name));
    if (it == values.end()) continue;
    const auto* number = std::get_if<int32_t>(&it->second);
    if (number == nullptr) {
      return quoted + " holds a " + KindName(KindOf(it->second)) + ", not an int";
    }
    if (*number < k.min || *number > k.max) {
      return quoted + " holds " + std::to_string(*number) + ", outside " + std::to_string(k.min) +
             " to " + std::to_string(k.max);
    }
  }
  return {};
}

// Whether the backup at PATH could replace the store: readable, ours, with keys, core usable.
bool Restorable(const std::string& candidate, const std::vector<KeyValueStore::CoreInt>& core,
                std::string& why, bool& empty) {
  size_t keys = 0;
  StoreMap values;
  std::set<std::string> badKeys;
  empty = false;
  if (!StoreFile::CheckReadable(candidate, why, &keys, &values, &badKeys)) return false;
  empty = keys == 0;
  if (empty) return false;
  why = UnusableCore(core, values, badKeys);
  return why.empty();
}

// Copies the newest backup that passes the check and holds at least one key into the store's
// place; returns its path, or empty when none would do.
std::string RestoreNewestGame(const StoreBackups& backups,
                              const std::vector<std::string>& candidates,
                              const std::vector<KeyValueStore::CoreInt>& core, Log& log) {
  std::string why;
  std::error_code ec;
  for (const std::string& candidate : candidates) {
    bool empty = false;
    if (!Restorable(candidate, core, why, empty)) {
      if (!empty) {
        log.Line("Store: backup " + FileName(candidate) + " is damaged too (" + why + "); skipped");
      }
      continue;
    }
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

bool AnyRestorable(const std::vector<std::string>& candidates,
                   const std::vector<KeyValueStore::CoreInt>& core) {
  std::string why;
  bool empty = false;
  return std::any_of(candidates.begin(), candidates.end(), [&](const std::string& candidate) {
    return Restorable(candidate, core, why, empty);
  });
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
  // Something other than a file where the store or its side files belong may be the player's
  // own doing; it is reported and left there, never taken for a damaged store.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    why = NotAFile(path + suffix);
    if (!why.empty()) {
      result.error = "cannot open the save store " + path + ": " + why + "; it is left as it is";
      return result;
    }
  }
  StoreBackups backups(path);
  backups.RemoveStaleTemporaries();
  const std::vector<CoreInt>& core = options.coreInts;

  // A missing or empty store next to backups of a game is a save lost on the way (a crash
  // during a restore, a file removed by hand); the newest backup holding keys brings it back.
  if (IsMissingOrEmpty(path)) {
    std::vector<std::string> candidates = backups.NewestFirst();
    std::string restored = RestoreNewestGame(backups, candidates, core, log);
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
    result.error = "cannot open the save store " + path + ": " + why;
    return result;
  }

  StoreMap values;
  std::vector<std::string> problems;
  auto file = std::make_unique<StoreFile>();
  StoreFile::Outcome opened = file->Open(path, values, problems);
  std::string damage;
  if (opened.status == StoreFile::Status::kUnreadable) {
    damage = "could not be read (" + opened.detail + ")";
  } else if (opened.ok()) {
    const std::string unusable = UnusableCore(core, values, file->badKeys());
    // Worth mending only from a backup that holds a usable value; without one the value reads
    // as its default, as any unreadable key does.
    if (!unusable.empty() && AnyRestorable(backups.NewestFirst(), core)) {
      damage = "holds an unusable value (" + unusable + ")";
    } else if (!unusable.empty()) {
      problems.push_back("Store: " + path + " holds an unusable value (" + unusable +
                         ") and no backup holds a usable one; it reads as its default");
    }
  }
  if (!damage.empty()) {
    file.reset();
    std::string aside;
    if (!backups.KeepAside(aside, why)) {
      result.error = "the save store " + path + " " + damage + " and " + why;
      return result;
    }
    // Until the restored copy lands, the damaged file stays in place: a crash at any step
    // leaves one or the other, never nothing.
    std::string restored = RestoreNewestGame(backups, backups.NewestFirst(), core, log);
    if (restored.empty()) backups.RemoveStore();
    std::string line = "Store: " + path + " " + damage + "; moved it aside as " + FileName(aside);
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
  if (opened.status == StoreFile::Status::kForeign) {
    result.error = "the save store " + path + " is not this game's: " + opened.detail +
                   "; it is left as it is";
    return result;
  }
  if (!opened.ok()) {
    result.error =
        "cannot open the save store " + path + ": " + opened.detail + "; it is left as it is";
    return result;
  }
  for (const std::string& problem : problems) log.Line(problem);
  // A store of an earlier version made with the umask is closed up, once it is known as ours.
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
    ::chmod(path.c_str(), info.st_mode & 0700);
  }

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

// The keys of the backup at PATH, read from a copy so the backup stays exactly as it was.
bool KeyValueStore::ReadBackup(const std::string& path, std::vector<Entry>& entries,
                               std::string& error) {
  std::string why;
  if (!StoreFile::CheckReadable(path, why)) {
    error = path + " is not a save the game can read (" + why + ")";
    return false;
  }
  std::error_code ec;
  std::string folderTemplate =
      (std::filesystem::temp_directory_path(ec) / "pitfolk-restore-XXXXXX").string();
  const char* scratch = ::mkdtemp(folderTemplate.data());
  if (scratch == nullptr) {
    error = "no scratch folder to read " + path + " in";
    return false;
  }
  const std::string copy = std::string(scratch) + "/" + kFileName;
  bool ok = StoreFile::Copy(path, copy, why);
  if (ok) {
    StoreFile file;
    StoreMap values;
    std::vector<std::string> problems;
    const StoreFile::Outcome opened = file.Open(copy, values, problems);
    ok = opened.ok() && problems.empty();
    why = !opened.ok() ? opened.detail : (problems.empty() ? "" : problems.front());
    for (auto& [key, value] : values) entries.push_back({key, value});
  }
  std::filesystem::remove_all(scratch, ec);
  if (!ok) error = "cannot read " + path + " (" + why + ")";
  return ok;
}

}  // namespace pitfolk
