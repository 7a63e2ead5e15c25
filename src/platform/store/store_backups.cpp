/*
 * Names, lists, creates and prunes the files that sit beside the store, keeping their state in the
 * file names alone, so each call reads the folder afresh. New content is written under a temporary
 * name and then renamed into place, which is a single step within one folder. For a damaged store
 * the order is KeepAside first, then ReplaceStoreWith with a restored copy or RemoveStore when
 * there is none. Sorting relies on UTC stamps of fixed width followed by a counter.
 */
#include "platform/store/store_backups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/store/store_file.h"

namespace pitfolk {
namespace fs = std::filesystem;
namespace {

constexpr const char* kBackupInfix = ".backup-";
constexpr const char* kTemporaryInfix = ".tmp-";
constexpr size_t kStampLength = 16;  // YYYYMMDDTHHMMSSZ

// Checks the shape only: 'T' at index 8, 'Z' at index 15 and digits elsewhere. A month of 99 would
// pass.
bool IsStamp(const std::string& text) {
  if (text.size() != kStampLength || text[8] != 'T' || text[15] != 'Z') return false;
  for (size_t i = 0; i < kStampLength; ++i) {
    if (i == 8 || i == 15) continue;
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Stamps have a fixed width with the largest unit first, so comparing them as text compares the
// times. The number is compared as an integer, which ranks 1000 above 999 where text would not.
bool Later(const StoreBackups::Name& a, const StoreBackups::Name& b) {
  if (a.stamp != b.stamp) return a.stamp > b.stamp;
  return a.number > b.number;
}

}  // namespace

std::string StoreBackups::UtcStamp(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// For the store "prefs.sqlite3", the name "prefs.sqlite3.backup-20261222T193005Z-002" gives the
// stamp "20261222T193005Z" and the number 2. NAME is left untouched when the result is false.
bool StoreBackups::ParseName(const std::string& fileName, const std::string& storeName,
                             Name& name) {
  std::string prefix = storeName + kBackupInfix;
  if (fileName.compare(0, prefix.size(), prefix) != 0) return false;
  std::string rest = fileName.substr(prefix.size());
  // The shortest valid rest is 18 characters: the stamp, a dash and one digit.
  if (rest.size() < kStampLength + 2 || rest[kStampLength] != '-') return false;
  std::string stamp = rest.substr(0, kStampLength);
  std::string digits = rest.substr(kStampLength + 1);
  // Nine digits make at most 999999999, which fits int32_t, so the conversion below cannot
  // overflow.
  if (!IsStamp(stamp) || digits.size() > 9) return false;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  name.stamp = stamp;
  name.number = static_cast<int32_t>(std::stol(digits));
  return true;
}

// A folder that cannot be read gives an empty or partial list, not an error.
std::vector<StoreBackups::Found> StoreBackups::List() const {
  std::vector<Found> found;
  fs::path store(storePath_);
  std::string storeName = store.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(store.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    Found entry;
    if (ParseName(it->path().filename().string(), storeName, entry.name) &&
        it->is_regular_file(ec)) {
      entry.path = it->path().string();
      found.push_back(entry);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return Later(a.name, b.name); });
  return found;
}

std::vector<std::string> StoreBackups::NewestFirst() const {
  std::vector<std::string> paths;
  for (const Found& f : List()) paths.push_back(f.path);
  return paths;
}

std::string StoreBackups::TemporaryPath(const char* purpose) const {
  return storePath_ + kTemporaryInfix + purpose + "-" + std::to_string(getpid());
}

bool StoreBackups::Create(StoreFile& file, int keep, std::string& createdPath, std::string& error) {
  std::vector<Found> existing = List();
  // Names keep creation order even when the clock steps back or two backups share a second.
  Name name{UtcStamp(std::time(nullptr)), 1};
  // If the newest backup is 20261222T193005Z-001 and the clock shows that second or an earlier
  // one, the new backup becomes 20261222T193005Z-002. It therefore still sorts first, and pruning
  // cannot take it for an old one.
  if (!existing.empty() && existing.front().name.stamp >= name.stamp) {
    name.stamp = existing.front().name.stamp;
    name.number = existing.front().name.number + 1;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%03d", static_cast<int>(name.number));
  createdPath = storePath_ + kBackupInfix + name.stamp + "-" + number;

  // Written under a temporary name first, so a crash never leaves a half backup to restore.
  std::string temporary = TemporaryPath("backup");
  std::error_code ec;
  // CreatePrivateFile refuses an existing file, so a leftover with this process's number has to go
  // first.
  fs::remove(temporary, ec);
  if (!CreatePrivateFile(temporary, error) || !file.BackupTo(temporary, error)) {
    fs::remove(temporary, ec);
    return false;
  }
  fs::rename(temporary, createdPath, ec);
  if (ec) {
    error = "cannot rename " + temporary + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  existing.insert(existing.begin(), Found{name, createdPath});
  // The new backup is at index 0, so with a keep of 3 removal starts at the fourth newest. The
  // floor of 1 protects the new backup even when keep is zero or negative. Pruning comes last, so
  // a failed backup costs no old one.
  for (size_t i = static_cast<size_t>(std::max(keep, 1)); i < existing.size(); ++i) {
    fs::remove(existing[i].path, ec);
  }
  return true;
}

bool StoreBackups::CreatePrivateFile(const std::string& path, std::string& error) {
  // O_EXCL makes this fail when the name is already taken, even by a dangling link, so existing
  // content is not truncated. The mode is set at creation, which leaves no moment when others
  // could read the file.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

bool StoreBackups::KeepAside(std::string& asidePath, std::string& error) const {
  std::string base = storePath_ + ".corrupt-" + UtcStamp(std::time(nullptr));
  std::error_code ec;
  asidePath = base;
  // Numbered past the highest of this second, so a pruned name is never reused out of order.
  int highest = 0;
  const std::string numbered = fs::path(base).filename().string() + "-";
  for (fs::directory_iterator it(fs::path(storePath_).parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The plain name counts as number 1, so the next file of that second ends in "-2", and one
    // after "-2" ends in "-3". A "-wal" companion of the plain name parses as 0 and changes
    // nothing.
    if (name == fs::path(base).filename().string()) highest = std::max(highest, 1);
    if (name.compare(0, numbered.size(), numbered) == 0) {
      highest = std::max(highest, std::atoi(name.c_str() + numbered.size()));
    }
  }
  if (highest > 0) asidePath = base + "-" + std::to_string(highest + 1);
  for (int n = highest + 2; fs::exists(fs::symlink_status(asidePath, ec)); ++n) {
    asidePath = base + "-" + std::to_string(n);
  }
  const fs::file_status status = fs::symlink_status(storePath_, ec);
  if (fs::is_regular_file(status)) {
    // A second name for the same file: the store path keeps it until the replacement lands.
    if (::link(storePath_.c_str(), asidePath.c_str()) != 0) {
      error = "cannot keep " + storePath_ + " aside: " + std::strerror(errno);
      return false;
    }
    // The WAL may hold commits that the main file lacks, so it is kept under the matching name. A
    // failure here does not stop the recovery.
    if (fs::exists(storePath_ + "-wal", ec)) {
      if (::link((storePath_ + "-wal").c_str(), (asidePath + "-wal").c_str()) != 0) {
        fs::copy_file(storePath_ + "-wal", asidePath + "-wal", ec);
      }
    }
  } else {
    // A folder or a link in the store's place cannot be linked; it is only in the way.
    fs::rename(storePath_, asidePath, ec);
    if (ec) {
      error = "cannot move " + storePath_ + " aside: " + ec.message();
      return false;
    }
  }
  // Only the newest few are worth keeping for a look; older ones only fill the disk.
  std::vector<std::string> aside;
  const fs::path store(storePath_);
  const std::string prefix = store.filename().string() + ".corrupt-";
  for (fs::directory_iterator it(store.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // WAL companions are left out of the list, so a store and its WAL use up one place and are
    // removed together below.
    if (name.compare(0, prefix.size(), prefix) == 0 &&
        (name.size() < 4 || name.compare(name.size() - 4, 4, "-wal") != 0)) {
      aside.push_back(it->path().string());
    }
  }
  // Newest first: by the stamp, then by the counter of files made in the same second.
  auto order = [&prefix](const std::string& path) {
    const std::string name = fs::path(path).filename().string().substr(prefix.size());
    const std::string stamp = name.substr(0, std::min(name.size(), kStampLength));
    // A name without a suffix is the first of its second, matching the numbering above.
    long counter = 1;
    if (name.size() > kStampLength + 1) {
      counter = std::strtol(name.c_str() + kStampLength + 1, nullptr, 10);
    }
    return std::make_pair(stamp, counter);
  };
  std::sort(aside.begin(), aside.end(),
            [&](const std::string& a, const std::string& b) { return order(a) > order(b); });
  for (size_t i = kCorruptKept; i < aside.size(); ++i) {
    std::error_code ignored;
    // What was moved aside may have been a folder, which a plain remove would not delete unless it
    // was empty.
    fs::remove_all(aside[i], ignored);
    fs::remove(aside[i] + "-wal", ignored);
  }
  return true;
}

bool StoreBackups::ReplaceStoreWith(const std::string& temporary, std::string& error) const {
  std::error_code ec;
  // The old WAL belongs to the old file; left in place it would be replayed into the new one.
  fs::remove(storePath_ + "-wal", ec);
  fs::remove(storePath_ + "-shm", ec);
  fs::rename(temporary, storePath_, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

void StoreBackups::RemoveStore() const {
  std::error_code ec;
  fs::remove(storePath_ + "-wal", ec);
  fs::remove(storePath_ + "-shm", ec);
  // fs::remove also deletes an empty folder, so a folder at this path is skipped explicitly.
  if (!fs::is_directory(fs::symlink_status(storePath_, ec))) fs::remove(storePath_, ec);
}

void StoreBackups::RemoveStaleTemporaries() const {
  fs::path store(storePath_);
  std::string prefix = store.filename().string() + kTemporaryInfix;
  std::error_code ec;
  auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  // Paths are collected first and removed after the loop, because deleting entries during a
  // directory walk can change what the walk returns.
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(store.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code timeError;
    // Another live process may be writing its own; only old ones are leftovers.
    if (name.compare(0, prefix.size(), prefix) == 0 && it->last_write_time(timeError) < cutoff &&
        !timeError) {
      stale.push_back(it->path());
    }
  }
  for (const fs::path& p : stale) fs::remove(p, ec);
}

}  // namespace pitfolk
