#include "platform/physics/field_solver.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pitfolk {

// A body's change of linear and angular velocity (or of push and turn) during the solve.
struct alignas(16) FieldSolver::Motion {
  float linear[4];
  float angular[4];
};

// How much of an impulse a body takes, per axis.
struct alignas(16) FieldSolver::Factors {
  float linear[4];
  float angular[4];
};

// One of Bullet's rows with what its iterations read and change; index 0 is the row's first
// body, 1 its second.
struct alignas(16) FieldSolver::Row {
  float normal[2][4];
  float kick[2][4];  // normal * inverse mass, as Bullet forms it before scaling by the impulse
  const btSolverConstraint* source = nullptr;
  std::int32_t body[2] = {0, 0};
  // A Fixed side's whole speed along the row, a Slide side's angular part of it: neither
  // changes during the solve.
  float still[2] = {0.0f, 0.0f};
  float pushStill[2] = {0.0f, 0.0f};
  double weight = 0.0;  // 1 / jacobian, in double as Bullet weighs the residual
  float target = 0.0f;
  float pushTarget = 0.0f;
  float cfm = 0.0f;
  float jacobian = 0.0f;
  float lower = 0.0f;
  float upper = 0.0f;
  float friction = 0.0f;
  float applied = 0.0f;
  float pushApplied = 0.0f;
  std::int32_t contact = 0;  // a friction row: the contact row whose push bounds it
  std::uint8_t kind = 0;     // first side * 3 + second side
};

