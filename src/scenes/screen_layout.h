#pragma once
// Where the screens' elements sit, how big they are, their font sizes and texts, read from
// assets/scenes/screens.toml so that moving an element is a change of data. Colours and
// behaviour stay with the builder.
#include <map>
#include <string>

#include <glm/vec2.hpp>

namespace pitfolk {

class TomlReader;

struct ScreenElement {
  glm::vec2 anchor{0.5f};
  glm::vec2 pos{0.0f};
  glm::vec2 size{0.0f};
  float font = 0.0f;
  std::string text;
  // Distance from the centre, for elements placed on a circle.
  float radius = 0.0f;
  // Distance between neighbours, for elements placed in a row.
  float step = 0.0f;
};

class ScreenLayout {
 public:
  // False with "FILE: key 'KEY': expected ..." when an element or one of its values is missing
  // or of the wrong kind.
  static bool Load(const std::string& path, ScreenLayout& out, std::string& error);
  static bool LoadText(const std::string& text, const std::string& fileName, ScreenLayout& out,
                       std::string& error);

  // Every name the builder asks for is checked at load, so this never misses.
  [[nodiscard]] const ScreenElement& operator[](const std::string& name) const;

 private:
  static bool Read(TomlReader& r, ScreenLayout& out, std::string& error);
  std::map<std::string, ScreenElement> elements_;
};

}  // namespace pitfolk
