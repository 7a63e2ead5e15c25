#pragma once
// The population's part of a play scene: the agent templates (one per look), the pool over the
// builder's placeholders, the agent container, the spawner over the builder's zones and
// buildings, the finger input and the pointer cursor. Wires the controller's `pool`.
namespace pitfolk {

class Scene;
struct PlaySceneData;
struct PlaySceneObjects;
struct PopulationData;

void BuildPopulationSection(Scene& scene, const PlaySceneData& data,
                            const PopulationData& population, PlaySceneObjects& objects);

}  // namespace pitfolk
