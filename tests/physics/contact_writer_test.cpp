// The contact writer, and the dispatcher's result that adds through it, leave a pair's manifold
// exactly as Bullet's own result does, to the bit: new points, points taken over, a full
// manifold, points that part or slide away, either body order, turned bodies, and materials and
// shape identifiers carried into each point.
#include "platform/physics/contact_writer.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pitfolk {
namespace {

// Each scenario starts from one manifold and is replayed along three paths, and the resulting
// manifolds are compared field by field. Pair owns the two bodies and their shapes, and its Run
// copies the starting manifold, feeds in a list of contacts, refreshes and returns the copy.
// Contacts are handed in ready made through Under, so no collision detection runs and the poses
// need not really touch. Difference turns the first mismatch into a short text, which the
// expectations compare with an empty string. A second test covers when ContactWriter::Applies must
// refuse a result.
template <typename T>
bool SameBits(const T& x, const T& y) {
  // Comparing bytes is stricter than ==: 0.0f and -0.0f differ here, while two NaNs with the same
  // bits count as equal.
  return std::memcmp(&x, &y, sizeof(T)) == 0;
}

bool SameVector(const btVector3& x, const btVector3& y) {
  // The fourth float takes no part in the geometry but is compared too, so a writer that leaves
  // something else in it is caught.
  for (int i = 0; i < 4; ++i) {
    if (!SameBits(x.m_floats[i], y.m_floats[i])) return false;
  }
  return true;
}

// Every field of every point, compared bit for bit; empty when the same.
std::string Difference(const btPersistentManifold& stock, const btPersistentManifold& ours) {
  // The counts come first because the loop below indexes both manifolds by the stock count.
  if (stock.getNumContacts() != ours.getNumContacts()) {
    return "count " + std::to_string(stock.getNumContacts()) + " vs " +
           std::to_string(ours.getNumContacts());
  }
  // Points are matched by slot, so the same points stored in another order count as a difference.
  // The solver visits them in slot order, which can change its result.
  for (int i = 0; i < stock.getNumContacts(); ++i) {
    const btManifoldPoint& p = stock.getContactPoint(i);
    const btManifoldPoint& q = ours.getContactPoint(i);
    const std::string at = "point " + std::to_string(i) + ": ";
    if (!SameVector(p.m_localPointA, q.m_localPointA)) return at + "local A";
    if (!SameVector(p.m_localPointB, q.m_localPointB)) return at + "local B";
    if (!SameVector(p.m_positionWorldOnA, q.m_positionWorldOnA)) return at + "world A";
    if (!SameVector(p.m_positionWorldOnB, q.m_positionWorldOnB)) return at + "world B";
    if (!SameVector(p.m_normalWorldOnB, q.m_normalWorldOnB)) return at + "normal";
    if (!SameVector(p.m_lateralFrictionDir1, q.m_lateralFrictionDir1)) return at + "lateral 1";
    if (!SameVector(p.m_lateralFrictionDir2, q.m_lateralFrictionDir2)) return at + "lateral 2";
    // The two lists must name the same fields in the same order, as a failure gives just the
    // position: "scalar 5" is m_appliedImpulse and "scalar 13" is m_frictionCFM.
    const float pf[] = {p.m_distance1,
                        p.m_combinedFriction,
                        p.m_combinedRollingFriction,
                        p.m_combinedSpinningFriction,
                        p.m_combinedRestitution,
                        p.m_appliedImpulse,
                        p.m_prevRHS,
                        p.m_appliedImpulseLateral1,
                        p.m_appliedImpulseLateral2,
                        p.m_contactMotion1,
                        p.m_contactMotion2,
                        p.m_contactCFM,
                        p.m_contactERP,
                        p.m_frictionCFM};
    const float qf[] = {q.m_distance1,
                        q.m_combinedFriction,
                        q.m_combinedRollingFriction,
                        q.m_combinedSpinningFriction,
                        q.m_combinedRestitution,
                        q.m_appliedImpulse,
                        q.m_prevRHS,
                        q.m_appliedImpulseLateral1,
                        q.m_appliedImpulseLateral2,
                        q.m_contactMotion1,
                        q.m_contactMotion2,
                        q.m_contactCFM,
                        q.m_contactERP,
                        q.m_frictionCFM};
    // The bound is the length of both lists, so a field added to them needs this number raised as
    // well.
    for (int k = 0; k < 14; ++k) {
      if (!SameBits(pf[k], qf[k])) return at + "scalar " + std::to_string(k);
    }
    // These count from zero as well: "integer 0" to "integer 3" are the part and index
    // identifiers, 4 the flags and 5 the life time.
    const int pi[] = {p.m_partId0, p.m_partId1,           p.m_index0,
                      p.m_index1,  p.m_contactPointFlags, p.m_lifeTime};
    const int qi[] = {q.m_partId0, q.m_partId1,           q.m_index0,
                      q.m_index1,  q.m_contactPointFlags, q.m_lifeTime};
    for (int k = 0; k < 6; ++k) {
      if (pi[k] != qi[k]) return at + "integer " + std::to_string(k);
    }
    if (p.m_userPersistentData != q.m_userPersistentData) return at + "user data";
  }
  return "";
}

struct Contact {
  btVector3 normal;
  btVector3 point;
  float depth;
};

// A capsule and a box, their wrappers, and a manifold made in the capsule-box order.
struct Pair {
  // The two bodies differ in each material value, so a combined value shows that both were read.
  // Bullet's default combiners multiply friction and restitution: 0.7 * 0.9 gives 0.63 and 0.1 *
  // 0.3 gives 0.03.
  Pair() {
    capsule.setCollisionShape(&capsuleShape);
    box.setCollisionShape(&boxShape);
    capsule.setFriction(0.7f);
    capsule.setRestitution(0.1f);
    capsule.setRollingFriction(0.05f);
    capsule.setSpinningFriction(0.02f);
    box.setFriction(0.9f);
    box.setRestitution(0.3f);
    box.setRollingFriction(0.01f);
    box.setSpinningFriction(0.03f);
  }

