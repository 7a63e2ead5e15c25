/*
 * Builds a screen's objects in the scene: each gets a name and a UIRect, then the components that
 * draw it or react to touch. Panels, groups, labels, pictures and buttons take their placement
 * from Element, while the canvas, screens and layers stretch over their parent. A parent must
 * exist before its children, so a screen is built from the canvas downwards. Callers get
 * references to what was made and can adjust it further.
 */
#include "scenes/ui_factory.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_theme.h"

namespace pitfolk {

GameObject& UiFactory::Canvas(const std::string& name) {
  GameObject& o = scene_.CreateObject(name);
  // Qualified because inside this class the plain name Canvas means this method, not the
  // component.
  o.AddComponent<pitfolk::Canvas>();
  o.AddComponent<UIRect>().stretch = true;
  return o;
}

GameObject& UiFactory::Element(GameObject& parent, const std::string& name, glm::vec2 anchor,
                               glm::vec2 pos, glm::vec2 size) {
  GameObject& o = scene_.CreateObject(name, &parent);
  auto& rect = o.AddComponent<UIRect>();
  rect.anchor = anchor;
  // The centre pivot makes `pos` the place of the element's centre: with anchor (0, 0), pos (100,
  // 50) and size (40, 20) it covers 80 to 120 across and 40 to 60 up.
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = pos;
  rect.size = size;
  return o;
}

GameObject& UiFactory::Screen(GameObject& parent, const std::string& name, glm::vec4 color) {
  GameObject& o = scene_.CreateObject(name, &parent);
  o.AddComponent<UIRect>().stretch = true;
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.blocksFingers = true;
  return o;
}

GameObject& UiFactory::Panel(GameObject& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 pos, glm::vec2 size, glm::vec4 color) {
  GameObject& o = Element(parent, name, anchor, pos, size);
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.blocksFingers = true;
  image.sprite = "rounded";
  image.cornerRadius = ui_theme::kPanelRadius;
  image.shadow = true;
  return o;
}

// Has no Image, unlike Screen, so it paints nothing itself.
GameObject& UiFactory::Layer(GameObject& parent, const std::string& name) {
  GameObject& o = scene_.CreateObject(name, &parent);
  o.AddComponent<UIRect>().stretch = true;
  return o;
}

GameObject& UiFactory::Group(GameObject& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 pos, glm::vec2 size) {
  return Element(parent, name, anchor, pos, size);
}

TextLabel& UiFactory::Label(GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 pos, glm::vec2 size, const std::string& text, float fontSize,
                            glm::vec4 color) {
  GameObject& o = Element(parent, name, anchor, pos, size);
  auto& label = o.AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

// Leaves blocksFingers at the Image's default, unlike Panel and MakeButton; a caller that needs
// another setting changes it on the returned image.
Image& UiFactory::Picture(GameObject& parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 pos, glm::vec2 size, const std::string& sprite,
                          glm::vec4 color) {
  GameObject& o = Element(parent, name, anchor, pos, size);
  auto& image = o.AddComponent<Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

Button& UiFactory::MakeButton(GameObject& parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 pos, glm::vec2 size, const std::string& caption,
                              glm::vec4 color, glm::vec4 textColor) {
  GameObject& o = Element(parent, name, anchor, pos, size);
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.blocksFingers = true;
  image.sprite = "rounded";
  image.cornerRadius = ui_theme::kButtonRadius;
  // A see-through fill, with an alpha of 0.5 or less, gets no shadow.
  image.shadow = color.a > 0.5f;
  auto& button = o.AddComponent<Button>();
  // The state colours start from white and light grey, not from `color`, so they are the same
  // whatever the button's fill.
  button.colors.pressed = ui_theme::Pressed(glm::vec4(1.0f));
  button.colors.disabled = ui_theme::Disabled(glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
  // An empty caption makes no "Text" child, so code that looks for it must allow for its absence.
  if (!caption.empty()) {
    // The scene's text colour unless it would not read on this fill.
    const glm::vec4 readable =
        ui_theme::Contrast(textColor, color) >= 4.5f ? textColor : ui_theme::TextOn(color);
    // Takes 0.6 of the corner radius off each side, which keeps the caption away from the rounded
    // corners: a radius of 20 would take 24 off the width.
    const glm::vec2 inner{size.x - 2.0f * ui_theme::kButtonRadius * 0.6f, size.y};
    Label(o, "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, inner, caption,
          std::min(size.y * 0.45f, ui_theme::kFontButton), readable);
  }
  return button;
}

}  // namespace pitfolk
