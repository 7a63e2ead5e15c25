/*
 * Converts the wheel's rotation to a segment index on each update and plays one tick when the
 * index differs from the last.
 */
#include "game/wheel/wheel_ticker.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

int WheelTicker::SegmentAt(float degrees, int segmentCount) {
  if (segmentCount <= 0 || !std::isfinite(degrees)) return 0;
  // The second fmod brings negative turns into range: with 8 segments, -30 becomes 330 and gives
  // segment 7.
  const float turned = std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
  const int segment = static_cast<int>(turned / (360.0f / static_cast<float>(segmentCount)));
  // Rounding in the division must not yield an index past the end.
  return segment < segmentCount ? segment : segmentCount - 1;
}

void WheelTicker::OnUpdate() {
  if (segmentCount <= 0) return;
  // The wheel turns about its own z axis only: the angle comes straight from the quaternion.
  const glm::quat turn = transform().localRotation();
  const float degrees = glm::degrees(2.0f * std::atan2(turn.z, turn.w));
  const int segment = SegmentAt(degrees, segmentCount);
  // -1 means no earlier update, so the first one only records the segment.
  if (lastSegment_ >= 0 && segment != lastSegment_) platform().audio.Play(SoundCue::WheelTick);
  lastSegment_ = segment;
}

}  // namespace pitfolk
