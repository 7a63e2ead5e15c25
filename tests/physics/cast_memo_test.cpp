// A kept cast answers exactly as a fresh one would, whatever changed in the world since.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace pitfolk {
namespace {

constexpr std::uint32_t kMask = PhysicsWorld::kDefaultCastLayers;

BodyDesc Box(glm::vec3 position, glm::vec3 size, int layer) {
  BodyDesc d;
  d.shape = ShapeDesc::Box(size);
  d.position = position;
  d.layer = layer;
  return d;
}

BodyDesc Agent(glm::vec3 feet) {
  BodyDesc d;
  d.shape = ShapeDesc::Capsule(0.15f, 0.6f, {0.0f, 0.3f, 0.0f});
  d.type = BodyType::Dynamic;
  d.position = feet;
  d.freezeRotation = true;
  d.layer = 6;
  return d;
}

void ExpectSame(const std::optional<PhysicsHit>& kept, const std::optional<PhysicsHit>& fresh,
                const std::string& what) {
  ASSERT_EQ(kept.has_value(), fresh.has_value()) << what;
  if (!fresh) return;
  EXPECT_EQ(kept->body, fresh->body) << what;
  EXPECT_EQ(kept->layer, fresh->layer) << what;
  EXPECT_EQ(kept->distance, fresh->distance) << what;
  EXPECT_EQ(kept->point, fresh->point) << what;
  EXPECT_EQ(kept->normal, fresh->normal) << what;
}

// A field: a slab at y 0 with an agent standing on it and one 0.4 ahead of it on +z.
struct Field {
  PhysicsWorld world;
  BodyId ground = world.AddBody(Box({0.0f, -0.25f, 0.0f}, {8.0f, 0.5f, 8.0f}, 7));
  BodyId agent = world.AddBody(Agent({0.0f, 0.0f, 0.0f}));
  BodyId ahead = world.AddBody(Agent({0.0f, 0.0f, 0.4f}));
  CastMemo probe;
  CastMemo front;

