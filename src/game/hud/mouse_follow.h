#pragma once
// The pointer cursor: an on-screen image that follows the pointer and shrinks briefly on a press.
#include "platform/scene/component.h"

namespace pitfolk {

class UIRect;

class MouseFollow : public Component {
 public:
  static constexpr float kPressedScale = 0.8f;
  static constexpr float kPressSeconds = 0.1f;
  static constexpr float kReleaseSeconds = 0.05f;

  // Editor-set: the cursor is seen only during the press animation.
  bool onlyAppearOnClick = false;
  UIRect* rectTransform = nullptr;

  void OnFirstFrame() override;
  void OnUpdate() override;
  void Describe(Report& report) const override;
};

}  // namespace pitfolk
