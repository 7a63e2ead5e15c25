/*
 * Builds an ordered list of folders and settles on the first that contains a scenes directory,
 * unless the player named a folder. Choose falls back on Find, Find walks the list from
 * Candidates, and a failed search comes back as an empty string with the reason in error.
 */
#include "app/asset_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace pitfolk {

std::vector<std::string> AssetFolder::Candidates(const std::string& programDir) {
  std::vector<std::string> found;
  const char* env = std::getenv("PITFOLK_ASSETS_DIR");
  if (env != nullptr && *env != '\0') found.emplace_back(env);
  if (!programDir.empty()) {
    found.push_back(programDir + "/../share/pitfolk");
    found.push_back(programDir + "/assets");
  }
  return found;
}

std::string AssetFolder::Find(std::string& error) {
#ifdef __EMSCRIPTEN__
  // The page packs them at /assets of its own files.
  (void)error;
  return "/assets";
#else
  const std::vector<std::string> candidates = Candidates(ExecutableDir());
  for (const std::string& dir : candidates) {
    std::error_code ec;
    // With ec passed in, a folder that is missing or cannot be read just fails the test and the
    // search moves on, instead of throwing.
    if (std::filesystem::is_directory(std::filesystem::path(dir) / "scenes", ec)) {
      const std::filesystem::path clean = std::filesystem::weakly_canonical(dir, ec);
      // A path that cannot be made canonical still passed the test above, so it is returned as
      // spelled.
      return ec ? dir : clean.string();
    }
  }
  error = "the game's data (scenes/) is not beside the program: looked in";
  for (const std::string& dir : candidates) error += " " + dir;
  error += "; reinstall, or name the folder with --assets DIR";
  return {};
#endif
}

std::string AssetFolder::Choose(const std::string& named, std::string& error) {
  return named.empty() ? Find(error) : named;
}

}  // namespace pitfolk
