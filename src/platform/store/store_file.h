#pragma once
// One open prefs database: the kv table, its prepared statements and its transactions.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/store/sqlite_db.h"
#include "platform/store/sqlite_statement.h"
#include "platform/store/store_value.h"

namespace pitfolk {

class StoreFile {
 public:
  enum class Status {
    kOk,
    // Not a database, or damaged: move it aside and recover.
    kUnreadable,
    // Another program's database: refuse it and leave it as it is.
    kForeign,
    // The folder or the system is at fault (read-only, full, locked, a file that cannot be
    // opened): stop with a message and touch nothing.
    kFailed,
  };
  struct Outcome {
    Status status = Status::kOk;
    std::string detail;
    [[nodiscard]] bool ok() const { return status == Status::kOk; }
  };

  // Written into the header of every store ("PFk1"), so another program's file is told apart.
  static constexpr int32_t kApplicationId = 0x50466B31;
  // A database is at least one page of 512 bytes.
  static constexpr long kSmallestDatabase = 512;

  StoreFile() = default;
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // Opens or creates PATH (":memory:" for a store with no file), checks it and reads every
  // row; rows that cannot be read as their kind are left out and described in `problems`.
  Outcome Open(const std::string& path, StoreMap& values, std::vector<std::string>& problems);
  // The keys of the rows Open left out.
  [[nodiscard]] const std::set<std::string>& badKeys() const { return badKeys_; }

  // One transaction: optionally removes every key, then writes `sets`. All or nothing.
  bool Write(bool wipeFirst, const StoreMap& sets, std::string& error);

  // A consistent copy of the committed state, in a new file at PATH.
  bool BackupTo(const std::string& path, std::string& error);

  // Folds the WAL into the file and cuts it to nothing, so it never outgrows the store.
  bool TruncateWal(std::string& error);

  // Whether the last failed write failed for want of disk space.
  [[nodiscard]] bool lastFailureWasDiskFull() const {
    return (lastWriteResult_ & 0xff) == SQLITE_FULL;
  }

  // Whether the file at PATH opens read-only, passes the integrity check and is ours; KEYS,
  // VALUES and BADKEYS, when given, receive how many keys it holds, their values and the keys
  // of rows that could not be read.
  static bool CheckReadable(const std::string& path, std::string& why, size_t* keys = nullptr,
                            StoreMap* values = nullptr, std::set<std::string>* badKeys = nullptr);
  // Copies the database at FROM into a new file TO (which must not exist).
  static bool Copy(const std::string& from, const std::string& to, std::string& error);

 private:
  bool Run(SqliteStatement& statement, std::string& error);

  SqliteDb db_;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  SqliteStatement upsert_;
  SqliteStatement deleteAll_;
  int lastWriteResult_ = 0;
  std::set<std::string> badKeys_;
};

}  // namespace pitfolk
