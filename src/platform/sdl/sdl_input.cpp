/*
 * Turns SDL's events into touches, key presses and typed text for the platform. Poll passes each
 * event to Handle; a press goes through Press, which either focuses a text field or starts a
 * touch, and later moves and lifts follow that choice through swallowed_. Points become drawable
 * pixels first, then game pixels through area_. The focused field is a raw pointer that a scene
 * may outlive, so it is looked up through focusedField() before it is used.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <vector>

#include "platform/platform.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_layout.h"

namespace pitfolk {

namespace {
// Removes the last UTF-8 character (its continuation bytes are 10xxxxxx).
void PopCharacter(std::string& text) {
  // Bytes come off the end until one that is not a continuation byte has gone. For "é" (C3 A9), A9
  // keeps the loop going and C3 ends it; an empty text stays empty.
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0u) != 0x80u) break;
  }
}
}  // namespace

SdlInput::SdlInput(Platform& platform, SDL_Window* window, bool devKeys)
    : platform_(platform), window_(window), devKeys_(devKeys) {
  // Desktop SDL starts with typing on; it is wanted only while a text field has focus.
  SDL_StopTextInput();
}

// In a 540 by 960 window with a 1080 by 1920 drawable both scales are 2, so the top-left point (0,
// 0) becomes (1, 1919). A window side of zero gives scale 1 instead of a division by zero.
glm::vec2 SdlInput::ToDrawable(float windowX, float windowY) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
  // Pixel centres; the platform counts rows from the bottom.
  return {(windowX + 0.5f) * sx, static_cast<float>(dh) - (windowY + 0.5f) * sy};
}

SdlInput::Events SdlInput::Poll() {
  Events events;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) Handle(e, events);
  return events;
}

InputField* SdlInput::focusedField() {
  if (focused_ == nullptr) return nullptr;
  // The field may have been destroyed by a scene load: only trust a live one.
  bool live = false;
  platform_.scenes.ForEachScene([&](Scene& scene) {
    std::vector<InputField*> fields;
    scene.FindComponents(fields);
    // focused_ is only compared here, not followed, since it may dangle. A disabled field loses
    // the focus too.
    for (InputField* f : fields) live = live || (f == focused_ && f->enabled());
  });
  if (!live) {
    focused_ = nullptr;
    SDL_StopTextInput();
  }
  return focused_;
}

// A button at the point wins over any field there. Where fields overlap, the last one visited is
// taken.
InputField* SdlInput::FieldAt(glm::vec2 screen) {
  if (UILayout::ButtonAt(platform_.scenes, screen, platform_.screen) != nullptr) return nullptr;
  InputField* hit = nullptr;
  platform_.scenes.ForEachScene([&](Scene& scene) {
    std::vector<InputField*> fields;
    scene.FindComponents(fields);
    for (InputField* f : fields) {
      if (f->enabled() && UILayout::RectOf(f->gameObject(), platform_.screen).Contains(screen))
        hit = f;
    }
  });
  return hit;
}

void SdlInput::Focus(InputField* field) {
  if (focused_ == field) return;
  focused_ = field;
  field->isFocused = true;
  SDL_StartTextInput();
}

// The field is fetched first, while focused_ still names it. When EndEdit runs, the focus is
// already cleared and typing is off.
void SdlInput::EndEditing() {
  InputField* field = focusedField();
  focused_ = nullptr;
  SDL_StopTextInput();
  if (field != nullptr) field->EndEdit();
}

// SDL gives fingers as fractions of the window with y down: y = 0.25 in a drawable 1920 high
// becomes 1440 from the bottom.
glm::vec2 SdlInput::FingerToDrawable(float x, float y) const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {x * static_cast<float>(w), (1.0f - y) * static_cast<float>(h)};
}

bool SdlInput::Press(int id, glm::vec2 drawable) {
  // The filled sides beside the game's column are the page's, not the field's.
  if (!InArea(drawable)) return false;
  const glm::vec2 screen = area_.ToGame(drawable);
  InputField* field = FieldAt(screen);
  // focusedField() runs first and drops a dead pointer, so the comparison sees a live field. The
  // press that ends the editing still goes on to the game or to the next field.
  if (focusedField() != nullptr && focused_ != field) EndEditing();
  if (field != nullptr) {
    Focus(field);
    // The id stays marked until the lift, so the game sees no part of this touch.
    swallowed_[id] = true;
    return true;
  }
  platform_.input.TouchDown(id, screen);
  return true;
}

void SdlInput::KeyDown(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  if (InputField* field = focusedField()) {
    if (key == SDLK_BACKSPACE) {
      PopCharacter(field->text);
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE ||
               key == SDLK_TAB) {
      EndEditing();
    }
    // Every key stops here while a field has focus, so typing "w" cannot trigger a development
    // key. The repeat check comes later, which lets a held backspace go on deleting.
    return;
  }
  if (event.key.repeat != 0 || !devKeys_) return;
  if (key == SDLK_SPACE) platform_.input.KeyDown(Key::Space);
  if (key == SDLK_w) platform_.input.KeyDown(Key::W);
  if (key == SDLK_h) platform_.input.KeyDown(Key::H);
}

void SdlInput::Handle(const SDL_Event& e, Events& events) {
  FingerInput& input = platform_.input;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      events.quit = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      events.visibility = -1;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      events.visibility = 1;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          events.quit = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          events.visibility = -1;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          events.visibility = 1;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          events.resized = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes out of touches are skipped; the finger events already bring
      // those.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        Press(-1, ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && swallowed_.count(-1) == 0) {
        input.TouchMove(-1,
                        ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        // erase both forgets the mark and tells whether there was one: 0 means the press was not
        // taken by a text field. The move before TouchUp puts the finger where the button was
        // released.
        if (swallowed_.erase(-1) == 0) {
          input.TouchMove(-1,
                          ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          input.TouchUp(-1);
        }
      }
      break;
    case SDL_FINGERDOWN: {
      const std::int64_t sdlId = e.tfinger.fingerId;
      if (touchIds_.count(sdlId) != 0) break;
      // Small ids for the platform, reused once a finger lifts.
      const auto inUse = [this](int candidate) {
        for (const auto& entry : touchIds_) {
          if (entry.second == candidate) return true;
        }
        return false;
      };
      // The lowest free id is taken: with 0 and 1 down, lifting 0 gives the next finger 0 again.
      int id = 0;
      while (inUse(id)) ++id;
      // A finger that Press refuses is not recorded, so its later motion and lift find no entry
      // and are ignored.
      if (Press(id, FingerToDrawable(e.tfinger.x, e.tfinger.y))) touchIds_[sdlId] = id;
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto it = touchIds_.find(e.tfinger.fingerId);
      if (it == touchIds_.end()) break;
      const int id = it->second;
      const glm::vec2 p = area_.ToGame(FingerToDrawable(e.tfinger.x, e.tfinger.y));
      if (swallowed_.count(id) == 0) input.TouchMove(id, p);
      if (e.type == SDL_FINGERUP) {
        if (swallowed_.erase(id) == 0) input.TouchUp(id);
        touchIds_.erase(it);
      }
      break;
    }
    case SDL_KEYDOWN:
      KeyDown(e);
      break;
    case SDL_TEXTINPUT:
      if (InputField* field = focusedField()) field->text += e.text.text;
      break;
    default:
      break;
  }
}

// The mouse has no entry in touchIds_, so it is asked for by its id, -1. swallowed_ is cleared
// last because both checks read it; lifts that SDL reports later for these fingers find no entry.
void SdlInput::ReleaseAll() {
  FingerInput& input = platform_.input;
  for (const auto& [sdl, id] : touchIds_) {
    if (swallowed_.count(id) == 0) input.TouchUp(id);
  }
  touchIds_.clear();
  if (swallowed_.count(-1) == 0 && input.IsTouching(-1)) input.TouchUp(-1);
  swallowed_.clear();
}

}  // namespace pitfolk
