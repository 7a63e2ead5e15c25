#pragma once
// The game's scenes and script actions, registered with a platform by the app.
#include <optional>
#include <string>

namespace pitfolk {

class Platform;

struct GameOptions {
  // Folder holding scenes/Main.toml and scenes/Main_Cats.toml.
  std::string assetsDir;
  // The data folder: the publisher services keep their own files there.
  std::string dataDir;
  // --cohort: the player's A/B cohort, over the publisher services' settings file.
  std::optional<std::string> cohort;
};

// Registers the preload scene, "Main" and "Main_Cats" with platform.scenes, installs the local
// publisher services, and registers the script actions "ads watch|skip" and
// "call Component.Operation". False with `error` set (naming the file, the key and what was
// expected) when a scene file is missing, malformed or incomplete; nothing is registered then.
// Call TarvikPlexa::Uninstall() before the platform goes away.
bool RegisterGameScenes(Platform& platform, const GameOptions& options, std::string& error);

}  // namespace pitfolk
