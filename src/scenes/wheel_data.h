#pragma once
// The scene file's values for the fleeing event and the reward wheel that the game flow's tables
// do not hold: the alert marker over a fleeing human, the first-time pointer, and the wheel's icon
// for each prize kind. Read from the [fleeing] and [reward_wheel.*] tables.
#include <map>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pitfolk {

class TomlReader;

struct WheelData {
  struct Icon {
    std::string sprite;
    glm::vec4 color{1.0f};
  };

  // The alert marker, relative to the agent's feet, its mesh size and colour.
  glm::vec3 alertOffset{0.0f, 1.3f, 0.0f};
  glm::vec3 alertSize{0.35f, 0.5f, 0.1f};
  glm::vec4 alertColor{1.0f, 0.2f, 0.15f, 1.0f};
  // The first-time pointer's size (canvas units) and tint.
  float tutoSize = 150.0f;
  glm::vec4 tutoColor{1.0f};
  // Icon of each prize kind ("Money", "Build", "Fever", "Upgrade").
  std::map<std::string, Icon> icons;

  // Reads [fleeing], [reward_wheel.icons] and [reward_wheel.iconColors]; problems go to the reader.
  static void Read(TomlReader& r, WheelData& out);
};

}  // namespace pitfolk
