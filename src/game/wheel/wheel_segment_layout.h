#pragma once
// Lays the reward wheel's segments out on the canvas where the turning wheel carries them. The
// canvas draws rectangles without rotation, so each segment's rectangle is placed at its own
// position on the wheel turned by the wheel's angle; the segments orbit and their icons stay
// upright.
#include <vector>

#include "platform/scene/component.h"

namespace pitfolk {

class GameObject;

class WheelSegmentLayout : public Component {
 public:
  // The segments, children of this object (the turning part).
  std::vector<GameObject*> segments;

  void OnUpdate() override;
};

}  // namespace pitfolk
