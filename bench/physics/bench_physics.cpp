// Cost of one 0.02 s physics step of a crowd of agents, ours beside Bullet alone on the same
// scene with the same crowd, walk and queries, so each figure has a like-for-like reference.
//
// Scenes: "pit" is the field, a pit framed by four large static boxes; "plane" is a static
// plane. Agents are capsules of the game's size (r 0.15, 0.6 tall, standing on their feet),
// walking toward the pit by a placed move every step, or standing (left alone to fall asleep).
// Queries, when on, are the game's load: a ray down and a short sphere cast ahead per agent
// every second step, an overlap per agent every 0.5 s. Agents that drop below -3 (or walk off
// the far end) come back at the far end, as the pool does; over the edge they tumble.
//
// A run is named Physics/<ours|bullet>/<scene>/<walking|standing>/<queries|no_queries>/<agents>.
#include <cstdint>
#include <memory>
#include <string>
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
constexpr float kRadius = 0.15f;
constexpr float kHeight = 0.6f;  // the whole capsule, foot to head
constexpr float kTumbleTorque = 300.0f;

struct Setup {
  int agents = 150;
  bool pit = true;
  bool walking = true;
  bool queries = true;
};

// The field's four slabs (centre, size); the pit spans x in [-2, 2], z in [-1, 1], top at y = 0.
struct Slab {
  glm::vec3 center;
  glm::vec3 size;
};
constexpr Slab kSlabs[] = {
    {{0.0f, -0.5f, -7.0f}, {20.0f, 1.0f, 12.0f}},
    {{0.0f, -0.5f, 6.0f}, {20.0f, 1.0f, 10.0f}},
    {{-6.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 2.0f}},
    {{6.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 2.0f}},
};

// A grid over x in [-4, 4], z in [-9, -2], jittered so no two agents line up; the same points
// for both worlds.
class Spawner {
 public:
  glm::vec3 Next(std::size_t i) {
    seed_ = seed_ * 1664525u + 1013904223u;
    const float jitter = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    const int column = static_cast<int>(i % 20);
    const int row = static_cast<int>(i / 20);
    return {-4.0f + 0.4f * static_cast<float>(column) + 0.1f * jitter, 0.02f,
            -9.0f + 0.45f * static_cast<float>(row) + 0.1f * jitter};
  }

 private:
  std::uint32_t seed_ = 12345u;
};

// What each agent does in a step, the same rule for both worlds: back at the far end once
// fallen or past it, tumbling once over the edge, else its probes (on thinking steps) and walk.
enum class Act { Respawn, Tumble, Walk };
Act ActOf(glm::vec3 foot) {
  if (foot.y < -3.0f || foot.z > 8.0f) return Act::Respawn;
  if (foot.y < -0.27f) return Act::Tumble;
  return Act::Walk;
}
bool ThinkingStep(int step, std::size_t agent) {
  return (step + static_cast<int>(agent)) % 2 == 0;
}
bool OverlapStep(int step, std::size_t agent) {
  return (step + static_cast<int>(agent)) % 25 == 0;
}

// Our world.
class OurCrowd {
 public:
  explicit OurCrowd(const Setup& s) : setup_(s) {
    if (s.pit) {
      for (const Slab& slab : kSlabs) {
        BodyDesc d;
        d.shape = ShapeDesc::Box(slab.size);
        d.position = slab.center;
        d.layer = kWalkwayLayer;
        world_.AddBody(d);
      }
    } else {
      BodyDesc plane;
      plane.shape = ShapeDesc::Plane();
      plane.layer = kWalkwayLayer;
      world_.AddBody(plane);
    }
    for (int i = 0; i < s.agents; ++i) {
      BodyDesc d;
      d.shape = ShapeDesc::Capsule(kRadius, kHeight, {0.0f, 0.5f * kHeight, 0.0f});
      d.type = BodyType::Dynamic;
      d.freezeRotation = true;
      d.layer = kAgentLayer;
      d.position = spawner_.Next(static_cast<std::size_t>(i));
      agents_.push_back(world_.AddBody(d));
    }
  }

