// The finger on the field: holding the crowd sends agents into the pit, releases stop them at
// once or after a flick's delay, taps on buildings open the shop, and the moving hole follows
// the finger.
#include <cmath>

#include "game/flow/ui_manager.h"
#include "game/state/game_state.h"
#include "platform/input/finger.h"
#include "platform/particle_effect.h"
#include "population_fixture.h"

namespace pitfolk::test {
namespace {

// Drives the field with simulated touches and checks how GameController turns them into walking
// agents, shop openings and hole movement. ScreenOf projects a world point to the pixel to touch,
// and a touch takes effect when frames run, so tests place objects, touch, advance and then check.
// Agents that go down leave the state's list of agents in game for the pool's list, which is how
// they are counted. The FingerRules tests check the flick and delay formulas without a scene, and
// the Release tests then check the same numbers on a walking agent.
class FingerPlay : public PopulationTest {};

TEST_F(FingerPlay, HoldingTheCrowdInAFreshGameSendsAgentsDownEachCreditedOnce) {
  MainSceneManager& m = Open("Main");
  Frames(2);
  const std::size_t onField = m.state->listStickmanInGame.size();
  // The same list size stands on both sides, so this holds just when listPos is empty.
  ASSERT_EQ(onField, pool().listPos.size() + m.state->listStickmanInGame.size());
  ASSERT_FALSE(m.gameHasStarted);  // behind the tutorial
  // The game does not start until the tutorial is closed, and closing it brings up the hand that
  // the first credited agent later hides.
  m.OnNextButtonTutoClicked();
  ASSERT_TRUE(m.uiManager->handUI->activeSelf());
  const uint64_t before = m.state->numStickmanKilled;

  std::string error;
  ASSERT_TRUE(controller().HoldAgent(4.0f, error)) << error;
  // Runs two seconds longer than the hold, so agents already on their way down can finish before
  // they are counted.
  Seconds(6.0);

  const std::size_t gone = onField - m.state->listStickmanInGame.size();
  // A lower bound, because the exact number depends on how the crowd moves; the checks below
  // compare against whatever number went down.
  EXPECT_GE(gone, 3u);
  // Productivity 1 and no production: one human per agent, counted once.
  EXPECT_EQ(m.state->numStickmanKilled - before, gone);
  EXPECT_EQ(m.state->currency, gone);
  EXPECT_EQ(pool().list.size(), gone);
  EXPECT_EQ(m.state->atLeastOneKilled, 1);
  // Read from the store as well as from the state, to show the flag has been saved and not just
  // set in memory.
  EXPECT_EQ(store->GetInt("atLeastOneKilled", 0), 1);
  EXPECT_FALSE(m.uiManager->handUI->activeSelf());
  EXPECT_FALSE(m.state->fingerTouching);
  // A pooled agent can be put back on the field, so it must carry no walking, falling or layer
  // state over from its last life.
  for (Stickman* agent : pool().list) {
    EXPECT_FALSE(agent->gameObject().activeSelf());
    EXPECT_EQ(agent->gameObject().layer, Stickman::kAgentLayer);
    EXPECT_FALSE(agent->isWalking || agent->aboutToFall || agent->alreadyChecked);
  }
}

// A new game in the scene with no tutorial (the one a won game opens) plays from the first
// touch: the first hold walks the crowd without a tap before it.
TEST_F(FingerPlay, TheFirstHoldOfANewGameWithoutATutorialWalksTheCrowd) {
  MainSceneManager& m = Open("Main_Cats");
  Frames(2);
  ASSERT_FALSE(m.state->listStickmanInGame.empty());
  EXPECT_FALSE(m.uiManager->TutoUI->activeSelf());
  EXPECT_TRUE(m.gameHasStarted) << "nothing to wait for: no tutorial is shown";
  const Stickman& agent = *m.state->listStickmanInGame.front();
  // The touch comes straight after the scene opens, with no call to close a tutorial as in the
  // test above.
  platform->input.TouchDown(0, ScreenOf(agent));
  Frames(5);
  EXPECT_TRUE(m.state->fingerTouching);
  EXPECT_TRUE(agent.isWalking);
  platform->input.TouchUp(0);
  Frames(1);
}

TEST_F(FingerPlay, HoldingEmptyGroundMovesNobodyAndLeavesTheTouchFlag) {
  MainSceneManager& m = OpenPlaying();
  Seconds(1.0);
  // In front of the pit, where no agent stands and no control covers the field.
  const glm::vec2 ground = ScreenOf(glm::vec3(0.0f, 0.8f, -2.9f));
  platform->input.TouchDown(0, ground);
  // A hold that meets no agent writes the flag neither way: false stays false here, and the true
  // set by hand below survives three frames. Lifting the finger is what clears it.
  Frames(10);
  EXPECT_FALSE(m.state->fingerTouching);
  for (Stickman* agent : m.state->listStickmanInGame) EXPECT_FALSE(agent->isWalking);
  m.state->fingerTouching = true;  // left as it is by a hold that touches no agent
  Frames(3);
  EXPECT_TRUE(m.state->fingerTouching);
  platform->input.TouchUp(0);
  Frames(1);
  EXPECT_FALSE(m.state->fingerTouching);
}

TEST_F(FingerPlay, TheTouchSphereSetsTheTouchedAgentAndItsNeighboursWalking) {
  MainSceneManager& m = OpenPlaying();
  ClearField();
  // The neighbours stand 0.3 and 1.0 to the side, which places the reach of the touch between
  // those distances.
  Stickman& touched = Place({0.0f, 0.8f, 3.0f});
  Stickman& beside = Place({0.3f, 0.8f, 3.0f});
  Stickman& far = Place({1.0f, 0.8f, 3.0f});
  Frames(2);
  const glm::vec2 press = ScreenOf(touched);
  platform->input.TouchDown(0, press);
  Frames(1);
  EXPECT_TRUE(m.state->fingerTouching);
  EXPECT_TRUE(touched.isWalking && touched.selected);
  EXPECT_TRUE(beside.isWalking && beside.selected);
  EXPECT_FALSE(far.isWalking || far.selected);
  // The start of the touch is kept because the length of a swipe is measured from it on release.
  EXPECT_EQ(controller().initialPosFinger, press);
  // Walking under the finger is drawn with the selected colour.
  Frames(1);
  EXPECT_EQ(platform->haptics.softImpactCount, 0);  // haptics are off after start-up
  platform->input.TouchUp(0);
  Frames(1);
  EXPECT_FALSE(touched.isWalking || beside.isWalking);
}

TEST(FingerRules, FlickNeedsMoreThanFourPixelsInTheLastFrameBeforeThreeTenthsOfASecond) {
  struct Case {
    glm::vec2 delta;
    float age;
    bool flick;
  };
  // Each axis is compared alone: {4, 4} is about 5.7 pixels long yet no flick, since neither part
  // exceeds 4. The sign does not matter, so -4.01 counts. Both limits are strict, so an age of
  // exactly 0.3 fails, and a step of 40 pixels does not make up for an age of 0.31.
  const Case cases[] = {
      {{5.0f, 0.0f}, 0.25f, true}, {{0.0f, -5.0f}, 0.25f, true},  {{4.0f, 4.0f}, 0.25f, false},
      {{5.0f, 0.0f}, 0.3f, false}, {{40.0f, 0.0f}, 0.31f, false}, {{-4.01f, 0.0f}, 0.0f, true},
  };
  for (const Case& c : cases) {
    Finger f;
    f.screenDelta = c.delta;
    f.age = c.age;
    EXPECT_EQ(GameController::IsFlick(f), c.flick)
        << c.delta.x << "," << c.delta.y << " age " << c.age;
  }
}

TEST(FingerRules, DelayedStopGrowsWithTheSwipeUpToSixTenths) {
  // Up to 200 pixels the delay is the distance divided by 600, so 150 gives 0.25. Past 200 it
  // jumps to a flat 0.6 instead of growing on: 201 and 600 give the same delay.
  EXPECT_FLOAT_EQ(GameController::DelayedStopSeconds(150.0f), 0.25f);
  EXPECT_FLOAT_EQ(GameController::DelayedStopSeconds(200.0f), 200.0f / 600.0f);
  EXPECT_FLOAT_EQ(GameController::DelayedStopSeconds(201.0f), 0.6f);
  EXPECT_FLOAT_EQ(GameController::DelayedStopSeconds(600.0f), 0.6f);
  EXPECT_FLOAT_EQ(GameController::DelayedStopSeconds(0.0f), 0.0f);
}

// Holds an agent, then swipes off it over a few frames and lifts the finger.
class Release : public PopulationTest {
 protected:
  Stickman& HoldOne() {
    OpenPlaying();
    ClearField();
    // Far enough from the rim at z 0.3 for the longest test: at 2.2 units per second, 0.7 seconds
    // of walking covers about 1.5 units, so the agent is still on the walkway when it is checked.
    Stickman& agent = Place({0.0f, 0.8f, 4.0f});
    Frames(2);
    platform->input.TouchDown(0, ScreenOf(agent));
    // Kept short because a flick must end before the touch is 0.3 seconds old. These two frames
    // and the two of SwipeAndLift make about 0.13 seconds at 30 frames per second.
    Frames(2);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(agent.isWalking);
    return agent;
  }
  // Ends the touch `pixels` from where it began, the last frame moving `lastStep` pixels.
  void SwipeAndLift(float pixels, float lastStep) {
    // Set by the touch in HoldOne, which therefore has to run first.
    const glm::vec2 start = controller().initialPosFinger;
    // Covers all but the last step in a frame of its own, so the final frame's movement is
    // lastStep alone. For 150 and 3 the finger moves 147 pixels, then 3.
    platform->input.TouchMove(0, start + glm::vec2(pixels - lastStep, 0.0f));
    Frames(1);
    platform->input.TouchMove(0, start + glm::vec2(pixels, 0.0f));
    // Lifted in the same frame as the last move, so the release sees that movement. The last step
    // decides whether it is a flick, the whole distance how long the agents walk on.
    platform->input.TouchUp(0);
    Frames(1);
  }
};

TEST_F(Release, WithoutAFlickTheAgentsStopAtOnce) {
  Stickman& agent = HoldOne();
  // 150 pixels in all, but the last step of 3 is under the limit of 4, so this is no flick.
  SwipeAndLift(150.0f, 3.0f);
  EXPECT_FALSE(agent.isWalking);
}

TEST_F(Release, AFlickOf150PixelsKeepsThemWalkingAQuarterSecond) {
  Stickman& agent = HoldOne();
  // A last step of 20 makes it a flick, and 150 / 600 gives 0.25 seconds. The checks at 0.2 and
  // 0.3 seconds lie on either side.
  SwipeAndLift(150.0f, 20.0f);
  EXPECT_TRUE(agent.isWalking);
  Seconds(0.2);
  EXPECT_TRUE(agent.isWalking);
  Seconds(0.1);
  EXPECT_FALSE(agent.isWalking);
}

TEST_F(Release, AFlickOf600PixelsKeepsThemWalkingSixTenths) {
  Stickman& agent = HoldOne();
  // 600 pixels is past the 200 limit, so the delay is 0.6 seconds, checked at 0.5 and 0.65.
  SwipeAndLift(600.0f, 20.0f);
  Seconds(0.5);
  EXPECT_TRUE(agent.isWalking);
  Seconds(0.15);
  EXPECT_FALSE(agent.isWalking);
}

TEST_F(Release, TheDelayedStopStopsTheFlickedAgentsWhereverTheListPutsThemThen) {
  Stickman& agent = HoldOne();
  SwipeAndLift(600.0f, 20.0f);
  // The list changes meanwhile (agents fall in, others are placed): another agent now holds the
  // flicked one's position.
  MainSceneManager& m = msm();
  Stickman& other = Place({2.0f, 0.8f, 4.0f});
  // The flicked agent is first in the list. Moving it to the end puts the other one at index 0, so
  // a stop that remembered positions would halt the wrong agent.
  m.state->listStickmanInGame.erase(m.state->listStickmanInGame.begin());
  m.state->listStickmanInGame.push_back(&agent);
  // Set by hand so that a stop reaching this agent by mistake would show.
  other.isWalking = true;
  Seconds(0.7);
  EXPECT_FALSE(agent.isWalking) << "no finger is on it any more";
  EXPECT_TRUE(other.isWalking) << "it was not part of the flick";
}

class BuildingTap : public PopulationTest {
 protected:
  MainSceneManager& OpenWithBuildings() {
    // Written before the scene opens, so the buildings are already bought when it starts.
    WriteKey(*store, save_keys::kCoupleBought, 1);
    WriteKey(*store, save_keys::kLaboratoryBought, 1);
    WriteKey(*store, save_keys::kFactoryBought, 1);
    MainSceneManager& m = OpenPlaying();
    Frames(1);
    return m;
  }
  glm::vec2 BuildingPoint(int kind) {
    GameObject& b = *spawner().buildings[static_cast<std::size_t>(kind)];
    // A tap on an inactive building could not open the shop, so a failed set-up shows here and not
    // as a puzzling tap result.
    EXPECT_TRUE(b.activeInHierarchy());
    return ScreenOf(b.transform().position());
  }
};

TEST_F(BuildingTap, ALaboratoryOpensTheShopAndAFactoryOnlyWithoutTheFeverButton) {
  MainSceneManager& m = OpenWithBuildings();
  GameObject* shop = m.uiManager->ShopUI;
  Tap(BuildingPoint(SpawnStickman::kLaboratory));
  EXPECT_TRUE(shop->activeSelf());
  // Closed by hand so that the next check sees the effect of the next tap alone.
  shop->SetActive(false);

  fever().feverButton->SetActive(true);
  Tap(BuildingPoint(SpawnStickman::kFactory));
  EXPECT_FALSE(shop->activeSelf());
  // The fever button is still up, which shows that it blocks the factory and not this building.
  Tap(BuildingPoint(SpawnStickman::kCouple));  // "Hospital"
  EXPECT_TRUE(shop->activeSelf());
  shop->SetActive(false);

  fever().feverButton->SetActive(false);
  Tap(BuildingPoint(SpawnStickman::kFactory));
  EXPECT_TRUE(shop->activeSelf());
}

TEST_F(BuildingTap, NothingOpensWhileTheRecapIsShown) {
  MainSceneManager& m = OpenWithBuildings();
  // The test above opens the shop with the same laboratory tap, so the recap is what makes the
  // difference here.
  m.uiManager->RecapUI->SetActive(true);
  Tap(BuildingPoint(SpawnStickman::kLaboratory));
  EXPECT_FALSE(m.uiManager->ShopUI->activeSelf());
}

TEST_F(BuildingTap, TouchingAnAgentStartsTheDnaEffectAndMarksPlay) {
  OpenPlaying();
  Frames(1);
  Stickman* agent = controller().AgentNearestHole();
  ASSERT_NE(agent, nullptr);
  platform->input.TouchDown(0, ScreenOf(*agent));
  Frames(1);
  EXPECT_TRUE(controller().ADNParticles->isPlaying);
  // No fever is running, so a touch starts just one of the two effects.
  EXPECT_FALSE(controller().FeverParticles->isPlaying);
  platform->input.TouchUp(0);
  Frames(1);
  EXPECT_FALSE(controller().ADNParticles->isPlaying);
}

class MovingHole : public PopulationTest {
 protected:
  GameObject& PutOut(MainSceneManager& /*m*/, glm::vec3 at) {
    SetMovingHoleOut(true);
    // Moved before it is switched on, so the hole does not become active at its old place and
    // catch agents there.
    movingHole().movingHole->transform().SetPosition(at);
    movingHole().movingHole->SetActive(true);
    Frames(1);
    return *movingHole().movingHole;
  }
};

TEST_F(MovingHole, HoldingDoesNothingUntilTheHoleIsTouched) {
  MainSceneManager& m = OpenPlaying();
  GameObject& hole = PutOut(m, {0.05f, 0.73f, 0.85f});
  Stickman* agent = controller().AgentNearestHole();
  // Lands on the field well away from the hole. While the hole is out and untouched, such a hold
  // must neither move it nor set the crowd walking.
  platform->input.TouchDown(0, ScreenOf({3.0f, 0.8f, 3.0f}));
  Frames(5);
  EXPECT_FALSE(movingHole().startTimerMoveHole);
  EXPECT_NEAR(hole.transform().position().x, 0.05f, 1e-6f);
  EXPECT_FALSE(agent->isWalking);
  EXPECT_FALSE(m.state->fingerTouching);
  platform->input.TouchUp(0);
  Frames(1);
}

TEST_F(MovingHole, ATouchStartsItsTimerAndTheFingerDragsItAtItsSpeed) {
  MainSceneManager& m = OpenPlaying();
  ClearField();
  // Fixed here so that the distances below do not depend on the scene's own value.
  platform->scenes.FindFirstComponent<GameController>()->holeSpeed = 4.0f;
  // Turned on first, so that finding it off after the touch means something.
  movingHole().textTutoMoveHole->SetActive(true);
  GameObject& hole = PutOut(m, {0.0f, 0.8f, 3.0f});
  platform->input.TouchDown(0, ScreenOf({0.0f, 0.85f, 3.0f}));
  Frames(1);
  EXPECT_TRUE(movingHole().startTimerMoveHole);
  EXPECT_FALSE(movingHole().textTutoMoveHole->activeSelf());
  EXPECT_EQ(hole.transform().localScale(), glm::vec3(1.25f));

  // The finger 2 units away: about 4/30 of a unit per frame toward it, never past it.
  const glm::vec3 target(2.0f, 0.8f, 3.0f);
  platform->input.TouchMove(0, ScreenOf(target));
  const glm::vec3 from = hole.transform().position();
  Frames(1);
  const glm::vec3 moved = hole.transform().position() - from;
  EXPECT_NEAR(glm::length(moved), 4.0f / 30.0f, 0.01f);
  EXPECT_GT(moved.x, 0.0f);
  // At 4 units per second the 2 units take half a second, so the hole has arrived well before this
  // ends. The frames after it check that it rests there instead of running past the finger.
  Seconds(1.0);
  EXPECT_NEAR(hole.transform().position().x, 2.0f, 0.05f);
  EXPECT_NEAR(hole.transform().position().y, 0.8f, 1e-5f);
  Frames(5);
  EXPECT_LE(hole.transform().position().x, 2.0f + 0.05f);
  platform->input.TouchUp(0);
  Frames(1);
}

TEST_F(MovingHole, AnAgentEnteringTheRunningHoleFallsAndIsCountedThenCredited) {
  MainSceneManager& m = OpenPlaying();
  ClearField();
  Stickman& agent = Place({3.0f, 0.8f, 3.0f});
  // Starts 3 units to the side and is moved under the agent once it is marked as touched, so the
  // agent enters a hole that is already running.
  GameObject& hole = PutOut(m, {0.0f, 0.73f, 3.0f});
  SetMovingHoleTouched(true);
  const uint64_t before = m.state->numStickmanKilled;
  hole.transform().SetPosition({3.0f, 0.73f, 3.0f});
  Frames(2);
  // Entering the hole raises this count at once, while the population is credited later, when the
  // agent has dropped below the field.
  EXPECT_EQ(movingHole().numStickmanInHole, 1);
  EXPECT_EQ(agent.gameObject().layer, Stickman::kFallingLayer);
  Seconds(1.5);
  EXPECT_FALSE(agent.gameObject().activeSelf());
  EXPECT_EQ(m.state->numStickmanKilled - before, 1u);
}

}  // namespace
}  // namespace pitfolk::test
