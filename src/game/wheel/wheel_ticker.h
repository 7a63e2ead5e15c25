#pragma once
// The reward wheel's ratchet: a tick each frame in which a segment boundary has passed the
// pointer, so the sound slows down with the wheel.
#include "platform/scene/component.h"

namespace pitfolk {

class WheelTicker : public Component {
 public:
  // Segments on the turning part (this object); none, no ticks.
  int segmentCount = 0;

  void OnUpdate() override;

  // The segment under the pointer for a turn of `degrees` about the wheel's axis.
  [[nodiscard]] static int SegmentAt(float degrees, int segmentCount);

 private:
  int lastSegment_ = -1;
};

}  // namespace pitfolk
