#include "platform/store/store_file.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace pitfolk {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM kv";
// The same number as StoreFile::kApplicationId, as SQL.
constexpr const char* kSetApplicationId = "PRAGMA application_id=1346792241";
static_assert(StoreFile::kApplicationId == 1346792241);
constexpr const char* kUpsert =
    "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Only a file SQLite read and found wrong is damaged. A file it could not open or read (a full
// descriptor table, a read error) may be perfectly good: that is an error to report.
bool IsUnreadable(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

StoreFile::Outcome Problem(const SqliteDb& db, int rc, const std::string& what) {
  std::string detail = what + ": " + SqliteErrorText(rc);
  const std::string reason = db.SystemReason();
  if (!reason.empty()) detail += " (" + reason + ")";
  return {IsUnreadable(rc) ? StoreFile::Status::kUnreadable : StoreFile::Status::kFailed, detail};
}

// Empty when the open database is this game's store (or still empty); else what it is instead.
// Ours carry our application id; stores made before it have just the kv table.
std::string NotOurs(SqliteDb& db, bool& needsId) {
  needsId = false;
  std::string id;
  if (db.QueryText("PRAGMA application_id", id) != SQLITE_OK) return "its header cannot be read";
  if (id != "0" && id != std::to_string(StoreFile::kApplicationId)) {
    return "it is another program's SQLite database (application id " + id + ")";
  }
  std::string others;
  db.QueryText(
      "SELECT group_concat(name, ', ') FROM (SELECT name FROM sqlite_schema WHERE tbl_name <> 'kv'"
      " ORDER BY name)",
      others);
  if (!others.empty()) return "it is another program's SQLite database (it holds " + others + ")";
  std::string tables;
  db.QueryText("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", tables);
  if (tables != "0") {
    SqliteStatement probe;
    if (probe.Prepare(db.get(), kSelectAll) != SQLITE_OK) {
      return "its kv table is not laid out as this game's: " + db.ErrorMessage();
    }
  }
  needsId = id == "0";
  return {};
}

// Reads one row as its kind; false (with a reason) when the row holds something else.
bool ReadRow(const SqliteStatement& row, std::string& key, StoreValue& value, std::string& why) {
  if (row.ColumnType(0) != SQLITE_TEXT) {
    why = "a row without a text key";
    return false;
  }
  key = row.ColumnText(0);
  int64_t kind = row.ColumnInt(1);
  int type = row.ColumnType(2);
  if (kind == static_cast<int64_t>(StoreKind::kInt) && type == SQLITE_INTEGER) {
    int64_t number = row.ColumnInt(2);
    // The column holds up to 64 bits, so 2147483648 is rejected here instead of wrapping to a
    // negative number.
    if (number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max()) {
      value = static_cast<int32_t>(number);
      return true;
    }
    why = "an int outside the 32-bit range";
    return false;
  }
  if (kind == static_cast<int64_t>(StoreKind::kFloat)) {
    // SQLite keeps NaN as NULL; a whole number may have been typed in by hand.
    if (type == SQLITE_NULL) {
      value = std::numeric_limits<float>::quiet_NaN();
      return true;
    }
    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
      value = static_cast<float>(row.ColumnDouble(2));
      return true;
    }
  }
  // An int or float row whose value has the wrong type also falls through to the reason at the
  // end.
  if (kind == static_cast<int64_t>(StoreKind::kText) &&
      (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
    value = row.ColumnText(2);
    return true;
  }
  why = "kind " + std::to_string(kind) + " with a value it cannot hold";
  return false;
}

StoreFile::Outcome LoadRows(SqliteDb& db, StoreMap& values, std::vector<std::string>& problems,
                            std::set<std::string>* badKeys) {
  SqliteStatement select;
  int rc = select.Prepare(db.get(), kSelectAll);
  if (rc != SQLITE_OK) {
    return {StoreFile::Status::kForeign,
            "its kv table is not laid out as this game's: " + db.ErrorMessage()};
  }
  values.clear();
  std::string key;
  StoreValue value;
  std::string why;
  while ((rc = select.Step()) == SQLITE_ROW) {
    if (ReadRow(select, key, value, why)) {
      values.insert_or_assign(key, value);
    } else {
      problems.push_back("Store: key \"" + key + "\" holds " + why + "; it reads as its default");
      if (badKeys != nullptr) badKeys->insert(key);
    }
  }
  if (rc != SQLITE_DONE) return Problem(db, rc, "reading the keys failed");
  return {};
}

}  // namespace

