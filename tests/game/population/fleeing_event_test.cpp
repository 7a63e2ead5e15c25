// The fleeing-human event in the shipped play scenes: the schedule by cohort and laboratory, the
// alert and the band behind the hole an agent is picked from, the alert marker, the first-time
// pointer and its flag across games, and catching the agent (the wheel opens) or losing it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/economy/shop_manager.h"
#include "game/flow/ui_manager.h"
#include "game/objectives/target_manager.h"
#include "game/population/fleeing_alert_controller.h"
#include "game/population/fleeing_launch.h"
#include "game/population/fleeing_schedule.h"
#include "game/population/fleeing_stickman_controller.h"
#include "game/state/game_state.h"
#include "game/wheel/reward_wheel_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "population_fixture.h"
#include "publisher_services/local_publisher_services.h"

namespace pitfolk::test {
namespace {

constexpr const char* kFleeingCohort = "AB12 Special Guy - iOS";
// A group number no physics step has: the agent never walks (or flees) by itself.
constexpr int32_t kNeverMatches = 5;

class FleeingEvent : public PopulationTest {
 protected:
  // A returning player's "Main" in `cohort`, a laboratory owned unless told otherwise.
  MainSceneManager& Start(const std::string& cohort = kFleeingCohort, int laboratories = 1,
                          const std::string& scene = "Main") {
    services = LocalPublisherServices::Create(*platform, {std::string(), cohort});
    TarvikPlexa::Install(LocalPublisherServices::CallsFor(services));
    WriteKey(*store, save_keys::kLaboratoriesOwned, laboratories);
    return OpenPlaying(scene);
  }
  // The field emptied and one agent placed in the middle of the launch band (hole z + 2.3).
  Stickman& OneInTheBand() {
    ClearField();
    Stickman& agent = Place({0.2f, 0.8f, HoleZ() + 2.3f});
    Frames(1);
    return agent;
  }
  void Launch() { schedule().StartRoutine(StartFleeingStickman(schedule())); }
  [[nodiscard]] float HoleZ() { return pool().hole->transform().position().z; }
  [[nodiscard]] int Fleeing() {
    const auto& l = msm().state->listStickmanInGame;
    return static_cast<int>(
        std::count_if(l.begin(), l.end(), [](const Stickman* s) { return s->isFleeing; }));
  }
  [[nodiscard]] static GameObject* MarkerOn(const Stickman& agent) {
    for (GameObject* child : agent.gameObject().children()) {
      if (child->GetComponent<FleeingAlertController>() != nullptr && !child->isDestroyed())
        return child;
    }
    return nullptr;
  }
  // Alert markers left in the scene, shown or not.
  [[nodiscard]] int Markers() {
    std::vector<FleeingAlertController*> all;
    platform->scenes.activeScene().FindComponents(all, true);
    return static_cast<int>(all.size());
  }
  FleeingStickmanController& tutorial() {
    return *platform->scenes.FindFirstComponent<FleeingStickmanController>();
  }
  RewardWheelController& wheel() {
    return *platform->scenes.FindFirstComponent<RewardWheelController>();
  }
  GameObject& alert() { return *msm().fleeingAlertUI; }

