#pragma once
// The boosts' clock, run on each physics step just ahead of the fleeing event's schedule and the
// controller's own step (it sits before them on the controller's object). In this order: the
// moving hole and the size boost, each offered by cohort and progress; the fever's countdown.
// The order is the multipliers' precedence: a running fever's 10 is written after the size
// boost's 2.
#include <functional>

#include "game/state/cohort_name.h"
#include "platform/scene/component.h"

namespace pitfolk {

class FeverTimer;
class GameObject;
class GameState;
class MovingHole;
class SizeBoost;

class BoostTick : public Component {
 public:
  // The size boost is offered above this population.
  static constexpr unsigned long long kSizeBoostPopulation = 1000;

  // Editor-set; a boost the scene lacks is not ticked.
  GameState* _gameState = nullptr;
  FeverTimer* fever = nullptr;
  SizeBoost* sizeBoost = nullptr;
  MovingHole* movingHole = nullptr;
  // The first objective's marker, lit once it is reached (while playing or while away): the
  // moving hole is offered from then on.
  GameObject* firstObjectiveMark = nullptr;
  // What it asks of the cohort source, connected where the scene is built; left empty, the
  // player is in Control.
  struct Asks {
    CohortAsk playerCohort;
  } asks;

  void OnPhysicsStep() override;
  // One physics step of `dt` seconds.
  void Step(float dt);

 private:
  void MovingHoleStep(float dt);
  void SizeBoostStep(float dt);
};

}  // namespace pitfolk
