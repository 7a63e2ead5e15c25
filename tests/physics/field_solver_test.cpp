// The field's contact solver gives the same bodies, to the bit, as Bullet's own solver: a crowd
// of capsules that cannot spin pressing on each other on a slab, boxes tumbling onto it and a
// moved platform, with Bullet's default settings and with settings left to Bullet itself (in
// the iterations or in setting the rows up).
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/field_solver.h"

namespace pitfolk {
namespace {

// Two copies of one small world are stepped side by side, one on FieldSolver and one on Bullet's
// sequential impulse solver, and the results are compared as raw 32-bit words. A Settings value
// picks the solver mode and the scene's variations, Field builds the scene from it and Run steps
// it. The first test compares the body states Run returns. The second wraps each solver in a
// Recorder, which notes constraint rows and solver bodies between setup and iterations. Both
// records are flat lists, so they line up only while the two worlds append the same things in the
// same order.
struct Settings {
  std::string name;
  int solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
  bool splitImpulse = true;
  bool joint = false;
  float bounce = 0.0f;              // the boxes' restitution
  bool rolling = false;             // the boxes resist rolling
  bool anisotropic = false;         // the boxes slide more easily along one axis
  bool explicitGyroscopic = false;  // the boxes take Bullet's explicit gyroscopic term
  bool oblong = false;              // the boxes are uneven and heavier: they precess
};

// A small world of its own on the given solver, with every body's pose and speeds recorded
// after each step.
class Field {
 public:
  // Members are built in declaration order, so the solver, dispatcher and broadphase exist before
  // the world takes their addresses.
  Field(std::unique_ptr<btConstraintSolver> solver, const Settings& settings)
      : solver_(std::move(solver)), world_(&dispatcher_, &broadphase_, solver_.get(), &config_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.getSolverInfo().m_solverMode = settings.solverMode;
    world_.getSolverInfo().m_splitImpulse = settings.splitImpulse ? 1 : 0;
    // With a half height of 0.5 and its centre at -0.5, the slab's top is at y = 0. Zero mass
    // makes it static.
    Add(new btBoxShape(btVector3(10, 0.5f, 10)), 0, btVector3(0, -0.5f, 0));
    // Close enough to press on each other as they land; each walks a little its own way.
    for (int i = 0; i < 36; ++i) {
      // Six by six, 0.45 apart, with capsules 0.4 wide, so neighbours start 0.05 clear. Agent 8 is
      // in column 2 and row 1, at (-1.6, 0.68, -2.05). The heights climb by 0.01, so they do not
      // all land in the same step.
      const btVector3 at(-2.5f + 0.45f * static_cast<float>(i % 6),
                         0.6f + 0.01f * static_cast<float>(i),
                         -2.5f + 0.45f * static_cast<float>(i / 6));
      btRigidBody& agent = Add(new btCapsuleShape(0.2f, 0.5f), 1, at);
      agent.setAngularFactor(0);
      agent.setFlags(0);  // no gyroscopic term for a body that cannot spin, as on the field
      agent.setFriction(0.6f);
      // The two remainders run out of step and give 15 different velocities. Agent 8 gets (1, 0,
      // 0.5).
      agent.setLinearVelocity(
          btVector3(static_cast<float>(i % 3) - 1, 0, static_cast<float>(i % 5) * 0.5f - 1));
    }
    for (int i = 0; i < 6; ++i) {
      // The boxes are stacked 0.65 apart, which leaves 0.05 between cubes 0.6 high, and each is
      // shifted a little sideways so that the stack topples.
      btRigidBody& box =
          Add(settings.oblong ? new btBoxShape(btVector3(0.4f, 0.2f, 0.3f))
                              : new btBoxShape(btVector3(0.3f, 0.3f, 0.3f)),
              settings.oblong ? 3.0f : 2.0f,
              btVector3(3.0f + 0.1f * static_cast<float>(i), 0.4f + 0.65f * static_cast<float>(i),
                        0.05f * static_cast<float>(i)));
      box.setAngularVelocity(btVector3(0.3f * static_cast<float>(i), 1, 0));
      // Uneven factors on the odd boxes make the solver scale each turning axis on its own.
      if (i % 2 == 1) box.setAngularFactor(btVector3(1, 0.5f, 0.75f));
      box.setRestitution(settings.bounce);
      if (settings.rolling) box.setRollingFriction(0.1f);
      // Just boxes 0 and 3 are anisotropic, so such contacts and ordinary ones meet in the same
      // solve.
      if (settings.anisotropic && i % 3 == 0) box.setAnisotropicFriction(btVector3(1, 0.5f, 1));
      // This replaces the whole flag set, including the implicit gyroscopic term Bullet gives a
      // body by default.
      if (settings.explicitGyroscopic) box.setFlags(BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT);
    }
    platform_ = &Add(new btBoxShape(btVector3(1, 0.2f, 1)), 0, btVector3(-4, 0.2f, 3));
    platform_->setCollisionFlags(platform_->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet does not update a sleeping kinematic body from its motion state, so the platform must
    // be kept awake to go on moving.
    platform_->setActivationState(DISABLE_DEACTIVATION);
    Add(new btSphereShape(0.25f), 1, btVector3(-4, 0.8f, 3));
    if (settings.joint) {
      btRigidBody& a = Add(new btBoxShape(btVector3(0.2f, 0.2f, 0.2f)), 1, btVector3(5, 1, -3));
      btRigidBody& b = Add(new btBoxShape(btVector3(0.2f, 0.2f, 0.2f)), 1, btVector3(5.5f, 1, -3));
      // The pivots meet at the start: 5 + 0.25 and 5.5 - 0.25 are both 5.25, so the joint begins
      // without error.
      joint_ = std::make_unique<btPoint2PointConstraint>(a, b, btVector3(0.25f, 0, 0),
                                                         btVector3(-0.25f, 0, 0));
      world_.addConstraint(joint_.get());
    }
  }

  ~Field() {
    // The joint refers to two of the bodies, so it leaves the world first. The world owns neither
    // and would otherwise be destroyed holding pointers to freed objects, since joint and bodies
    // are declared after it.
    if (joint_) world_.removeConstraint(joint_.get());
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
  }
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  // The bits of every body's pose and speeds after each of n steps.
  std::vector<std::uint32_t> Run(int steps) {
    std::vector<std::uint32_t> bits;
    for (int step = 0; step < steps; ++step) {
      // The step copies the motion state's pose into the body, so reading the body's pose here
      // adds up the moves. At 0.01 per step of 1/50 s the platform travels at 0.5 units per
      // second, and the ball on it is carried by friction.
      btTransform moved = platform_->getWorldTransform();
      moved.getOrigin() += btVector3(0.01f, 0, 0);
      platform_->getMotionState()->setWorldTransform(moved);
      // With zero substeps Bullet takes one step of exactly this length, with no leftover time
      // carried over or interpolated.
      world_.stepSimulation(1.0f / 50.0f, 0);
      // A body adds 18 words: nine for the basis, then three each for origin, linear and angular
      // velocity.
      for (const auto& body : bodies_) {
        const btTransform& pose = body->getWorldTransform();
        for (int row = 0; row < 3; ++row) Append(bits, pose.getBasis()[row]);
        Append(bits, pose.getOrigin());
        Append(bits, body->getLinearVelocity());
        Append(bits, body->getAngularVelocity());
      }
    }
    return bits;
  }

 private:
  // Takes ownership of the shape. The returned reference stays valid as more bodies are added,
  // because the vector holds pointers and the bodies themselves do not move.
  btRigidBody& Add(btCollisionShape* shape, float mass, const btVector3& at) {
    shapes_.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // The body reads its starting pose from this motion state, so the state has to exist first.
    states_.push_back(
        std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
    bodies_.push_back(std::make_unique<btRigidBody>(mass, states_.back().get(), shape, inertia));
    world_.addRigidBody(bodies_.back().get());
    return *bodies_.back();
  }

  // Three lanes are recorded; the fourth has no meaning for a pose or a speed. Keeping the bits as
  // integers makes the later comparison exact, even for NaN or a negative zero.
  static void Append(std::vector<std::uint32_t>& bits, const btVector3& v) {
    for (int i = 0; i < 3; ++i) {
      std::uint32_t b = 0;
      std::memcpy(&b, &v.m_floats[i], sizeof(b));
      bits.push_back(b);
    }
  }

  // Destruction runs in reverse order: the bodies go before the motion states and shapes they
  // point to, and the world before the solver, broadphase and dispatcher it uses.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btDefaultMotionState>> states_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::unique_ptr<btPoint2PointConstraint> joint_;
  btRigidBody* platform_ = nullptr;
};

// The values are matched to the fields of Settings by position and the rest keep their defaults,
// so a new field belongs at the end. "bouncing boxes" spells out split impulse and joint merely to
// reach the bounce of 0.6. The explicit gyroscopic case also asks for oblong boxes, because a cube
// has equal inertia about all its axes and the term would vanish.
std::vector<Settings> Cases() {
  return {
      {"defaults"},
      {"two friction directions",
       SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_USE_2_FRICTION_DIRECTIONS},
      {"no split impulse", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, false},
      {"no warm start", SOLVER_SIMD},
      {"friction across the normal", SOLVER_USE_WARMSTARTING | SOLVER_SIMD |
                                         SOLVER_USE_2_FRICTION_DIRECTIONS |
                                         SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION},
      {"bouncing boxes", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, true, false, 0.6f},
      // Left to Bullet's own iterations:
      {"shuffled rows", SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_RANDMIZE_ORDER},
      {"interleaved rows",
       SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS},
      {"a joint", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, true, true},
      {"cached friction directions", SOLVER_USE_WARMSTARTING | SOLVER_SIMD |
                                         SOLVER_USE_2_FRICTION_DIRECTIONS |
                                         SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION |
                                         SOLVER_ENABLE_FRICTION_DIRECTION_CACHING},
      {"rolling friction", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, true, false, 0.0f, true},
      {"anisotropic friction", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, true, false, 0.0f, false,
       true},
      {"oblong boxes", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, true, false, 0.0f, false, false,
       false, true},
      {"explicit gyroscopic term", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, true, false, 0.0f, false,
       false, true, true},
  };
}

// A solver that records its rows and its bodies as they stand when set up, before the
// iterations: every field Bullet fills in, to the bit.
template <class Base>
class Recorder final : public Base {
 public:
  // Grows over the whole run, since the override below appends on each call. Rows of later steps
  // start from bodies the earlier iterations moved, so a difference there shows up here too.
  std::vector<std::uint32_t> bits;

 protected:
  // Bullet's solve runs setup, iterations and finish in that order. Overriding the middle stage
  // catches the pools filled but not yet iterated on.
  btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info,
                                             btIDebugDraw* debugDrawer) override {
    Record(this->m_tmpSolverContactConstraintPool);
    Record(this->m_tmpSolverContactFrictionConstraintPool);
    for (int i = 0; i < this->m_tmpSolverBodyPool.size(); ++i) {
      const btSolverBody& body = this->m_tmpSolverBodyPool[i];
      // Here all four lanes are taken, so the padding lane must match as well.
      for (int row = 0; row < 3; ++row) Append(body.m_worldTransform.getBasis()[row], 4);
      Append(body.m_worldTransform.getOrigin(), 4);
      for (const btVector3* v :
           {&body.m_deltaLinearVelocity, &body.m_deltaAngularVelocity, &body.m_angularFactor,
            &body.m_linearFactor, &body.m_invMass, &body.m_pushVelocity, &body.m_turnVelocity,
            &body.m_linearVelocity, &body.m_angularVelocity, &body.m_externalForceImpulse,
            &body.m_externalTorqueImpulse}) {
        Append(*v, 4);
      }
      // Addresses differ between the two worlds, so only whether the pointer is set can be
      // compared. It is null for the solver body that stands in for static ones.
      bits.push_back(body.m_originalBody != nullptr ? 1U : 0U);
    }
    // The call is qualified with Base, as a plain one would come back to this override without
    // end. Recording changes nothing, so the simulation runs as it would without it.
    return Base::solveGroupCacheFriendlyIterations(bodies, numBodies, manifolds, numManifolds,
                                                   constraints, numConstraints, info, debugDrawer);
  }

 private:
  void Record(const btConstraintArray& rows) {
    // The length goes in first, so a missing or extra row shows up at the count and not as a
    // puzzling mismatch further on.
    bits.push_back(static_cast<std::uint32_t>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
      const btSolverConstraint& row = rows[i];
      for (const btVector3* v :
           {&row.m_relpos1CrossNormal, &row.m_contactNormal1, &row.m_relpos2CrossNormal,
            &row.m_contactNormal2, &row.m_angularComponentA, &row.m_angularComponentB}) {
        Append(*v, 4);
      }
      for (const float f :
           {row.m_appliedPushImpulse, row.m_appliedImpulse, row.m_friction, row.m_jacDiagABInv,
            row.m_rhs, row.m_cfm, row.m_lowerLimit, row.m_upperLimit, row.m_rhsPenetration}) {
        Append(f);
      }
      // The casts lose nothing: an index of -1 becomes 4294967295 in both records.
      bits.push_back(static_cast<std::uint32_t>(row.m_frictionIndex));
      bits.push_back(static_cast<std::uint32_t>(row.m_solverBodyIdA));
      bits.push_back(static_cast<std::uint32_t>(row.m_solverBodyIdB));
      bits.push_back(row.m_originalContactPoint != nullptr ? 1U : 0U);
    }
  }

  void Append(const btVector3& v, int lanes) {
    for (int i = 0; i < lanes; ++i) Append(v.m_floats[i]);
  }

  void Append(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof(b));
    bits.push_back(b);
  }
};

TEST(FieldSolverTest, StepsTheSameBodiesAsBulletsOwnSolver) {
  const std::vector<Settings> cases = Cases();
  for (const Settings& settings : cases) {
    SCOPED_TRACE(settings.name);
    Field ours(std::make_unique<FieldSolver>(), settings);
    Field bullets(std::make_unique<btSequentialImpulseConstraintSolver>(), settings);
    const std::vector<std::uint32_t> got = ours.Run(150);
    const std::vector<std::uint32_t> want = bullets.Run(150);
    // A fatal check, because the loop below bounds its index by the first list and reads the
    // second with it.
    ASSERT_EQ(got.size(), want.size());
    std::size_t first = 0;
    while (first < got.size() && got[first] == want[first]) ++first;
    // The index leads back to the place. Without the joint there are 45 bodies, so a step takes 45
    // * 18 = 810 words: value 1000 is in step 1, body 10, word 10, the y of its origin.
    EXPECT_EQ(first, got.size()) << "first differing value at " << first;
  }
}

TEST(FieldSolverTest, SetsUpTheSameRowsAsBulletsOwnSolver) {
  for (const Settings& settings : Cases()) {
    SCOPED_TRACE(settings.name);
    auto ours = std::make_unique<Recorder<FieldSolver>>();
    auto bullets = std::make_unique<Recorder<btSequentialImpulseConstraintSolver>>();
    // The references are taken before the recorders are moved into the fields. Moving the
    // unique_ptr leaves the recorder where it is, so they stay valid while the fields live, to the
    // end of this pass of the loop.
    const std::vector<std::uint32_t>& got = ours->bits;
    const std::vector<std::uint32_t>& want = bullets->bits;
    Field ourField(std::move(ours), settings);
    Field bulletField(std::move(bullets), settings);
    // The returned body states are dropped; what counts here is what the recorders gathered on the
    // way.
    ourField.Run(150);
    bulletField.Run(150);
    ASSERT_EQ(got.size(), want.size());
    std::size_t first = 0;
    while (first < got.size() && got[first] == want[first]) ++first;
    EXPECT_EQ(first, got.size()) << "first differing value at " << first;
  }
}

}  // namespace
}  // namespace pitfolk
