// Where agents come from: the pool built once from one look, the production tick, the spawn
// points at buildings and zones, auto-jump, and the bought buildings shown.
#include <set>

#include "game/economy/upgrades_manager.h"
#include "game/state/game_state.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/ui/button.h"
#include "population_fixture.h"

namespace pitfolk::test {
namespace {

// Opens the game with a known number of agents on the field and runs the production tick by hand,
// so a test can tell what one tick placed and credited without waiting for the timer.
class Spawn : public PopulationTest {
 protected:
  // A game past its first 500 humans' restore: `onField` agents on the field, the rest idle.
  MainSceneManager& OpenWith(int onField) {
    MainSceneManager& m = OpenPlaying();
    ClearField();
    // The agents stand in a row from x = -3.0 in steps of 0.4, so ten of them end at x = 0.6. From
    // the sixteenth on, i % 15 starts over at the same x and the same depth.
    for (int i = 0; i < onField; ++i)
      Place({-3.0f + 0.4f * static_cast<float>(i % 15), 0.8f, 4.0f});
    return m;
  }
  // Returns the humans credited by a single tick, as the growth of the count. No frame runs
  // between the two readings, so agents falling into the pit cannot add to the difference.
  uint64_t Tick() {
    const uint64_t before = msm().state->numStickmanKilled;
    spawner().InstantiateStickman();
    return msm().state->numStickmanKilled - before;
  }
};

// Placing and crediting follow different limits: a tick places at most 40 agents but credits the
// full rate. At rate 100, for instance, 40 agents appear and the count still grows by 100.
TEST_F(Spawn, TheTickPlacesUpToFortyAndCreditsTheWholeRate) {
  struct Case {
    int32_t rate;
    bool buildingBought;
    std::size_t placed;
    uint64_t credited;
  };
  const Case cases[] = {
      {0, true, 0, 0},      {1, true, 1, 1},        {39, true, 39, 39},
      {100, true, 40, 100}, {5000, true, 40, 5000},
  };
  for (const Case& c : cases) {
    // The purchase is written before the scene opens, because the opening scene decides from the
    // store which buildings are shown and used as spawn points.
    WriteKey(*store, save_keys::kCoupleBought, c.buildingBought ? 1 : 0);
    MainSceneManager& m = OpenWith(10);
    m.state->numStickmanInstantiatedPerSec = c.rate;
    // Ten agents already stand on the field, so the placed number is measured from here and not
    // from zero.
    const std::size_t before = m.state->listStickmanInGame.size();
    EXPECT_EQ(Tick(), c.credited) << "rate " << c.rate;
    EXPECT_EQ(m.state->listStickmanInGame.size() - before, c.placed) << "rate " << c.rate;
    // Agents move between the pool and the field and are not created or lost: the two lists
    // together hold 150 after the tick, whatever the rate.
    EXPECT_EQ(m.state->listStickmanInGame.size() + pool().list.size(), 150u);
  }
}

// Takes the two blocks one after the other. First the field holds as many agents as it may show,
// then there is room again but a moving hole is out. The credit of 100 has to come through both
// times.
TEST_F(Spawn, AFullFieldOrAMovingHolePlacesNothingButStillCredits) {
  MainSceneManager& m = OpenWith(0);
  m.state->numStickmanInstantiatedPerSec = 100;
  m.numStickmenVisibleInGame = 25;
  // Fills the field exactly to its limit of 25: fifteen agents at z = 4.0 and, as i / 15 is a
  // whole-number division, the other ten in a second row at z = 4.4.
  for (int i = 0; i < 25; ++i)
    Place({-3.0f + 0.4f * static_cast<float>(i % 15), 0.8f,
           4.0f + 0.4f * static_cast<float>(i / 15)});
  EXPECT_EQ(Tick(), 100u);
  EXPECT_EQ(m.state->listStickmanInGame.size(), 25u);

  // With the limit raised to 150 the field has room again, so only the moving hole can be what
  // stops the placing now.
  m.numStickmenVisibleInGame = 150;
  SetMovingHoleOut(true);
  EXPECT_EQ(Tick(), 100u);
  EXPECT_EQ(m.state->listStickmanInGame.size(), 25u);
}

// The limit is checked during the tick and not just before it. From an empty field a rate of 100
// would place 40 agents, yet the tick has to stop at the seventh.
TEST_F(Spawn, PlacementsStopAsSoonAsTheFieldIsFull) {
  MainSceneManager& m = OpenWith(0);
  WriteKey(*store, save_keys::kCoupleBought, 1);
  m.state->numStickmanInstantiatedPerSec = 100;
  m.numStickmenVisibleInGame = 7;
  Tick();
  EXPECT_EQ(m.state->listStickmanInGame.size(), 7u);
}

TEST_F(Spawn, AnEmptyPoolPlacesNothingAndStillCredits) {
  MainSceneManager& m = OpenWith(0);
  m.state->numStickmanInstantiatedPerSec = 30;
  // A copy of the list is kept so that the idle agents can be handed back at the end; clearing the
  // pool's list alone would leave them in neither list.
  auto idle = pool().list;
  pool().list.clear();
  EXPECT_EQ(Tick(), 30u);
  EXPECT_TRUE(m.state->listStickmanInGame.empty());
  pool().list = idle;
}

TEST_F(Spawn, TheFirstTickComesOneAndAHalfSecondsAfterTheFirstFrameThenEveryOneAndAHalf) {
  // The rate goes into the store before opening, so here the production comes from the saved game
  // and runs on the real timer, not through Tick().
  WriteKey(*store, save_keys::kNumStickmanInstantiatedPerSec, 7);
  MainSceneManager& m = OpenPlaying();
  m.gameHasStarted = true;
  // Agents going down would add to the count; keep the field still.
  ClearField();
  const uint64_t start = m.state->numStickmanKilled;
  Seconds(1.3);  // 1.4 s since the first frame
  EXPECT_EQ(m.state->numStickmanKilled, start);
  // Brings the time to about 1.6 s, past the first tick at 1.5 s. The next wait ends near 3.1 s,
  // just past the second tick at 3.0 s, so each check sees one more credit of 7.
  Seconds(0.2);
  EXPECT_EQ(m.state->numStickmanKilled, start + 7);
  Seconds(1.5);
  EXPECT_EQ(m.state->numStickmanKilled, start + 14);
}

// Couples and factories spread to opposite sides: a couple's agents appear from the building's x
// up to 2 further right, a factory's up to 2 further left. Both appear 1 nearer along z, at height
// 0.9 and unrotated.
TEST_F(Spawn, BuildingSpawnsStandOneInFrontAtHeightPointNineBesideTheBuilding) {
  MainSceneManager& m = OpenWith(0);
  // At a rate of 1 a tick places at most one agent, so the last entry of the list is the one just
  // placed.
  m.state->numStickmanInstantiatedPerSec = 1;
  SpawnStickman& s = spawner();
  s.listZonesToSpawn.clear();
  for (int kind : {SpawnStickman::kCouple, SpawnStickman::kFactory}) {
    GameObject* building = s.buildings[static_cast<std::size_t>(kind)];
    s.listBuildingToSpawn = {building};
    const glm::vec3 b = building->transform().position();
    // The position is random, so the tick is repeated to try the range many times. Some rolls
    // place nothing, and those are skipped below.
    for (int i = 0; i < 60; ++i) {
      const std::size_t before = m.state->listStickmanInGame.size();
      Tick();
      if (m.state->listStickmanInGame.size() == before)
        continue;  // the roll chose the empty zone list
      const glm::vec3 p = m.state->listStickmanInGame.back()->transform().position();
      EXPECT_FLOAT_EQ(p.y, 0.9f);
      EXPECT_FLOAT_EQ(p.z, b.z - 1.0f);
      if (kind == SpawnStickman::kFactory) {
        EXPECT_GE(p.x, b.x - 2.0f);
        EXPECT_LE(p.x, b.x);
      } else {
        EXPECT_GE(p.x, b.x);
        EXPECT_LE(p.x, b.x + 2.0f);
      }
      EXPECT_EQ(m.state->listStickmanInGame.back()->transform().rotation(),
                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Up to 60 agents can have gathered by now; the next building starts from an empty field.
    ClearField();
  }
}

TEST_F(Spawn, ABuildingPopsToOnePointZeroFiveAndBack) {
  MainSceneManager& m = OpenWith(0);
  m.state->numStickmanInstantiatedPerSec = 1;
  SpawnStickman& s = spawner();
  GameObject& building = *s.buildings[SpawnStickman::kLaboratory];
  // The scale before the pop is kept, since the building's own scale need not be 1 and the pop is
  // measured relative to it.
  const glm::vec3 scale = building.transform().localScale();
  s.listZonesToSpawn.clear();
  s.listBuildingToSpawn = {&building};
  // The roll between zones and buildings is random, so the tick is repeated until a tween runs on
  // the building. Stopping at the first one means that a single pop is measured.
  pool().list.clear();  // the pop plays even with nobody to place
  while (platform->tweens.countOn(building) == 0) Tick();
  Frames(3);  // 0.1 s
  EXPECT_NEAR(building.transform().localScale().x, scale.x * 1.05f, 1e-4f);
  // Seven frames in all, a little over 0.2 s, after which the scale must be back where it started
  // and not stay enlarged.
  Frames(4);
  EXPECT_NEAR(building.transform().localScale().x, scale.x, 1e-5f);
}

// The zone's name picks the axis. A name containing "Left" or "Right" keeps the x of end A and
// draws z between the ends; other names keep the z of end A and draw x. The match is
// case-sensitive, so "zoneleft" counts as an ordinary zone.
TEST_F(Spawn, SideZonesSpreadAlongDepthAndOtherZonesAcross) {
  MainSceneManager& m = OpenWith(0);
  m.state->numStickmanInstantiatedPerSec = 1;
  Scene& scene = platform->scenes.activeScene();
  // Builds a zone as an object with two children, A first, because the fixed coordinate checked
  // below is that of A.
  auto zone = [&scene](const std::string& name, glm::vec3 a, glm::vec3 b) {
    GameObject& z = scene.CreateObject(name);
    scene.CreateObject("A", &z).transform().SetPosition(a);
    scene.CreateObject("B", &z).transform().SetPosition(b);
    return &z;
  };
  struct Case {
    std::string name;
    bool side;
  };
  const Case cases[] = {
      {"ZoneLeft", true}, {"FarRightCorner", true}, {"zoneleft", false}, {"Back", false}};
  SpawnStickman& s = spawner();
  // Without buildings, whatever gets placed must have come from the zone under test.
  s.listBuildingToSpawn.clear();
  for (const Case& c : cases) {
    // Ends given in either order: the draw does not depend on which is larger.
    s.listZonesToSpawn = {zone(c.name, {2.0f, 0.8f, 4.0f}, {-2.0f, 0.8f, 1.0f})};
    for (int i = 0; i < 30; ++i) {
      const std::size_t before = m.state->listStickmanInGame.size();
      Tick();
      // The roll fell on the emptied building list, so nothing was placed and there is no new
      // agent to look at.
      if (m.state->listStickmanInGame.size() == before) continue;
      const glm::vec3 p = m.state->listStickmanInGame.back()->transform().position();
      EXPECT_FLOAT_EQ(p.y, 0.8f) << c.name;
      // With ends at (2, 4) and (-2, 1) in x and z, a side zone gives x = 2 and z from 1 to 4,
      // while another zone gives z = 4 and x from -2 to 2.
      if (c.side) {
        EXPECT_FLOAT_EQ(p.x, 2.0f) << c.name;
        EXPECT_TRUE(p.z >= 1.0f && p.z <= 4.0f) << c.name << " z " << p.z;
      } else {
        EXPECT_FLOAT_EQ(p.z, 4.0f) << c.name;
        EXPECT_TRUE(p.x >= -2.0f && p.x <= 2.0f) << c.name << " x " << p.x;
      }
    }
    ClearField();
  }
}

// Uses the scene's own zones and all three kinds of building, unlike the tests above, which put in
// their own lists. A spawn point set over the pit or off the ground would show up as a fallen
// agent.
TEST_F(Spawn, SceneZonesAndBuildingsPlaceOnTheWalkway) {
  WriteKey(*store, save_keys::kCoupleBought, 1);
  WriteKey(*store, save_keys::kLaboratoryBought, 1);
  WriteKey(*store, save_keys::kFactoryBought, 1);
  MainSceneManager& m = OpenWith(0);
  // Forty is the most one tick places, which gives the largest sample of spawn points from a
  // single call.
  m.state->numStickmanInstantiatedPerSec = 40;
  Tick();
  ASSERT_EQ(m.state->listStickmanInGame.size(), 40u);
  Seconds(1.0);
  // Every placed agent landed on the field and none went down.
  for (Stickman* agent : m.state->listStickmanInGame) {
    EXPECT_GT(agent->transform().position().y, Stickman::kOnFieldHeight);
    EXPECT_TRUE(agent->gameObject().activeSelf());
  }
  EXPECT_EQ(m.state->listStickmanInGame.size(), 40u);
}

// Prepares agents that auto-jump can pick, which are those standing at the edge with aboutToFall
// set, and calls AutoJump() directly.
class AutoJump : public PopulationTest {
 protected:
  // Auto-jump bought, and `atEdge` agents standing at the pit's edge.
  MainSceneManager& OpenBought(int atEdge) {
    WriteKey(*store, save_keys::kAutoJumpBought, 1);
    MainSceneManager& m = OpenPlaying();
    ClearField();
    // Three agents stand at x = -0.9, -0.3 and 0.3, all at the same depth beside the pit.
    for (int i = 0; i < atEdge; ++i) Place({-0.9f + 0.6f * static_cast<float>(i), 0.8f, 0.55f});
    // The agents need some frames before they notice the edge. The check after it makes sure that
    // the setup holds, since without aboutToFall there would be nobody to pick.
    Seconds(0.5);
    for (Stickman* agent : m.state->listStickmanInGame) EXPECT_TRUE(agent->aboutToFall);
    return m;
  }
  int Walking() {
    int n = 0;
    for (Stickman* agent : msm().state->listStickmanInGame) n += agent->isWalking ? 1 : 0;
    return n;
  }
};

// The credits fit rate / 3 in whole numbers, used twice: as the number of passes, at most 15, and
// as the humans credited per pass. Rate 30 gives 10 x 10 = 100, rate 48 gives 15 x 16 = 240, rate
// 300 gives 15 x 100 = 1500, and rate 2 gives nothing.
TEST_F(AutoJump, PassesAndCreditsFollowTheRate) {
  struct Case {
    int32_t rate;
    int atEdge;
    uint64_t credit;
    int walkingAtMost;
  };
  const Case cases[] = {
      {2, 3, 0, 0},    {3, 1, 1, 1},      {30, 3, 100, 3},
      {48, 3, 240, 3}, {300, 3, 1500, 3}, {30, 0, 0, 0},
  };
  for (const Case& c : cases) {
    MainSceneManager& m = OpenBought(c.atEdge);
    // A hidden button is how the purchase shows in the scene; were it visible, AutoJump() would do
    // nothing and the credits would stay at zero.
    ASSERT_FALSE(platform->scenes.FindFirstComponent<UpgradesManager>()
                     ->AutoJumpButton->gameObject()
                     .activeSelf());
    m.state->numStickmanInstantiatedPerSec = c.rate;
    const uint64_t before = m.state->numStickmanKilled;
    spawner().AutoJump();
    EXPECT_EQ(m.state->numStickmanKilled - before, c.credit) << "rate " << c.rate;
    // Only bounds are checked, as the agents are picked at random and there can be more passes
    // than agents at the edge.
    EXPECT_LE(Walking(), c.walkingAtMost) << "rate " << c.rate;
    if (c.credit > 0) {
      EXPECT_GE(Walking(), 1) << "rate " << c.rate;
    }
  }
}

TEST_F(AutoJump, NothingWithoutThePurchaseOrWithAMovingHoleOut) {
  MainSceneManager& m = OpenBought(2);
  m.state->numStickmanInstantiatedPerSec = 30;
  SetMovingHoleOut(true);
  const uint64_t before = m.state->numStickmanKilled;
  spawner().AutoJump();
  EXPECT_EQ(m.state->numStickmanKilled, before);
  // The hole goes back before the button is shown, so that each call is held back by one condition
  // only.
  SetMovingHoleOut(false);
  platform->scenes.FindFirstComponent<UpgradesManager>()->AutoJumpButton->gameObject().SetActive(
      true);  // not bought
  spawner().AutoJump();
  EXPECT_EQ(m.state->numStickmanKilled, before);
  EXPECT_EQ(Walking(), 0);
}

TEST_F(AutoJump, AgentsItPicksStepIntoThePitAndAreCreditedAgain) {
  MainSceneManager& m = OpenBought(1);
  Stickman* agent = m.state->listStickmanInGame.front();
  // Rate 3 is the smallest that makes a pass, and that pass credits a single human, which keeps
  // the two credits of this test apart.
  m.state->numStickmanInstantiatedPerSec = 3;
  const uint64_t before = m.state->numStickmanKilled;
  spawner().AutoJump();
  EXPECT_EQ(m.state->numStickmanKilled - before, 1u);
  EXPECT_TRUE(agent->isWalking);
  // Production ticks fall within the next two seconds and would raise the count; at rate 0 they
  // add nothing.
  m.state->numStickmanInstantiatedPerSec = 0;  // no production meanwhile
  Seconds(2.0);
  EXPECT_FALSE(agent->gameObject().activeSelf());
  // One human came from the auto-jump pass and the second from the same agent going down the pit.
  EXPECT_EQ(m.state->numStickmanKilled - before, 2u);
}

class Looks : public PopulationTest {
 protected:
  // Turns the red part of the agent's colour into a whole number, so that looks can be compared
  // and kept in a set. An agent without a mesh gives -1, which would stand out as a second look.
  int LookOf(const Stickman& agent) {
    const auto* mesh = agent.gameObject().GetComponentInChildren<MeshRenderer>(true);
    return mesh != nullptr ? static_cast<int>(mesh->material.color.x * 1000.0f) : -1;
  }
};

// The value 2 separates two rules: any value but 0 gives a random look, while the couple building
// shows only at exactly 1.
TEST_F(Looks, CoupleBoughtDecidesTheLookAndWhetherTheCoupleBuildingShows) {
  struct Case {
    int32_t coupleBought;
    bool random;
    bool shown;
  };
  for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
    std::set<int> seen;
    for (int seed = 1; seed <= 12; ++seed) {
      WriteKey(*store, save_keys::kCoupleBought, c.coupleBought);
      // The seed is set before opening because the look is drawn while the scene opens; twelve
      // seeds give the random cases a chance to show more than one look.
      platform->random.Seed(static_cast<uint64_t>(seed));
      MainSceneManager& m = Open("Main");
      seen.insert(pool().animalSelected);
      // Every agent of the scene is a copy of the same look.
      std::set<int> looks;
      for (Stickman* agent : pool().list) looks.insert(LookOf(*agent));
      for (Stickman* agent : m.state->listStickmanInGame) looks.insert(LookOf(*agent));
      EXPECT_EQ(looks.size(), 1u);
      EXPECT_EQ(pool().list.size() + m.state->listStickmanInGame.size(), 150u);
      SpawnStickman& s = spawner();
      GameObject* couple = s.buildings[SpawnStickman::kCouple];
      const bool listed = std::find(s.listBuildingToSpawn.begin(), s.listBuildingToSpawn.end(),
                                    couple) != s.listBuildingToSpawn.end();
      EXPECT_EQ(couple->activeSelf(), c.shown) << c.coupleBought;
      EXPECT_EQ(listed, c.shown) << c.coupleBought;
      // The empty plot stands in for the building, so exactly one of the two is active.
      EXPECT_EQ(s.emptyBuildings[SpawnStickman::kCouple]->activeSelf(), !c.shown) << c.coupleBought;
      EXPECT_EQ(s.fxSpawnBuilding[SpawnStickman::kCouple]->playCount, c.shown ? 1 : 0)
          << c.coupleBought;
    }
    // A random look has to vary over the twelve seeds, while without the purchase look 1 comes up
    // each time.
    if (c.random) {
      EXPECT_GT(seen.size(), 1u) << c.coupleBought;
    } else {
      EXPECT_EQ(seen, std::set<int>{1});
    }
  }
}

TEST_F(Looks, EachPurchaseReplaysTheEffectsOfEveryOwnedKind) {
  WriteKey(*store, save_keys::kCoupleBought, 1);
  OpenPlaying();
  SpawnStickman& s = spawner();
  EXPECT_EQ(s.fxSpawnBuilding[SpawnStickman::kCouple]->playCount, 1);
  // The laboratory is marked as bought in the store while the scene is open, so the call below
  // must read the store again and not rely on what it found at the start.
  WriteKey(*store, save_keys::kLaboratoryBought, 1);
  s.CheckNewBuildingAvailable();
  EXPECT_EQ(s.fxSpawnBuilding[SpawnStickman::kCouple]->playCount, 2);
  EXPECT_EQ(s.fxSpawnBuilding[SpawnStickman::kLaboratory]->playCount, 1);
  EXPECT_EQ(s.listBuildingToSpawn.size(), 2u);
  // A repeated call with nothing new bought must not list a building twice, as that would raise
  // its chance of being drawn as a spawn point.
  s.CheckNewBuildingAvailable();
  EXPECT_EQ(s.listBuildingToSpawn.size(), 2u);
  EXPECT_TRUE(s.buildings[SpawnStickman::kLaboratory]->activeSelf());
}

TEST_F(Looks, CopiesAlternateBetweenTheTwoPhysicsGroups) {
  MainSceneManager& m = Open("Main");
  int counts[2] = {0, 0};
  // The assertion guards the index into counts. It leaves only the lambda when it fails, so the
  // loops go on with the other agents.
  auto count = [&counts](const Stickman* agent) {
    ASSERT_TRUE(agent->id == 0 || agent->id == 1);
    ++counts[agent->id];
  };
  for (Stickman* agent : pool().list) count(agent);
  for (Stickman* agent : m.state->listStickmanInGame) count(agent);
  // Alternating 0 and 1 over 150 copies gives 75 each, wherever the agents are, in the pool or on
  // the field.
  EXPECT_EQ(counts[0], 75);
  EXPECT_EQ(counts[1], 75);
}

}  // namespace
}  // namespace pitfolk::test
