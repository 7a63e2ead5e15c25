#include "scenes/ui_factory.h"

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

GameObject& UiFactory::Canvas(const std::string& name) {
  GameObject& o = scene_.CreateObject(name);
  o.AddComponent<pitfolk::Canvas>();
  o.AddComponent<UIRect>().stretch = true;
  return o;
}

GameObject& UiFactory::Element(GameObject& parent, const std::string& name, glm::vec2 anchor,
                               glm::vec2 pos, glm::vec2 size) {
  GameObject& o = scene_.CreateObject(name, &parent);
  auto& rect = o.AddComponent<UIRect>();
  rect.anchor = anchor;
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
  return o;
}

GameObject& UiFactory::Group(GameObject& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 pos, glm::vec2 size) {
  return Element(parent, name, anchor, pos, size);
}

TextLabel& UiFactory::Label(GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 pos, glm::vec2 size, const std::string& text,
                            float fontSize, glm::vec4 color) {
  GameObject& o = Element(parent, name, anchor, pos, size);
  auto& label = o.AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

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
  auto& button = o.AddComponent<Button>();
  if (!caption.empty()) {
    Label(o, "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, size, caption, size.y * 0.45f, textColor);
  }
  return button;
}

}  // namespace pitfolk
