// The game's sound reaching an SDL audio device: SDL's disk driver writes what the device plays
// to a file, which shows that a human falling in and a purchase make sound and that with sound
// off the device plays only silence.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/economy/shop_manager.h"
#include "game/objectives/target_manager.h"
#include "game/population/game_controller.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/audio/sound_mixer.h"
#include "platform/sdl/sdl_audio.h"
#include "support/play_scene_test.h"
#include "support/test_folders.h"

namespace pitfolk::test {
namespace {

struct DeviceSound {
  std::size_t samples = 0;
  float peak = 0.0f;
};

class SoundDevice : public PlaySceneTest {
 protected:
  void SetUp() override {
    TargetManager::playing = false;
    TargetManager::isFeverAvailable = false;
    file = FreshTestDir("sound") / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // A block every millisecond: the file fills faster than real time.
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    Register();
  }
  void TearDown() override {
    sound.Detach();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // A returning player with a crowd on the field, the device open.
  void Open(bool soundOn) {
    WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
    WriteKey(*store, save_keys::kNumStickmanOnScreen, 150);
    SplitCount::Save(*store, save_keys::kHumanCount, 2000);
    WriteKey(*store, save_keys::kNumObjectivesCompleted, 1);
    WriteKey(*store, save_keys::kSoundOn, soundOn ? 1 : 0);
    std::string why;
    if (!sound.Attach(platform->audio, why)) GTEST_SKIP() << "no disk audio device: " << why;
    ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
    Frames(2);
    msm().gameHasStarted = true;
  }

  // Plays frames with the finger on the crowd until one human has fallen in.
  void HoldUntilOneFalls() {
    auto* controller = platform->scenes.FindFirstComponent<GameController>();
    std::string error;
    ASSERT_TRUE(controller->HoldAgent(3.0f, error)) << error;
    for (int i = 0; i < 150 && platform->audio.requested(SoundCue::Pop) == 0; ++i) Frames(1);
    ASSERT_GT(platform->audio.requested(SoundCue::Pop), 0);
  }

  // Lets the device play out what was asked (at most two seconds), closes it, reads its file.
  DeviceSound PlayOutAndRead() {
    const SoundMixer* mixer = sound.mixer();
    // Some blocks first, so silence has a chance to show too.
    SDL_Delay(30);
    for (int waited = 0; mixer != nullptr && !mixer->idle() && waited < 2000; waited += 5) {
      SDL_Delay(5);
    }
    sound.Detach();
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DeviceSound out;
    out.samples = bytes.size() / sizeof(float);
    for (std::size_t i = 0; i < out.samples; ++i) {
      float v = 0.0f;
      std::memcpy(&v, bytes.data() + i * sizeof(float), sizeof(float));
      out.peak = std::max(out.peak, std::abs(v));
    }
    return out;
  }

  std::filesystem::path file;
  SdlAudio sound;
};

TEST_F(SoundDevice, AHumanFallingInPopsOnTheDevice) {
  Open(true);
  if (IsSkipped()) return;
  HoldUntilOneFalls();
  EXPECT_GE(platform->audio.played(SoundCue::Pop), 1);
  EXPECT_EQ(platform->audio.played(SoundCue::Click), 0) << "nothing else sounded";
  const DeviceSound s = PlayOutAndRead();
  ASSERT_GT(s.samples, 0u);
  EXPECT_GT(s.peak, 0.1f);
}

TEST_F(SoundDevice, APurchaseChimesOnTheDevice) {
  Open(true);
  if (IsSkipped()) return;
  msm().state->currency = 1000000;
  platform->scenes.FindFirstComponent<ShopManager>()->BuyCoupleButton();
  ASSERT_EQ(platform->audio.played(SoundCue::Purchase), 1);
  EXPECT_EQ(platform->audio.requested(SoundCue::Pop), 0) << "nothing else sounded";
  const DeviceSound s = PlayOutAndRead();
  ASSERT_GT(s.samples, 0u);
  EXPECT_GT(s.peak, 0.1f);
}

TEST_F(SoundDevice, WithSoundOffAFallAndAPurchasePlayOnlySilence) {
  Open(false);
  if (IsSkipped()) return;
  HoldUntilOneFalls();
  msm().state->currency = 1000000;
  platform->scenes.FindFirstComponent<ShopManager>()->BuyCoupleButton();
  ASSERT_EQ(platform->audio.requested(SoundCue::Purchase), 1);
  const DeviceSound s = PlayOutAndRead();
  ASSERT_GT(s.samples, 0u) << "the device ran";
  EXPECT_EQ(s.peak, 0.0f);
}

}  // namespace
}  // namespace pitfolk::test
