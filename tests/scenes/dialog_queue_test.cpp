// One screen is shown at a time: screens opened while another is shown wait their turn in the
// order they were opened, neither drawn nor touched, while what opened them has already happened.
#include <string>

#include "game/objectives/target_manager.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_layout.h"
#include "support/play_scene_test.h"

namespace pitfolk::test {
namespace {

class DialogQueueTest : public PlaySceneTest {
 protected:
  void Start() {
    WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
    SplitCount::Save(*store, save_keys::kHumanCount, 1400);
    Register();
    ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
    Seconds(1.0);
    for (Dialog* d : Queue().Open()) d->gameObject().SetActive(false);
    Frames(1);
  }
  DialogQueue& Queue() { return *platform->scenes.FindFirstComponent<DialogQueue>(); }
  Dialog& DialogOf(const std::string& name) { return *Named(name).GetComponent<Dialog>(); }
  // A finger's tap at the centre of a button.
  void TapOn(const std::string& button) {
    const glm::vec2 at = UILayout::RectOf(Named(button), platform->screen).center();
    platform->input.TouchDown(0, at);
    Frames(1);
    platform->input.TouchUp(0);
    Frames(1);
  }
};

TEST_F(DialogQueueTest, AnObjectiveReachedInTheShopWaitsForTheShopToClose) {
  ASSERT_NO_FATAL_FAILURE(Start());
  TapOn("shopButton");
  ASSERT_TRUE(Named("ShopUI").activeSelf());
  TargetManager::playing = true;
  msm().state->UpdateUI(200);
  Frames(2);
  // The objective is counted and its screen opened at once; it is only not shown yet.
  EXPECT_EQ(ReadKey(*store, save_keys::kNumObjectivesCompleted), 1);
  EXPECT_TRUE(Named("feverButton").activeSelf());
  EXPECT_TRUE(Named("ObjectiveAchievedUI").activeSelf());
  EXPECT_TRUE(DialogOf("ObjectiveAchievedUI").waiting());
  EXPECT_FALSE(DialogOf("ShopUI").waiting());
  EXPECT_TRUE(UILayout::Covered(platform->scenes,
                                *Named("ObjectiveAchievedCloseButton").GetComponent<Button>(),
                                platform->screen))
      << "a waiting screen takes no taps";
  // Its close button's place is the shop's: a tap there does not close the waiting screen.
  TapOn("ObjectiveAchievedCloseButton");
  EXPECT_TRUE(Named("ObjectiveAchievedUI").activeSelf());

  TapOn("ShopCloseButton");
  EXPECT_FALSE(Named("ShopUI").activeSelf());
  EXPECT_EQ(Queue().Front(), &DialogOf("ObjectiveAchievedUI"));
  // Its turn: it pops in, then its button works.
  Frames(1);
  EXPECT_LT(Named("ObjectiveAchievedUI").transform().localScale().x, 1.0f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Named("ObjectiveAchievedUI").transform().localScale().x, 1.0f);
  TapOn("ObjectiveAchievedCloseButton");
  EXPECT_FALSE(Named("ObjectiveAchievedUI").activeSelf());
  EXPECT_EQ(Queue().Front(), nullptr);
}

TEST_F(DialogQueueTest, ScreensAreShownInTheOrderTheyOpened) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const char* order[] = {"FeverPopUp", "x10MoveHolePopUp", "ObjectiveAchievedUI"};
  for (const char* name : order) {
    Named(name).SetActive(true);
    Frames(1);
  }
  for (const char* name : order) {
    ASSERT_EQ(Queue().Front(), &DialogOf(name)) << name;
    for (const char* other : order) {
      if (Named(other).activeSelf()) {
        EXPECT_EQ(DialogOf(other).waiting(), other != std::string(name)) << other;
      }
    }
    Named(name).SetActive(false);
    Frames(1);
  }
  EXPECT_EQ(Queue().Front(), nullptr);
  // Closed and opened again, a screen goes to the back of the line.
  Named("FeverPopUp").SetActive(true);
  Named("x10MoveHolePopUp").SetActive(true);
  Named("FeverPopUp").SetActive(false);
  Named("FeverPopUp").SetActive(true);
  EXPECT_EQ(Queue().Front(), &DialogOf("x10MoveHolePopUp"));
}

}  // namespace
}  // namespace pitfolk::test
