#pragma once
// SDL's events as the platform sees them: the mouse as finger -1, touches as
// fingers 0, 1, ...; window coordinates (y down) become the game's screen pixels (origin
// bottom-left of its view area, y up). A finger that comes down outside the area (on the
// filled sides of a wide window) is not the game's. Space, "w" and "h" reach the game's
// development keys only when asked for (a stray key must not end a player's game), and never
// while a text field takes the typing.
#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

#include "platform/view_area.h"

union SDL_Event;
struct SDL_Window;

namespace pitfolk {

class InputField;
class Platform;

class SdlInput {
 public:
  struct Events {
    bool quit = false;  // the window was closed
    // The last change of the drawn state: -1 minimised or hidden (the app went to
    // the background), +1 back on the screen, 0 neither.
    int visibility = 0;
    bool resized = false;
  };

  // DEV_KEYS: space, "w" and "h" reach the game; without it they are ignored.
  SdlInput(Platform& platform, SDL_Window* window, bool devKeys = false);

  // Drains SDL's queue; what happened to the window is in the result.
  Events Poll();
  void Handle(const SDL_Event& event, Events& events);

  // Lifts every finger (the window went away while they were down).
  void ReleaseAll();

  // Where the game is drawn in the window's drawable (the whole of it until set).
  void SetArea(const ViewArea& area) { area_ = area; }
  [[nodiscard]] const ViewArea& area() const { return area_; }

  // Window coordinates to the drawable's pixels (origin bottom-left), then to the game's.
  [[nodiscard]] glm::vec2 ToDrawable(float windowX, float windowY) const;
  [[nodiscard]] glm::vec2 ToScreen(float windowX, float windowY) const {
    return area_.ToGame(ToDrawable(windowX, windowY));
  }
  // Whether a drawable point is in the game's area.
  [[nodiscard]] bool InArea(glm::vec2 drawable) const {
    return area_.width <= 0 || area_.Contains(drawable);
  }
  // The text field being typed into, if it is still live.
  [[nodiscard]] InputField* focusedField();

 private:
  // False when the point is outside the game's area: the finger is not the game's.
  bool Press(int id, glm::vec2 drawable);
  [[nodiscard]] glm::vec2 FingerToDrawable(float x, float y) const;
  InputField* FieldAt(glm::vec2 screen);
  void Focus(InputField* field);
  void EndEditing();
  void KeyDown(const SDL_Event& event);

  Platform& platform_;
  SDL_Window* window_;
  bool devKeys_;
  std::map<std::int64_t, int> touchIds_;
  // Touches that began on a text field belong to it, not to the game.
  std::map<int, bool> swallowed_;
  InputField* focused_ = nullptr;
  // Empty until set: the whole drawable.
  ViewArea area_;
};

}  // namespace pitfolk
