// SDL events injected with SDL_PushEvent reach the game as fingers, keys and clicks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdl_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/view_area.h"
#include "render/render_fixture.h"

namespace pitfolk::test {
namespace {

// Pushes made-up SDL events into SDL's own queue and checks what SdlInput turns them into: button
// clicks, text edits, fingers, keys and window state. The scene holds one button and one text
// field on a stretched canvas, and listeners on platform.input record the fingers that reach the
// game. A test queues events with Mouse, Touch, Key or Type, then calls Step, which polls them and
// runs a frame; nothing changes before that. The results are then read from the widgets, the
// recorded lists or platform.input.
class SdlInputTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the rest
    // would run on a fixture that was not set up.
    if (IsSkipped()) return;
    // Drops whatever is still queued, such as events from opening the window or from an earlier
    // test, which would otherwise arrive with the first Step.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Build([this](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.AddComponent<UIRect>().stretch = true;
      buttonObject = &s.CreateObject("Button", &canvas);
      auto& rect = buttonObject->AddComponent<UIRect>();
      rect.anchor = {0.5f, 0.2f};
      rect.size = {400.0f, 200.0f};
      buttonObject->AddComponent<Image>();
      button = &buttonObject->AddComponent<Button>();
      button->AddListener([this] { ++handled; });
      GameObject& f = s.CreateObject("Field", &canvas);
      auto& fieldRect = f.AddComponent<UIRect>();
      fieldRect.anchor = {0.5f, 0.7f};
      fieldRect.size = {600.0f, 120.0f};
      field = &f.AddComponent<InputField>();
      field->onEndEdit = [this](const std::string& text) { edited.push_back(text); };
    });
    // The fingers are stored as copies, so their positions can still be checked after they have
    // moved or lifted.
    platform.input.Subscribe(FingerEvent::Down, [this](const Finger& f) { downs.push_back(f); });
    platform.input.Subscribe(FingerEvent::Up, [this](const Finger& f) { ups.push_back(f); });
    // The development build's input: the keys tests below need them.
    input = std::make_unique<SdlInput>(platform, window.handle(), true);
  }

  // Window coordinates (y down) of a screen point (y up).
  [[nodiscard]] glm::ivec2 WindowPoint(glm::vec2 screen) const {
    // Window size and drawable size differ on high-density displays. With a window of 540x960 and
    // a drawable of 1080x1920, screen point (100, 850) becomes x = 100 / 2 = 50 and y = (1920 -
    // 850) / 2 = 535. The casts drop fractions, so a round trip may be slightly off.
    const glm::ivec2 w = window.windowSize();
    const glm::ivec2 d = window.drawableSize();
    return {static_cast<int>(screen.x * static_cast<float>(w.x) / static_cast<float>(d.x)),
            static_cast<int>((static_cast<float>(d.y) - screen.y) * static_cast<float>(w.y) /
                             static_cast<float>(d.y))};
  }
  void Mouse(Uint32 type, glm::vec2 screen) {
    SDL_Event e{};
    e.type = type;
    const glm::ivec2 p = WindowPoint(screen);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
    e.button.windowID = SDL_GetWindowID(window.handle());
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&e);
  }
  // nx and ny are fractions of the window from 0 to 1 with y counted from the top, as SDL gives
  // touches; no pixel conversion is done here.
  void Touch(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    SDL_PushEvent(&e);
  }
  void Key(SDL_Keycode key, int repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = static_cast<Uint8>(repeat);
    SDL_PushEvent(&e);
  }
  void Type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a small fixed buffer, so long text is cut. Shorter text is padded with
    // zeros, which ends the string.
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
  }
  SdlInput::Events Step() {
    // Poll comes first so that the frame after it already sees the new input. All events queued so
    // far are taken in a single step.
    const SdlInput::Events events = input->Poll();
    loop.RunFrame(1.0f / 30.0f);
    return events;
  }
  [[nodiscard]] glm::vec2 Centre(const GameObject& o) const {
    return UILayout::RectOf(o, platform.screen).center();
  }

  GameObject* buttonObject = nullptr;
  Button* button = nullptr;
  InputField* field = nullptr;
  int handled = 0;
  std::vector<Finger> downs, ups;
  std::vector<std::string> edited;
  // Being a member of the derived class, it is destroyed before the base's platform and window,
  // which it was built on.
  std::unique_ptr<SdlInput> input;
};

