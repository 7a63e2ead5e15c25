#pragma once
// The alert marker over a fleeing agent: faces the camera, and goes when its agent drops into the
// hole, runs too far off, or leaves the field.
#include "platform/scene/component.h"

namespace pitfolk {

class FleeingAlertController : public Component {
 public:
  // Below this height the agent is dropping into the hole.
  static constexpr float kGoneBelowHeight = 0.0f;
  // Farther than this from the world's origin the agent has run off.
  static constexpr float kGoneBeyondDistance = 15.0f;

  void OnUpdate() override;
  void OnDisable() override;
};

}  // namespace pitfolk
