#pragma once
// Base of every scene's context: registers itself with the game manager on creation and reports
// the end of the game to the publisher services.
#include "platform/scene/component.h"

namespace pitfolk {

class GameManager;

class SceneContextManager : public Component {
 public:
  // Gate for player input in a play scene.
  bool gameHasStarted = false;
  // The play scene reached its goal.
  bool isVictory = false;

  void OnCreate() override;
  void OnDestroy() override;
  virtual void OnSuccess();
  void Describe(Report& report) const override;

 protected:
  // The cached game manager (null when the scene runs without one).
  GameManager* gameManager();

  GameManager* _gameManager = nullptr;
};

}  // namespace pitfolk
