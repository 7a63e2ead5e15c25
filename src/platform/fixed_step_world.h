#pragma once
// The physics world as the loop sees it: one fixed step, which follows moved
// objects, steps the simulation and delivers trigger entries after the step.
namespace pitfolk {

class FixedStepWorld {
 public:
  virtual ~FixedStepWorld() = default;
  virtual void FixedStep(float dt) = 0;
};

}  // namespace pitfolk