TEST_F(SdlInputTest, MouseClickOnAButtonClicksItAndStaysOffTheField) {
  Mouse(SDL_MOUSEBUTTONDOWN, Centre(*buttonObject));
  Step();
  // Down and up are stepped separately because the pressed state shows only between them.
  EXPECT_TRUE(button->pressed);
  Mouse(SDL_MOUSEBUTTONUP, Centre(*buttonObject));
  Step();
  EXPECT_FALSE(button->pressed);
  EXPECT_EQ(button->clickCount(), 1);
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(downs.empty()) << "a press on a button is not a finger on the field";
}

// In a wide window the game is a column: a finger on the filled sides is not the game's, one
// in the column arrives in the column's pixels, and one that started inside stays the game's.
TEST_F(SdlInputTest, FingersCountInTheGamesColumnOnly) {
  const glm::ivec2 d = window.drawableSize();
  // The middle half of the window. With a drawable 1080 wide it runs from x = 270 to 810, so
  // touches at 0.1 (108) and 0.9 (972) fall on the sides.
  const ViewArea column{d.x / 4, 0, d.x / 2, d.y};
  input->SetArea(column);
  // The screen size has to follow the area, because positions now arrive in the column's own
  // pixels.
  platform.screen.width = column.width;
  platform.screen.height = column.height;
  Touch(SDL_FINGERDOWN, 7, 0.1f, 0.5f);
  Step();
  Touch(SDL_FINGERUP, 7, 0.1f, 0.5f);
  Step();
  Mouse(SDL_MOUSEBUTTONDOWN, {static_cast<float>(d.x) * 0.9f, 100.0f});
  Step();
  Mouse(SDL_MOUSEBUTTONUP, {static_cast<float>(d.x) * 0.9f, 100.0f});
  Step();
  EXPECT_TRUE(downs.empty()) << "touches on the sides reached the game";
  EXPECT_TRUE(ups.empty());

  Touch(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
  Step();
  ASSERT_EQ(downs.size(), 1u);
  // The window's middle, 540 of 1080, less the column's left edge at 270 gives 270, half the
  // column's width.
  EXPECT_NEAR(downs[0].screenPosition.x, static_cast<float>(column.width) / 2.0f, 1.0f);
  EXPECT_NEAR(downs[0].screenPosition.y, static_cast<float>(d.y) / 2.0f, 1.0f);
  // Dragged out over a side and lifted there: still the game's finger, and it lifts.
  Touch(SDL_FINGERMOTION, 8, 0.05f, 0.5f);
  Step();
  Touch(SDL_FINGERUP, 8, 0.05f, 0.5f);
  Step();
  ASSERT_EQ(ups.size(), 1u);
  // Not clamped to the column: 0.05 of 1080 is 54, and 54 - 270 = -216.
  EXPECT_LT(ups[0].screenPosition.x, 0.0f);
}

TEST_F(SdlInputTest, MouseOffTheButtonIsFingerMinusOneInScreenPixels) {
  const glm::vec2 at{100.0f, 850.0f};
  Mouse(SDL_MOUSEBUTTONDOWN, at);
  Step();
  Mouse(SDL_MOUSEBUTTONUP, at);
  Step();
  EXPECT_EQ(button->clickCount(), 0);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_TRUE(downs[0].isMouse);
  // Window rows count down from the top; the game's count up from the bottom.
  EXPECT_NEAR(downs[0].screenPosition.x, at.x, 1.5f);
  EXPECT_NEAR(downs[0].screenPosition.y, at.y, 1.5f);
  EXPECT_EQ(ups.size(), 1u);
}

TEST_F(SdlInputTest, TouchesAreSeparateFingersWithYFlipped) {
  Touch(SDL_FINGERDOWN, 101, 0.25f, 0.1f);
  Touch(SDL_FINGERDOWN, 202, 0.75f, 0.95f);
  Step();
  ASSERT_EQ(platform.input.fingers().size(), 2u);
  const float w = static_cast<float>(platform.screen.width);
  const float h = static_cast<float>(platform.screen.height);
  EXPECT_NEAR(downs.at(0).screenPosition.x, 0.25f * w, 1.0f);
  // SDL's 0.1 from the top is 0.9 of the height from the bottom; likewise 0.95 becomes 0.05 below.
  EXPECT_NEAR(downs.at(0).screenPosition.y, 0.9f * h, 1.0f);
  EXPECT_NEAR(downs.at(1).screenPosition.y, 0.05f * h, 1.0f);
  EXPECT_FALSE(downs.at(0).isMouse);
  Touch(SDL_FINGERMOTION, 101, 0.3f, 0.1f);
  Step();
  EXPECT_NEAR(platform.input.fingers().at(0).screenPosition.x, 0.3f * w, 1.0f);
  Touch(SDL_FINGERUP, 101, 0.3f, 0.1f);
  Touch(SDL_FINGERUP, 202, 0.75f, 0.95f);
  Step();
  EXPECT_TRUE(platform.input.fingers().empty());
  EXPECT_EQ(ups.size(), 2u);
}

TEST_F(SdlInputTest, DevelopmentKeysReachTheGameOncePerPress) {
  Key(SDLK_SPACE);
  Key(SDLK_h);
  Step();
  EXPECT_TRUE(platform.input.GetKeyDown(Key::Space));
  EXPECT_TRUE(platform.input.GetKeyDown(Key::H));
  EXPECT_FALSE(platform.input.GetKeyDown(Key::W));
  Key(SDLK_SPACE, 1);  // held: the keyboard repeats
  Step();
  // A press still reads as down after the frame of its own Step, and is gone after the next one.
  // The repeat must not renew it.
  EXPECT_FALSE(platform.input.GetKeyDown(Key::Space));
}

// A player's window: a stray space or "w" must not end the game, nor "h" hide the HUD.
TEST_F(SdlInputTest, WithoutTheDevelopmentSwitchNoKeyReachesTheGame) {
  // Replaces the fixture's input with one whose last argument, the development switch, is off.
  input = std::make_unique<SdlInput>(platform, window.handle(), false);
  Key(SDLK_SPACE);
  Key(SDLK_w);
  Key(SDLK_h);
  Step();
  EXPECT_FALSE(platform.input.GetKeyDown(Key::Space));
  EXPECT_FALSE(platform.input.GetKeyDown(Key::W));
  EXPECT_FALSE(platform.input.GetKeyDown(Key::H));
}

TEST_F(SdlInputTest, TextFieldTakesTypingUntilEnter) {
  Mouse(SDL_MOUSEBUTTONDOWN, Centre(field->gameObject()));
  Mouse(SDL_MOUSEBUTTONUP, Centre(field->gameObject()));
  Step();
  EXPECT_TRUE(field->isFocused);
  EXPECT_TRUE(downs.empty()) << "a tap on a text field is not a finger on the field";
  Type("12");
  // A real keyboard sends both a key event and a text event for a letter. While the field has
  // focus only the text may count.
  Key(SDLK_w);  // typing a "w" must not win the game
  Type("w");
  Step();
  EXPECT_FALSE(platform.input.GetKeyDown(Key::W));
  EXPECT_EQ(field->text, "12w");
  // Both keys are handled in order within one poll: "12w" loses its last letter, then Return ends
  // the edit with "12".
  Key(SDLK_BACKSPACE);
  Key(SDLK_RETURN);
  Step();
  EXPECT_FALSE(field->isFocused);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], "12");
  // With the focus gone, the same key is the game's again.
  Key(SDLK_w);
  Step();
  EXPECT_TRUE(platform.input.GetKeyDown(Key::W));
}

