#pragma once
// Every agent of the scene, made once at start from one template and recycled: idle agents
// wait here, inactive, until the field takes them.
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/prefab.h"

namespace pitfolk {

class GameObject;
class MainSceneManager;
class Stickman;

class Pool : public Component {
 public:
  // Idle agents, all inactive.
  std::vector<Stickman*> list;
  // Editor-set placeholders, one per agent to make; only their world positions are used.
  std::vector<GameObject*> listPos;
  // Editor-set agent templates (different looks); one is copied for the whole scene.
  std::vector<Prefab> listAnimals;
  MainSceneManager* _mainSceneManager = nullptr;
  int32_t animalSelected = 0;

  void OnFirstFrame() override;
  void Describe(Report& report) const override;

  // Makes every agent of the scene from one template, inactive, under the agent container.
  void FirstBatch();
  // A random idle agent, still inactive, or null when none is left.
  Stickman* GetObject();
  // Back to the idle list, made inactive; nothing else about the agent changes.
  void DestroyObjectPool(Stickman* obj);
};

}  // namespace pitfolk