  enum class Path { kBullet, kWriter, kFieldResult };

  // The manifold after the contacts: through Bullet's result, the writer, or the dispatcher's
  // result (points through the writer, Bullet's refresh).
  btPersistentManifold Run(const btPersistentManifold& start, const std::vector<Contact>& contacts,
                           Path path, bool swapped, int part = -1) {
    // The wrappers refer to the body's own transform, so they are made here, after the caller has
    // posed the bodies.
    const btCollisionObjectWrapper capsuleWrap(nullptr, &capsuleShape, &capsule,
                                               capsule.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper boxWrap(nullptr, &boxShape, &box, box.getWorldTransform(), -1,
                                           -1);
    // Swapping changes just the order the result sees. The manifold still has the capsule as its
    // first body, so the result has to notice the mismatch and exchange the sides of each point.
    const btCollisionObjectWrapper* first = swapped ? &boxWrap : &capsuleWrap;
    const btCollisionObjectWrapper* second = swapped ? &capsuleWrap : &boxWrap;
    btManifoldResult stockResult(first, second);
    FieldManifoldResult fieldResult(first, second);
    // Calls go through the base reference, so the overrides of the dispatcher's result are the
    // ones that run. The writer path wraps the plain Bullet result.
    btManifoldResult& result = path == Path::kFieldResult ? fieldResult : stockResult;
    // A negative part leaves the result's own identifiers in place. With part 2 the first body
    // gets 2 and 3 and the second 4 and 5, four different numbers, so a mixed-up side or field
    // shows.
    if (part >= 0) {
      result.setShapeIdentifiersA(part, part + 1);
      result.setShapeIdentifiersB(part + 2, part + 3);
    }
    // Working on a copy leaves the start untouched, so the next path begins from the same points.
    // The result holds a pointer to this local, which is why it must be set before any contact is
    // added.
    btPersistentManifold manifold = start;
    result.setPersistentManifold(&manifold);
    if (path == Path::kWriter) {
      EXPECT_TRUE(ContactWriter::Applies(result));
      ContactWriter write(result);
      for (const Contact& c : contacts) write.Add(c.normal, c.point, c.depth);
      // The refresh comes after the adds, as in Bullet's own algorithms. It recomputes world
      // positions and distances, ages the points and drops those that moved too far.
      write.Refresh();
    } else {
      for (const Contact& c : contacts) result.addContactPoint(c.normal, c.point, c.depth);
      result.refreshContactPoints();
    }
    return manifold;
  }

  // The first 0.02 is the breaking threshold: it bounds how near a new point must be to take over
  // an old one, and how far a point may part or slide before a refresh drops it.
  btPersistentManifold Empty() const {
    return btPersistentManifold(&capsule, &box, 0, 0.02f, 0.02f);
  }

  btCapsuleShape capsuleShape{0.15f, 0.3f};
  btBoxShape boxShape{btVector3(2.0f, 0.5f, 2.0f)};
  btCollisionObject capsule;
  btCollisionObject box;
};

// A contact on the box's top face under a point of the capsule, in world space.
Contact Under(const Pair& pair, const btVector3& local, float depth) {
  // The box's current transform is read, so the box must be posed before this is called.
  const btTransform& boxWorld = pair.box.getWorldTransform();
  const btVector3 normal = boxWorld.getBasis() * btVector3(0.0f, 1.0f, 0.0f);
  // The local y is ignored: 0.5 is the box's half height, which puts the point on the top face.
  return {normal, boxWorld(btVector3(local.x(), 0.5f, local.z())), depth};
}

TEST(ContactWriterTest, WritesWhatBulletsResultWrites) {
  Pair pair;
  const btQuaternion turn(btVector3(0.3f, 1.0f, -0.2f).normalized(), 0.7f);
  // The depth belongs to the added points; the kept ones are made at -0.001.
  struct Case {
    const char* name;
    btTransform capsule;
    btTransform box;
    std::vector<btVector3> kept;  // points already in the manifold, on the box's top
    std::vector<btVector3> added;
    float depth;
  };
  const btTransform still(btQuaternion::getIdentity(), btVector3(0.0f, 0.0f, 0.0f));
  const btTransform standing(btQuaternion::getIdentity(), btVector3(0.3f, 0.949f, -0.2f));
  // The lift is 1.2 - 0.949 = 0.251, far over the 0.02 threshold, so the refresh must drop a point
  // kept from the standing pose.
  const btTransform lifted(btQuaternion::getIdentity(), btVector3(0.3f, 1.2f, -0.2f));
  // A sideways move of 0.04 with no change in height, so the point is dropped for sliding and not
  // for parting.
  const btTransform slid(btQuaternion::getIdentity(), btVector3(0.34f, 0.949f, -0.2f));
  const btTransform turnedBox(turn, btVector3(1.0f, -0.3f, 2.0f));
  const btTransform turnedCapsule(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), 1.4f),
                                  btVector3(0.1f, 0.8f, 0.4f));
  // The distances are picked around the 0.02 threshold. In "taken over" the kept point is 0.005
  // from the new one, in "second point" it is well outside. In "nearest of two taken" the kept
  // points are 0.015 and 0.012 away, both in reach, so the second must be the one replaced. "full"
  // holds four points, the most a manifold keeps, and none is near the new one, so one has to give
  // way.
  const std::vector<Case> cases = {
      {"first point", standing, still, {}, {{0.3f, 0.0f, -0.2f}}, -0.001f},
      {"taken over", standing, still, {{0.305f, 0.0f, -0.2f}}, {{0.3f, 0.0f, -0.2f}}, -0.001f},
      {"second point", standing, still, {{0.6f, 0.0f, 0.1f}}, {{0.3f, 0.0f, -0.2f}}, 0.004f},
      {"nearest of two taken",
       standing,
       still,
       {{0.285f, 0.0f, -0.2f}, {0.312f, 0.0f, -0.2f}},
       {{0.3f, 0.0f, -0.2f}},
       0.0f},
      {"full",
       standing,
       still,
       {{0.5f, 0.0f, 0.0f}, {-0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, -0.5f}},
       {{0.3f, 0.0f, -0.2f}},
       -0.002f},
      {"two at once", standing, still, {}, {{0.3f, 0.0f, -0.2f}, {0.3f, 0.0f, 0.1f}}, 0.001f},
      {"parted", lifted, still, {{0.3f, 0.0f, -0.2f}}, {}, 0.0f},
      {"slid", slid, still, {{0.3f, 0.0f, -0.2f}}, {}, 0.0f},
      {"turned box", standing, turnedBox, {{0.2f, 0.0f, 0.0f}}, {{0.3f, 0.0f, -0.2f}}, -0.01f},
      {"turned capsule",
       turnedCapsule,
       turnedBox,
       {{0.1f, 0.0f, 0.4f}},
       {{0.12f, 0.0f, 0.4f}},
       -0.03f},
  };
  for (const Case& c : cases) {
    for (bool swapped : {false, true}) {
      for (int part : {-1, 2}) {
        SCOPED_TRACE(std::string(c.name) + (swapped ? ", box first" : "") +
                     (part >= 0 ? ", shape identifiers" : ""));
        // The kept points as a step before left them, with what the solver learnt of them.
        pair.capsule.setWorldTransform(standing);
        // The box has its final pose from the start and just the capsule moves later, which is
        // what makes kept points part or slide.
        pair.box.setWorldTransform(c.box);
        std::vector<Contact> before;
        for (const btVector3& p : c.kept) before.push_back(Under(pair, p, -0.001f));
        // The start is made by Bullet's result in the plain order, so it does not depend on the
        // code under test.
        btPersistentManifold start = pair.Run(pair.Empty(), before, Pair::Path::kBullet, false);
        for (int i = 0; i < start.getNumContacts(); ++i) {
          btManifoldPoint& p = start.getContactPoint(i);
          // Impulse and life time differ by slot: the second point has 1.25 and 4. A new point
          // that inherits from the wrong slot, or from none, therefore shows.
          p.m_appliedImpulse = 0.25f + static_cast<float>(i);
          p.m_appliedImpulseLateral1 = 0.125f;
          p.m_appliedImpulseLateral2 = -0.0625f;
          p.m_prevRHS = 0.5f;
          p.m_contactMotion1 = 1.0f;
          p.m_lifeTime = 3 + i;
        }
        // Kept points nearer than the threshold would have merged and changed what the case tests.
        // The closest two, at 0.285 and 0.312, are 0.027 apart and stay separate.
        ASSERT_EQ(start.getNumContacts(), static_cast<int>(c.kept.size()));

        pair.capsule.setWorldTransform(c.capsule);
        std::vector<Contact> contacts;
        for (const btVector3& p : c.added) contacts.push_back(Under(pair, p, c.depth));
        const btPersistentManifold stock =
            pair.Run(start, contacts, Pair::Path::kBullet, swapped, part);
        EXPECT_EQ(Difference(stock, pair.Run(start, contacts, Pair::Path::kWriter, swapped, part)),
                  "");
        EXPECT_EQ(
            Difference(stock, pair.Run(start, contacts, Pair::Path::kFieldResult, swapped, part)),
            "");
      }
    }
  }
}

