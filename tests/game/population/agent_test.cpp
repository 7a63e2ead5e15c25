// One agent's life: what it credits when it goes down, its height thresholds, its speeds, the
// neighbour push, the edge probe and the front check, and fleeing with the finger's knock-back.
#include <algorithm>
#include <cmath>

#include "game/flow/ui_manager.h"
#include "game/state/game_state.h"
#include "platform/animator.h"
#include "platform/physics/rigidbody.h"
#include "population_fixture.h"

namespace pitfolk::test {
namespace {

class Agent : public PopulationTest {
 protected:
  // One agent alone on the field, standing on the walkway behind the pit.
  Stickman& Alone(glm::vec3 feet = {3.0f, 0.8f, 3.0f}) {
    OpenPlaying();
    ClearField();
    Stickman& agent = Place(feet);
    Frames(1);
    return agent;
  }
  // Drops the agent below the field and returns what its going down credited.
  uint64_t CreditOf(Stickman& agent, glm::vec3 below = {3.0f, -3.5f, 3.0f}) {
    MainSceneManager& m = msm();
    agent.transform().SetPosition(below);
    const uint64_t before = m.state->numStickmanKilled;
    Frames(1);
    return m.state->numStickmanKilled - before;
  }
};

TEST_F(Agent, GoingDownCreditsTheMultiplierTimesFingerProductivityPlusTheRateBonus) {
  struct Case {
    bool finger;
    int32_t rate;
    float multiplier;
    float productivity;
    uint64_t credit;
  };
  const Case cases[] = {
      {true, 99, 1.0f, 1.0f, 1},   {true, 100, 1.0f, 1.0f, 2},   {true, 250, 1.0f, 1.0f, 3},
      {false, 250, 1.0f, 1.0f, 1}, {true, 100, 10.0f, 1.0f, 20}, {false, 100, 10.0f, 1.0f, 10},
      {true, 0, 2.0f, 1.5f, 3},    {true, 0, 1.0f, 2.7f, 2},
  };
  for (const Case& c : cases) {
    Stickman& agent = Alone();
    MainSceneManager& m = msm();
    m.state->fingerTouching = c.finger;
    m.state->numStickmanInstantiatedPerSec = c.rate;
    m.state->productionBonusMultiplier = c.multiplier;
    Stickman::fingerProductivity = c.productivity;
    EXPECT_EQ(CreditOf(agent), c.credit) << "finger " << c.finger << " rate " << c.rate << " x"
                                         << c.multiplier << " productivity " << c.productivity;
    EXPECT_FALSE(agent.gameObject().activeSelf());
  }
  Stickman::fingerProductivity = 1.0f;
}

TEST_F(Agent, TheTutorialHandGoesOnlyWithAFingerCredit) {
  Stickman& agent = Alone();
  MainSceneManager& m = msm();
  m.uiManager->handUI->SetActive(true);
  CreditOf(agent);
  EXPECT_TRUE(m.uiManager->handUI->activeSelf());
  Stickman& next = Place({3.0f, 0.8f, 3.0f});
  Frames(1);
  m.state->fingerTouching = true;
  CreditOf(next);
  EXPECT_FALSE(m.uiManager->handUI->activeSelf());
}

TEST_F(Agent, FingerProductivityIsReloadedFromTheStoreByASetUp) {
  WriteKey(*store, save_keys::kFingerProductivity, 4.0f);
  Alone();
  EXPECT_FLOAT_EQ(Stickman::fingerProductivity, 4.0f);
  WriteKey(*store, save_keys::kFingerProductivity, 1.0f);
  Stickman::fingerProductivity = 1.0f;
}

TEST_F(Agent, ExactlyAtTheThresholdsItIsFallingNotOnTheFieldNorGone) {
  Stickman& agent = Alone();
  MainSceneManager& m = msm();
  agent._rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
  const uint64_t before = m.state->numStickmanKilled;
  // Exactly -3: still falling. Set just before the update, after the frame's physics.
  agent.OnUpdate();
  EXPECT_FALSE(agent.aboutToFall);
  agent.transform().SetPosition({3.0f, Stickman::kOnFieldHeight, 3.0f});
  agent.OnUpdate();
  EXPECT_TRUE(agent.aboutToFall);
  EXPECT_EQ(agent.gameObject().layer, Stickman::kFallingLayer);
  EXPECT_EQ(agent._rigidbody->constraints(), RigidbodyConstraints::None);
  EXPECT_TRUE(agent.AnimatorStickman->GetBool("isFalling"));  // "Main"
  agent.transform().SetPosition({3.0f, Stickman::kGoneHeight, 3.0f});
  agent.OnUpdate();
  EXPECT_TRUE(agent.gameObject().activeSelf());
  EXPECT_EQ(m.state->numStickmanKilled, before);
  agent.transform().SetPosition({3.0f, -3.001f, 3.0f});
  agent.OnUpdate();
  EXPECT_FALSE(agent.gameObject().activeSelf());
  EXPECT_EQ(m.state->numStickmanKilled, before + 1);
  // Back in the pool reset: upright, on the agent layer, collider on.
  EXPECT_EQ(agent.gameObject().layer, Stickman::kAgentLayer);
  EXPECT_EQ(agent._rigidbody->constraints(), RigidbodyConstraints::FreezeRotation);
  EXPECT_FALSE(agent.aboutToFall || agent.alreadyChecked || agent.isWalking);
}

TEST_F(Agent, StoredSceneNameDecidesTheFallingFlag) {
  WriteKey(*store, save_keys::kSceneName, "Main_Cats");
  Stickman& agent = Alone();
  agent.transform().SetPosition({3.0f, 0.5f, 3.0f});
  agent.OnUpdate();
  EXPECT_TRUE(agent.aboutToFall);
  EXPECT_FALSE(agent.AnimatorStickman->GetBool("isFalling"));
}

TEST_F(Agent, FeverSpeedsEveryoneUpAndAFleeingAgentKeepsItsSpeedAfterIt) {
  Stickman& agent = Alone();
  Stickman& runner = Place({-3.0f, 0.8f, 3.0f});
  Frames(1);
  msm();
  runner.StartFleeing();
  SetFever(true);
  Frames(1);
  EXPECT_FLOAT_EQ(agent.walkSpeed, 5.0f);
  EXPECT_FLOAT_EQ(runner.walkSpeed, 5.0f);
  SetFever(false);
  Frames(1);
  EXPECT_FLOAT_EQ(agent.walkSpeed, 2.2f);
  EXPECT_FLOAT_EQ(runner.walkSpeed, 5.0f);
}

TEST_F(Agent, FingerWalkMovesForwardAtWalkSpeed) {
  Stickman& agent = Alone({3.0f, 0.8f, 5.0f});
  // Facing the hole; nothing ahead to stop it and no neighbour to push it aside.
  agent.repulsionDirection = glm::vec3(0.0f);
  const glm::vec3 from = agent.transform().position();
  agent.isWalking = true;
  Seconds(0.5);
  const glm::vec3 to = agent.transform().position();
  const float moved = glm::distance(glm::vec2(from.x, from.z), glm::vec2(to.x, to.z));
  // 2.2 per second from the finger, plus the agent's own walk on the walkway (1.1 per second
  // when its physics step is not overridden by the frame's move).
  EXPECT_GT(moved, 0.5f * 2.2f * 0.9f);
  EXPECT_LT(moved, 0.5f * 3.3f * 1.1f);
  EXPECT_TRUE(agent.AnimatorStickman->GetBool("isWalking"));
  const glm::vec3 hole = pool().hole->transform().position();
  EXPECT_LT(glm::distance(glm::vec2(to.x, to.z), glm::vec2(hole.x, hole.z)),
            glm::distance(glm::vec2(from.x, from.z), glm::vec2(hole.x, hole.z)));
}

TEST_F(Agent, OnTheWalkwayItWalksToTheEdgeAndStopsThereStanding) {
  Stickman& agent = Alone({0.0f, 0.8f, 3.0f});
  Seconds(4.0);
  EXPECT_TRUE(agent.aboutToFall);
  EXPECT_TRUE(agent.gameObject().activeSelf());
  const glm::vec3 p = agent.transform().position();
  EXPECT_GT(p.y, Stickman::kOnFieldHeight);
  // Toes at the rim (z 0.3), the probe 0.25 ahead past it.
  EXPECT_GT(p.z, 0.3f);
  EXPECT_LT(p.z, 0.3f + 0.3f);
  const float z = p.z;
  Seconds(1.0);
  EXPECT_NEAR(agent.transform().position().z, z, 0.02f);
}

TEST_F(Agent, AGroupThatNeverMatchesNeverWalksByItself) {
  Stickman& agent = Alone({0.0f, 0.8f, 3.0f});
  agent.id = 5;
  const float z = agent.transform().position().z;
  Seconds(1.0);
  EXPECT_NEAR(agent.transform().position().z, z, 0.01f);
  EXPECT_FALSE(agent.aboutToFall);
}

TEST_F(Agent, AnAgentRightAheadStopsTheOneBehind) {
  Stickman& front = Alone({0.0f, 0.8f, 2.6f});
  front.id = 5;  // stands still
  Stickman& back = Place({0.0f, 0.8f, 3.2f});
  Frames(1);
  Seconds(1.5);
  EXPECT_TRUE(back.collidingStickmanInFront);
  EXPECT_FALSE(back.aboutToFall);
  const float gap = back.transform().position().z - front.transform().position().z;
  EXPECT_GT(gap, 0.3f);
  EXPECT_LT(gap, 0.55f);
}

TEST_F(Agent, RepulsionPointsAwayFromTheNearestNeighbourAcrossAndUpOnly) {
  Stickman& agent = Alone({3.0f, 0.8f, 3.0f});
  // Whether it is new or back from the pool, it looks for neighbours twice a second.
  agent.id = 5;
  // Level in x and y but 0.5 behind: 0 apart for the choice, so it wins over one 0.3 aside.
  Stickman& behind = Place({3.0f, 0.8f, 3.5f});
  Stickman& aside = Place({3.3f, 0.8f, 3.0f});
  behind.id = aside.id = 5;
  Frames(1);
  Seconds(0.6);
  EXPECT_NEAR(agent.repulsionDirection.z, -1.0f, 1e-3f);
  EXPECT_NEAR(agent.repulsionDirection.x, 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(agent.repulsionDirection), 1.0f, 1e-4f);
}

TEST_F(Agent, AnAgentBackFromThePoolLooksForNeighboursAgain) {
  Stickman& agent = Alone({3.0f, 0.8f, 3.0f});
  ClearField();
  agent.repulsionDirection = {1.0f, 0.0f, 0.0f};  // from its last place
  msm().state->listStickmanInGame.push_back(&agent);
  pool().list.erase(std::find(pool().list.begin(), pool().list.end(), &agent));
  agent.transform().SetPosition({-3.0f, 0.8f, 3.0f});
  agent.gameObject().SetActive(true);
  agent.id = 5;
  Stickman& neighbour = Place({-3.0f, 0.8f, 2.6f});
  neighbour.id = 5;
  Seconds(0.6);
  EXPECT_NEAR(agent.repulsionDirection.z, 1.0f, 1e-3f);
  EXPECT_NEAR(agent.repulsionDirection.x, 0.0f, 1e-3f);
}

TEST_F(Agent, FingerDownNearAFleeingAgentKnocksItTowardTheHole) {
  Stickman& agent = Alone({3.0f, 0.8f, 3.0f});
  agent.StartFleeing();
  EXPECT_EQ(agent.gameObject().layer, Stickman::kFleeingLayer);
  EXPECT_FLOAT_EQ(agent._rigidbody->mass(), 10.0f);
  agent.id = 5;  // no flight of its own, so only the knock moves it
  // Ground 1.9 from its feet, on the far side from the hole.
  const glm::vec3 from = agent.transform().position();
  const glm::vec3 hole = pool().hole->transform().position();
  const glm::vec3 away = glm::normalize(glm::vec3(from.x - hole.x, 0.0f, from.z - hole.z));
  platform->input.TouchDown(0, ScreenOf(from + away * 1.9f));
  Frames(1);
  EXPECT_TRUE(agent.fleeingBlocked);
  platform->input.TouchUp(0);
  Seconds(0.3);
  EXPECT_FALSE(agent.fleeingBlocked);
  const glm::vec3 to = agent.transform().position();
  EXPECT_NEAR(glm::distance(glm::vec2(from.x, from.z), glm::vec2(to.x, to.z)), 1.3f, 0.05f);
  EXPECT_LT(glm::distance(to, hole), glm::distance(from, hole));
  // 2.1 away is out of reach.
  platform->input.TouchDown(0, ScreenOf(to + away * 2.1f));
  Frames(1);
  EXPECT_FALSE(agent.fleeingBlocked);
  platform->input.TouchUp(0);
  Frames(1);
}

TEST_F(Agent, AFleeingAgentRunsFromTheHoleAndIsGoneBeyondFifteenWithoutReward) {
  Stickman& agent = Alone({0.0f, 0.8f, 6.0f});
  MainSceneManager& m = msm();
  agent.StartFleeing();
  const uint64_t before = m.state->numStickmanKilled;
  Frames(10);
  EXPECT_GT(agent.transform().position().z, 6.0f);
  EXPECT_TRUE(agent.AnimatorStickman->GetBool("isWalking"));
  agent.transform().SetPosition({0.0f, 0.8f, 14.5f});  // 15.5 from the hole
  Frames(1);
  EXPECT_FALSE(agent.gameObject().activeSelf());
  EXPECT_FALSE(agent.isFleeing);
  EXPECT_EQ(m.state->numStickmanKilled, before);
  EXPECT_EQ(agent.gameObject().layer, Stickman::kAgentLayer);
}

TEST_F(Agent, AnAgentThatLeftTheFieldMidStepIsPlacedWhereTheSpawnerPutsIt) {
  // It escapes in the same update that moved it: that move must not follow it out of the pool.
  Stickman& agent = Alone({0.0f, 0.8f, 14.2f});
  MainSceneManager& m = msm();
  agent.StartFleeing();
  agent.isWalking = true;
  Frames(1);
  ASSERT_FALSE(agent.gameObject().activeSelf());
  // The spawner takes it straight back (as its tick may, later in the same frame).
  pool().list.erase(std::find(pool().list.begin(), pool().list.end(), &agent));
  m.state->listStickmanInGame.push_back(&agent);
  agent.transform().SetPosition({2.0f, 0.8f, 5.0f});
  agent.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  agent.gameObject().SetActive(true);
  Frames(1);
  EXPECT_LT(glm::distance(agent.transform().position(), glm::vec3(2.0f, 0.8f, 5.0f)), 0.2f);
}

TEST_F(Agent, AFleeingAgentThatGoesDownIsCreditedAndHidesTheAlert) {
  Stickman& agent = Alone();
  MainSceneManager& m = msm();
  agent.StartFleeing();
  m.fleeingAlertUI->SetActive(true);
  // Down the pit, not off an edge of the field.
  const glm::vec3 hole = pool().hole->transform().position();
  EXPECT_EQ(CreditOf(agent, {hole.x + 0.5f, -3.5f, hole.z + 0.5f}), 1u);
  EXPECT_FALSE(m.fleeingAlertUI->activeSelf());
  EXPECT_FALSE(agent.isFleeing);
}

}  // namespace
}  // namespace pitfolk::test
