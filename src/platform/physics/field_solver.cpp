#include "platform/physics/field_solver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pitfolk {
namespace {

// Which speeds and which impulse a row works on: the velocity rows, or the push rows that move
// bodies out of each other without leaving them a speed.
template <bool kPush>
struct Side {
  static btVector3& Linear(btSolverBody& b) { return b.m_deltaLinearVelocity; }
  static btVector3& Angular(btSolverBody& b) { return b.m_deltaAngularVelocity; }
  static btScalar& Applied(btSolverConstraint& c) { return c.m_appliedImpulse; }
  static btScalar Target(const btSolverConstraint& c) { return c.m_rhs; }
};

template <>
struct Side<true> {
  static btVector3& Linear(btSolverBody& b) { return b.m_pushVelocity; }
  static btVector3& Angular(btSolverBody& b) { return b.m_turnVelocity; }
  static btScalar& Applied(btSolverConstraint& c) { return c.m_appliedPushImpulse; }
  static btScalar Target(const btSolverConstraint& c) { return c.m_rhsPenetration; }
};

#if defined(__SSE2__)

__m128 Load(const btVector3& v) {
  return _mm_loadu_ps(v.m_floats);
}

// Adds x, y and z of add to v; v's fourth lane stays as it was.
void AddXyz(btVector3& v, __m128 add) {
  const __m128 old = Load(v);
  const __m128 sum = _mm_add_ps(old, add);
  const __m128 zw = _mm_shuffle_ps(sum, old, _MM_SHUFFLE(3, 3, 2, 2));
  _mm_storeu_ps(v.m_floats, _mm_shuffle_ps(sum, zw, _MM_SHUFFLE(2, 0, 1, 0)));
}

// How fast each body already moves along the row: each product summed as Bullet sums a dot
// product, (x + y) + z, linear part plus angular part.
template <bool kPush>
void RowSpeeds(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float& speedA,
               float& speedB) {
  using S = Side<kPush>;
  const __m128 la = _mm_mul_ps(Load(c.m_contactNormal1), Load(S::Linear(a)));
  const __m128 aa = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(S::Angular(a)));
  const __m128 lb = _mm_mul_ps(Load(c.m_contactNormal2), Load(S::Linear(b)));
  const __m128 ab = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(S::Angular(b)));
  const __m128 lo = _mm_unpacklo_ps(la, aa);
  const __m128 hi = _mm_unpacklo_ps(lb, ab);
  const __m128 x = _mm_movelh_ps(lo, hi);
  const __m128 y = _mm_movehl_ps(hi, lo);
  const __m128 z = _mm_movelh_ps(_mm_unpackhi_ps(la, aa), _mm_unpackhi_ps(lb, ab));
  // Lanes: linear a, angular a, linear b, angular b.
  const __m128 parts = _mm_add_ps(_mm_add_ps(x, y), z);
  const __m128 speeds = _mm_add_ps(parts, _mm_shuffle_ps(parts, parts, _MM_SHUFFLE(2, 3, 0, 1)));
  speedA = _mm_cvtss_f32(speeds);
  speedB = _mm_cvtss_f32(_mm_movehl_ps(speeds, speeds));
}

// The row's impulse on one body: ((normal * inverse mass) * impulse) * linear factor, and
// angular component * (impulse * angular factor).
template <bool kPush>
void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  using S = Side<kPush>;
  const __m128 scale = _mm_set1_ps(impulse);
  AddXyz(S::Linear(body),
         _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), scale),
                    Load(body.m_linearFactor)));
  AddXyz(S::Angular(body),
         _mm_mul_ps(Load(angular), _mm_mul_ps(scale, Load(body.m_angularFactor))));
}

#else

float Dot(const btVector3& u, const btVector3& v) {
  return u.m_floats[0] * v.m_floats[0] + u.m_floats[1] * v.m_floats[1] +
         u.m_floats[2] * v.m_floats[2];
}

template <bool kPush>
void RowSpeeds(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float& speedA,
               float& speedB) {
  using S = Side<kPush>;
  speedA = Dot(c.m_contactNormal1, S::Linear(a)) + Dot(c.m_relpos1CrossNormal, S::Angular(a));
  speedB = Dot(c.m_contactNormal2, S::Linear(b)) + Dot(c.m_relpos2CrossNormal, S::Angular(b));
}

