#pragma once
// Where the game's data (scenes, icon, fonts) is found: beside the program, never where it
// was built from, so an installed or moved copy finds its own.
#include <string>
#include <vector>

namespace pitfolk {

class AssetFolder {
 public:
  // The folders looked in, first first: PITFOLK_ASSETS_DIR in the environment (for tests and
  // scene authors), then PROGRAM_DIR/../share/pitfolk (installed), then PROGRAM_DIR/assets
  // (the build tree, an unpacked archive).
  [[nodiscard]] static std::vector<std::string> Candidates(const std::string& programDir);
  // The first candidate that holds scenes/; empty with a message naming them when none does.
  [[nodiscard]] static std::string Find(std::string& error);
  // The folder the player named with --assets, else the one Find finds.
  [[nodiscard]] static std::string Choose(const std::string& named, std::string& error);
};

}  // namespace pitfolk
