// Cost of one 0.02 s physics step with the field's crowd of agents.
//
// Field: capsules (r 0.15) walking toward a pit framed by four large static
// boxes, with the game's query load: a ray and a sphere cast per agent every
// second step, an overlap per agent every 0.5 s. Agents that drop below -3
// come back at the far end, as the pool does. Floor: the same crowd walking on
// a static plane with no queries. Standing: the field's crowd at rest, asleep. Raw: the floor's
// crowd in Bullet alone, for the ratio of ours to it.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"

namespace pitfolk {
namespace {

constexpr float kWalkSpeed = 2.2f;
constexpr float kStep = PhysicsWorld::kFixedStep;
constexpr std::uint32_t kAgentLayer = 6;
constexpr std::uint32_t kWalkwayLayer = 7;

class Crowd {
 public:
  Crowd(int agents, bool pit, bool queries, bool walking) : queries_(queries), walking_(walking) {
    if (pit) {
      // The pit spans x in [-2, 2], z in [-1, 1]; the field's top is y = 0.
      AddSlab({0.0f, -0.5f, -7.0f}, {20.0f, 1.0f, 12.0f});
      AddSlab({0.0f, -0.5f, 6.0f}, {20.0f, 1.0f, 10.0f});
      AddSlab({-6.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 2.0f});
      AddSlab({6.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 2.0f});
    } else {
      BodyDesc plane;
      plane.shape = ShapeDesc::Plane();
      plane.layer = kWalkwayLayer;
      world_.AddBody(plane);
    }
    for (int i = 0; i < agents; ++i) {
      BodyDesc d;
      d.shape = ShapeDesc::Capsule(0.15f, 0.6f, {0.0f, 0.3f, 0.0f});
      d.type = BodyType::Dynamic;
      d.freezeRotation = true;
      d.layer = kAgentLayer;
      d.position = SpawnPoint(i);
      agents_.push_back(world_.AddBody(d));
    }
    // Spread out and settle before measuring.
    for (int i = 0; i < 150; ++i) Step();
  }

  void Step() {
    ++step_;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
      const BodyId a = agents_[i];
      const glm::vec3 p = world_.Position(a);
      if (p.y < -3.0f || p.z > 8.0f) {
        Respawn(i);
        continue;
      }
      if (p.y < -0.27f) {
        // Over the edge: it tumbles.
        world_.SetFreezeRotation(a, false);
        world_.AddTorque(a, {300.0f, 0.0f, 0.0f});
        continue;
      }
      const bool thinkingStep = (step_ + static_cast<int>(i)) % 2 == 0;
      if (queries_ && thinkingStep) {
        const glm::vec3 chest = p + glm::vec3(0.0f, 0.3f, 0.0f);
        const glm::vec3 probe = p + glm::vec3(0.0f, 0.4f, 0.12f);
        auto ground = world_.Raycast(probe, {0.0f, -1.0f, 0.0f}, 10.0f);
        auto ahead = world_.SphereCast(chest, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f);
        hits_ += ground.has_value() ? 1 : 0;
        hits_ += ahead.has_value() ? 1 : 0;
      }
      if (queries_ && (step_ + static_cast<int>(i)) % 25 == 0) {
        hits_ += world_.OverlapSphere(p, 1.0f, found_);
      }
      if (walking_) world_.MovePosition(a, p + glm::vec3(0.0f, 0.0f, kWalkSpeed * kStep));
    }
    world_.Step();
  }

  [[nodiscard]] std::uint64_t hits() const { return hits_; }
  [[nodiscard]] int Sleeping() const {
    int n = 0;
    for (BodyId a : agents_) n += world_.IsSleeping(a) ? 1 : 0;
    return n;
  }

 private:
  void AddSlab(glm::vec3 center, glm::vec3 size) {
    BodyDesc d;
    d.shape = ShapeDesc::Box(size);
    d.position = center;
    d.layer = kWalkwayLayer;
    world_.AddBody(d);
  }

  // A grid over x in [-4, 4], z in [-9, -2], jittered so no two agents line up.
  glm::vec3 SpawnPoint(std::size_t i) {
    seed_ = seed_ * 1664525u + 1013904223u;
    const float jitter = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    const int column = static_cast<int>(i % 20);
    const int row = static_cast<int>(i / 20);
    return {-4.0f + 0.4f * column + 0.1f * jitter, 0.02f, -9.0f + 0.45f * row + 0.1f * jitter};
  }

