// The game's sound requests in the shipped scene, on the platform's counting audio (no device):
// a pop per human falling in, rate-limited; a chime per purchase; the fever's loop; the wheel's
// ticks and the prize's fanfare; the sound setting, stored and silencing everything.
#include "boosts_fixture.h"
#include "game/population/game_controller.h"
#include "game/state/game_state.h"
#include "game/wheel/reward_wheel_controller.h"
#include "game/wheel/wheel_ticker.h"

namespace pitfolk::test {
namespace {

class GameSounds : public BoostsTest {
 protected:
  Audio& audio() { return platform->audio; }
  // A returning player with a crowd on the field and money to spend.
  MainSceneManager& OpenRich() {
    MainSceneManager& m = OpenWithPopulation(2000, std::nullopt, 150);
    m.state->currency = 1000000;
    Frames(1);
    return m;
  }
  // Holds the finger on the crowd until some humans have fallen in; how many did.
  std::size_t HoldUntilSomeFall(MainSceneManager& m) {
    const std::size_t onField = m.state->listStickmanInGame.size();
    auto* controller = platform->scenes.FindFirstComponent<GameController>();
    std::string error;
    EXPECT_TRUE(controller->HoldAgent(1.5f, error)) << error;
    Seconds(4.0);
    return onField - m.state->listStickmanInGame.size();
  }
};

TEST_F(GameSounds, FallsAndPurchasesSoundWhenOnAndAreSilentButCountedWhenOff) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "sound on" : "sound off");
    // Each round a new player: a couple bought in the first would spawn humans in the second.
    store->DeleteAll();
    WriteKey(*store, save_keys::kSoundOn, on ? 1 : 0);
    MainSceneManager& m = OpenRich();
    EXPECT_EQ(audio().enabled(), on);
    const int popsBefore = audio().requested(SoundCue::Pop);
    const int playedBefore = audio().played(SoundCue::Pop);
    const int chimesBefore = audio().played(SoundCue::Purchase);

    const std::size_t fallen = HoldUntilSomeFall(m);
    ASSERT_GT(fallen, 0u);
    EXPECT_EQ(audio().requested(SoundCue::Pop) - popsBefore, static_cast<int>(fallen));
    const int pops = audio().played(SoundCue::Pop) - playedBefore;
    if (on) {
      EXPECT_GT(pops, 0);
      // Never closer than the pop's gap: four seconds hold at most this many.
      EXPECT_LE(pops, static_cast<int>(4.5 / Audio::MinGapSeconds(SoundCue::Pop)) + 1);
    } else {
      EXPECT_EQ(pops, 0);
    }

    ASSERT_TRUE(Press("shopButton"));
    Frames(1);
    ASSERT_TRUE(Press("buyCoupleButton"));
    EXPECT_EQ(audio().played(SoundCue::Purchase) - chimesBefore, on ? 1 : 0);
  }
}

TEST_F(GameSounds, APressThatBuysNothingMakesOnlyAClick) {
  MainSceneManager& m = OpenWithPopulation(2000, std::nullopt);
  m.state->currency = 0;
  Frames(1);
  ASSERT_TRUE(Press("shopButton"));
  const int clicks = audio().played(SoundCue::Click);
  Frames(3);
  Named("buyCoupleButton").GetComponent<Button>()->interactable = true;
  ASSERT_TRUE(Press("buyCoupleButton"));
  EXPECT_EQ(audio().requested(SoundCue::Purchase), 0);
  EXPECT_EQ(audio().played(SoundCue::Click), clicks + 1);
}

