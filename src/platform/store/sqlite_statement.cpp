/*
 * Keeps one prepared statement through repeated rounds of bind, step and reset, and finalizes it
 * when it is prepared again or destroyed. Prepare and Step return the SQLite code, while the bind
 * calls return nothing.
 */
#include "platform/store/sqlite_statement.h"

namespace pitfolk {

int SqliteStatement::Prepare(sqlite3* db, const char* sql) {
  Finalize();
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
}

void SqliteStatement::Finalize() {
  if (statement_ != nullptr) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

void SqliteStatement::BindText(int index, std::string_view text) {
  // A null pointer would bind SQL NULL, not the empty text.
  const char* bytes = text.data() != nullptr ? text.data() : "";
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before Step.
  sqlite3_bind_text64(statement_, index, bytes, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindInt(int index, int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::BindDouble(int index, double value) {
  sqlite3_bind_double(statement_, index, value);
}

int SqliteStatement::Step() {
  return sqlite3_step(statement_);
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::string SqliteStatement::ColumnText(int column) const {
  // The blob call gives the bytes without any text conversion.
  const void* bytes = sqlite3_column_blob(statement_, column);
  // Asked after the blob call, the size counts the bytes just fetched.
  int size = sqlite3_column_bytes(statement_, column);
  if (bytes == nullptr || size <= 0) return std::string();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}

}  // namespace pitfolk
