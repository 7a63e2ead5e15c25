#pragma once
// A scene value changed for one run ("main_scene_manager.feverTimeLeft=4"), so a designer can
// play the same game with another price or duration. It is applied to the scene file's table
// before the sections read it, so the sections' own checks judge the new value too.
#include <string>
#include <string_view>

namespace pitfolk {

struct SceneOverride {
  std::string key;    // the file's dotted path: "TABLE.KEY"
  std::string value;  // a TOML value as typed: 4, 2.5, true, "text", [1, 2]
};

// False with a message naming the text when it is not KEY=VALUE with a dotted KEY.
bool ParseSceneOverride(std::string_view text, SceneOverride& out, std::string& message);

}  // namespace pitfolk