  std::shared_ptr<LocalPublisherServices> services;
};

TEST(FleeingLaunchBand, StrictlyInsideTheBandBehindTheHole) {
  const glm::vec3 hole{0.5f, 0.3f, -1.0f};
  struct Case {
    glm::vec3 at;
    bool inside;
  };
  const Case cases[] = {
      {{0.0f, 0.8f, 1.0f}, true},
      {{0.99f, 0.8f, 0.51f}, true},
      {{-0.99f, 0.8f, 2.09f}, true},
      {{1.0f, 0.8f, 1.0f}, false},
      {{-1.0f, 0.8f, 1.0f}, false},
      {{0.0f, 0.8f, 0.5f}, false},
      {{0.0f, 0.8f, 2.1f}, false},
      {{0.0f, 0.8f, -1.0f}, false},
      {{0.0f, 0.8f, 3.0f}, false},
      // x is the world's, not relative to the hole: 1.4 is out though the hole is at 0.5.
      {{1.4f, 0.8f, 1.0f}, false},
      {{0.0f, -5.0f, 1.0f}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InFleeingLaunchBand(c.at, hole), c.inside) << c.at.x << ", " << c.at.z;
  }
}

TEST_F(FleeingEvent, SwitchedOnByCohortAndALaboratory) {
  struct Case {
    const char* cohort;
    int laboratories;
    bool on;
    float cooldown;
  };
  const Case cases[] = {
      {kFleeingCohort, 1, true, 30.0f},
      {kFleeingCohort, 0, false, 30.0f},
      {"AB15 All Except Fast Level - iOS", 2, true, 30.0f},
      {"", 1, false, 0.0f},
      {"AB13 Moving Hole - iOS", 1, false, 0.0f},
  };
  for (const Case& c : cases) {
    store->DeleteAll();
    Start(c.cohort, c.laboratories);
    EXPECT_EQ(schedule().GetIsFleeingStickmanActivated(), c.on)
        << c.cohort << " / " << c.laboratories;
    // Set to 30 at start-up, then counted down by the steps of the first frames while on.
    EXPECT_NEAR(schedule().fleeingStickmanCurrentCooldown, c.cooldown, c.on ? 0.2f : 0.0f)
        << c.cohort;
  }
}

TEST_F(FleeingEvent, TheAlertShowsWhenTheWaitIsOverThenTheBandAgentRuns) {
  Start();
  Stickman& agent = OneInTheBand();
  schedule().fleeingStickmanCurrentCooldown = 0.5f;
  Seconds(0.4);
  EXPECT_FALSE(alert().activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(alert().activeSelf());
  // The next launch is a full wait away, counted from the launch.
  EXPECT_NEAR(schedule().fleeingStickmanCurrentCooldown, schedule().fleeingStickmanCooldown, 0.2f);
  Seconds(2.8);
  EXPECT_TRUE(alert().activeSelf());
  EXPECT_FALSE(agent.isFleeing);
  Seconds(0.3);
  EXPECT_FALSE(alert().activeSelf());
  EXPECT_TRUE(agent.isFleeing);
  EXPECT_EQ(agent.gameObject().layer, Stickman::kFleeingLayer);
  GameObject* marker = MarkerOn(agent);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->parent(), &agent.gameObject());
  EXPECT_GT(marker->transform().localPosition().y, 0.5f)
      << "above the agent, where its template puts it";
}

TEST_F(FleeingEvent, ADueLaunchWaitsInStepsOfThreeWhileTheShopIsOpenOrAFeverRuns) {
  for (const bool shop : {true, false}) {
    MainSceneManager& m = Start();
    OneInTheBand();
    if (shop) {
      m.OnShopButtonClicked();
      ASSERT_TRUE(m.uiManager->ShopUI->activeSelf());
    }
    SetFever(!shop);
    fever().feverTimeLeft = 1000.0f;
    schedule().fleeingStickmanCurrentCooldown = 0.0f;
    Seconds(10.0);
    EXPECT_FALSE(alert().activeSelf()) << (shop ? "shop" : "fever");
    EXPECT_GT(schedule().fleeingStickmanCurrentCooldown, 0.0f);
    EXPECT_LE(schedule().fleeingStickmanCurrentCooldown, 3.0f);
    if (shop) {
      m.uiManager->ShopUI->SetActive(false);
    } else {
      SetFever(false);
    }
    Seconds(3.1);
    EXPECT_TRUE(alert().activeSelf()) << (shop ? "shop" : "fever");
  }
}

TEST_F(FleeingEvent, WithNobodyInTheBandTheLaunchIsDropped) {
  Start();
  ClearField();
  const float z = HoleZ();
  // Exactly on the band's edges, or just outside: none of them runs.
  Stickman* agents[] = {&Place({1.0f, 0.8f, z + 2.0f}), &Place({-1.0f, 0.8f, z + 2.0f}),
                        &Place({0.0f, 0.8f, z + 1.5f}), &Place({0.0f, 0.8f, z + 3.1f}),
                        &Place({2.5f, 0.8f, z + 2.0f})};
  // None of them walks by itself (their group never matches), so they stay on the edges.
  for (Stickman* a : agents) a->id = kNeverMatches;
  Frames(1);
  Launch();
  Seconds(3.2);
  EXPECT_FALSE(alert().activeSelf());
  EXPECT_EQ(Fleeing(), 0);
  for (const Stickman* a : agents) EXPECT_EQ(MarkerOn(*a), nullptr);
  EXPECT_FALSE(tutorial().firstSpawned) << "no agent, no tutorial used up";
  EXPECT_EQ(ReadKey(*store, save_keys::kFirstFleeingStickmanSpawned), 0);
}

TEST_F(FleeingEvent, OnlyAnAgentOfTheBandIsPicked) {
  Start();
  ClearField();
  const float z = HoleZ();
  for (float x : {-3.0f, -2.0f, 2.0f, 3.0f}) Place({x, 0.8f, z + 2.0f}).id = kNeverMatches;
  Stickman& inside = Place({0.4f, 0.8f, z + 2.0f});
  inside.id = kNeverMatches;
  Frames(1);
  for (int launch = 0; launch < 3; ++launch) {
    Launch();
    Seconds(3.1);
  }
  EXPECT_TRUE(inside.isFleeing);
  EXPECT_EQ(Fleeing(), 1);
}

TEST_F(FleeingEvent, TheFirstFleeingAgentOfADeviceStandsUnderThePointer) {
  Start();
  Stickman& first = OneInTheBand();
  EXPECT_FALSE(tutorial().firstSpawned);
  Launch();
  Seconds(3.1);
  ASSERT_TRUE(first.isFleeing);
  EXPECT_TRUE(tutorial().firstSpawned);
  EXPECT_EQ(ReadKey(*store, save_keys::kFirstFleeingStickmanSpawned), 1);
  EXPECT_EQ(tutorial().currentStickman, &first);
  const glm::vec3 at = first.transform().position();
  Seconds(1.0);
  EXPECT_FLOAT_EQ(first.walkSpeed, 0.0f);
  EXPECT_LT(glm::distance(first.transform().position(), at), 0.05f) << "it waits for the finger";
  GameObject& pointer = *tutorial().firstTimeTuto;
  ASSERT_TRUE(pointer.activeSelf());
  // The pointer's tip is on the agent's middle on the screen.
  const ScreenRect r = UILayout::RectOf(pointer, platform->screen);
  const glm::vec2 tip{(r.min.x + r.max.x) * 0.5f, r.max.y};
  EXPECT_LT(glm::distance(tip, ScreenOf(first)), 2.0f);

  // The next one runs at once, and the pointer follows it until one goes down. (The first still
  // stands there, fleeing: it cannot be picked again.)
  Stickman& second = Place({-0.3f, 0.8f, HoleZ() + 1.8f});
  ASSERT_EQ(msm().state->listStickmanInGame.size(), 2u);
  Frames(1);
  Launch();
  Seconds(3.1);
  ASSERT_TRUE(second.isFleeing);
  const float startZ = second.transform().position().z;
  Seconds(0.5);
  EXPECT_FLOAT_EQ(second.walkSpeed, Stickman::kWalkSpeed);
  EXPECT_GT(second.transform().position().z, startZ + 0.3f);
  EXPECT_EQ(tutorial().currentStickman, &second);
  EXPECT_TRUE(pointer.activeSelf());
}

// The first agent's pointer must not stay over nothing: it goes when that agent leaves the game
// without being caught, as when it is caught.
TEST_F(FleeingEvent, ThePointerGoesWhenItsAgentEscapes) {
  struct Case {
    const char* how;
    bool fever;
    glm::vec3 movedTo;  // where the agent is put, unless a fever runs it off
  };
  const Case cases[] = {
      {"a fever runs it off the field", true, {}},
      {"it gets beyond reach", false, {0.0f, 0.8f, 14.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    store->DeleteAll();
    Start();
    Stickman& agent = OneInTheBand();
    Launch();
    Seconds(3.1);
    ASSERT_TRUE(agent.isFleeing);
    GameObject& pointer = *tutorial().firstTimeTuto;
    ASSERT_TRUE(pointer.activeSelf());
    if (c.fever) {
      platform->scenes.FindFirstComponent<TargetManager>()->FeverButtonClicked();
    } else {
      agent.transform().SetPosition(c.movedTo);
    }
    Seconds(4.0);
    ASSERT_FALSE(agent.gameObject().activeSelf()) << "it escaped";
    EXPECT_FALSE(wheel().wheelScreen->activeSelf()) << "no catch, no wheel";
    EXPECT_FALSE(pointer.activeSelf());
  }
}

TEST_F(FleeingEvent, AfterTheEndOfAGameThePointerIsNotShownAgain) {
  MainSceneManager& m = Start();
  WriteKey(*store, save_keys::kFirstFleeingStickmanSpawned, 0);
  m.OnCloseButtonFinalSummaryClicked();
  Frames(3);
  ASSERT_EQ(platform->scenes.activeSceneName(), "Main_Cats");
  EXPECT_EQ(ReadKey(*store, save_keys::kFirstFleeingStickmanSpawned), 1);
  // A laboratory in the new game switches the event on; its first agent runs straight away.
  WriteKey(*store, save_keys::kLaboratoriesOwned, 1);
  OpenPlaying("Main_Cats");
  EXPECT_TRUE(schedule().GetIsFleeingStickmanActivated());
  Stickman& agent = OneInTheBand();
  Launch();
  Seconds(3.1);
  ASSERT_TRUE(agent.isFleeing);
  EXPECT_FALSE(tutorial().firstTimeTuto->activeSelf());
  EXPECT_FLOAT_EQ(agent.walkSpeed, Stickman::kWalkSpeed);
}

TEST_F(FleeingEvent, PushedIntoTheHoleItOpensTheWheelWithARespin) {
  MainSceneManager& m = Start();
  ClearField();
  // Just behind the pit's back edge, in the band.
  Stickman& agent = Place({0.0f, 0.8f, HoleZ() + 1.7f});
  Frames(1);
  Launch();
  Seconds(3.1);
  ASSERT_TRUE(agent.isFleeing);
  ASSERT_TRUE(tutorial().firstTimeTuto->activeSelf());
  m.fleeingAlertUI->SetActive(true);
  ASSERT_NE(MarkerOn(agent), nullptr);
  const uint64_t before = m.state->numStickmanKilled;
  EXPECT_FALSE(wheel().wheelScreen->activeSelf());

  // Two taps on it: 1.3 toward the hole each.
  for (int tap = 0; tap < 2 && agent.isFleeing; ++tap) {
    Tap(ScreenOf(agent));
    Seconds(0.3);
  }
  Seconds(1.5);
  EXPECT_FALSE(agent.isFleeing);
  EXPECT_FALSE(agent.gameObject().activeSelf());
  EXPECT_EQ(m.state->numStickmanKilled, before + 1);
  EXPECT_EQ(Markers(), 0) << "it went down with its agent";
  EXPECT_FALSE(m.fleeingAlertUI->activeSelf());
  EXPECT_FALSE(tutorial().firstTimeTuto->activeSelf());
  EXPECT_TRUE(wheel().wheelScreen->activeSelf());
  EXPECT_TRUE(wheel().GetRespinAvailable());
}

TEST_F(FleeingEvent, AnAgentThatRunsOffTakesItsMarkerAndOpensNothing) {
  WriteKey(*store, save_keys::kFirstFleeingStickmanSpawned, 1);
  MainSceneManager& m = Start();
  Stickman& agent = OneInTheBand();
  Launch();
  Seconds(3.1);
  ASSERT_TRUE(agent.isFleeing);
  ASSERT_NE(MarkerOn(agent), nullptr);
  const uint64_t before = m.state->numStickmanKilled;
  // 15.5 from the hole but only 14.5 from the world's origin: the marker's own test would keep it.
  agent.transform().SetPosition({0.0f, 0.8f, 14.5f});
  Frames(2);
  EXPECT_FALSE(agent.gameObject().activeSelf());
  EXPECT_EQ(m.state->numStickmanKilled, before);
  EXPECT_FALSE(wheel().wheelScreen->activeSelf());
  EXPECT_EQ(Markers(), 0);
  // Placed again, it carries no alert.
  pool().list.erase(std::find(pool().list.begin(), pool().list.end(), &agent));
  m.state->listStickmanInGame.push_back(&agent);
  agent.transform().SetPosition({3.0f, 0.8f, 3.0f});
  agent.gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(MarkerOn(agent), nullptr);
}

TEST_F(FleeingEvent, AnAgentThatRunsOffTheBackEdgeEscapesWithoutRewardOrWheel) {
  WriteKey(*store, save_keys::kFirstFleeingStickmanSpawned, 1);
  MainSceneManager& m = Start();
  Stickman& agent = OneInTheBand();
  Launch();
  Seconds(3.1);
  ASSERT_TRUE(agent.isFleeing);
  const uint64_t before = m.state->numStickmanKilled;
  // Near the field's back edge, 9.5 behind the hole and well inside the 15 of the escape.
  agent.transform().SetPosition({0.2f, 0.8f, HoleZ() + 9.2f});
  Seconds(3.0);
  EXPECT_FALSE(agent.gameObject().activeSelf());
  EXPECT_EQ(m.state->numStickmanKilled, before) << "an uncaught human is no catch";
  EXPECT_FALSE(wheel().wheelScreen->activeSelf());
  EXPECT_EQ(Markers(), 0);
}

TEST_F(FleeingEvent, AFleeingAgentIsNotLaunchedAgainAndWeighsAsBeforeOnceBackInThePool) {
  MainSceneManager& m = Start();
  // The first fleeing agent of a device stands still, in the band, for the second launch.
  Stickman& agent = OneInTheBand();
  ASSERT_NE(agent._rigidbody, nullptr);
  const float mass = agent._rigidbody->mass();
  Launch();
  Seconds(3.1);
  ASSERT_TRUE(agent.isFleeing);
  EXPECT_FLOAT_EQ(agent._rigidbody->mass(), mass * Stickman::kFleeingMassFactor);
  Launch();
  Seconds(3.1);
  EXPECT_EQ(Markers(), 1) << "nobody else in the band: the launch is dropped";
  EXPECT_FLOAT_EQ(agent._rigidbody->mass(), mass * Stickman::kFleeingMassFactor);

  agent.transform().SetPosition({0.0f, 0.8f, 14.5f});
  Frames(2);
  ASSERT_FALSE(agent.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(agent._rigidbody->mass(), mass);
  (void)m;
}

TEST_F(FleeingEvent, TheMarkerFacesTheCameraAndGoesBelowTheField) {
  WriteKey(*store, save_keys::kFirstFleeingStickmanSpawned, 1);
  Start();
  Stickman& agent = OneInTheBand();
  Launch();
  Seconds(3.1);
  GameObject* marker = MarkerOn(agent);
  ASSERT_NE(marker, nullptr);
  Frames(1);
  const glm::vec3 toCamera =
      glm::normalize(camera().transform().position() - marker->transform().position());
  EXPECT_GT(glm::dot(marker->transform().forward(), toCamera), 0.99f);
  // The agent drops past the rim: the marker goes before the agent is credited.
  agent.transform().SetPosition({0.0f, -1.5f, HoleZ()});
  Frames(1);
  EXPECT_TRUE(agent.gameObject().activeSelf());
  EXPECT_EQ(Markers(), 0);
}

}  // namespace
}  // namespace pitfolk::test