TEST_F(SdlInputTest, TappingElsewhereEndsTheEdit) {
  Mouse(SDL_MOUSEBUTTONDOWN, Centre(field->gameObject()));
  Mouse(SDL_MOUSEBUTTONUP, Centre(field->gameObject()));
  // Queued with the tap that gives focus, before any Step, so the events must take effect in the
  // order they were sent for the 7 to land in the field.
  Type("7");
  Step();
  // One press does two things: it ends the edit, and it still reaches the game as a finger.
  Mouse(SDL_MOUSEBUTTONDOWN, {50.0f, 50.0f});
  Step();
  EXPECT_FALSE(field->isFocused);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], "7");
  EXPECT_EQ(downs.size(), 1u) << "that tap is the game's";
}

TEST_F(SdlInputTest, WindowEventsSayWhatHappenedLastWins) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&e);
  // Polled without a frame, since only the returned Events matter here: -1 for minimized and 1 for
  // restored.
  EXPECT_EQ(input->Poll().visibility, -1);
  // Minimized and restored wait in the queue together, so a single poll has to settle on the later
  // one.
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&e);
  EXPECT_EQ(input->Poll().visibility, 1);
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  EXPECT_TRUE(input->Poll().quit);
}

TEST_F(SdlInputTest, ReleaseAllLiftsHeldFingers) {
  Touch(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  Mouse(SDL_MOUSEBUTTONDOWN, {60.0f, 60.0f});
  Step();
  ASSERT_EQ(platform.input.fingers().size(), 2u);
  input->ReleaseAll();
  // Runs a frame without polling, and no up events were queued, so the two lifts can only come
  // from ReleaseAll.
  loop.RunFrame(1.0f / 30.0f);
  EXPECT_TRUE(platform.input.fingers().empty());
  EXPECT_EQ(ups.size(), 2u);
}

}  // namespace
}  // namespace pitfolk::test
