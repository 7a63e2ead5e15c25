#pragma once
// The meshes a MeshRenderer can name, made in code. Each fits the unit box
// (-0.5..0.5 on every axis, centred on the object) before MeshRenderer::size and
// the object's scale; flat ones ("plane", "disc", "hole", "lot") lie at y = 0.
//
//   box, sphere, cylinder, capsule, cone, plane, disc, ring   plain solids
//   agent, agent_cat     a little figure facing +z (a cat look for the second scene);
//                        its legs and arms swing while the Animator's "isWalking" is on
//   pit                  a dark square well with a stone kerb at the top (y = 0.5); it fills
//                        the walkway's square gap, so agents drop in where they are seen to
//   hole                 a flat dark hole with a rim (the moving hole), lid: "cylinder"
//   lot                  a flat building plot with a border
//   building, house      a house with a pitched roof (the couples' building)
//   lab                  a laboratory with a dome
//   factory              a factory with a saw-tooth roof and chimneys
//   alert                an exclamation mark (the fleeing agent's marker)
//
// Parts tinted by the material colour follow it; roofs, doors, skin and the dark
// inside of holes keep their own colour.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/mesh_data.h"

namespace pitfolk {

class MeshShapes {
 public:
  [[nodiscard]] static const std::vector<std::string>& Names();
  // False for a name it does not know (out is left empty).
  static bool Build(std::string_view name, MeshData& out);
  // Whether the mesh is a figure whose limbs follow "isWalking".
  [[nodiscard]] static bool IsFigure(std::string_view name);
};

}  // namespace pitfolk
