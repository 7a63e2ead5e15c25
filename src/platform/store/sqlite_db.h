#pragma once
// One SQLite connection, closed with its owner. Only the store's own files include this.
#include <sqlite3.h>

#include <string>

namespace pitfolk {

class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb() { Close(); }
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // Returns an SQLite result code; on failure the connection is closed again. A file path is
  // opened through a descriptor of its folder, so links above it and long paths work as they
  // do for any other program; a link at the file itself is still refused with NOFOLLOW.
  int Open(const std::string& path, int flags);
  void Close();

  // Runs fixed SQL with no parameters; never pass text built from input.
  int Exec(const char* sql);
  // First column of the first row of a fixed query, as text.
  int QueryText(const char* sql, std::string& out);
  // Empty when PRAGMA integrity_check answers "ok", else its first finding.
  int IntegrityCheck(std::string& problem);
  // Copies this database into a new file at PATH with the online backup.
  int BackupTo(const std::string& path, std::string& error);

  [[nodiscard]] sqlite3* get() const { return db_; }
  [[nodiscard]] std::string ErrorMessage() const;
  // The system's reason for the last failed open or read ("Too many open files"), or empty.
  [[nodiscard]] std::string SystemReason() const;

 private:
  sqlite3* db_ = nullptr;
  // The folder's descriptor that the name SQLite sees goes through; -1 when none is held.
  int folderFd_ = -1;
  int lastErrno_ = 0;
};

// "database disk image is malformed (11)": the message SQLite gives for a code.
[[nodiscard]] std::string SqliteErrorText(int rc);

}  // namespace pitfolk