namespace {

using Side = FieldSolver::Side;
using Motion = FieldSolver::Motion;
using Factors = FieldSolver::Factors;
using Row = FieldSolver::Row;

constexpr int Kind(Side a, Side b) {
  return static_cast<int>(a) * 3 + static_cast<int>(b);
}

void Copy(const btVector3& from, float* to) {
  std::memcpy(to, from.m_floats, 4 * sizeof(float));
}

void CopyXyz(const float* from, btVector3& to) {
  to.m_floats[0] = from[0];
  to.m_floats[1] = from[1];
  to.m_floats[2] = from[2];
}

bool AllZeroBits(const btVector3& v) {
  std::uint32_t bits[3];
  std::memcpy(bits, v.m_floats, sizeof(bits));
  return (bits[0] | bits[1] | bits[2]) == 0;
}

// Bullet's dot product: (x + y) + z.
float Dot(const float* u, const float* v) {
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

#if defined(__SSE2__)

float Dot4(const float* u, const float* v) {
  const __m128 p = _mm_mul_ps(_mm_loadu_ps(u), _mm_load_ps(v));
  const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
  return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}

// to += (from * impulse) * factor, lane by lane.
void AddScaled(float* to, const float* from, float impulse, const float* factor) {
  const __m128 scaled = _mm_mul_ps(_mm_loadu_ps(from), _mm_set1_ps(impulse));
  _mm_store_ps(to, _mm_add_ps(_mm_load_ps(to), _mm_mul_ps(scaled, _mm_load_ps(factor))));
}

// to += from * (impulse * factor), lane by lane.
void AddTurned(float* to, const float* from, float impulse, const float* factor) {
  const __m128 scale = _mm_mul_ps(_mm_set1_ps(impulse), _mm_load_ps(factor));
  _mm_store_ps(to, _mm_add_ps(_mm_load_ps(to), _mm_mul_ps(_mm_loadu_ps(from), scale)));
}

#else

float Dot4(const float* u, const float* v) {
  return Dot(u, v);
}

void AddScaled(float* to, const float* from, float impulse, const float* factor) {
  for (int i = 0; i < 3; ++i) to[i] += (from[i] * impulse) * factor[i];
}

void AddTurned(float* to, const float* from, float impulse, const float* factor) {
  for (int i = 0; i < 3; ++i) to[i] += from[i] * (impulse * factor[i]);
}

#endif

const float* Turn(const btSolverConstraint& c, int side) {
  return side == 0 ? c.m_relpos1CrossNormal.m_floats : c.m_relpos2CrossNormal.m_floats;
}

const float* Spin(const btSolverConstraint& c, int side) {
  return side == 0 ? c.m_angularComponentA.m_floats : c.m_angularComponentB.m_floats;
}

// How fast one side already moves along the row: linear part plus angular part, as Bullet adds.
template <Side kSide, int kIndex, bool kPush>
float Speed(const Row& row, const Motion* motion) {
  const float still = kPush ? row.pushStill[kIndex] : row.still[kIndex];
  if constexpr (kSide == Side::Fixed) {
    return still;
  } else {
    const Motion& m = motion[row.body[kIndex]];
    const float linear = Dot4(row.normal[kIndex], m.linear);
    if constexpr (kSide == Side::Slide) {
      return linear + still;
    } else {
      return linear + Dot4(Turn(*row.source, kIndex), m.angular);
    }
  }
}

// The row's impulse on one side: ((normal * inverse mass) * impulse) * linear factor, and
// angular component * (impulse * angular factor). A side that cannot spin gains no angular speed.
template <Side kSide, int kIndex>
void Kick(const Row& row, Motion* motion, const Factors* factors, float impulse) {
  if constexpr (kSide != Side::Fixed) {
    const int body = row.body[kIndex];
    AddScaled(motion[body].linear, row.kick[kIndex], impulse, factors[body].linear);
    if constexpr (kSide == Side::Full) {
      AddTurned(motion[body].angular, Spin(*row.source, kIndex), impulse, factors[body].angular);
    }
  }
}

// One projected Gauss-Seidel row: the impulse that meets the row's target given how fast both
// bodies already move along it, kept within the row's limits (no upper one for a contact), added
// to the row's total and to both bodies. Returns the change as Bullet weighs it for the residual.
template <Side kA, Side kB, bool kUpper, bool kPush>
float SolveRow(Row& row, Motion* motion, const Factors* factors) {
  const float target = kPush ? row.pushTarget : row.target;
  if (kPush && target == 0.0f) return static_cast<float>(row.weight * 0.0);
  float& applied = kPush ? row.pushApplied : row.applied;
  float delta = target - applied * row.cfm;
  delta -= Speed<kA, 0, kPush>(row, motion) * row.jacobian;
  delta -= Speed<kB, 1, kPush>(row, motion) * row.jacobian;
  const float sum = applied + delta;
  if (sum < row.lower) {
    delta = row.lower - applied;
    applied = row.lower;
  } else if (kUpper && sum > row.upper) {
    delta = row.upper - applied;
    applied = row.upper;
  } else {
    applied = sum;
  }
  Kick<kA, 0>(row, motion, factors, delta);
  Kick<kB, 1>(row, motion, factors, delta);
  return static_cast<float>(row.weight * static_cast<double>(delta));
}

template <bool kUpper, bool kPush>
float Solve(Row& row, Motion* motion, const Factors* factors) {
  constexpr Side F = Side::Fixed;
  constexpr Side S = Side::Slide;
  constexpr Side G = Side::Full;
  // The field's rows: an agent on the ground, then two agents.
  if (row.kind == Kind(S, F)) return SolveRow<S, F, kUpper, kPush>(row, motion, factors);
  if (row.kind == Kind(S, S)) return SolveRow<S, S, kUpper, kPush>(row, motion, factors);
  switch (row.kind) {
    case Kind(F, S):
      return SolveRow<F, S, kUpper, kPush>(row, motion, factors);
    case Kind(G, F):
      return SolveRow<G, F, kUpper, kPush>(row, motion, factors);
    case Kind(F, G):
      return SolveRow<F, G, kUpper, kPush>(row, motion, factors);
    case Kind(G, S):
      return SolveRow<G, S, kUpper, kPush>(row, motion, factors);
    case Kind(S, G):
      return SolveRow<S, G, kUpper, kPush>(row, motion, factors);
    case Kind(G, G):
      return SolveRow<G, G, kUpper, kPush>(row, motion, factors);
    default:
      return SolveRow<F, F, kUpper, kPush>(row, motion, factors);
  }
}

// Bullet's residual is the largest squared change, kept the way its max keeps it.
void Keep(float& residual, float change) {
  const float squared = change * change;
  residual = residual > squared ? residual : squared;
}

#if defined(__SSE2__)

// Rows are set up four lanes at a time, each lane taking Bullet's operation; the fourth lane
// is cleared wherever Bullet's vector would hold a zero there.
using Lanes = __m128;

// Unaligned: a manifold's points need not sit on 16 bytes.
Lanes Load(const btVector3& v) {
  return _mm_loadu_ps(v.m_floats);
}

void Store(btVector3& to, Lanes v) {
  _mm_storeu_ps(to.m_floats, v);
}

Lanes Xyz(Lanes v) {
  return _mm_and_ps(v, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
}

Lanes Negate(Lanes v) {
  return Xyz(_mm_xor_ps(v, _mm_set1_ps(-0.0f)));
}

// Adds to x, y and z only, as Bullet's += does.
void AddXyz(btVector3& to, Lanes v) {
  const Lanes old = Load(to);
  const Lanes mask = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
  const Lanes sum = _mm_add_ps(old, v);
  Store(to, _mm_or_ps(_mm_and_ps(mask, sum), _mm_andnot_ps(mask, old)));
}

// Bullet's cross product, lane by lane: (y*z' - z*y', z*x' - x*z', x*y' - y*x').
Lanes Cross(Lanes a, Lanes b) {
  const Lanes aYzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
  const Lanes bZxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
  const Lanes aZxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
  const Lanes bYzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
  return Xyz(_mm_sub_ps(_mm_mul_ps(aYzx, bZxy), _mm_mul_ps(aZxy, bYzx)));
}

// Bullet's dot product: (x*x' + y*y') + z*z'.
float Dot(Lanes a, Lanes b) {
  const Lanes p = _mm_mul_ps(a, b);
  const Lanes xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
  return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}

// Matrix times vector, each row's dot product in Bullet's order.
Lanes Times(const btMatrix3x3& m, Lanes v) {
  Lanes x = _mm_mul_ps(Load(m[0]), v);
  Lanes y = _mm_mul_ps(Load(m[1]), v);
  Lanes z = _mm_mul_ps(Load(m[2]), v);
  Lanes w = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(x, y, z, w);
  return _mm_add_ps(_mm_add_ps(x, y), z);
}

Lanes Scaled(Lanes v, float s) {
  return _mm_mul_ps(v, _mm_set1_ps(s));
}

// A body's speed at a point before this step's solve, as Bullet's solver body gives it.
Lanes SpeedAt(const btSolverBody& body, const btVector3& arm) {
  if (body.m_originalBody == nullptr) return _mm_setzero_ps();
  const Lanes linear = _mm_add_ps(Load(body.m_linearVelocity), Load(body.m_externalForceImpulse));
  const Lanes angular =
      _mm_add_ps(Load(body.m_angularVelocity), Load(body.m_externalTorqueImpulse));
  return _mm_add_ps(linear, Cross(angular, Load(arm)));
}

#endif

// A contact row's targets from the speed along it: the bounce, the push out of an overlap (to
// the split pass once deep enough) and the softness.
void SetContactTargets(btSolverConstraint& row, btScalar along, btScalar restitution,
                       btScalar penetration, btScalar erp, btScalar perStep, btScalar cfm,
                       const btContactSolverInfo& info) {
  btScalar positionError = 0.0f;
  btScalar speedError = restitution - along;
  if (penetration > 0) {
    positionError = 0;
    speedError -= penetration * perStep;
  } else {
    positionError = -penetration * erp * perStep;
  }
  const btScalar positionImpulse = positionError * row.m_jacDiagABInv;
  const btScalar speedImpulse = speedError * row.m_jacDiagABInv;
  if (info.m_splitImpulse == 0 || penetration > info.m_splitImpulsePenetrationThreshold) {
    row.m_rhs = positionImpulse + speedImpulse;
    row.m_rhsPenetration = 0.0f;
  } else {
    // Deep enough: the push out goes to the split pass, apart from the speeds.
    row.m_rhs = speedImpulse;
    row.m_rhsPenetration = positionImpulse;
  }
  row.m_cfm = cfm * row.m_jacDiagABInv;
  row.m_lowerLimit = 0;
  row.m_upperLimit = 1e10f;
}

// A friction row's targets: stop the slide along it, within the friction either way.
void SetFrictionTargets(btSolverConstraint& row, btScalar along) {
  const btScalar speedImpulse = (btScalar(0) - along) * row.m_jacDiagABInv;
  row.m_rhs = btScalar(0) + speedImpulse;
  row.m_rhsPenetration = 0.0f;
  row.m_cfm = 0.0f;
  row.m_lowerLimit = -row.m_friction;
  row.m_upperLimit = row.m_friction;
}

}  // namespace

FieldSolver::FieldSolver() = default;
FieldSolver::~FieldSolver() = default;

// A manifold whose points use only what the rows below set up: no rolling or spinning friction,
// no anisotropic friction, no softness or friction anchor of their own.
bool FieldSolver::PlainManifold(const btPersistentManifold& manifold) {
  if (manifold.getBody0()->hasAnisotropicFriction() ||
      manifold.getBody1()->hasAnisotropicFriction())
    return false;
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    const btManifoldPoint& point = manifold.getContactPoint(j);
    if (point.m_combinedRollingFriction > 0.0f) return false;
    if ((point.m_contactPointFlags & ~BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED) != 0)
      return false;
  }
  return true;
}

void FieldSolver::convertBodies(btCollisionObject** bodies, int numBodies,
                                const btContactSolverInfo& info) {
  // Bodies with the explicit or world-frame gyroscopic terms are left to Bullet.
  constexpr int kOtherGyroscopic =
      BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD;
  for (int i = 0; i < numBodies; ++i) {
    const btRigidBody* rigid = btRigidBody::upcast(bodies[i]);
    if (rigid != nullptr && rigid->getInvMass() != 0.0f &&
        (rigid->getFlags() & kOtherGyroscopic) != 0) {
      btSequentialImpulseConstraintSolver::convertBodies(bodies, numBodies, info);
      return;
    }
  }
  for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(-1);
  m_tmpSolverBodyPool.reserve(numBodies + 1);
  m_tmpSolverBodyPool.resizeNoInitialize(0);
  for (int i = 0; i < numBodies; ++i) {
    btCollisionObject& object = *bodies[i];
    btRigidBody* rigid = btRigidBody::upcast(&object);
    int id = object.getCompanionId();
    if (id < 0 && rigid != nullptr && (rigid->getInvMass() != 0.0f || rigid->isKinematicObject())) {
      // Bullet's own body setup, without building each body twice.
      id = m_tmpSolverBodyPool.size();
      btSolverBody& body = m_tmpSolverBodyPool.expandNonInitializing();
      body.m_deltaLinearVelocity.setValue(0.0f, 0.0f, 0.0f);
      body.m_deltaAngularVelocity.setValue(0.0f, 0.0f, 0.0f);
      body.m_pushVelocity.setValue(0.0f, 0.0f, 0.0f);
      body.m_turnVelocity.setValue(0.0f, 0.0f, 0.0f);
      body.m_worldTransform = rigid->getWorldTransform();
      const btScalar inverse = rigid->getInvMass();
      body.internalSetInvMass(btVector3(inverse, inverse, inverse) * rigid->getLinearFactor());
      body.m_originalBody = rigid;
      body.m_angularFactor = rigid->getAngularFactor();
      body.m_linearFactor = rigid->getLinearFactor();
      body.m_linearVelocity = rigid->getLinearVelocity();
      body.m_angularVelocity = rigid->getAngularVelocity();
      body.m_externalForceImpulse = rigid->getTotalForce() * inverse * info.m_timeStep;
      body.m_externalTorqueImpulse =
          rigid->getTotalTorque() * rigid->getInvInertiaTensorWorld() * info.m_timeStep;
      object.setCompanionId(id);
    } else {
      id = getOrInitSolverBody(object, info.m_timeStep);
    }
    if (rigid != nullptr && rigid->getInvMass() != 0.0f &&
        (rigid->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) != 0) {
      m_tmpSolverBodyPool[id].m_externalTorqueImpulse +=
          rigid->computeGyroscopicImpulseImplicit_Body(info.m_timeStep);
    }
  }
}

void FieldSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds,
                                  const btContactSolverInfo& info) {
  // Cached friction directions keep state between steps that the rows here do not keep.
  const bool cached = (info.m_solverMode & SOLVER_ENABLE_FRICTION_DIRECTION_CACHING) != 0;
  for (int i = 0; i < numManifolds; ++i) {
    btPersistentManifold* manifold = manifolds[i];
    if (!cached && PlainManifold(*manifold)) {
      ConvertManifold(*manifold, info);
    } else {
      convertContact(manifold, info);
    }
  }
}

