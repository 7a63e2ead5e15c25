#pragma once
// The controller's physics step ahead of its two-step work counter: the clock of every timed
// feature. In this order: the moving hole and the size boost, each offered by cohort and
// progress; the fever's countdown; the fleeing agent's schedule. The order is the multipliers'
// precedence: a running fever's 10 is written after the size boost's 2.
namespace pitfolk {

class MainSceneManager;

class BoostTick {
 public:
  // The size boost is offered above this population.
  static constexpr unsigned long long kSizeBoostPopulation = 1000;
  // A fleeing agent due while the shop is open, a fever runs or the moving hole is out waits
  // this much, then tries again.
  static constexpr float kFleeingPostponeSeconds = 3.0f;

  explicit BoostTick(MainSceneManager& main) : m_(main) {}

  // One physics step of `dt` seconds.
  void Step(float dt);

 private:
  void MovingHoleStep(float dt);
  void SizeBoostStep(float dt);
  void FleeingStep(float dt);

  MainSceneManager& m_;
};

}  // namespace pitfolk
