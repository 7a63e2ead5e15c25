#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

namespace {
const Canvas* CanvasAbove(const GameObject* o) {
  for (const GameObject* p = o; p != nullptr; p = p->parent()) {
    if (const auto* c = p->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}
}  // namespace

float UILayout::ScaleFactor(const GameObject& object, const Screen& screen) {
  const Canvas* canvas = CanvasAbove(&object);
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

namespace {

// What a tap at a point meets: the last element drawn there that is a button or keeps fingers
// from the field.
struct TopHit {
  bool any = false;
  int sortOrder = 0;
  Button* button = nullptr;
};

// Depth first, in the renderer's order: a later element lies over an earlier one.
void HitIn(GameObject& o, glm::vec2 point, const Screen& screen, int sortOrder, TopHit& top) {
  if (!o.activeInHierarchy()) return;
  // A screen waiting for its turn is neither drawn nor touched.
  if (const auto* d = o.GetComponent<Dialog>(); d != nullptr && d->waiting()) return;
  if (o.GetComponent<UIRect>() != nullptr) {
    auto* b = o.GetComponent<Button>();
    const auto* i = o.GetComponent<Image>();
    const bool button = b != nullptr && b->enabled();
    const bool blocks = i != nullptr && i->enabled() && i->blocksFingers;
    if ((button || blocks) && UILayout::RectOf(o, screen).Contains(point)) {
      top.any = true;
      top.sortOrder = sortOrder;
      top.button = button ? b : nullptr;
    }
  }
  const auto& children = o.children();
  for (std::size_t k = 0; k < children.size(); ++k) {
    HitIn(*children[k], point, screen, sortOrder, top);
  }
}

TopHit HitAt(SceneManager& scenes, glm::vec2 point, const Screen& screen) {
  // The canvases as the renderer draws them: by sort order, then scene by scene; a canvas inside
  // another draws in its parent's pass.
  std::vector<Canvas*> canvases;
  scenes.ForEachScene([&](Scene& scene) { scene.FindComponents(canvases); });
  std::erase_if(canvases, [](const Canvas* c) {
    return !c->enabled() || CanvasAbove(c->gameObject().parent()) != nullptr;
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  TopHit top;
  for (Canvas* c : canvases) HitIn(c->gameObject(), point, screen, c->sortOrder, top);
  return top;
}

}  // namespace

Button* UILayout::ButtonAt(SceneManager& scenes, glm::vec2 point, const Screen& screen) {
  Button* b = HitAt(scenes, point, screen).button;
  return b != nullptr && b->interactable ? b : nullptr;
}

Button* UILayout::TopButtonAt(SceneManager& scenes, glm::vec2 point, const Screen& screen) {
  return HitAt(scenes, point, screen).button;
}

bool UILayout::BlocksFingers(SceneManager& scenes, glm::vec2 point, const Screen& screen) {
  return HitAt(scenes, point, screen).any;
}

bool UILayout::Covered(SceneManager& scenes, const Button& button, const Screen& screen) {
  const TopHit top = HitAt(scenes, RectOf(button.gameObject(), screen).center(), screen);
  return top.any && top.button != &button;
}

}  // namespace pitfolk