  void Respawn(std::size_t i) {
    const BodyId a = agents_[i];
    glm::vec3 p = SpawnPoint(i);
    p.z -= 1.0f;
    world_.SetVelocity(a, glm::vec3(0.0f));
    world_.SetAngularVelocity(a, glm::vec3(0.0f));
    world_.SetFreezeRotation(a, true);
    world_.SetPose(a, p, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }

  PhysicsWorld world_;
  std::vector<BodyId> agents_;
  std::vector<BodyId> found_;
  bool queries_;
  bool walking_;
  int step_ = 0;
  std::uint32_t seed_ = 12345u;
  std::uint64_t hits_ = 0;
};

// Each run builds the crowd afresh and times the same 10 s of play, so the
// figure does not depend on how long the run lasted; "step" is the cost of one step.
constexpr int kStepsTimed = 500;

void RunCrowd(benchmark::State& state, bool pit, bool queries, bool walking, int settle) {
  const int agents = static_cast<int>(state.range(0));
  std::uint64_t hits = 0;
  int asleep = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto crowd = std::make_unique<Crowd>(agents, pit, queries, walking);
    for (int i = 0; i < settle; ++i) crowd->Step();
    state.ResumeTiming();
    for (int i = 0; i < kStepsTimed; ++i) crowd->Step();
    state.PauseTiming();
    hits += crowd->hits();
    asleep = crowd->Sleeping();
    crowd.reset();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["step"] = benchmark::Counter(
      static_cast<double>(kStepsTimed),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (!walking) state.counters["asleep"] = asleep;
}

void BM_FieldWithQueries(benchmark::State& state) {
  RunCrowd(state, true, true, true, 0);
}
BENCHMARK(BM_FieldWithQueries)->Arg(150)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FieldNoQueries(benchmark::State& state) {
  RunCrowd(state, true, false, true, 0);
}
BENCHMARK(BM_FieldNoQueries)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FloorPlane(benchmark::State& state) {
  RunCrowd(state, false, false, true, 0);
}
BENCHMARK(BM_FloorPlane)->Arg(150)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FieldStanding(benchmark::State& state) {
  RunCrowd(state, true, false, false, 200);
}
BENCHMARK(BM_FieldStanding)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same walking crowd on a plane in Bullet alone, without this layer: the floor every step
// of ours is measured against.
class RawPlane {
 public:
  explicit RawPlane(int agents) {
    world_.setGravity(btVector3(0.0f, PhysicsWorld::kGravity, 0.0f));
    ground_ = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &plane_));
    world_.addRigidBody(ground_.get(), btBroadphaseProxy::StaticFilter,
                        btBroadphaseProxy::AllFilter);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    capsule_.calculateLocalInertia(1.0f, inertia);
    std::uint32_t seed = 12345u;
    for (int i = 0; i < agents; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float jitter = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsule_, inertia);
      info.m_friction = 0.6f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(0.0f);
      btTransform t;
      t.setIdentity();
      t.setOrigin(btVector3(-4.0f + 0.4f * static_cast<float>(i % 20) + 0.1f * jitter, 0.32f,
                            -9.0f + 0.45f * static_cast<float>(i / 20) + 0.1f * jitter));
      body->setCenterOfMassTransform(t);
      world_.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
      bodies_.push_back(std::move(body));
    }
    for (int i = 0; i < 150; ++i) Step();
  }
  ~RawPlane() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    world_.removeRigidBody(ground_.get());
  }
  RawPlane(const RawPlane&) = delete;
  RawPlane& operator=(const RawPlane&) = delete;

  // Each agent walks, placed ahead by its walk as MovePosition does, and comes back at the far
  // end after 17 units.
  void Step() {
    for (auto& b : bodies_) {
      btTransform t = b->getCenterOfMassTransform();
      btVector3 p = t.getOrigin() + btVector3(0.0f, 0.0f, kWalkSpeed * kStep);
      if (p.z() > 8.0f) p.setZ(p.z() - 17.0f);
      t.setOrigin(p);
      b->setCenterOfMassTransform(t);
      b->activate(true);
    }
    world_.stepSimulation(kStep, 1, kStep);
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btStaticPlaneShape plane_{btVector3(0.0f, 1.0f, 0.0f), 0.0f};
  btCapsuleShape capsule_{0.15f, 0.6f};
  std::unique_ptr<btRigidBody> ground_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

void BM_RawBulletPlane(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto plane = std::make_unique<RawPlane>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    for (int i = 0; i < kStepsTimed; ++i) plane->Step();
    state.PauseTiming();
    plane.reset();
    state.ResumeTiming();
  }
  state.counters["step"] = benchmark::Counter(
      static_cast<double>(kStepsTimed),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawBulletPlane)
    ->Arg(150)
    ->Arg(200)
    ->Arg(300)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pitfolk

BENCHMARK_MAIN();
