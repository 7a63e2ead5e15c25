#pragma once
// The scene file's values for the agents that the game flow's tables do not hold: how an agent
// template is tuned (mass, the neighbour push, the probe ahead of its feet, its fleeing colour,
// its figure) and the pointer cursor. Read from the [population] tables.
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pitfolk {

class TomlReader;

struct PopulationData {
  // The agent's rigid body.
  float mass = 1.0f;
  float repulsionSpeed = 0.3f;
  // Where the edge probe starts, from the feet, in the agent's own axes (+z ahead).
  glm::vec3 probe{0.0f, 0.3f, 0.25f};
  glm::vec4 fleeingColor{1.0f, 0.25f, 0.2f, 1.0f};
  // The renderer's figure ("agent", "agent_cat").
  std::string mesh = "agent";
  bool cursorOnlyAppearOnClick = true;

  // Reads [population.agent] and [population.cursor]; problems go to the reader.
  static void Read(TomlReader& r, PopulationData& out);
};

}  // namespace pitfolk
