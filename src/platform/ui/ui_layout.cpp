#include "platform/ui/ui_layout.h"

#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

namespace {
const Canvas* CanvasAbove(const GameObject& o) {
  for (const GameObject* p = &o; p != nullptr; p = p->parent()) {
    if (const auto* c = p->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}
}  // namespace

float UILayout::ScaleFactor(const GameObject& object, const Screen& screen) {
  const Canvas* canvas = CanvasAbove(object);
  const float reference = canvas != nullptr ? canvas->referenceResolution.x : 1080.0f;
  return reference > 0.0f ? static_cast<float>(screen.width) / reference : 1.0f;
}

ScreenRect UILayout::RectOf(const GameObject& object, const Screen& screen) {
  const auto* rect = object.GetComponent<UIRect>();
  const GameObject* parent = object.parent();
  ScreenRect parentRect{{0.0f, 0.0f},
                        {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
  if (parent != nullptr && parent->GetComponent<UIRect>() != nullptr) {
    parentRect = RectOf(*parent, screen);
  }
  if (rect == nullptr) return parentRect;
  if (rect->stretch) return parentRect;
  const float k = ScaleFactor(object, screen);
  // A pop-up's scale tween shrinks its whole subtree: offsets by the parents' scale,
  // sizes by the parents' and the object's own.
  glm::vec2 parentsScale(1.0f);
  for (const GameObject* p = object.parent(); p != nullptr && p->GetComponent<UIRect>() != nullptr;
       p = p->parent()) {
    const glm::vec3 ps = p->transform().localScale();
    parentsScale *= glm::vec2(ps.x, ps.y);
  }
  const glm::vec3 s = object.transform().localScale();
  const glm::vec2 psize = parentRect.max - parentRect.min;
  const glm::vec2 anchorPoint = parentRect.min + rect->anchor * psize;
  const glm::vec2 pivotPoint = anchorPoint + rect->anchoredPosition * k * parentsScale;
  const glm::vec2 size = rect->size * k * parentsScale * glm::vec2(s.x, s.y);
  ScreenRect r;
  r.min = pivotPoint - rect->pivot * size;
  r.max = r.min + size;
  return r;
}

Button* UILayout::ButtonAt(SceneManager& scenes, glm::vec2 point, const Screen& screen) {
  Button* hit = nullptr;
  scenes.ForEachScene([&](Scene& scene) {
    if (hit != nullptr) return;
    std::vector<Button*> buttons;
    scene.FindComponents(buttons);
    for (Button* b : buttons) {
      if (!b->interactable || !b->isActiveAndEnabled()) continue;
      if (RectOf(b->gameObject(), screen).Contains(point)) hit = b;  // later ones draw on top
    }
  });
  return hit;
}

bool UILayout::BlocksFingers(SceneManager& scenes, glm::vec2 point, const Screen& screen) {
  bool blocked = false;
  scenes.ForEachScene([&](Scene& scene) {
    std::vector<Image*> images;
    scene.FindComponents(images);
    for (Image* i : images) {
      if (i->blocksFingers && i->isActiveAndEnabled() &&
          RectOf(i->gameObject(), screen).Contains(point)) {
        blocked = true;
      }
    }
  });
  return blocked;
}

}  // namespace pitfolk
