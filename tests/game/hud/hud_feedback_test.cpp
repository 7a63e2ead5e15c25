// What answers a player's actions on screen in the shipped scene: the "+N" of a human falling
// in, the counters' pulse, the flick's streak and the flash of a purchase.
#include "game/hud/hud_feedback.h"
#include "game/state/game_state.h"

#include "game/economy/shop_manager.h"
#include "game/flow/ui_manager.h"
#include "game/population/population_fixture.h"
#include "game/state/date_time_text.h"
#include "game/state/split_count.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

namespace pitfolk::test {
namespace {

class HudFeedbackTest : public PopulationTest {
 protected:
  HudFeedback& feedback() { return *platform->scenes.FindFirstComponent<HudFeedback>(); }
  const TextLabel* ShownFloat() {
    for (const TextLabel* f : feedback().floats) {
      if (f->gameObject().activeSelf()) return f;
    }
    return nullptr;
  }
};

TEST_F(HudFeedbackTest, AFallShowsItsCreditWhereItWentInAndCreditsCloseTogetherAddUp) {
  OpenPlaying();
  ASSERT_NE(platform->scenes.FindFirstComponent<HudFeedback>(), nullptr);
  const glm::vec3 hole = pool().hole->transform().position();
  Seconds(1.0);
  feedback().HumanFell(3, hole);
  ASSERT_NE(ShownFloat(), nullptr);
  EXPECT_EQ(ShownFloat()->text, "+3");
  // A burst right after: the label just shown takes it and carries the sum.
  for (int i = 0; i < 20; ++i) feedback().HumanFell(2, hole);
  Seconds(0.2);
  EXPECT_EQ(feedback().floatsShown(), 1);
  EXPECT_EQ(ShownFloat()->text, "+43");
  // Once it has risen clear, the next credit starts a label of its own.
  Seconds(0.4);
  feedback().HumanFell(5, hole);
  EXPECT_EQ(feedback().floatsShown(), 2);
  Seconds(1.0);
  EXPECT_EQ(feedback().floatsShown(), 0) << "each floats for under a second";
}

// A steady stream of credits from two places beside each other: the labels never touch, so no
// two read as one number ("+10" beside "+6" read "+106").
TEST_F(HudFeedbackTest, PlusLabelsOfAStreamOfCreditsNeverTouch) {
  OpenPlaying();
  const glm::vec3 hole = pool().hole->transform().position();
  Seconds(1.0);
  int most = 0;
  for (int frame = 0; frame < 90; ++frame) {
    if (frame % 3 == 0) {
      const float side = (frame / 3) % 2 == 0 ? -0.4f : 0.4f;
      feedback().HumanFell(static_cast<uint64_t>(6 + frame), hole + glm::vec3(side, 0.0f, 0.0f));
    }
    Frames(1);
    std::vector<ScreenRect> shown;
    for (const TextLabel* f : feedback().floats) {
      if (!f->gameObject().activeSelf()) continue;
      const ScreenRect r = UILayout::RectOf(f->gameObject(), platform->screen);
      for (const ScreenRect& o : shown) {
        const bool apart =
            r.max.x <= o.min.x || o.max.x <= r.min.x || r.max.y <= o.min.y || o.max.y <= r.min.y;
        ASSERT_TRUE(apart) << "frame " << frame << ": '" << f->text << "' touches another";
      }
      shown.push_back(r);
    }
    most = std::max(most, static_cast<int>(shown.size()));
  }
  EXPECT_GE(most, 2) << "the stream shows more than one label at a time";
}

TEST_F(HudFeedbackTest, AHumanHeldIntoThePitShowsAPlusAndPulsesTheCounters) {
  MainSceneManager& m = OpenPlaying();
  GameObject& counter = m.state->stickmanKilledText->gameObject();
  const uint64_t before = m.state->numStickmanKilled;
  std::string error;
  ASSERT_TRUE(controller().HoldAgent(3.0f, error)) << error;
  bool floated = false;
  bool pulsed = false;
  for (int i = 0; i < 120 && !(floated && pulsed); ++i) {
    Frames(1);
    floated |= feedback().floatsShown() > 0;
    pulsed |= platform->tweens.countOn(counter) > 0;
  }
  EXPECT_GT(m.state->numStickmanKilled, before);
  EXPECT_TRUE(floated);
  EXPECT_TRUE(pulsed);
}

TEST_F(HudFeedbackTest, AFlickLeavesAStreakThatFades) {
  OpenPlaying();
  ASSERT_NE(feedback().flickTrail, nullptr);
  platform->input.TouchDown(0, {200.0f, 300.0f});
  Frames(1);
  platform->input.TouchMove(0, {230.0f, 360.0f});
  Frames(1);
  // The last frame still moving: a flick.
  platform->input.TouchMove(0, {260.0f, 420.0f});
  platform->input.TouchUp(0);
  Frames(1);
  EXPECT_TRUE(feedback().flickTrail->gameObject().activeSelf());
  Seconds(0.5);
  EXPECT_FALSE(feedback().flickTrail->gameObject().activeSelf());
  // A slow release is no flick.
  platform->input.TouchDown(0, {200.0f, 300.0f});
  Seconds(0.5);
  platform->input.TouchUp(0);
  Frames(1);
  EXPECT_FALSE(feedback().flickTrail->gameObject().activeSelf());
}

TEST_F(HudFeedbackTest, APurchaseFlashesItsRowAndThenTheRowComesBack) {
  MainSceneManager& m = OpenPlaying();
  auto* shop = platform->scenes.FindFirstComponent<ShopManager>();
  Image& row = *shop->buyCoupleButton->gameObject().GetComponent<Image>();
  const glm::vec4 normal = row.color;
  m.state->currency = 100000;
  shop->BuyCoupleButton();
  EXPECT_EQ(row.color, feedback().flashColor);
  Seconds(0.5);
  EXPECT_EQ(row.color, normal);
}

// Back after an hour away: the recap shows what was made, the HUD still shows the counts from
// before, and only Collect counts it up to the new ones.
TEST_F(HudFeedbackTest, TheHudCountsUpToTheOfflineCreditOnlyWhenItIsCollected) {
  WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
  SplitCount::Save(*store, save_keys::kHumanCount, 5000);
  SplitCount::Save(*store, save_keys::kCurrency, 700);
  WriteKey(*store, save_keys::kNumStickmanInstantiatedPerSec, 10);
  WriteKey(*store, save_keys::kLastSavedTimeAndDate,
           DateTimeText::Format(platform->clock.NowUnixSeconds() - 3600.0));
  MainSceneManager& m = Open();
  Frames(2);
  ASSERT_TRUE(Named("RecapUI").activeSelf());
  ASSERT_GT(m.state->recapCredit, 0u);
  const uint64_t credit = m.state->recapCredit;
  EXPECT_EQ(m.state->currencyText->text, std::to_string(m.state->currency - credit))
      << "not before Collect";
  Seconds(3.0);
  EXPECT_EQ(m.state->currencyText->text, std::to_string(m.state->currency - credit))
      << "still held";
  ASSERT_TRUE(Press("RecapCloseButton"));
  Seconds(0.4);
  const uint64_t midway = std::stoull(m.state->currencyText->text);
  EXPECT_GT(midway, m.state->currency - credit);
  EXPECT_LT(midway, m.state->currency);
  Seconds(1.0);
  EXPECT_EQ(m.state->currencyText->text, std::to_string(m.state->currency));
  EXPECT_EQ(m.state->recapCredit, 0u);
}

// The first tutorial hand points into the crowd: holding where its fingertip is walks humans
// into the pit, on a tall phone as on the usual one.
TEST_F(HudFeedbackTest, HoldingWhereTheTutorialHandPointsSendsHumansIn) {
  for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(720, 1600)}) {
    store->DeleteAll();
    platform->screen.width = size.x;
    platform->screen.height = size.y;
    MainSceneManager& m = Open();
    Seconds(0.5);
    ASSERT_TRUE(Press("TutoNextButton")) << size.x << "x" << size.y;
    Frames(1);
    ASSERT_TRUE(Named("handUI").activeSelf());
    const ScreenRect hand = UILayout::RectOf(Named("handUI"), platform->screen);
    // The fingertip: the rect's pivot.
    const glm::vec2 tip(hand.min.x + (hand.max.x - hand.min.x) * 0.43f,
                        hand.min.y + (hand.max.y - hand.min.y) * 0.92f);
    const uint64_t before = m.state->numStickmanKilled;
    platform->input.TouchDown(0, tip);
    Seconds(3.0);
    platform->input.TouchUp(0);
    Frames(1);
    EXPECT_GT(m.state->numStickmanKilled, before) << size.x << "x" << size.y;
  }
}

}  // namespace
}  // namespace pitfolk::test