int FieldSolver::SolverBodyOf(btCollisionObject& object, float step) {
  const int id = object.getCompanionId();
  if (id >= 0) return id;
  // The ground and everything else that never moves share one fixed solver body; Bullet's own
  // lookup finds it through a call each time.
  const btRigidBody* rigid = btRigidBody::upcast(&object);
  const bool moves =
      rigid != nullptr && (rigid->getInvMass() != 0.0f || rigid->isKinematicObject());
  if (!moves && m_fixedBodyId >= 0) return m_fixedBodyId;
  return getOrInitSolverBody(object, step);
}

void FieldSolver::ConvertManifold(btPersistentManifold& manifold, const btContactSolverInfo& info) {
  auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
  auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
  const int idA = SolverBodyOf(*objectA, info.m_timeStep);
  const int idB = SolverBodyOf(*objectB, info.m_timeStep);
  // Two bodies that cannot move need no rows.
  if (m_tmpSolverBodyPool[idA].m_invMass.fuzzyZero() &&
      m_tmpSolverBodyPool[idB].m_invMass.fuzzyZero()) {
    return;
  }
  const bool two = (info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) != 0;
  const bool fromSpeed =
      (info.m_solverMode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) == 0;
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    btManifoldPoint& point = manifold.getContactPoint(j);
    if (!(point.getDistance() <= manifold.getContactProcessingThreshold())) continue;
    const int contact = m_tmpSolverContactConstraintPool.size();
    btSolverConstraint& row = m_tmpSolverContactConstraintPool.expandNonInitializing();
    row.m_solverBodyIdA = idA;
    row.m_solverBodyIdB = idB;
    row.m_originalContactPoint = &point;
#if defined(__SSE2__)
    btVector3 relA;
    btVector3 relB;
    Store(relA, Xyz(_mm_sub_ps(Load(point.getPositionWorldOnA()),
                               Load(objectA->getWorldTransform().getOrigin()))));
    Store(relB, Xyz(_mm_sub_ps(Load(point.getPositionWorldOnB()),
                               Load(objectB->getWorldTransform().getOrigin()))));
    const Lanes normal = Load(point.m_normalWorldOnB);
    const Lanes speed = _mm_sub_ps(SpeedAt(m_tmpSolverBodyPool[idA], relA),
                                   SpeedAt(m_tmpSolverBodyPool[idB], relB));
    const btScalar along = Dot(normal, speed);
    SetupContactRow(row, idA, idB, point, info, relA, relB);
    row.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
    const float relaxation = info.m_sor;
    // Friction against the sliding direction, or across the normal when barely sliding.
    const Lanes lateral = Xyz(_mm_sub_ps(speed, Scaled(normal, along)));
    Store(point.m_lateralFrictionDir1, lateral);
    const btScalar slide = Dot(lateral, lateral);
    if (fromSpeed && slide > SIMD_EPSILON) {
      const Lanes first = Xyz(Scaled(lateral, 1.0f / btSqrt(slide)));
      Store(point.m_lateralFrictionDir1, first);
      AddFrictionRow(point.m_lateralFrictionDir1, idA, idB, contact, point, relA, relB, relaxation);
      if (two) {
        const Lanes across = Cross(first, normal);
        Store(point.m_lateralFrictionDir2, Xyz(Scaled(across, 1.0f / btSqrt(Dot(across, across)))));
        AddFrictionRow(point.m_lateralFrictionDir2, idA, idB, contact, point, relA, relB,
                       relaxation);
      }
#else
    const btVector3 relA = point.getPositionWorldOnA() - objectA->getWorldTransform().getOrigin();
    const btVector3 relB = point.getPositionWorldOnB() - objectB->getWorldTransform().getOrigin();
    // Pool slots stay put while rows are added (bodies were all added before).
    const btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
    const btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
    btVector3 speedA;
    btVector3 speedB;
    bodyA.getVelocityInLocalPointNoDelta(relA, speedA);
    bodyB.getVelocityInLocalPointNoDelta(relB, speedB);
    const btVector3 speed = speedA - speedB;
    const btScalar along = point.m_normalWorldOnB.dot(speed);
    SetupContactRow(row, idA, idB, point, info, relA, relB);
    row.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
    const float relaxation = info.m_sor;
    // Friction against the sliding direction, or across the normal when barely sliding.
    point.m_lateralFrictionDir1 = speed - point.m_normalWorldOnB * along;
    const btScalar slide = point.m_lateralFrictionDir1.length2();
    if (fromSpeed && slide > SIMD_EPSILON) {
      point.m_lateralFrictionDir1 *= 1.0f / btSqrt(slide);
      AddFrictionRow(point.m_lateralFrictionDir1, idA, idB, contact, point, relA, relB, relaxation);
      if (two) {
        point.m_lateralFrictionDir2 = point.m_lateralFrictionDir1.cross(point.m_normalWorldOnB);
        point.m_lateralFrictionDir2.normalize();
        AddFrictionRow(point.m_lateralFrictionDir2, idA, idB, contact, point, relA, relB,
                       relaxation);
      }
#endif
    } else {
      btPlaneSpace1(point.m_normalWorldOnB, point.m_lateralFrictionDir1,
                    point.m_lateralFrictionDir2);
      AddFrictionRow(point.m_lateralFrictionDir1, idA, idB, contact, point, relA, relB, relaxation);
      if (two) {
        AddFrictionRow(point.m_lateralFrictionDir2, idA, idB, contact, point, relA, relB,
                       relaxation);
        if (!fromSpeed) point.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
      }
    }
    // Friction starts cold each step, as in Bullet.
    btSolverConstraint& first = m_tmpSolverContactFrictionConstraintPool[row.m_frictionIndex];
    first.m_appliedImpulse = 0.0f;
    if (two)
      m_tmpSolverContactFrictionConstraintPool[row.m_frictionIndex + 1].m_appliedImpulse = 0.0f;
  }
}