  void Step() {
    ++step_;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
      const BodyId a = agents_[i];
      const glm::vec3 p = world_.Position(a);
      const Act act = ActOf(p);
      if (act == Act::Respawn) {
        glm::vec3 at = spawner_.Next(i);
        at.z -= 1.0f;
        world_.SetVelocity(a, glm::vec3(0.0f));
        world_.SetAngularVelocity(a, glm::vec3(0.0f));
        world_.SetFreezeRotation(a, true);
        world_.SetPose(a, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        continue;
      }
      if (act == Act::Tumble) {
        world_.SetFreezeRotation(a, false);
        world_.AddTorque(a, {kTumbleTorque, 0.0f, 0.0f});
        continue;
      }
      if (setup_.queries && ThinkingStep(step_, i)) {
        const glm::vec3 chest = p + glm::vec3(0.0f, 0.3f, 0.0f);
        const glm::vec3 probe = p + glm::vec3(0.0f, 0.4f, 0.12f);
        hits_ += world_.Raycast(probe, {0.0f, -1.0f, 0.0f}, 10.0f).has_value() ? 1 : 0;
        hits_ += world_.SphereCast(chest, 0.14f, {0.0f, 0.0f, 1.0f}, 0.25f).has_value() ? 1 : 0;
      }
      if (setup_.queries && OverlapStep(step_, i)) hits_ += world_.OverlapSphere(p, 1.0f, found_);
      if (setup_.walking) world_.MovePosition(a, p + glm::vec3(0.0f, 0.0f, kWalkSpeed * kStep));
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
  Setup setup_;
  PhysicsWorld world_;
  Spawner spawner_;
  std::vector<BodyId> agents_;
  std::vector<BodyId> found_;
  int step_ = 0;
  std::uint64_t hits_ = 0;
};

btVector3 ToBt(glm::vec3 v) {
  return btVector3(v.x, v.y, v.z);
}

// A ray or a sweep that skips the agent asking, as our casts skip the body they start in.
struct RayFrom final : btCollisionWorld::ClosestRayResultCallback {
  RayFrom(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};
struct SweepFrom final : btCollisionWorld::ClosestConvexResultCallback {
  SweepFrom(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestConvexResultCallback(from, to), self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};
// Counts the bodies an overlap touches.
struct Touching final : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (point.getDistance() > 0.0f) return 0.0f;
    const btCollisionObject* other =
        a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    if (other != last) ++count;
    last = other;
    return 0.0f;
  }
  const btCollisionObject* probe = nullptr;
  const btCollisionObject* last = nullptr;
  std::uint64_t count = 0;
};

// The same crowd, scene, walk and queries in Bullet alone: its own world, dispatcher,
// broadphase and solver, its own queries, none of our layer.
class BulletCrowd {
 public:
  explicit BulletCrowd(const Setup& s) : setup_(s) {
    world_.setGravity(btVector3(0.0f, PhysicsWorld::kGravity, 0.0f));
    if (s.pit) {
      for (const Slab& slab : kSlabs) {
        auto box = std::make_unique<btBoxShape>(ToBt(0.5f * slab.size));
        AddStatic(*box, slab.center);
        shapes_.push_back(std::move(box));
      }
    } else {
      auto plane = std::make_unique<btStaticPlaneShape>(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
      AddStatic(*plane, glm::vec3(0.0f));
      shapes_.push_back(std::move(plane));
    }
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    capsule_.calculateLocalInertia(1.0f, inertia);
    for (int i = 0; i < s.agents; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsule_, inertia);
      info.m_friction = 0.6f;
      info.m_angularDamping = 0.05f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(0.0f);
      Place(*body, spawner_.Next(static_cast<std::size_t>(i)));
      world_.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
      agents_.push_back(std::move(body));
    }
    probe_.setCollisionShape(&overlap_);
  }
  ~BulletCrowd() {
    for (auto& b : agents_) world_.removeRigidBody(b.get());
    for (auto& b : statics_) world_.removeRigidBody(b.get());
  }
  BulletCrowd(const BulletCrowd&) = delete;
  BulletCrowd& operator=(const BulletCrowd&) = delete;

  void Step() {
    ++step_;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
      btRigidBody& a = *agents_[i];
      const btVector3 centre = a.getCenterOfMassPosition();
      const glm::vec3 p(centre.x(), centre.y() - 0.5f * kHeight, centre.z());
      const Act act = ActOf(p);
      if (act == Act::Respawn) {
        glm::vec3 at = spawner_.Next(i);
        at.z -= 1.0f;
        a.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        a.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        a.setAngularFactor(0.0f);
        Place(a, at);
        world_.updateSingleAabb(&a);
        a.activate(true);
        continue;
      }
      if (act == Act::Tumble) {
        a.setAngularFactor(1.0f);
        a.updateInertiaTensor();
        btVector3 spin = a.getAngularVelocity() + a.getInvInertiaTensorWorld() *
                                                      btVector3(kTumbleTorque, 0.0f, 0.0f) * kStep;
        constexpr float kMax = PhysicsWorld::kMaxAngularSpeed;
        if (spin.length2() > kMax * kMax) spin *= kMax / spin.length();
        a.setAngularVelocity(spin);
        a.activate(true);
        continue;
      }
      if (setup_.queries && ThinkingStep(step_, i)) {
        const btVector3 probe = ToBt(p + glm::vec3(0.0f, 0.4f, 0.12f));
        RayFrom ray(probe, probe - btVector3(0.0f, 10.0f, 0.0f), &a);
        world_.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        hits_ += ray.hasHit() ? 1 : 0;
        const btVector3 chest = ToBt(p + glm::vec3(0.0f, 0.3f, 0.0f));
        btTransform from(btQuaternion::getIdentity(), chest);
        btTransform to(btQuaternion::getIdentity(), chest + btVector3(0.0f, 0.0f, 0.25f));
        SweepFrom sweep(from.getOrigin(), to.getOrigin(), &a);
        world_.convexSweepTest(&ahead_, from, to, sweep);
        hits_ += sweep.hasHit() ? 1 : 0;
      }
      if (setup_.queries && OverlapStep(step_, i)) {
        probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(p)));
        Touching touching;
        touching.probe = &probe_;
        world_.contactTest(&probe_, touching);
        hits_ += touching.count;
      }
      if (setup_.walking) {
        // As our MovePosition of a dynamic body: placed ahead, velocity kept, woken.
        btTransform t = a.getCenterOfMassTransform();
        t.setOrigin(t.getOrigin() + btVector3(0.0f, 0.0f, kWalkSpeed * kStep));
        a.setCenterOfMassTransform(t);
        a.activate(true);
      }
    }
    world_.stepSimulation(kStep, 1, kStep);
  }

  [[nodiscard]] std::uint64_t hits() const { return hits_; }
  [[nodiscard]] int Sleeping() const {
    int n = 0;
    for (const auto& a : agents_) n += a->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
    return n;
  }

 private:
  void AddStatic(btCollisionShape& shape, glm::vec3 at) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
    info.m_friction = 0.6f;
    info.m_startWorldTransform.setOrigin(ToBt(at));
    statics_.push_back(std::make_unique<btRigidBody>(info));
    world_.addRigidBody(statics_.back().get(), btBroadphaseProxy::StaticFilter,
                        btBroadphaseProxy::AllFilter);
  }
  static void Place(btRigidBody& body, glm::vec3 foot) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(foot + glm::vec3(0.0f, 0.5f * kHeight, 0.0f)));
    body.setCenterOfMassTransform(t);
  }

  Setup setup_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  // Bullet's capsule height is between the sphere centres: the game's agent is 0.6 m in all.
  btCapsuleShape capsule_{kRadius, kHeight - 2.0f * kRadius};
  btSphereShape ahead_{0.14f};
  btSphereShape overlap_{1.0f};
  btCollisionObject probe_;
  Spawner spawner_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> agents_;
  int step_ = 0;
  std::uint64_t hits_ = 0;
};