TEST(ContactWriterTest, LeavesOtherResultsAndContactRulesToBullet) {
  Pair pair;
  const btCollisionObjectWrapper capsuleWrap(nullptr, &pair.capsuleShape, &pair.capsule,
                                             pair.capsule.getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper boxWrap(nullptr, &pair.boxShape, &pair.box,
                                         pair.box.getWorldTransform(), -1, -1);
  btManifoldResult plain(&capsuleWrap, &boxWrap);
  // No manifold has been set on this result, so the answer rests on its type, its bodies and the
  // global combiners.
  EXPECT_TRUE(ContactWriter::Applies(plain));
  EXPECT_TRUE(ContactWriter::Applies(FieldManifoldResult(&capsuleWrap, &boxWrap)));

  // A result that does its own thing with each point.
  struct Counting final : btManifoldResult {
    using btManifoldResult::btManifoldResult;
    // Writing straight into a manifold would bypass this override, so a result of such a type has
    // to be refused.
    void addContactPoint(const btVector3&, const btVector3&, btScalar) override { ++count; }
    int count = 0;
  };
  Counting counting(&capsuleWrap, &boxWrap);
  EXPECT_FALSE(ContactWriter::Applies(counting));

  // A body with friction anchors or its own stiffness.
  pair.box.setCollisionFlags(btCollisionObject::CF_HAS_FRICTION_ANCHOR);
  EXPECT_FALSE(ContactWriter::Applies(plain));
  // Each obstacle is removed before the next is set; one left in place would make the next refusal
  // prove nothing.
  pair.box.setCollisionFlags(0);
  pair.capsule.setContactStiffnessAndDamping(1000.0f, 10.0f);
  EXPECT_FALSE(ContactWriter::Applies(plain));
  // Setting the stiffness also raised a collision flag on the capsule, and clearing the flags
  // takes it back for the last check.
  pair.capsule.setCollisionFlags(0);

  // A material combiner of the game's own.
  const CalculateCombinedCallback stock = gCalculateCombinedFrictionCallback;
  gCalculateCombinedFrictionCallback = [](const btCollisionObject*, const btCollisionObject*) {
    return btScalar(1.0f);
  };
  EXPECT_FALSE(ContactWriter::Applies(plain));
  gCalculateCombinedFrictionCallback = stock;
  EXPECT_TRUE(ContactWriter::Applies(plain));
}

}  // namespace
}  // namespace pitfolk
