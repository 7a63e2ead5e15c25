#pragma once
// A field as the game shows it at its busiest: ground around a pit, three buildings,
// a crowd of figures with shadows (half of them walking), particles and a HUD.
namespace pitfolk {

class Scene;

void BuildCrowdScene(Scene& scene, int agents);

}  // namespace pitfolk