  Field() {
    for (int i = 0; i < 200; ++i) world.Step();
  }
  // The agent's two casts, kept and fresh.
  std::optional<PhysicsHit> Probe(bool kept) {
    const glm::vec3 from = world.Position(agent) + glm::vec3(0.0f, 0.3f, 0.2f);
    return kept ? world.Raycast(from, {0.0f, -1.0f, 0.0f}, 10.0f, kMask, probe)
                : world.Raycast(from, {0.0f, -1.0f, 0.0f}, 10.0f, kMask);
  }
  std::optional<PhysicsHit> Front(bool kept) {
    const glm::vec3 from = world.Position(agent);
    return kept ? world.SphereCast(from, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f, kMask, front)
                : world.SphereCast(from, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f, kMask);
  }
};

TEST(CastMemoTest, KeptAnswerFollowsEveryChangeNearThePath) {
  struct Case {
    const char* what;
    std::function<void(Field&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Field&) {}},
      {"agent ahead steps away",
       [](Field& f) {
         f.world.SetPose(f.ahead, {0.0f, 0.0f, 3.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
       }},
      {"agent ahead walks off over a step",
       [](Field& f) {
         f.world.MovePosition(f.ahead, {0.0f, 0.0f, 2.0f});
         f.world.Step();
       }},
      {"agent ahead slides away under its own speed",
       [](Field& f) {
         f.world.SetVelocity(f.ahead, {0.0f, 0.0f, 6.0f});
         for (int i = 0; i < 10; ++i) f.world.Step();
       }},
      {"agent ahead on the falling layer", [](Field& f) { f.world.SetLayer(f.ahead, 8); }},
      {"agent ahead on the layer casts ignore", [](Field& f) { f.world.SetLayer(f.ahead, 2); }},
      {"ground on the layer casts ignore", [](Field& f) { f.world.SetLayer(f.ground, 2); }},
      {"ground switched off", [](Field& f) { f.world.SetEnabled(f.ground, false); }},
      {"ground removed", [](Field& f) { f.world.RemoveBody(f.ground); }},
      {"agent ahead taken out", [](Field& f) { f.world.SetSimulated(f.ahead, false); }},
      {"a box dropped under the probe",
       [](Field& f) {
         f.world.AddBody(Box({0.0f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f}, 9));
       }},
      {"ground grown",
       [](Field& f) {
         f.world.SetShape(f.ground, ShapeDesc::Box({8.0f, 0.9f, 8.0f}), glm::vec3(1.0f));
       }},
      {"far away change",
       [](Field& f) {
         f.world.AddBody(Box({20.0f, 0.0f, 20.0f}, glm::vec3(1.0f), 6));
       }},
  };
  for (const Case& c : cases) {
    Field f;
    // Asked twice before the change: the second answer comes from the memo.
    f.Probe(true);
    f.Front(true);
    ExpectSame(f.Probe(true), f.Probe(false), std::string(c.what) + ", before");
    ExpectSame(f.Front(true), f.Front(false), std::string(c.what) + ", before");
    c.change(f);
    ExpectSame(f.Probe(true), f.Probe(false), std::string(c.what) + ": probe");
    ExpectSame(f.Front(true), f.Front(false), std::string(c.what) + ": front");
  }
}

TEST(CastMemoTest, LayerReadThroughItsSourceCountsAtOnce) {
  Field f;
  int layer = 6;
  f.world.SetLayerSource(f.ahead, &layer);
  ASSERT_TRUE(f.Front(true).has_value());
  EXPECT_EQ(f.Front(true)->layer, 6);
  // Moved to a layer still inside the mask: the same body, with its layer as it is now.
  layer = 8;
  ASSERT_TRUE(f.Front(true).has_value());
  EXPECT_EQ(f.Front(true)->layer, 8);
  // Out of the mask: the memo sees the body no longer counts.
  layer = 2;
  ExpectSame(f.Front(true), f.Front(false), "layer 2");
  f.world.SetLayerSource(f.ahead, nullptr);
}

TEST(CastMemoTest, OtherCastsAndOtherWorldsDoNotShareAnswers) {
  Field f;
  ASSERT_TRUE(f.Front(true).has_value());
  const glm::vec3 from = f.world.Position(f.agent);
  // The same memo asked a longer, other-way or masked cast runs it afresh.
  ExpectSame(f.world.SphereCast(from, 0.14f, {0.0f, 0.0f, -1.0f}, 0.25f, kMask, f.front),
             f.world.SphereCast(from, 0.14f, {0.0f, 0.0f, -1.0f}, 0.25f, kMask), "backwards");
  ExpectSame(f.world.SphereCast(from, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f, 1u << 7, f.front),
             f.world.SphereCast(from, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f, 1u << 7), "walkway only");
  Field other;
  other.world.RemoveBody(other.ahead);
  ExpectSame(other.world.SphereCast(from, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f, kMask, f.front),
             other.world.SphereCast(from, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f, kMask), "other world");
}

TEST(CastMemoTest, KeptOverlapFollowsBodiesComingGoingAndMoving) {
  Field f;
  OverlapMemo memo;
  std::vector<Collider*> kept;
  std::vector<BodyId> fresh;
  const glm::vec3 centre = f.world.Position(f.agent);
  auto same = [&](const char* what) {
    // Bodies without colliders: the memo's own list is what to compare.
    f.world.OverlapSphere(centre, 1.0f, kept, memo);
    f.world.OverlapSphere(centre, 1.0f, fresh);
    EXPECT_EQ(memo.found, fresh) << what;
  };
  same("first");
  same("again");
  const BodyId near = f.world.AddBody(Agent({0.5f, 0.0f, 0.0f}));
  same("one added");
  f.world.SetPose(near, {3.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  same("moved away");
  f.world.SetVelocity(f.ahead, {0.0f, 0.0f, 8.0f});
  for (int i = 0; i < 10; ++i) f.world.Step();
  same("walked off");
  f.world.SetEnabled(f.agent, false);
  same("switched off");
  f.world.RemoveBody(f.ground);
  same("ground gone");
}

// Agents standing shoulder to shoulder fall asleep even while one of them keeps walking in
// the open beside them; one pushed into a sleeper wakes it and moves it.
TEST(CastMemoTest, StandingCrowdSleepsBesideAWalkerAndWakesWhenPushed) {
  PhysicsWorld world;
  world.AddBody(Box({0.0f, -0.25f, 0.0f}, {20.0f, 0.5f, 20.0f}, 7));
  std::vector<BodyId> crowd;
  for (int i = 0; i < 5; ++i)
    crowd.push_back(world.AddBody(Agent({0.32f * static_cast<float>(i), 0.0f, 0.0f})));
  const BodyId walker = world.AddBody(Agent({1.6f, 0.0f, -2.0f}));
  for (int i = 0; i < 200; ++i) {
    // Walks back and forth beside the row's end, its bounds touching the last one's.
    const float z = -0.05f + 0.04f * static_cast<float>(i % 2);
    world.MovePosition(walker, {1.6f, world.Position(walker).y, z});
    world.Step();
  }
  for (BodyId a : crowd) EXPECT_TRUE(world.IsSleeping(a));
  EXPECT_FALSE(world.IsSleeping(walker));
  // Now it walks into the row along x.
  const glm::vec3 before = world.Position(crowd.back());
  for (int i = 0; i < 30; ++i) {
    const glm::vec3 p = world.Position(walker);
    world.MovePosition(walker, {p.x - 0.044f, p.y, 0.0f});
    world.Step();
  }
  EXPECT_FALSE(world.IsSleeping(crowd.back()));
  EXPECT_LT(world.Position(crowd.back()).x, before.x - 0.1f);
}

}  // namespace
}  // namespace pitfolk
