#pragma once
// The save store: 32-bit ints, 32-bit floats and texts by text key, kept in SQLite in the data
// folder. Every read is served from memory; writes are durable once their frame is committed.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/store/store_value.h"

namespace pitfolk {

class StoreFile;

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  static constexpr float kBackupIntervalSeconds = 300.0f;
  static constexpr int kBackupsKept = 3;

  struct Entry {
    std::string key;
    StoreValue value;
    bool operator==(const Entry&) const = default;
  };
  // An int the game cannot play without: a value of another kind or out of range is damage,
  // mended from the newest backup that holds a usable one.
  struct CoreInt {
    const char* name;
    int32_t min;
    int32_t max;
  };
  struct OpenOptions {
    // The game keeps a backup of every start; the prefs tool only before it changes something.
    bool backupAtOpen = true;
    std::vector<CoreInt> coreInts = {};
  };
  struct OpenResult {
    std::unique_ptr<KeyValueStore> store;
    // Says which file or folder failed and why; meant for the player.
    std::string error;
    [[nodiscard]] bool ok() const { return store != nullptr; }
  };

  // Opens DATADIR/prefs.sqlite3, creating the folder and the file when missing. A damaged file
  // (not a database, failing the integrity check, an unusable core int) is moved aside and
  // replaced by the newest good backup (or a fresh store). Anything that is not damage gives an
  // error and leaves every file as it is: a folder that cannot be written, a store or WAL that
  // cannot be opened or is not a file, a read-only store, another program's database.
  static OpenResult Open(const std::string& dataDir, Log& log);
  static OpenResult Open(const std::string& dataDir, Log& log, const OpenOptions& options);
  // The keys of the store file at PATH (a backup), read from a copy so the file stays exactly
  // as it was; false with `error` when it is not a store the game can read.
  static bool ReadBackup(const std::string& path, std::vector<Entry>& entries, std::string& error);
  // The same store with nothing on disk, for tests.
  static std::unique_ptr<KeyValueStore> OpenInMemory(Log& log);

  // Saves what is still pending.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A missing key reads as the default; so does a key of another kind (logged once per key).
  [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  [[nodiscard]] int32_t GetInt(std::string_view key) const { return GetInt(key, 0); }
  void SetInt(std::string_view key, int32_t value);
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const;
  void SetFloat(std::string_view key, float value);
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const;
  [[nodiscard]] std::string GetString(std::string_view key) const { return GetString(key, {}); }
  void SetString(std::string_view key, std::string_view value);
  // Removes every key, not only the game's.
  void DeleteAll();

  // On (the game loop): writes wait for CommitFrame, which saves the frame's writes in one
  // transaction. Off (the default, tools): each write is saved at once. Turning it off saves.
  void SetFrameBatching(bool on);
  [[nodiscard]] bool frameBatching() const { return frameBatching_; }
  // False when saving failed; the changes stay pending and the next commit tries again.
  bool CommitFrame();
  [[nodiscard]] bool hasPendingWrites() const { return pendingWipe_ || !pending_.empty(); }
  // What the player is told while saving fails ("Progress cannot be saved: the disk is full");
  // empty once a commit works again.
  [[nodiscard]] const std::string& saveWarning() const { return saveWarning_; }

  // Game time since the last backup; one is made every kBackupIntervalSeconds of play.
  void TickBackups(float dtSeconds);
  // Copies the committed store beside it; false for the in-memory store or on failure.
  bool BackupNow();

  // For the prefs tool and reports: the key's value of any kind, and every key sorted by key.
  [[nodiscard]] std::optional<StoreValue> Find(std::string_view key) const;
  // Differs after every change of the values, and between any two stores, so a reader can keep
  // what it read for as long as this stays the same.
  [[nodiscard]] std::uint64_t revision() const { return revision_; }
  [[nodiscard]] std::vector<Entry> Entries() const;
  // Makes the store hold exactly ENTRIES, saved at once in one transaction; on failure nothing
  // changes, in memory or on disk.
  bool ReplaceAll(const std::vector<Entry>& entries);

  // Empty for the in-memory store.
  [[nodiscard]] const std::string& path() const { return path_; }
  // Why the last commit, backup or replace failed.
  [[nodiscard]] const std::string& lastError() const { return lastError_; }

 private:
  KeyValueStore(Log& log, std::unique_ptr<StoreFile> file, std::string path, StoreMap values);
  void Set(std::string_view key, StoreValue value);
  static std::uint64_t NextRevision();
  // Once per key: it was read as WANTED but holds another kind.
  void LogWrongKind(const std::string& key, const StoreValue& held, StoreKind wanted,
                    const std::string& defaultText) const;
  void NoteSaveResult(bool ok);

  Log* log_;
  std::unique_ptr<StoreFile> file_;
  std::string path_;
  StoreMap values_;
  StoreMap pending_;
  bool pendingWipe_ = false;
  bool frameBatching_ = false;
  bool saveFailing_ = false;
  float secondsSinceBackup_ = 0.0f;
  std::string lastError_;
  std::string saveWarning_;
  mutable std::set<std::string, std::less<>> wrongKindLogged_;
  std::uint64_t revision_ = NextRevision();
};

}  // namespace pitfolk
