#pragma once
// Makes the UI objects of a screen: panels, labels, images and buttons on a 1080 x 1920 canvas
// (origin bottom-left). Positions are the element's centre relative to an anchor of its parent.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace pitfolk {

class Button;
class GameObject;
class Image;
class Scene;
class TextLabel;

class UiFactory {
 public:
  explicit UiFactory(Scene& scene) : scene_(scene) {}

  // The root of the UI tree, filling the screen.
  GameObject& Canvas(const std::string& name);
  // A full-screen panel: a backdrop that keeps fingers from the field.
  GameObject& Screen(GameObject& parent, const std::string& name, glm::vec4 color);
  GameObject& Panel(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size, glm::vec4 color);
  // An empty layer filling its parent: a draw-order slot (what is in it draws under later
  // siblings, such as pop-ups).
  GameObject& Layer(GameObject& parent, const std::string& name);
  // An empty group, for showing and hiding several elements together.
  GameObject& Group(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size);
  TextLabel& Label(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, const std::string& text, float fontSize, glm::vec4 color);
  Image& Picture(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                 glm::vec2 size, const std::string& sprite, glm::vec4 color);
  // A button with its caption in a child label named "Text".
  Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, const std::string& caption, glm::vec4 color,
                     glm::vec4 textColor);

 private:
  GameObject& Element(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size);

  Scene& scene_;
};

}  // namespace pitfolk