TEST_F(GameSounds, TheSoundButtonTogglesStoresAndIsRememberedByTheNextScene) {
  OpenWithPopulation(2000, std::nullopt);
  EXPECT_TRUE(audio().enabled());
  EXPECT_FALSE(Shown("soundOffMark"));

  ASSERT_TRUE(Press("soundButton"));
  EXPECT_FALSE(audio().enabled());
  EXPECT_TRUE(Shown("soundOffMark"));
  EXPECT_EQ(StoredInt(save_keys::kSoundOn), 0);
  const int clicks = audio().played(SoundCue::Click);
  ASSERT_TRUE(Press("settingsButton"));
  EXPECT_EQ(audio().played(SoundCue::Click), clicks) << "muted: a press makes no click";

  // A new scene (as a new start would) reads the setting back.
  audio().SetEnabled(true);
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  Frames(2);
  EXPECT_FALSE(audio().enabled());
  EXPECT_TRUE(Shown("soundOffMark"));

  ASSERT_TRUE(Press("soundButton"));
  EXPECT_TRUE(audio().enabled());
  EXPECT_FALSE(Shown("soundOffMark"));
  EXPECT_EQ(StoredInt(save_keys::kSoundOn), 1);
  EXPECT_EQ(audio().played(SoundCue::Click), clicks + 1) << "turning sound on answers with a click";
}

TEST_F(GameSounds, TheFeverLoopRunsWithTheFeverSurvivesMutingAndEndsWithTheScene) {
  OpenWithPopulation(2000, std::nullopt);
  EXPECT_FALSE(audio().loopWanted(SoundCue::FeverLoop));
  TargetManager::isFeverAvailable = true;
  Frames(1);
  ASSERT_TRUE(Press("feverButton"));
  Frames(2);
  EXPECT_TRUE(audio().looping(SoundCue::FeverLoop));

  ASSERT_TRUE(Press("soundButton"));
  EXPECT_FALSE(audio().looping(SoundCue::FeverLoop));
  EXPECT_TRUE(audio().loopWanted(SoundCue::FeverLoop));
  ASSERT_TRUE(Press("soundButton"));
  EXPECT_TRUE(audio().looping(SoundCue::FeverLoop));

  Seconds(10.5);
  ASSERT_FALSE(fever().isFeverActivated);
  EXPECT_FALSE(audio().loopWanted(SoundCue::FeverLoop));

  TargetManager::isFeverAvailable = true;
  Frames(1);
  ASSERT_TRUE(Press("feverButton"));
  Frames(2);
  ASSERT_TRUE(audio().looping(SoundCue::FeverLoop));
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main_Cats"));
  EXPECT_FALSE(audio().loopWanted(SoundCue::FeverLoop));
}

TEST_F(GameSounds, TheWheelTicksAsItTurnsAndItsPrizeSoundsTheFanfare) {
  OpenWithPopulation(2000, std::nullopt);
  RewardWheelController* wheel = platform->scenes.FindFirstComponent<RewardWheelController>();
  ASSERT_NE(wheel, nullptr);
  wheel->StartWheel(false);
  // The opening, two halves of four turns each and the pause.
  Seconds(0.3 + 2.0 + 2.0 + 0.5 + 0.2);
  const int segments = static_cast<int>(wheel->wheelElement.size());
  ASSERT_GT(segments, 0);
  // Eight turns pass many boundaries; a frame ticks once at most, so fewer ticks than those.
  EXPECT_GE(audio().played(SoundCue::WheelTick), 2 * segments);
  EXPECT_LE(audio().played(SoundCue::WheelTick), 8 * segments);
  EXPECT_EQ(audio().played(SoundCue::Reward), 1);
}

TEST(WheelTicker, SegmentUnderThePointerForAnyTurn) {
  struct Case {
    float degrees;
    int segments;
    int expected;
  };
  for (const Case c : {Case{0.0f, 8, 0}, Case{44.9f, 8, 0}, Case{45.1f, 8, 1}, Case{359.9f, 8, 7},
                       Case{1440.0f + 100.0f, 8, 2}, Case{-10.0f, 8, 7}, Case{30.0f, 0, 0}}) {
    EXPECT_EQ(WheelTicker::SegmentAt(c.degrees, c.segments), c.expected) << c.degrees;
  }
}

}  // namespace
}  // namespace pitfolk::test
