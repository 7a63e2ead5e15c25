/*
 * Picks the data folder from the flag, then XDG_DATA_HOME, then the home folder, and creates it
 * when asked. Prepare chains the two steps; failures come back as text in the result.
 */
#include "platform/store/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pitfolk {
namespace fs = std::filesystem;

DataFolder::Result DataFolder::Resolve(const std::string& dataDirFlag) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    // A service or a bare container may run without HOME; the account still has one.
    const passwd* account = getpwuid(getuid());
    if (account != nullptr) home = account->pw_dir;
  }
  return Resolve(dataDirFlag, std::getenv("XDG_DATA_HOME"), home);
}

DataFolder::Result DataFolder::Resolve(const std::string& dataDirFlag, const char* xdgDataHome,
                                       const char* home) {
  // The flag is taken as given, so a relative path is allowed here, unlike in XDG_DATA_HOME.
  if (!dataDirFlag.empty()) return {dataDirFlag, ""};
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    return {(fs::path(xdgDataHome) / "pitfolk").string(), ""};
  }
  if (home != nullptr && home[0] != '\0') {
    return {(fs::path(home) / ".local" / "share" / "pitfolk").string(), ""};
  }
  return {"", "no data folder: give --data-dir DIR or set XDG_DATA_HOME or HOME"};
}

std::string DataFolder::CreateFolders(const std::string& path) {
  // The error_code overloads report a failed check as false instead of throwing.
  std::error_code ec;
  if (fs::is_directory(path, ec)) return {};
  fs::path partial;
  // Walks from the top: "/a/b" tries "/", "/a" and "/a/b". A trailing slash yields an empty part,
  // which is skipped.
  for (const fs::path& part : fs::path(path)) {
    partial /= part;
    if (part.empty() || part == "/" || fs::is_directory(partial, ec)) continue;
    // Saves are the player's own: nobody else on the machine reads them.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  }
  // mkdir's EEXIST is accepted above because another process may have just made the folder, but a
  // plain file gives it too, so the end result is checked.
  if (!fs::is_directory(path, ec)) return "a file of that name is in the way";
  return {};
}

DataFolder::Result DataFolder::Prepare(const std::string& dataDirFlag) {
  Result result = Resolve(dataDirFlag);
  if (!result.ok()) return result;
  const std::string why = CreateFolders(result.path);
  // The path stays in the result beside the error.
  if (!why.empty()) result.error = "cannot create the data folder " + result.path + ": " + why;
  return result;
}

}  // namespace pitfolk
