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

namespace {

// What a tap at a point meets on the canvases of the highest sort order that has anything there.
struct TopHit {
  bool any = false;
  int sortOrder = 0;
  Button* button = nullptr;
  bool blocked = false;
};

int SortOrderOf(const GameObject& o) {
  const Canvas* c = CanvasAbove(o);
  return c != nullptr ? c->sortOrder : 0;
}

TopHit HitAt(SceneManager& scenes, glm::vec2 point, const Screen& screen) {
  TopHit top;
  int sceneIndex = 0;
  int buttonScene = -1;
  // Whether an element of this sort order counts; a higher one starts over.
  auto counts = [&](int order) {
    if (!top.any || order > top.sortOrder) {
      top = TopHit{};
      top.any = true;
      top.sortOrder = order;
      buttonScene = -1;
      return true;
    }
    return order == top.sortOrder;
  };
  // Within one sort order, the first scene with a button under the point has it, and in that
  // scene the last one drawn.
  scenes.ForEachScene([&](Scene& scene) {
    std::vector<Button*> buttons;
    scene.FindComponents(buttons);
    for (Button* b : buttons) {
      if (!b->interactable || !b->isActiveAndEnabled()) continue;
      if (!UILayout::RectOf(b->gameObject(), screen).Contains(point)) continue;
      if (!counts(SortOrderOf(b->gameObject()))) continue;
      if (buttonScene == -1 || buttonScene == sceneIndex) {
        top.button = b;
        buttonScene = sceneIndex;
      }
    }
    std::vector<Image*> images;
    scene.FindComponents(images);
    for (Image* i : images) {
      if (!i->blocksFingers || !i->isActiveAndEnabled()) continue;
      if (!UILayout::RectOf(i->gameObject(), screen).Contains(point)) continue;
      if (counts(SortOrderOf(i->gameObject()))) top.blocked = true;
    }
    ++sceneIndex;
  });
  return top;
}

}  // namespace

Button* UILayout::ButtonAt(SceneManager& scenes, glm::vec2 point, const Screen& screen) {
  return HitAt(scenes, point, screen).button;
}

bool UILayout::BlocksFingers(SceneManager& scenes, glm::vec2 point, const Screen& screen) {
  return HitAt(scenes, point, screen).blocked;
}

bool UILayout::Covered(SceneManager& scenes, const Button& button, const Screen& screen) {
  const TopHit top = HitAt(scenes, RectOf(button.gameObject(), screen).center(), screen);
  return top.any && top.sortOrder > SortOrderOf(button.gameObject());
}

}  // namespace pitfolk
