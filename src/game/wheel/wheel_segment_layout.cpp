/*
 * Turns each segment's local position by this object's rotation on every update and writes x and y
 * to its rectangle, skipping null segments and those without one.
 */
#include "game/wheel/wheel_segment_layout.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/game_object.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

void WheelSegmentLayout::OnUpdate() {
  const glm::quat turn = transform().localRotation();
  for (GameObject* segment : segments) {
    auto* rect = segment != nullptr ? segment->GetComponent<UIRect>() : nullptr;
    if (rect == nullptr) continue;
    const glm::vec3 at = turn * segment->transform().localPosition();
    rect->anchoredPosition = {at.x, at.y};
  }
}

}  // namespace pitfolk