template <bool kPush>
void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  using S = Side<kPush>;
  btVector3& linear = S::Linear(body);
  btVector3& turn = S::Angular(body);
  for (int i = 0; i < 3; ++i) {
    linear.m_floats[i] += ((normal.m_floats[i] * body.m_invMass.m_floats[i]) * impulse) *
                          body.m_linearFactor.m_floats[i];
    turn.m_floats[i] += angular.m_floats[i] * (impulse * body.m_angularFactor.m_floats[i]);
  }
}

#endif

// One projected Gauss-Seidel row: the impulse that meets the row's target given how fast both
// bodies already move along it, kept within the row's limits (no upper one for a contact), added
// to the row's total and to both bodies. Returns the change as Bullet weighs it for the residual.
template <bool kUpper, bool kPush>
float SolveRow(btSolverBody& a, btSolverBody& b, btSolverConstraint& c) {
  using S = Side<kPush>;
  const double weight = 1.0 / static_cast<double>(c.m_jacDiagABInv);
  const float target = S::Target(c);
  if (kPush && target == 0.0f) return static_cast<float>(weight * 0.0);
  float speedA = 0.0f;
  float speedB = 0.0f;
  RowSpeeds<kPush>(a, b, c, speedA, speedB);
  btScalar& applied = S::Applied(c);
  float delta = target - applied * c.m_cfm;
  delta -= speedA * c.m_jacDiagABInv;
  delta -= speedB * c.m_jacDiagABInv;
  const float sum = applied + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - applied;
    applied = c.m_lowerLimit;
  } else if (kUpper && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - applied;
    applied = c.m_upperLimit;
  } else {
    applied = sum;
  }
  if (a.m_originalBody != nullptr)
    Apply<kPush>(a, c.m_contactNormal1, c.m_angularComponentA, delta);
  if (b.m_originalBody != nullptr)
    Apply<kPush>(b, c.m_contactNormal2, c.m_angularComponentB, delta);
  return static_cast<float>(weight * static_cast<double>(delta));
}

// Bullet's residual is the largest squared change, kept the way its max keeps it.
void Keep(float& residual, float change) {
  const float squared = change * change;
  residual = residual > squared ? residual : squared;
}

}  // namespace

bool FieldSolver::OnlyContacts(int numConstraints, const btContactSolverInfo& info) const {
  return numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
         m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
         (info.m_solverMode &
          (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) == 0;
}

btScalar FieldSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                           btPersistentManifold** manifolds, int numManifolds,
                                           btTypedConstraint** constraints, int numConstraints,
                                           const btContactSolverInfo& info,
                                           btIDebugDraw* debugDrawer) {
  if (!OnlyContacts(numConstraints, info)) {
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
        debugDrawer);
  }
  float residual = 0.0f;
  if (iteration >= info.m_numIterations) return residual;
  const int contacts = m_tmpSolverContactConstraintPool.size();
  for (int j = 0; j < contacts; ++j) {
    btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
    Keep(residual, SolveRow<false, false>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                          m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
  }
  // Friction holds up to its coefficient times what the contact row pushes now.
  const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
  for (int j = 0; j < frictions; ++j) {
    btSolverConstraint& row =
        m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
    const float push = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
    if (push > 0.0f) {
      row.m_lowerLimit = -(row.m_friction * push);
      row.m_upperLimit = row.m_friction * push;
      Keep(residual, SolveRow<true, false>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                           m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
    }
  }
  return residual;
}

void FieldSolver::solveGroupCacheFriendlySplitImpulseIterations(
    btCollisionObject** /*bodies*/, int /*numBodies*/, btPersistentManifold** /*manifolds*/,
    int /*numManifolds*/, btTypedConstraint** /*constraints*/, int /*numConstraints*/,
    const btContactSolverInfo& info, btIDebugDraw* /*debugDrawer*/) {
  if (!info.m_splitImpulse) return;
  for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
    float residual = 0.0f;
    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; ++j) {
      btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
      Keep(residual, SolveRow<false, true>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                           m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
    }
    if (residual <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) {
      break;
    }
  }
}

}  // namespace pitfolk
