#pragma once
// The files kept beside the store: timed backups (newest few) and damaged stores moved aside.
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace pitfolk {

class StoreFile;

class StoreBackups {
 public:
  // Files are named after STOREPATH: "<store>.backup-YYYYMMDDTHHMMSSZ-NNN", "<store>.corrupt-...".
  explicit StoreBackups(std::string storePath) : storePath_(std::move(storePath)) {}

  // Writes a new backup of FILE and removes all but the newest KEEP; false with `error`.
  bool Create(StoreFile& file, int keep, std::string& createdPath, std::string& error);

  // Backup paths, newest first.
  [[nodiscard]] std::vector<std::string> NewestFirst() const;

  // Keeps the damaged store (and its WAL) as "<store>.corrupt-<UTC time>" while it stays in
  // place, so a crash before the replacement lands still finds a store to recover; only the
  // newest kCorruptKept are kept. Returns the new path.
  bool KeepAside(std::string& asidePath, std::string& error) const;
  // Puts the file at TEMPORARY in the store's place in one step, dropping the old WAL first.
  bool ReplaceStoreWith(const std::string& temporary, std::string& error) const;
  // Removes the store and its side files, for a fresh start once the damaged one is kept.
  void RemoveStore() const;
  static constexpr int kCorruptKept = 3;

  // Creates an empty file only this user can read, never through a link; false with `error`.
  static bool CreatePrivateFile(const std::string& path, std::string& error);

  // Leftovers of a backup or restore cut short by a crash.
  void RemoveStaleTemporaries() const;

  // "20261222T193005Z".
  [[nodiscard]] static std::string UtcStamp(std::time_t when);

  // Split of a backup file name into its time and its number; false for any other file.
  struct Name {
    std::string stamp;
    int32_t number = 0;
  };
  [[nodiscard]] static bool ParseName(const std::string& fileName, const std::string& storeName,
                                      Name& name);

  [[nodiscard]] std::string TemporaryPath(const char* purpose) const;

 private:
  struct Found {
    Name name;
    std::string path;
  };
  [[nodiscard]] std::vector<Found> List() const;

  std::string storePath_;
};

}  // namespace pitfolk