btSolverConstraint& FieldSolver::NewFrictionRow(int idA, int idB, int contact,
                                                const btManifoldPoint& point) {
  btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
  row.m_frictionIndex = contact;
  row.m_solverBodyIdA = idA;
  row.m_solverBodyIdB = idB;
  row.m_friction = point.m_combinedFriction;
  row.m_originalContactPoint = nullptr;
  row.m_appliedImpulse = 0.0f;
  row.m_appliedPushImpulse = 0.0f;
  return row;
}

#if !defined(__SSE2__)

void FieldSolver::SetupContactRow(btSolverConstraint& row, int idA, int idB, btManifoldPoint& point,
                                  const btContactSolverInfo& info, const btVector3& relA,
                                  const btVector3& relB) {
  btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
  btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
  const btRigidBody* rigidA = bodyA.m_originalBody;
  const btRigidBody* rigidB = bodyB.m_originalBody;
  const btVector3& normal = point.m_normalWorldOnB;
  const btScalar relaxation = info.m_sor;
  const btScalar perStep = btScalar(1) / info.m_timeStep;
  const btScalar cfm = info.m_globalCfm * perStep;
  const btScalar erp = info.m_erp2;

  const btVector3 turnA = relA.cross(normal);
  row.m_angularComponentA =
      rigidA != nullptr ? rigidA->getInvInertiaTensorWorld() * turnA * rigidA->getAngularFactor()
                        : btVector3(0, 0, 0);
  const btVector3 turnB = relB.cross(normal);
  row.m_angularComponentB =
      rigidB != nullptr ? rigidB->getInvInertiaTensorWorld() * -turnB * rigidB->getAngularFactor()
                        : btVector3(0, 0, 0);
  btScalar denomA = 0.0f;
  btScalar denomB = 0.0f;
  if (rigidA != nullptr) {
    const btVector3 arm = row.m_angularComponentA.cross(relA);
    denomA = rigidA->getInvMass() + normal.dot(arm);
  }
  if (rigidB != nullptr) {
    const btVector3 arm = (-row.m_angularComponentB).cross(relB);
    denomB = rigidB->getInvMass() + normal.dot(arm);
  }
  row.m_jacDiagABInv = relaxation / (denomA + denomB + cfm);

  if (rigidA != nullptr) {
    row.m_contactNormal1 = normal;
    row.m_relpos1CrossNormal = turnA;
  } else {
    row.m_contactNormal1.setZero();
    row.m_relpos1CrossNormal.setZero();
  }
  if (rigidB != nullptr) {
    row.m_contactNormal2 = -normal;
    row.m_relpos2CrossNormal = -turnB;
  } else {
    row.m_contactNormal2.setZero();
    row.m_relpos2CrossNormal.setZero();
  }

  const btScalar penetration = point.getDistance() + info.m_linearSlop;
  btScalar restitution = 0.0f;
  {
    const btVector3 speedA =
        rigidA != nullptr ? rigidA->getVelocityInLocalPoint(relA) : btVector3(0, 0, 0);
    const btVector3 speedB =
        rigidB != nullptr ? rigidB->getVelocityInLocalPoint(relB) : btVector3(0, 0, 0);
    const btVector3 speed = speedA - speedB;
    const btScalar along = normal.dot(speed);
    row.m_friction = point.m_combinedFriction;
    // Bounce only above the threshold speed.
    restitution = std::fabs(along) < info.m_restitutionVelocityThreshold
                      ? btScalar(0)
                      : point.m_combinedRestitution * -along;
    if (restitution <= 0.0f) restitution = 0.0f;
  }

  // Warm start from last step's impulse.
  if ((info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0) {
    row.m_appliedImpulse = point.m_appliedImpulse * info.m_warmstartingFactor;
    if (rigidA != nullptr) {
      bodyA.internalApplyImpulse(row.m_contactNormal1 * bodyA.internalGetInvMass(),
                                 row.m_angularComponentA, row.m_appliedImpulse);
    }
    if (rigidB != nullptr) {
      bodyB.internalApplyImpulse(-row.m_contactNormal2 * bodyB.internalGetInvMass(),
                                 -row.m_angularComponentB, -row.m_appliedImpulse);
    }
  } else {
    row.m_appliedImpulse = 0.0f;
  }
  row.m_appliedPushImpulse = 0.0f;

  const btVector3 forceA = rigidA != nullptr ? bodyA.m_externalForceImpulse : btVector3(0, 0, 0);
  const btVector3 torqueA = rigidA != nullptr ? bodyA.m_externalTorqueImpulse : btVector3(0, 0, 0);
  const btVector3 forceB = rigidB != nullptr ? bodyB.m_externalForceImpulse : btVector3(0, 0, 0);
  const btVector3 torqueB = rigidB != nullptr ? bodyB.m_externalTorqueImpulse : btVector3(0, 0, 0);
  const btScalar alongA = row.m_contactNormal1.dot(bodyA.m_linearVelocity + forceA) +
                          row.m_relpos1CrossNormal.dot(bodyA.m_angularVelocity + torqueA);
  const btScalar alongB = row.m_contactNormal2.dot(bodyB.m_linearVelocity + forceB) +
                          row.m_relpos2CrossNormal.dot(bodyB.m_angularVelocity + torqueB);
  const btScalar along = alongA + alongB;
  SetContactTargets(row, along, restitution, penetration, erp, perStep, cfm, info);
}

void FieldSolver::AddFrictionRow(const btVector3& axis, int idA, int idB, int contact,
                                 const btManifoldPoint& point, const btVector3& relA,
                                 const btVector3& relB, float relaxation) {
  btSolverConstraint& row = NewFrictionRow(idA, idB, contact, point);
  const btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
  const btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
  const btRigidBody* rigidA = bodyA.m_originalBody;
  const btRigidBody* rigidB = bodyB.m_originalBody;
  if (rigidA != nullptr) {
    row.m_contactNormal1 = axis;
    const btVector3 turn = relA.cross(row.m_contactNormal1);
    row.m_relpos1CrossNormal = turn;
    row.m_angularComponentA =
        rigidA->getInvInertiaTensorWorld() * turn * rigidA->getAngularFactor();
  } else {
    row.m_contactNormal1.setZero();
    row.m_relpos1CrossNormal.setZero();
    row.m_angularComponentA.setZero();
  }
  if (rigidB != nullptr) {
    row.m_contactNormal2 = -axis;
    const btVector3 turn = relB.cross(row.m_contactNormal2);
    row.m_relpos2CrossNormal = turn;
    row.m_angularComponentB =
        rigidB->getInvInertiaTensorWorld() * turn * rigidB->getAngularFactor();
  } else {
    row.m_contactNormal2.setZero();
    row.m_relpos2CrossNormal.setZero();
    row.m_angularComponentB.setZero();
  }
  btScalar denomA = 0.0f;
  btScalar denomB = 0.0f;
  if (rigidA != nullptr) {
    const btVector3 arm = row.m_angularComponentA.cross(relA);
    denomA = rigidA->getInvMass() + axis.dot(arm);
  }
  if (rigidB != nullptr) {
    const btVector3 arm = (-row.m_angularComponentB).cross(relB);
    denomB = rigidB->getInvMass() + axis.dot(arm);
  }
  row.m_jacDiagABInv = relaxation / (denomA + denomB);

  const btVector3 zero(0, 0, 0);
  const btScalar alongA =
      row.m_contactNormal1.dot(
          rigidA != nullptr ? bodyA.m_linearVelocity + bodyA.m_externalForceImpulse : zero) +
      row.m_relpos1CrossNormal.dot(rigidA != nullptr ? bodyA.m_angularVelocity : zero);
  const btScalar alongB =
      row.m_contactNormal2.dot(
          rigidB != nullptr ? bodyB.m_linearVelocity + bodyB.m_externalForceImpulse : zero) +
      row.m_relpos2CrossNormal.dot(rigidB != nullptr ? bodyB.m_angularVelocity : zero);
  const btScalar along = alongA + alongB;
  SetFrictionTargets(row, along);
}

#else

void FieldSolver::SetupContactRow(btSolverConstraint& row, int idA, int idB, btManifoldPoint& point,
                                  const btContactSolverInfo& info, const btVector3& relA,
                                  const btVector3& relB) {
  btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
  btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
  const btRigidBody* rigidA = bodyA.m_originalBody;
  const btRigidBody* rigidB = bodyB.m_originalBody;
  const Lanes normal = Load(point.m_normalWorldOnB);
  const Lanes armA = Load(relA);
  const Lanes armB = Load(relB);
  const Lanes zero = _mm_setzero_ps();
  const btScalar relaxation = info.m_sor;
  const btScalar perStep = btScalar(1) / info.m_timeStep;
  const btScalar cfm = info.m_globalCfm * perStep;
  const btScalar erp = info.m_erp2;

  const Lanes turnA = Cross(armA, normal);
  const Lanes turnB = Cross(armB, normal);
  const Lanes spinA = rigidA != nullptr
                          ? Xyz(_mm_mul_ps(Times(rigidA->getInvInertiaTensorWorld(), turnA),
                                           Load(rigidA->getAngularFactor())))
                          : zero;
  const Lanes spinB = rigidB != nullptr
                          ? Xyz(_mm_mul_ps(Times(rigidB->getInvInertiaTensorWorld(), Negate(turnB)),
                                           Load(rigidB->getAngularFactor())))
                          : zero;
  Store(row.m_angularComponentA, spinA);
  Store(row.m_angularComponentB, spinB);
  btScalar denomA = 0.0f;
  btScalar denomB = 0.0f;
  if (rigidA != nullptr) denomA = rigidA->getInvMass() + Dot(normal, Cross(spinA, armA));
  if (rigidB != nullptr) denomB = rigidB->getInvMass() + Dot(normal, Cross(Negate(spinB), armB));
  row.m_jacDiagABInv = relaxation / (denomA + denomB + cfm);

  const Lanes normal1 = rigidA != nullptr ? normal : zero;
  const Lanes turn1 = rigidA != nullptr ? turnA : zero;
  const Lanes normal2 = rigidB != nullptr ? Negate(normal) : zero;
  const Lanes turn2 = rigidB != nullptr ? Negate(turnB) : zero;
  Store(row.m_contactNormal1, normal1);
  Store(row.m_relpos1CrossNormal, turn1);
  Store(row.m_contactNormal2, normal2);
  Store(row.m_relpos2CrossNormal, turn2);

  const btScalar penetration = point.getDistance() + info.m_linearSlop;
  btScalar restitution = 0.0f;
  {
    const Lanes speedA = rigidA != nullptr
                             ? _mm_add_ps(Load(rigidA->getLinearVelocity()),
                                          Cross(Load(rigidA->getAngularVelocity()), armA))
                             : zero;
    const Lanes speedB = rigidB != nullptr
                             ? _mm_add_ps(Load(rigidB->getLinearVelocity()),
                                          Cross(Load(rigidB->getAngularVelocity()), armB))
                             : zero;
    const btScalar along = Dot(normal, _mm_sub_ps(speedA, speedB));
    row.m_friction = point.m_combinedFriction;
    // Bounce only above the threshold speed.
    restitution = std::fabs(along) < info.m_restitutionVelocityThreshold
                      ? btScalar(0)
                      : point.m_combinedRestitution * -along;
    if (restitution <= 0.0f) restitution = 0.0f;
  }

  // Warm start from last step's impulse.
  if ((info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0) {
    const btScalar applied = point.m_appliedImpulse * info.m_warmstartingFactor;
    row.m_appliedImpulse = applied;
    if (rigidA != nullptr) {
      const Lanes linear = _mm_mul_ps(Scaled(_mm_mul_ps(normal1, Load(bodyA.m_invMass)), applied),
                                      Load(bodyA.m_linearFactor));
      AddXyz(bodyA.m_deltaLinearVelocity, linear);
      AddXyz(bodyA.m_deltaAngularVelocity,
             _mm_mul_ps(spinA, Scaled(Load(bodyA.m_angularFactor), applied)));
    }
    if (rigidB != nullptr) {
      const Lanes linear =
          _mm_mul_ps(Scaled(_mm_mul_ps(Negate(normal2), Load(bodyB.m_invMass)), -applied),
                     Load(bodyB.m_linearFactor));
      AddXyz(bodyB.m_deltaLinearVelocity, linear);
      AddXyz(bodyB.m_deltaAngularVelocity,
             _mm_mul_ps(Negate(spinB), Scaled(Load(bodyB.m_angularFactor), -applied)));
    }
  } else {
    row.m_appliedImpulse = 0.0f;
  }
  row.m_appliedPushImpulse = 0.0f;

  const Lanes forceA = rigidA != nullptr ? Load(bodyA.m_externalForceImpulse) : zero;
  const Lanes torqueA = rigidA != nullptr ? Load(bodyA.m_externalTorqueImpulse) : zero;
  const Lanes forceB = rigidB != nullptr ? Load(bodyB.m_externalForceImpulse) : zero;
  const Lanes torqueB = rigidB != nullptr ? Load(bodyB.m_externalTorqueImpulse) : zero;
  const btScalar alongA = Dot(normal1, _mm_add_ps(Load(bodyA.m_linearVelocity), forceA)) +
                          Dot(turn1, _mm_add_ps(Load(bodyA.m_angularVelocity), torqueA));
  const btScalar alongB = Dot(normal2, _mm_add_ps(Load(bodyB.m_linearVelocity), forceB)) +
                          Dot(turn2, _mm_add_ps(Load(bodyB.m_angularVelocity), torqueB));
  const btScalar along = alongA + alongB;
  SetContactTargets(row, along, restitution, penetration, erp, perStep, cfm, info);
}

void FieldSolver::AddFrictionRow(const btVector3& axis, int idA, int idB, int contact,
                                 const btManifoldPoint& point, const btVector3& relA,
                                 const btVector3& relB, float relaxation) {
  btSolverConstraint& row = NewFrictionRow(idA, idB, contact, point);
  const btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
  const btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
  const btRigidBody* rigidA = bodyA.m_originalBody;
  const btRigidBody* rigidB = bodyB.m_originalBody;
  const Lanes direction = Load(axis);
  const Lanes armA = Load(relA);
  const Lanes armB = Load(relB);
  const Lanes zero = _mm_setzero_ps();
  const Lanes normal1 = rigidA != nullptr ? direction : zero;
  const Lanes turn1 = rigidA != nullptr ? Cross(armA, normal1) : zero;
  const Lanes spinA = rigidA != nullptr
                          ? Xyz(_mm_mul_ps(Times(rigidA->getInvInertiaTensorWorld(), turn1),
                                           Load(rigidA->getAngularFactor())))
                          : zero;
  const Lanes normal2 = rigidB != nullptr ? Negate(direction) : zero;
  const Lanes turn2 = rigidB != nullptr ? Cross(armB, normal2) : zero;
  const Lanes spinB = rigidB != nullptr
                          ? Xyz(_mm_mul_ps(Times(rigidB->getInvInertiaTensorWorld(), turn2),
                                           Load(rigidB->getAngularFactor())))
                          : zero;
  Store(row.m_contactNormal1, normal1);
  Store(row.m_relpos1CrossNormal, turn1);
  Store(row.m_angularComponentA, spinA);
  Store(row.m_contactNormal2, normal2);
  Store(row.m_relpos2CrossNormal, turn2);
  Store(row.m_angularComponentB, spinB);
  btScalar denomA = 0.0f;
  btScalar denomB = 0.0f;
  if (rigidA != nullptr) denomA = rigidA->getInvMass() + Dot(direction, Cross(spinA, armA));
  if (rigidB != nullptr) {
    denomB = rigidB->getInvMass() + Dot(direction, Cross(Negate(spinB), armB));
  }
  row.m_jacDiagABInv = relaxation / (denomA + denomB);

  const Lanes linearA = rigidA != nullptr ? _mm_add_ps(Load(bodyA.m_linearVelocity),
                                                       Load(bodyA.m_externalForceImpulse))
                                          : zero;
  const Lanes angularA = rigidA != nullptr ? Load(bodyA.m_angularVelocity) : zero;
  const Lanes linearB = rigidB != nullptr ? _mm_add_ps(Load(bodyB.m_linearVelocity),
                                                       Load(bodyB.m_externalForceImpulse))
                                          : zero;
  const Lanes angularB = rigidB != nullptr ? Load(bodyB.m_angularVelocity) : zero;
  const btScalar alongA = Dot(normal1, linearA) + Dot(turn1, angularA);
  const btScalar alongB = Dot(normal2, linearB) + Dot(turn2, angularB);
  const btScalar along = alongA + alongB;
  SetFrictionTargets(row, along);
}

#endif

bool FieldSolver::OnlyContacts(int numConstraints, const btContactSolverInfo& info) const {
  return numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
         m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
         m_maxOverrideNumSolverIterations <= info.m_numIterations &&
         (info.m_solverMode &
          (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) == 0;
}

void FieldSolver::GatherRow(const btSolverConstraint& source, Row& row) const {
  row.source = &source;
  row.body[0] = source.m_solverBodyIdA;
  row.body[1] = source.m_solverBodyIdB;
  Copy(source.m_contactNormal1, row.normal[0]);
  Copy(source.m_contactNormal2, row.normal[1]);
  for (int side = 0; side < 2; ++side) {
    const btSolverBody& body = m_tmpSolverBodyPool[row.body[side]];
    const float* normal = row.normal[side];
    for (int i = 0; i < 4; ++i) row.kick[side][i] = normal[i] * body.m_invMass.m_floats[i];
    const auto slot = static_cast<std::size_t>(row.body[side]);
    const Side kind = sides_[slot];
    if (kind == Side::Full) continue;
    const float* turn = Turn(source, side);
    row.still[side] = Dot(turn, body.m_deltaAngularVelocity.m_floats);
    if (kind == Side::Fixed) {
      row.still[side] = Dot(normal, body.m_deltaLinearVelocity.m_floats) + row.still[side];
    }
    row.pushStill[side] = Dot(turn, body.m_turnVelocity.m_floats);
    if (kind == Side::Fixed) {
      row.pushStill[side] = Dot(normal, body.m_pushVelocity.m_floats) + row.pushStill[side];
    }
  }
  row.weight = 1.0 / static_cast<double>(source.m_jacDiagABInv);
  row.target = source.m_rhs;
  row.pushTarget = source.m_rhsPenetration;
  row.cfm = source.m_cfm;
  row.jacobian = source.m_jacDiagABInv;
  row.lower = source.m_lowerLimit;
  row.upper = source.m_upperLimit;
  row.friction = source.m_friction;
  row.applied = source.m_appliedImpulse;
  row.pushApplied = source.m_appliedPushImpulse;
  row.contact = source.m_frictionIndex;
  row.kind = static_cast<std::uint8_t>(Kind(sides_[row.body[0]], sides_[row.body[1]]));
}

void FieldSolver::Gather() {
  const int bodies = m_tmpSolverBodyPool.size();
  sides_.resize(static_cast<std::size_t>(bodies));
  speeds_.resize(static_cast<std::size_t>(bodies));
  pushes_.resize(static_cast<std::size_t>(bodies));
  factors_.resize(static_cast<std::size_t>(bodies));
  for (int i = 0; i < bodies; ++i) {
    const btSolverBody& body = m_tmpSolverBodyPool[i];
    const auto slot = static_cast<std::size_t>(i);
    const btVector3& spin = body.m_angularFactor;
    // Bullet moves no body it has no rigid body for. A body that cannot spin only ever adds
    // zeros to its angular change (any finite impulse times a zero factor), which therefore
    // stays the zero it starts at.
    if (body.m_originalBody == nullptr) {
      sides_[slot] = Side::Fixed;
    } else if (spin.x() == 0.0f && spin.y() == 0.0f && spin.z() == 0.0f &&
               AllZeroBits(body.m_deltaAngularVelocity) && AllZeroBits(body.m_turnVelocity)) {
      sides_[slot] = Side::Slide;
    } else {
      sides_[slot] = Side::Full;
    }
    Copy(body.m_deltaLinearVelocity, speeds_[slot].linear);
    Copy(body.m_deltaAngularVelocity, speeds_[slot].angular);
    Copy(body.m_pushVelocity, pushes_[slot].linear);
    Copy(body.m_turnVelocity, pushes_[slot].angular);
    Copy(body.m_linearFactor, factors_[slot].linear);
    Copy(spin, factors_[slot].angular);
  }
  // Rows are kept in the order they are solved in.
  const int contacts = m_tmpSolverContactConstraintPool.size();
  contacts_.resize(static_cast<std::size_t>(contacts));
  where_.resize(static_cast<std::size_t>(contacts));
  for (int j = 0; j < contacts; ++j) {
    const int i = m_orderTmpConstraintPool[j];
    GatherRow(m_tmpSolverContactConstraintPool[i], contacts_[static_cast<std::size_t>(j)]);
    where_[static_cast<std::size_t>(i)] = j;
  }
  const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
  frictions_.resize(static_cast<std::size_t>(frictions));
  for (int j = 0; j < frictions; ++j) {
    Row& row = frictions_[static_cast<std::size_t>(j)];
    GatherRow(m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]], row);
    row.contact = where_[static_cast<std::size_t>(row.contact)];
  }
}

void FieldSolver::Scatter() {
  for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
    btSolverBody& body = m_tmpSolverBodyPool[i];
    const auto slot = static_cast<std::size_t>(i);
    if (sides_[slot] == Side::Fixed) continue;
    CopyXyz(speeds_[slot].linear, body.m_deltaLinearVelocity);
    CopyXyz(pushes_[slot].linear, body.m_pushVelocity);
    if (sides_[slot] == Side::Full) {
      CopyXyz(speeds_[slot].angular, body.m_deltaAngularVelocity);
      CopyXyz(pushes_[slot].angular, body.m_turnVelocity);
    }
  }
  for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
    btSolverConstraint& target = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
    const Row& row = contacts_[static_cast<std::size_t>(j)];
    target.m_appliedImpulse = row.applied;
    target.m_appliedPushImpulse = row.pushApplied;
  }
  for (int j = 0; j < m_tmpSolverContactFrictionConstraintPool.size(); ++j) {
    btSolverConstraint& target =
        m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
    const Row& row = frictions_[static_cast<std::size_t>(j)];
    target.m_appliedImpulse = row.applied;
    target.m_lowerLimit = row.lower;
    target.m_upperLimit = row.upper;
  }
}

