#pragma once
// The shipped play scenes with a physics world, an in-memory store and the loop, played headless
// frame by frame, the internet on. Fixtures of the game's folders build on it.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/ads/ad_manager.h"
#include "game/boosts/fever_timer.h"
#include "game/boosts/moving_hole.h"
#include "game/boosts/size_boost.h"
#include "game/events/game_events.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/population/fleeing_schedule.h"
#include "game/population/pool.h"
#include "platform/game_loop.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "publisher_services/tarvik_plexa.h"
#include "scenes/game_scenes.h"

namespace pitfolk::test {

class PlaySceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  PlaySceneTest() {
    log.SetEchoToStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "pitfolk-play-XXXXXX").string();
    dataDir = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    store = KeyValueStore::OpenInMemory(log);
    platform = std::make_unique<Platform>(log);
    platform->SetStore(store.get());
    platform->SetPhysics(&world, &world);
    platform->clock.UseGameTime(1800000000.0);
    platform->reachability.SetOverride(true);
    loop = std::make_unique<GameLoop>(*platform);
  }
  ~PlaySceneTest() override {
    platform->scenes.Shutdown();
    TarvikPlexa::Uninstall();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // Registers the shipped scenes, with the player's cohort text as the services will give it.
  void Register(std::optional<std::string> cohort = std::nullopt) {
    GameOptions options;
    options.assetsDir = std::string(PITFOLK_SOURCE_DIR) + "/assets";
    options.dataDir = dataDir;
    options.cohort = std::move(cohort);
    options.sceneOverrides = sceneOverrides;
    std::string error;
    registered = RegisterGameScenes(*platform, options, error);
    ASSERT_TRUE(registered) << error;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop->RunFrame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  // A player's tap on a button: false when it ignores the tap (inactive or not interactable).
  bool Press(const std::string& name) {
    GameObject* o = platform->scenes.Find(name);
    Button* b = o != nullptr ? o->GetComponent<Button>() : nullptr;
    return b != nullptr && b->Click();
  }
  GameObject& Named(const std::string& name) {
    GameObject* o = platform->scenes.Find(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  [[nodiscard]] int Logged(const std::string& line) const {
    const auto& l = log.lines();
    return static_cast<int>(std::count(l.begin(), l.end(), line));
  }

  MainSceneManager& msm() { return *platform->scenes.FindFirstComponent<MainSceneManager>(); }
  FleeingSchedule& schedule() { return *platform->scenes.FindFirstComponent<FleeingSchedule>(); }
  UIManager& ui() { return *platform->scenes.FindFirstComponent<UIManager>(); }
  AdManager& ads() { return *platform->scenes.FindFirstComponent<AdManager>(); }
  FeverTimer& fever() { return *platform->scenes.FindFirstComponent<FeverTimer>(); }
  SizeBoost& sizeBoost() { return *platform->scenes.FindFirstComponent<SizeBoost>(); }
  MovingHole& movingHole() { return *platform->scenes.FindFirstComponent<MovingHole>(); }
  GameEvents& events() { return *platform->scenes.FindFirstComponent<GameEvents>(); }

  // A boost's state laid straight, with its event raised as the boost itself would, so every
  // feature that hears it (the crowd, the ads, the objectives) follows.
  void SetFever(bool on) {
    fever().isFeverActivated = on;
    if (on) {
      events().feverStarted.Raise();
    } else {
      events().feverEnded.Raise();
    }
  }
  void SetMovingHoleOut(bool out) {
    movingHole().isMovingHoleActivated = out;
    if (out) {
      events().movingHoleOut.Raise();
    } else {
      events().movingHoleBack.Raise();
    }
  }
  // The player has dragged the moving hole (or, with false, not yet).
  void SetMovingHoleTouched(bool touched) {
    if (touched) {
      events().movingHoleTouched.Raise();
      return;
    }
    movingHole().startTimerMoveHole = false;
    if (auto* pool = platform->scenes.FindFirstComponent<Pool>()) {
      pool->mode.movingHoleTouched = false;
    }
  }

  Log log;
  PhysicsWorld world;
  std::string dataDir;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GameLoop> loop;
  bool registered = false;
  // Scene values changed for the test, set before Register (as `pitfolk sim --set`).
  std::vector<SceneOverride> sceneOverrides;
};

}  // namespace pitfolk::test
