#pragma once
// SDL's events as the platform sees them: the mouse as finger -1, touches as
// fingers 0, 1, ...; window coordinates (y down) become screen pixels (origin
// bottom-left, y up). Space, "w" and "h" reach the game's development keys only when
// asked for (a stray key must not end a player's game), and never while a text field
// takes the typing.
#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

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

  [[nodiscard]] glm::vec2 ToScreen(float windowX, float windowY) const;
  // The text field being typed into, if it is still live.
  [[nodiscard]] InputField* focusedField();

 private:
  void Press(int id, glm::vec2 screen);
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
};

}  // namespace pitfolk
