#pragma once
// One prepared statement; values only ever reach SQL through its bound parameters.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pitfolk {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement() { Finalize(); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  int Prepare(sqlite3* db, const char* sql);
  void Finalize();

  void BindText(int index, std::string_view text);
  void BindInt(int index, int64_t value);
  void BindDouble(int index, double value);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Ready for the next use, parameters cleared.
  void Reset();

  [[nodiscard]] int ColumnType(int column) const { return sqlite3_column_type(statement_, column); }
  [[nodiscard]] int64_t ColumnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
  }
  [[nodiscard]] double ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
  }
  // Text or blob bytes as they are, embedded zeros included.
  [[nodiscard]] std::string ColumnText(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace pitfolk
