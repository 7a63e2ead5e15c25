#pragma once
// The one survivor of every scene load: names the current scene context and keeps the two
// level numbers. GameManager::Instance() is the game's only service locator.
#include <cstdint>

#include "platform/scene/component.h"

namespace pitfolk {

class LevelManager;
class SceneContextManager;

class GameManager : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;

  // The instance, or the first live GameManager when none has claimed it; null when there is none.
  [[nodiscard]] static GameManager* Instance();

  // The context of the most recently created scene (null only while none lives).
  SceneContextManager* currentSceneManager = nullptr;
  // The level list; may be absent.
  LevelManager* _LevelManager = nullptr;
  int32_t _currentLevel = 0;
  int32_t levelToPlay = 0;

  ~GameManager() override;
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void Describe(Report& report) const override;

 private:
  static GameManager* _instance;
};

}  // namespace pitfolk
