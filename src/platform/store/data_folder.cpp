#include "platform/store/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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
  if (!dataDirFlag.empty()) return {dataDirFlag, ""};
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    return {(fs::path(xdgDataHome) / "pitfolk").string(), ""};
  }
  if (home != nullptr && home[0] != '\0') {
    return {(fs::path(home) / ".local" / "share" / "pitfolk").string(), ""};
  }
  return {"", "no data folder: give --data-dir DIR or set XDG_DATA_HOME or HOME"};
}

DataFolder::Result DataFolder::Prepare(const std::string& dataDirFlag) {
  Result result = Resolve(dataDirFlag);
  if (!result.ok()) return result;
  std::error_code ec;
  fs::create_directories(result.path, ec);
  if (ec || !fs::is_directory(result.path, ec)) {
    result.error = "cannot create the data folder " + result.path + ": " +
                   (ec ? ec.message() : std::string("a file of that name is in the way"));
  }
  return result;
}

}  // namespace pitfolk
