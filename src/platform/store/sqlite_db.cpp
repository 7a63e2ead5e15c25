#include "platform/store/sqlite_db.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/store/sqlite_statement.h"

namespace pitfolk {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// SQLite resolves every link of a path itself and gives up past 512 bytes (with NOFOLLOW it
// refuses any link on the way). A name under /proc/self/fd is short and the kernel resolves the
// folder behind it, so the full path of such a name is the name as given.
int KeepName(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
  const size_t length = std::strlen(name);
  if (length + 1 > static_cast<size_t>(size)) return SQLITE_CANTOPEN;
  std::memcpy(out, name, length + 1);
  return SQLITE_OK;
}

// The system's own file layer with only that one step changed; null when there is no /proc.
const char* FolderVfs() {
  static const char* const name = []() -> const char* {
    sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    if (system == nullptr || ::access("/proc/self/fd", X_OK) != 0) return nullptr;
    static sqlite3_vfs vfs = *system;
    vfs.zName = "pitfolk-folder";
    vfs.xFullPathname = KeepName;
    vfs.pNext = nullptr;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
  }();
  return name;
}
#endif

}  // namespace

int SqliteDb::Open(const std::string& path, int flags) {
  Close();
  std::string name = path;
  const char* vfs = nullptr;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (!path.empty() && path != ":memory:" && (vfs = FolderVfs()) != nullptr) {
    const std::filesystem::path file(path);
    std::string folder = file.parent_path().string();
    if (folder.empty()) folder = ".";
    folderFd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) {
      lastErrno_ = errno;
      return SQLITE_CANTOPEN;
    }
    name = "/proc/self/fd/" + std::to_string(folderFd_) + "/" + file.filename().string();
  }
#endif
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, vfs);
  if (rc != SQLITE_OK) {
    lastErrno_ = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    Close();
    return rc;
  }
  lastErrno_ = 0;
  sqlite3_extended_result_codes(db_, 1);
  return SQLITE_OK;
}

void SqliteDb::Close() {
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  // Only after SQLite let go of the files: the number could name another folder once reused.
  if (folderFd_ >= 0) {
    ::close(folderFd_);
    folderFd_ = -1;
  }
}

std::string SqliteDb::SystemReason() const {
  const int code = db_ != nullptr ? sqlite3_system_errno(db_) : lastErrno_;
  return code != 0 ? std::string(std::strerror(code)) : std::string();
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