float FieldSolver::SolvePushes() {
  float residual = 0.0f;
  Motion* motion = pushes_.data();
  const Factors* factors = factors_.data();
  for (Row& row : contacts_) Keep(residual, Solve<false, true>(row, motion, factors));
  return residual;
}

float FieldSolver::SolveVelocities() {
  float residual = 0.0f;
  Motion* motion = speeds_.data();
  const Factors* factors = factors_.data();
  for (Row& row : contacts_) Keep(residual, Solve<false, false>(row, motion, factors));
  // Friction holds up to its coefficient times what the contact row pushes now.
  for (Row& row : frictions_) {
    const float push = contacts_[static_cast<std::size_t>(row.contact)].applied;
    if (push > 0.0f) {
      row.lower = -(row.friction * push);
      row.upper = row.friction * push;
      Keep(residual, Solve<true, false>(row, motion, factors));
    }
  }
  return residual;
}

btScalar FieldSolver::solveGroupCacheFriendlyIterations(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
    btIDebugDraw* debugDrawer) {
  if (!OnlyContacts(numConstraints, info)) {
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  }
  Gather();
  // Pushes that take bodies out of each other, apart from their speeds.
  if (info.m_splitImpulse) {
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
      const float residual = SolvePushes();
      if (residual <= info.m_leastSquaresResidualThreshold ||
          iteration >= info.m_numIterations - 1) {
        break;
      }
    }
  }
  for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
    m_leastSquaresResidual = SolveVelocities();
    if (m_leastSquaresResidual <= info.m_leastSquaresResidualThreshold ||
        iteration >= info.m_numIterations - 1) {
      m_analyticsData.m_numSolverCalls++;
      m_analyticsData.m_numIterationsUsed = iteration + 1;
      m_analyticsData.m_islandId = numBodies > 0 ? bodies[0]->getCompanionId() : -2;
      m_analyticsData.m_numBodies = numBodies;
      m_analyticsData.m_numContactManifolds = numManifolds;
      m_analyticsData.m_remainingLeastSquaresResidual = m_leastSquaresResidual;
      break;
    }
  }
  Scatter();
  return 0.0f;
}

}  // namespace pitfolk