StoreFile::Outcome StoreFile::Open(const std::string& path, StoreMap& values,
                                   std::vector<std::string>& problems) {
  const bool onDisk = path != ":memory:";
  if (onDisk) {
    // SQLite takes a file of one byte for an empty database; no store of ours is that short.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size < kSmallestDatabase) {
      return {Status::kUnreadable, "it is only " + std::to_string(info.st_size) +
                                       " bytes long, shorter than any database"};
    }
  }
  // A link planted in the store's place is not followed (the caller refuses it first).
  int rc = db_.Open(
      path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (onDisk ? SQLITE_OPEN_NOFOLLOW : 0));
  if (rc != SQLITE_OK) return Problem(db_, rc, "cannot open it");
  sqlite3_busy_timeout(db_.get(), 1000);
  // SQLite falls back to read-only without a word when the file is write-protected.
  if (sqlite3_db_readonly(db_.get(), "main") == 1)
    return {Status::kFailed, "the file is read-only"};
  // Everything is checked before the first write, so a damaged file is moved aside as it was.
  std::string problem;
  rc = db_.IntegrityCheck(problem);
  if (rc != SQLITE_OK) return Problem(db_, rc, "cannot read it");
  if (!problem.empty()) return {Status::kUnreadable, "integrity check: " + problem};
  // Another program's database is left exactly as it is: no table of ours, no WAL switch.
  bool needsId = false;
  const std::string foreign = NotOurs(db_, needsId);
  if (!foreign.empty()) return {Status::kForeign, foreign};
  if (onDisk) {
    std::string mode;
    rc = db_.QueryText("PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return Problem(db_, rc, "cannot switch it to WAL");
    if (mode != "wal")
      return {Status::kFailed, "cannot switch it to WAL (journal mode " + mode + ")"};
    // WAL with NORMAL keeps every commit through a process kill, at a fraction of FULL's cost.
    rc = db_.Exec("PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return Problem(db_, rc, "cannot set its sync mode");
    // A store of a few pages needs no 4 MB WAL: checkpoint often and give the space back.
    rc = db_.Exec("PRAGMA wal_autocheckpoint=64; PRAGMA journal_size_limit=262144");
    if (rc != SQLITE_OK) return Problem(db_, rc, "cannot set its WAL limits");
    // A WAL left by a killed run is folded in now; a full disk must not stop the game here.
    std::string ignored;
    TruncateWal(ignored);
  }
  rc = db_.Exec(kCreateTable);
  if (rc != SQLITE_OK) return Problem(db_, rc, "cannot create the kv table");
  // Marked as ours, so a later start tells it from another program's file; a full disk only
  // postpones the mark.
  if (needsId) db_.Exec(kSetApplicationId);
  badKeys_.clear();
  Outcome loaded = LoadRows(db_, values, problems, &badKeys_);
  if (!loaded.ok()) return loaded;
  if ((rc = begin_.Prepare(db_.get(), "BEGIN IMMEDIATE")) != SQLITE_OK ||
      (rc = commit_.Prepare(db_.get(), "COMMIT")) != SQLITE_OK ||
      (rc = rollback_.Prepare(db_.get(), "ROLLBACK")) != SQLITE_OK ||
      (rc = upsert_.Prepare(db_.get(), kUpsert)) != SQLITE_OK ||
      (rc = deleteAll_.Prepare(db_.get(), "DELETE FROM kv")) != SQLITE_OK) {
    return {Status::kForeign, "its kv table is not laid out as this game's: " + db_.ErrorMessage()};
  }
  return {};
}

bool StoreFile::Run(SqliteStatement& statement, std::string& error) {
  int rc = statement.Step();
  // Reset on failure too, so the statement can be used again; the step's code is already held in
  // rc.
  statement.Reset();
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  error = db_.ErrorMessage() + " " + SqliteErrorText(rc);
  lastWriteResult_ = rc;
  return false;
}

// Applies everything in one transaction or nothing. With wipeFirst the delete comes before the
// upserts, so the table ends up holding exactly SETS; without it, keys not in SETS stay as they
// were.
bool StoreFile::Write(bool wipeFirst, const StoreMap& sets, std::string& error) {
  if (!Run(begin_, error)) return false;
  bool ok = !wipeFirst || Run(deleteAll_, error);
  for (auto it = sets.begin(); ok && it != sets.end(); ++it) {
    upsert_.BindText(1, it->first);
    upsert_.BindInt(2, static_cast<int64_t>(KindOf(it->second)));
    if (const auto* i = std::get_if<int32_t>(&it->second)) {
      upsert_.BindInt(3, *i);
    } else if (const auto* f = std::get_if<float>(&it->second)) {
      // Each float fits a double exactly, so reading it back gives the same number. SQLite stores
      // a bound NaN as NULL, which ReadRow turns back into NaN.
      upsert_.BindDouble(3, static_cast<double>(*f));
    } else {
      upsert_.BindText(3, std::get<std::string>(it->second));
    }
    ok = Run(upsert_, error);
  }
  if (ok && Run(commit_, error)) return true;
  std::string ignored;
  // Some errors make SQLite roll back by itself, and a second ROLLBACK would then fail. Autocommit
  // is 0 only while the transaction is still open, as after a busy COMMIT. The rollback's own
  // error is dropped so the caller sees the first cause.
  if (sqlite3_get_autocommit(db_.get()) == 0) Run(rollback_, ignored);
  return false;
}

// Goes through the open connection, so commits still in the WAL are part of the copy.
bool StoreFile::BackupTo(const std::string& path, std::string& error) {
  return db_.BackupTo(path, error) == SQLITE_OK;
}

bool StoreFile::TruncateWal(std::string& error) {
  int rc = db_.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  if (rc == SQLITE_OK) return true;
  error = "cannot checkpoint the WAL: " + SqliteErrorText(rc);
  return false;
}

bool StoreFile::CheckReadable(const std::string& path, std::string& why, size_t* keys,
                              StoreMap* valuesOut, std::set<std::string>* badKeys) {
  SqliteDb db;
  int rc = db.Open(path, SQLITE_OPEN_READONLY);
  if (rc != SQLITE_OK) {
    why = SqliteErrorText(rc);
    return false;
  }
  std::string problem;
  rc = db.IntegrityCheck(problem);
  if (rc != SQLITE_OK || !problem.empty()) {
    why = rc != SQLITE_OK ? SqliteErrorText(rc) : "integrity check: " + problem;
    return false;
  }
  bool needsId = false;
  why = NotOurs(db, needsId);
  if (!why.empty()) return false;
  StoreMap values;
  std::vector<std::string> problems;
  Outcome loaded = LoadRows(db, values, problems, badKeys);
  why = loaded.detail;
  if (keys != nullptr) *keys = values.size();
  if (valuesOut != nullptr) *valuesOut = std::move(values);
  return loaded.ok();
}

// The destination is a full database when this returns true, already switched out of WAL mode by
// BackupTo, so it can be renamed into place without side files.
bool StoreFile::Copy(const std::string& from, const std::string& to, std::string& error) {
  SqliteDb source;
  int rc = source.Open(from, SQLITE_OPEN_READONLY);
  if (rc != SQLITE_OK) {
    error = "cannot open " + from + ": " + SqliteErrorText(rc);
    return false;
  }
  return source.BackupTo(to, error) == SQLITE_OK;
}

}  // namespace pitfolk
