#pragma once
// The registered play scenes with a physics world, an in-memory store and the loop, played
// headless frame by frame; fingers go in as the touch input would get them from a screen.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/flow/main_scene_manager.h"
#include "game/population/game_controller.h"
#include "game/population/pool.h"
#include "game/population/spawn_stickman.h"
#include "game/population/stickman.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/camera.h"
#include "support/play_scene_test.h"

namespace pitfolk::test {

class PopulationTest : public PlaySceneTest {
 protected:
  PopulationTest() { Register(); }

  // Opens a play scene straight away and runs its first frame.
  MainSceneManager& Open(const std::string& scene = "Main") {
    EXPECT_TRUE(platform->scenes.LoadSceneNow(scene));
    Frames(1);
    return msm();
  }
  // A game past its first agent: the tutorial is over and the field is restored from the count.
  MainSceneManager& OpenPlaying(const std::string& scene = "Main") {
    WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
    MainSceneManager& m = Open(scene);
    Frames(2);
    m.gameHasStarted = true;
    return m;
  }
  Pool& pool() { return *platform->scenes.FindFirstComponent<Pool>(); }
  SpawnStickman& spawner() { return *platform->scenes.FindFirstComponent<SpawnStickman>(); }
  GameController& controller() { return *platform->scenes.FindFirstComponent<GameController>(); }
  Camera& camera() { return *platform->scenes.FindFirstComponent<Camera>(); }

  // An idle agent put on the field at `feet`, as the spawner does.
  Stickman& Place(glm::vec3 feet) {
    Stickman* agent = pool().GetObject();
    EXPECT_NE(agent, nullptr);
    msm().state->listStickmanInGame.push_back(agent);
    agent->transform().SetPosition(feet);
    agent->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    agent->gameObject().SetParent(pool().stickmanParent, true);
    agent->gameObject().SetActive(true);
    return *agent;
  }
  // Every agent back in the pool: an empty field to set a case up on.
  void ClearField() {
    MainSceneManager& m = msm();
    while (!m.state->listStickmanInGame.empty()) {
      Stickman* agent = m.state->listStickmanInGame.back();
      m.state->listStickmanInGame.pop_back();
      pool().DestroyObjectPool(agent);
      agent->ResetStickman();
    }
  }
  // A finger down at a screen point, held for `frames` frames, then lifted.
  void Tap(glm::vec2 at, int frames = 1) {
    platform->input.TouchDown(0, at);
    Frames(frames);
    platform->input.TouchUp(0);
    Frames(1);
  }

  // Screen pixels of a world point through the main camera.
  glm::vec2 ScreenOf(glm::vec3 world) {
    const glm::vec3 s = camera().WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  glm::vec2 ScreenOf(const Stickman& agent) {
    return ScreenOf(agent.transform().position() + glm::vec3(0.0f, 0.45f, 0.0f));
  }
};

}  // namespace pitfolk::test
