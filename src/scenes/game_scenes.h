#pragma once
// The game's scenes and script actions, registered with a platform by the app.
#include <optional>
#include <string>
#include <vector>

#include "scenes/scene_override.h"

namespace pitfolk {

class Platform;

struct GameOptions {
  // Folder holding scenes/Main.toml, scenes/Main_Cats.toml and scenes/screens.toml.
  std::string assetsDir;
  // The data folder: the publisher services keep their own files there.
  std::string dataDir;
  // --cohort: the player's A/B cohort, over the publisher services' settings file.
  std::optional<std::string> cohort;
  // Ads open cards that wait for the player (the window), instead of being answered on the
  // next frame ("skipped" unless a script says "ads watch").
  bool adCards = false;
  // Scene values changed for this run (`pitfolk sim --set`), in both play scenes.
  std::vector<SceneOverride> sceneOverrides;
};

// Reads and checks both play scenes with options.sceneOverrides applied, registering nothing:
// false with the message RegisterGameScenes would give.
bool CheckPlayScenes(const GameOptions& options, std::string& error);

// Registers the preload scene, "Main" and "Main_Cats" with platform.scenes, installs the local
// publisher services with their overlay among the survivors of scene loads, and registers the
// script actions "ads watch|skip|card" and
// "call Component.Operation". False with `error` set (naming the file, the key and what was
// expected) when a scene file is missing, malformed or incomplete; nothing is registered then.
// Call TarvikPlexa::Uninstall() before the platform goes away.
bool RegisterGameScenes(Platform& platform, const GameOptions& options, std::string& error);

}  // namespace pitfolk
