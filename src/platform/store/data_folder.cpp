/*
 * Works out where the saves and the log live, and creates those folders on request. The short
 * forms of Resolve and ResolveLog read the environment and hand it to their longer overloads,
 * which differ only in the fallback and names they give Pick. Prepare and PrepareLog pass the
 * answer on to Created, which makes the folder through CreateFolders. A failure travels as text in
 * Result::error.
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

namespace {
const char* Home() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    // A service or a bare container may run without HOME; the account still has one.
    const passwd* account = getpwuid(getuid());
    // The C library owns this text and a later getpwuid may overwrite it; Pick copies it into a
    // path before returning.
    if (account != nullptr) home = account->pw_dir;
  }
  return home;
}

// FLAG, else XDG/pitfolk when the XDG variable is an absolute path, else HOME/FALLBACK/pitfolk.
DataFolder::Result Pick(const std::string& flag, const char* xdg, const char* home,
                        const char* fallback, const char* what, const char* xdgName) {
  if (!flag.empty()) return {flag, ""};
  // A relative value falls through: xdg "saves" with home "/home/u" and fallback ".local/share"
  // gives "/home/u/.local/share/pitfolk". Only the flag is used without adding "pitfolk".
  if (xdg != nullptr && xdg[0] == '/') return {(fs::path(xdg) / "pitfolk").string(), ""};
  if (home != nullptr && home[0] != '\0') {
    return {(fs::path(home) / fallback / "pitfolk").string(), ""};
  }
  return {"", std::string("no ") + what + " folder: give --data-dir DIR or set " + xdgName +
                  " or HOME"};
}
}  // namespace

DataFolder::Result DataFolder::Resolve(const std::string& dataDirFlag) {
  return Resolve(dataDirFlag, std::getenv("XDG_DATA_HOME"), Home());
}

DataFolder::Result DataFolder::ResolveLog(const std::string& dataDirFlag) {
  return ResolveLog(dataDirFlag, std::getenv("XDG_STATE_HOME"), Home());
}

DataFolder::Result DataFolder::ResolveLog(const std::string& dataDirFlag, const char* xdgStateHome,
                                          const char* home) {
  return Pick(dataDirFlag, xdgStateHome, home, ".local/state", "log", "XDG_STATE_HOME");
}

DataFolder::Result DataFolder::PrepareLog(const std::string& dataDirFlag) {
  return Created(ResolveLog(dataDirFlag), "log");
}

DataFolder::Result DataFolder::Resolve(const std::string& dataDirFlag, const char* xdgDataHome,
                                       const char* home) {
  return Pick(dataDirFlag, xdgDataHome, home, ".local/share", "data", "XDG_DATA_HOME");
}

std::string DataFolder::CreateFolders(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return {};
  fs::path partial;
  for (const fs::path& part : fs::path(path)) {
    partial /= part;
    // "/a/b/" splits into "/", "a", "b" and an empty part, so only /a and /a/b can reach mkdir.
    if (part.empty() || part == "/" || fs::is_directory(partial, ec)) continue;
    // Saves are the player's own: nobody else on the machine reads them.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  }
  // EEXIST is let through above because another process may have just made the folder; a plain
  // file gives the same code and is caught here.
  if (!fs::is_directory(path, ec)) return "a file of that name is in the way";
  return {};
}

DataFolder::Result DataFolder::Prepare(const std::string& dataDirFlag) {
  return Created(Resolve(dataDirFlag), "data");
}

DataFolder::Result DataFolder::Created(Result result, const char* what) {
  if (!result.ok()) return result;
  const std::string why = CreateFolders(result.path);
  if (!why.empty()) {
    // The path stays filled in beside the error, so callers must test ok(), not the path.
    result.error = std::string("cannot create the ") + what + " folder " + result.path + ": " + why;
  }
  return result;
}

}  // namespace pitfolk
