// Every screen over the display takes every finger: a grid of taps and holds over each one, at
// three phone shapes and in the window on a 1366 x 768 desktop, presses no button of the screens
// beneath it and walks no human of the crowd.
#include <string>
#include <tuple>
#include <vector>

#include "game/population/stickman.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/window_fit.h"
#include "support/play_scene_test.h"

namespace pitfolk::test {
namespace {

struct Shape {
  int width;
  int height;
  // A desktop of this size: the screen is the game's window fitted to it.
  bool desktop = false;
};

bool Under(const GameObject& root, const GameObject& o) {
  for (const GameObject* p = &o; p != nullptr; p = p->parent()) {
    if (p == &root) return true;
  }
  return false;
}

void ShowAll(GameObject& o) {
  o.SetActive(true);
  for (GameObject* c : o.children()) ShowAll(*c);
}

class DialogTaps : public PlaySceneTest,
                   public ::testing::WithParamInterface<std::tuple<const char*, Shape>> {
 protected:
  void Start() {
    const auto& [scene, shape] = GetParam();
    platform->screen.width = shape.width;
    platform->screen.height = shape.height;
    if (shape.desktop) {
      // A 32 px panel along one edge and a title bar of as much.
      const PixelRect window =
          FitPortraitWindow({0, 0, shape.width, shape.height - 32}, 540, 960, 32);
      platform->screen.width = window.w;
      platform->screen.height = window.h;
    }
    // A returning player early in a game: the field takes fingers from the first frame and the
    // uncounted humans stand on it.
    WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
    SplitCount::Save(*store, save_keys::kHumanCount, 20);
    // No DNA: the shop's rows stay unpressable, so a tap on the shop cannot close it by a buy.
    WriteKey(*store, save_keys::kCouplesOwned, 3);
    WriteKey(*store, save_keys::kSceneName, std::string(scene));
    Register("AB14 All AB New - Android");
    ASSERT_TRUE(platform->scenes.LoadSceneNow(scene));
    Seconds(3.0);
    for (Dialog* d : Queue().Open()) d->gameObject().SetActive(false);
    Frames(1);
  }

  DialogQueue& Queue() { return *platform->scenes.FindFirstComponent<DialogQueue>(); }

  std::vector<Dialog*> Dialogs() {
    std::vector<Dialog*> all;
    platform->scenes.ForEachScene([&](Scene& s) { s.FindComponents(all, true); });
    return all;
  }

  int WalkingHumans() {
    int n = 0;
    for (const Stickman* a : msm().state->listStickmanInGame) n += a->isWalking ? 1 : 0;
    return n;
  }

  std::vector<glm::vec2> Grid() const {
    std::vector<glm::vec2> points;
    const int nx = 6;
    const int ny = 10;
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        points.push_back({(static_cast<float>(i) + 0.5f) * platform->screen.width / nx,
                          (static_cast<float>(j) + 0.5f) * platform->screen.height / ny});
      }
    }
    return points;
  }

  // A tap held for a few frames; the humans it set walking.
  int TapAndHold(glm::vec2 at) {
    platform->input.TouchDown(0, at);
    Frames(3);
    const int walking = WalkingHumans() + (msm().state->fingerTouching ? 1 : 0);
    platform->input.TouchUp(0);
    Frames(1);
    return walking;
  }
};

TEST_P(DialogTaps, NoTapOverAScreenReachesWhatIsBeneathIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<Button*> buttons;
  platform->scenes.ForEachScene([&](Scene& s) { s.FindComponents(buttons, true); });
  // With no screen open, the grid does reach the crowd: the check below can see a leak.
  int heldWithout = 0;
  for (const glm::vec2 p : Grid()) {
    heldWithout += TapAndHold(p) > 0 ? 1 : 0;
    // A tap on the shop button or a building opens the shop, one on the privacy button or the
    // "More games" badge the services' card: closed again for the next point.
    for (Dialog* d : Queue().Open()) d->gameObject().SetActive(false);
    for (const char* close : {"ConsentCloseButton", "CrossPromoCloseButton"}) {
      if (platform->scenes.Find(close) != nullptr) Press(close);
    }
    Frames(1);
  }
  ASSERT_GT(heldWithout, 0) << "no point of the grid holds the crowd";
  for (Dialog* d : Queue().Open()) d->gameObject().SetActive(false);

  std::vector<std::string> faults;
  const std::vector<Dialog*> dialogs = Dialogs();
  ASSERT_GE(dialogs.size(), 10u);
  for (Dialog* dialog : dialogs) {
    GameObject& root = dialog->gameObject();
    for (const glm::vec2 p : Grid()) {
      // The screen with all its parts shown; its own buttons do nothing, so it stays open.
      ShowAll(root);
      for (Button* b : buttons) {
        if (Under(root, b->gameObject())) b->interactable = false;
      }
      std::vector<int> before;
      for (const Button* b : buttons) before.push_back(b->clickCount());
      const int held = TapAndHold(p);
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->clickCount() != before[i] && !Under(root, buttons[i]->gameObject())) {
          faults.push_back(root.name + ": a tap at " + std::to_string(int(p.x)) + "," +
                           std::to_string(int(p.y)) + " pressed " + buttons[i]->gameObject().name);
        }
      }
      if (held > 0) {
        faults.push_back(root.name + ": a hold at " + std::to_string(int(p.x)) + "," +
                         std::to_string(int(p.y)) + " walked the crowd");
      }
    }
    root.SetActive(false);
    Frames(1);
  }
  std::string all;
  for (std::size_t i = 0; i < faults.size() && i < 40; ++i) all += "\n  " + faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " taps went through:" << all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, DialogTaps,
                         ::testing::Combine(::testing::Values("Main", "Main_Cats"),
                                            ::testing::Values(Shape{360, 640}, Shape{390, 844},
                                                              Shape{412, 915},
                                                              Shape{1366, 768, true})),
                         [](const auto& shapeInfo) {
                           const Shape s = std::get<1>(shapeInfo.param);
                           return std::string(std::get<0>(shapeInfo.param)) +
                                  (s.desktop ? "_desktop" : "_") + std::to_string(s.width) + "x" +
                                  std::to_string(s.height);
                         });

}  // namespace
}  // namespace pitfolk::test
