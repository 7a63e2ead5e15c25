/*
 * Wraps one SQLite connection and passes results on as SQLite codes, with text added where a
 * caller has to explain a failure. Open turns on extended codes for what runs later on the
 * connection, and QueryText carries both the integrity check and the journal mode change that ends
 * BackupTo. Queries need an Open that succeeded first.
 */
#include "platform/store/sqlite_db.h"

#include <cstdio>

#include "platform/store/sqlite_statement.h"

namespace pitfolk {

int SqliteDb::Open(const std::string& path, int flags) {
  Close();
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it has to be closed to be
    // freed.
    Close();
    return rc;
  }
  sqlite3_extended_result_codes(db_, 1);
  return SQLITE_OK;
}

void SqliteDb::Close() {
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

int SqliteDb::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int SqliteDb::QueryText(const char* sql, std::string& out) {
  SqliteStatement statement;
  int rc = statement.Prepare(db_, sql);
  if (rc != SQLITE_OK) return rc;
  rc = statement.Step();
  if (rc == SQLITE_ROW) {
    out = statement.ColumnText(0);
    return SQLITE_OK;
  }
  // No row counts as success with empty text.
  out.clear();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteDb::IntegrityCheck(std::string& problem) {
  std::string answer;
  int rc = QueryText("PRAGMA integrity_check(1)", answer);
  if (rc != SQLITE_OK) return rc;
  problem = answer == "ok" ? std::string() : answer;
  return SQLITE_OK;
}

int SqliteDb::BackupTo(const std::string& path, std::string& error) {
  SqliteDb dest;
  int rc = dest.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) {
    error = "cannot create " + path + ": " + SqliteErrorText(rc);
    return rc;
  }
  sqlite3_backup* backup = sqlite3_backup_init(dest.get(), "main", db_, "main");
  if (backup == nullptr) {
    error = dest.ErrorMessage();
    return sqlite3_extended_errcode(dest.get());
  }
  rc = sqlite3_backup_step(backup, -1);
  int finish = sqlite3_backup_finish(backup);
  // A complete copy leaves SQLITE_DONE here, so the result of finish decides; a failed step keeps
  // its own code. Finish runs either way because it frees the backup object.
  if (rc == SQLITE_DONE) rc = finish;
  if (rc != SQLITE_OK) {
    error = SqliteErrorText(rc);
    return rc;
  }
  // The copy carries the source's WAL flag; a plain file opens read-only without side files.
  std::string mode;
  rc = dest.QueryText("PRAGMA journal_mode=DELETE", mode);
  if (rc != SQLITE_OK) error = "cannot finish " + path + ": " + SqliteErrorText(rc);
  return rc;
}

std::string SqliteDb::ErrorMessage() const {
  if (db_ == nullptr) return "no connection";
  return sqlite3_errmsg(db_);
}

std::string SqliteErrorText(int rc) {
  char code[16];
  std::snprintf(code, sizeof code, " (%d)", rc);
  return std::string(sqlite3_errstr(rc)) + code;
}

}  // namespace pitfolk