// Each run builds the crowd afresh, lets it spread out and settle (a standing one long enough
// to fall asleep), then times the same 10 s of play; "step" is the cost of one step.
constexpr int kStepsTimed = 500;
constexpr int kSettle = 150;
constexpr int kSettleStanding = 350;

template <class Crowd>
void RunCrowd(benchmark::State& state, Setup setup) {
  std::uint64_t hits = 0;
  int asleep = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto crowd = std::make_unique<Crowd>(setup);
    for (int i = 0; i < (setup.walking ? kSettle : kSettleStanding); ++i) crowd->Step();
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
  state.counters["asleep"] = asleep;
}

std::string NameOf(const char* who, const Setup& s) {
  return std::string("Physics/") + who + (s.pit ? "/pit" : "/plane") +
         (s.walking ? "/walking" : "/standing") + (s.queries ? "/queries/" : "/no_queries/") +
         std::to_string(s.agents);
}

void Register() {
  const Setup setups[] = {
      {150, true, true, true},   {200, true, true, true},   {300, true, true, true},
      {200, true, true, false},  {150, false, true, false}, {200, false, true, false},
      {300, false, true, false}, {200, true, false, false},
  };
  for (const Setup& s : setups) {
    benchmark::RegisterBenchmark(NameOf("ours", s).c_str(),
                                 [s](benchmark::State& st) { RunCrowd<OurCrowd>(st, s); })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(NameOf("bullet", s).c_str(),
                                 [s](benchmark::State& st) { RunCrowd<BulletCrowd>(st, s); })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace pitfolk

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pitfolk::Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
