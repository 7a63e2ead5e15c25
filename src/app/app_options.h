#pragma once
// What the command line asks for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenes/scene_override.h"

namespace pitfolk {

struct AppOptions {
  bool headless = false;
  double seconds = 0.0;
  std::string dataDir;  // empty: the platform's default folder
  std::uint64_t seed = 1;
  std::optional<std::string> cohort;
  int screenWidth = 540;
  int screenHeight = 960;
  // --screen was given: the window takes exactly that size.
  bool screenGiven = false;
  std::string scriptPath;
  std::string reportPath;  // "-" for stdout
  std::optional<double> nowUnixSeconds;
  std::string screenshotPath;
  float frameTime = 1.0f / 30.0f;
  std::string assetsDir;
  std::string scene;  // start straight in this scene instead of the preload scene
  bool showFps = false;
  // The keyboard's development keys (space, "w", "h") reach the game in a window or a page.
  bool devKeys = false;
  // Scene values changed for this run (the balancing lab's --set).
  std::vector<SceneOverride> sceneOverrides;
};

}  // namespace pitfolk
