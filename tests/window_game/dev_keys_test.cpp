// The keyboard in the window: space and "w" win a game at once and "h" hides part of the HUD,
// which a player's stray key must never do. They reach the game only when the window is opened
// for development (--dev).
#include <string>

#include <SDL.h>

#include "game/state/save_keys.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"
#include "window_game_fixture.h"

namespace pitfolk::test {
namespace {

class DevKeys : public WindowGameTest {
 protected:
  static void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  [[nodiscard]] bool Shown(const std::string& name) {
    const GameObject* o = platform().scenes.Find(name, true);
    EXPECT_NE(o, nullptr) << name;
    return o != nullptr && o->activeInHierarchy();
  }
  // The part of the HUD that "h" toggles: the first child of the HUD.
  [[nodiscard]] bool HudPartShown() {
    const GameObject* hud = platform().scenes.Find("GameUI", true);
    EXPECT_TRUE(hud != nullptr && !hud->children().empty());
    return hud != nullptr && !hud->children().empty() && hud->children().front()->activeSelf();
  }
};

TEST_F(DevKeys, OnlyADevelopmentWindowLetsTheKeysWinOrHideTheHud) {
  struct Case {
    const char* what;
    bool dev;
    SDL_Keycode key;
    bool won;
    bool hudPartShown;
  };
  const Case cases[] = {
      {"a player's space", false, SDLK_SPACE, false, true},
      {"a player's w", false, SDLK_w, false, true},
      {"a player's h", false, SDLK_h, false, true},
      {"space with --dev", true, SDLK_SPACE, true, true},
      {"w with --dev", true, SDLK_w, true, true},
      {"h with --dev", true, SDLK_h, false, false},
  };
  int run = 0;
  for (const Case& c : cases) {
    options.devKeys = c.dev;
    options.dataDir = (dir / ("data" + std::to_string(run++))).string();
    Open();
    script->Tap(0.5, "TutoNextButton");
    script->At(1.0, [&c] { PushKey(c.key); });
    Play(1.5);
    EXPECT_EQ(Shown("SuccesUI"), c.won) << c.what;
    EXPECT_EQ(ReadKey(platform().store(), save_keys::kAlreadyDone) != 0, c.won && c.key == SDLK_w)
        << c.what << ": only \"w\" marks the game won in the save";
    EXPECT_EQ(HudPartShown(), c.hudPartShown) << c.what;
    session.reset();
  }
}

}  // namespace
}  // namespace pitfolk::test
