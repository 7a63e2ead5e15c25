/*
 * Places the cursor image under the pointer every frame and plays a press animation on its scale.
 * Position and scale are independent: without a UIRect the image stays put but still answers
 * presses.
 */
#include "game/hud/mouse_follow.h"

#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

void MouseFollow::OnFirstFrame() {
  rectTransform = gameObject().GetComponent<UIRect>();
}

void MouseFollow::OnUpdate() {
  Platform& p = platform();
  GameObject& self = gameObject();
  if (rectTransform != nullptr) {
    // Canvas units from the anchor point inside the parent's rectangle to the pointer.
    ScreenRect parent{{0.0f, 0.0f},
                      {static_cast<float>(p.screen.width), static_cast<float>(p.screen.height)}};
    if (self.parent() != nullptr && self.parent()->GetComponent<UIRect>() != nullptr) {
      parent = UILayout::RectOf(*self.parent(), p.screen);
    }
    // With a parent from 0 to 1000, an anchor of 0.5, the pointer at 700 and a scale of 2, the
    // result is 100 canvas units.
    const glm::vec2 anchorPoint = parent.min + rectTransform->anchor * (parent.max - parent.min);
    const float k = UILayout::ScaleFactor(self, p.screen);
    rectTransform->anchoredPosition =
        (p.input.pointerPosition() - anchorPoint) / (k > 0.0f ? k : 1.0f);
  }
  if (!p.input.pointerWentDown()) return;

  Tweens& tweens = p.tweens;
  GameObject* target = &self;
  const glm::vec3 pressed(kPressedScale);
  if (onlyAppearOnClick) {
    // Set at once because the last press left the scale at zero. The tween that follows runs from
    // 0.8 to 0.8, so it serves as a 0.1 s hold before the release.
    self.transform().SetLocalScale(pressed);
    tweens.Scale(self, pressed, kPressSeconds).OnComplete([&tweens, target] {
      tweens.Scale(*target, glm::vec3(1.0f), kReleaseSeconds).OnComplete([target] {
        // Hidden until the next press.
        target->transform().SetLocalScale(glm::vec3(0.0f));
      });
    });
  } else {
    tweens.Scale(self, pressed, kPressSeconds).OnComplete([&tweens, target] {
      tweens.Scale(*target, glm::vec3(1.0f), kReleaseSeconds);
    });
  }
}

void MouseFollow::Describe(Report& report) const {
  report.Field("onlyAppearOnClick", onlyAppearOnClick);
}

}  // namespace pitfolk
