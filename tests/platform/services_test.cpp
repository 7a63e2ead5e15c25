/*
 * Checks the engine's seeded random numbers, its clock, the camera's mapping between world and
 * screen, and the transform hierarchy. The random and clock tests use those classes alone, while
 * the camera and transform tests build a small scene in an engine and keep pointers to its
 * objects. Many checks go there and back, or compare with a second calculation: a projected point
 * must lie on the ray cast from its pixel, and a world pose must equal the one worked out from the
 * local values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine_fixture.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace pitfolk::testing {
namespace {

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(0, 3);
    EXPECT_EQ(x, b.Range(0, 3));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 3);
    const float f = a.Range(-1.0f, 1.0f);
    // The result is dropped, but the draw is needed: without it b would fall one draw behind a and
    // the integers would stop matching.
    b.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    // Random(42) is built anew each time, so it gives the same first value on every pass while c
    // moves on. One difference in the 1000 passes is enough.
    differs |= c.Range(0, 1000000) != Random(42).Range(0, 1000000);
  }
  EXPECT_TRUE(differs);
  // An empty range gives its lower bound, although the upper bound of an integer range is
  // otherwise left out.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Clock, CivilRoundTripAndParse) {
  struct Case {
    const char* text;
    bool ok;
    double unix;
  };
  // The accepted forms include one without the closing Z and one without seconds, both read as
  // UTC. The time in a rejected row is not compared.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", true, 0},         {"2026-12-22T10:00:00Z", true, 1797933600},
      {"2024-02-29T23:59:59", true, 1709251199}, {"2026-12-22T10:00Z", true, 1797933600},
      {"2026-13-01T00:00:00Z", false, 0},        {"yesterday", false, 0},
      {"2026-12-22T10:00:00Zjunk", false, 0},
  };
  for (const auto& c : cases) {
    // Starts at a value no row expects, so the 1970 row, whose answer is 0, fails if the parser
    // reports success without writing a result.
    double t = -1;
    EXPECT_EQ(Clock::ParseIso8601(c.text, t), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(t, c.unix) << c.text;
    }
  }
  const CivilTime ct = Clock::ToCivil(1797933600 + 59);
  EXPECT_EQ(ct.year, 2026);
  EXPECT_EQ(ct.month, 12);
  EXPECT_EQ(ct.day, 22);
  EXPECT_EQ(ct.second, 59);
}

TEST(Clock, GameTimeAndShiftsIncludingBackwards) {
  Clock c;
  c.UseGameTime(1000.0);
  c.SetGameTime(5.0);
  EXPECT_DOUBLE_EQ(c.NowUnixSeconds(), 1005.0);
  c.Shift(3600);
  // Shifts add up: 3600 - 7200 = -3600, which takes the time from 1005 to -2595, before the epoch.
  c.Shift(-7200);
  EXPECT_DOUBLE_EQ(c.NowUnixSeconds(), 1005.0 - 3600);
}

TEST(Camera, ScreenRayAndProjectionAgree) {
  Engine e;
  Camera* cam = nullptr;
  e.Load([&](Scene& s) {
    GameObject& o = s.CreateObject("Main Camera");
    cam = &o.AddComponent<Camera>();
    o.transform().SetPosition({0, 10, -10});
    o.transform().LookAt({0, 0, 0});
  });
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    const glm::vec3 world(1.5f, 0.0f, 2.0f);
    const glm::vec3 screen = cam->WorldToScreenPoint(world);
    // The z of a screen point is positive for a point in front of the camera.
    EXPECT_GT(screen.z, 0.0f);
    const Ray r = cam->ScreenPointToRay({screen.x, screen.y});
    // The ray passes through the point it came from.
    const float along = glm::dot(world - r.origin, r.direction);
    EXPECT_NEAR(glm::length(r.GetPoint(along) - world), 0.0f, 1e-3f) << ortho;
  }
  cam->orthographic = false;
  // Seen from behind, world +x is on the right of the screen and +y up.
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 270.0f);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, cam->WorldToScreenPoint({0, 0, 0}).y);
  const glm::vec3 center = cam->WorldToScreenPoint({0, 0, 0});
  // The camera looks straight at the origin, so the origin lands at the middle of the 540 by 960
  // screen.
  EXPECT_NEAR(center.x, 270.0f, 0.5f);
  EXPECT_NEAR(center.y, 480.0f, 0.5f);
}

// The camera keeps the width it is fitted to; a screen taller than 9:16 shows the scene as
// framed for 9:16 at its bottom and the extra height above it, and fingers still hit what
// they are on. Screens of 9:16 and wider are not shifted.
TEST(Camera, TallScreenKeepsTheFramingAtTheBottom) {
  Engine e;
  Camera* cam = nullptr;
  e.Load([&](Scene& s) {
    GameObject& o = s.CreateObject("Main Camera");
    cam = &o.AddComponent<Camera>();
    o.transform().SetPosition({0, 10, -10});
    o.transform().LookAt({0, 0, 0});
  });
  // The tangent of half the horizontal angle, which fitTo then holds constant. It has to be taken
  // before the first fitTo, which overwrites fieldOfView.
  const float tanHalfWidth = std::tan(glm::radians(cam->fieldOfView) * 0.5f) * (540.0f / 960.0f);
  const auto fitTo = [&](int width, int height) {
    e.platform.screen = {width, height};
    // Fitted to the width, as the game's camera controller does.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // A narrower screen gets a larger vertical angle. At 1080 by 2400 the aspect is 0.45 against
    // 0.5625, so the tangent of the half angle grows by 1.25.
    cam->fieldOfView = glm::degrees(2.0f * std::atan(tanHalfWidth / aspect));
  };
  // The points at the bottom edge and the centre of the 9:16 framing.
  fitTo(540, 960);
  // Both points must be fixed while the screen is still 540 by 960, as the loop below refits the
  // camera for each case.
  const glm::vec3 bottom = cam->ScreenPointToRay({270.0f, 0.0f}).GetPoint(10.0f);
  const glm::vec3 centre(0.0f);
  struct Case {
    int width, height;
    float bottomY, centreY;  // where they land, in pixels from the bottom
  };
  // On a tall screen the centre of the framing sits below the middle: at 1080 by 2400 it is at
  // 1080 * 960 / 540 / 2 = 960, not 1200.
  const Case cases[] = {{540, 960, 0.0f, 480.0f},
                        {1080, 1920, 0.0f, 960.0f},
                        {390, 844, 0.0f, 844.0f * 0.5f * (390.0f / 844.0f) / (540.0f / 960.0f)},
                        {1080, 2400, 0.0f, 1080.0f * 960.0f / 540.0f * 0.5f},
                        // Wider than 9:16 keeps the view centred.
                        {768, 1024, -1.0f, 512.0f}};
  for (const Case& c : cases) {
    fitTo(c.width, c.height);
    for (const auto& [point, y] : {std::pair{bottom, c.bottomY}, std::pair{centre, c.centreY}}) {
      // A negative height marks a point that is not checked. On the wider screen the vertical
      // angle shrinks, so the bottom point of the 9:16 framing falls below the edge.
      if (y < 0.0f) continue;
      const glm::vec3 at = cam->WorldToScreenPoint(point);
      EXPECT_NEAR(at.y, y, 1.0f) << c.width << "x" << c.height;
      // Both points lie in the plane x = 0 that the camera looks along, so they stay in the middle
      // across the width.
      EXPECT_NEAR(at.x, static_cast<float>(c.width) / 2.0f, 1.0f);
      // A finger there finds the same point.
      const Ray r = cam->ScreenPointToRay({at.x, at.y});
      EXPECT_NEAR(glm::length(r.GetPoint(glm::dot(point - r.origin, r.direction)) - point), 0.0f,
                  1e-3f)
          << c.width << "x" << c.height;
    }
  }
}

TEST(Transform, HierarchyFacingAndVersion) {
  Engine e;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  e.Load([&](Scene& s) {
    parent = &s.CreateObject("p");
    child = &s.CreateObject("c", parent);
  });
  parent->transform().SetPosition({1, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  child->transform().SetLocalPosition({0, 0, 1});
  // The parent's scale applies to the child's offset: (0, 0, 1) doubled is (0, 0, 2), and adding
  // (1, 0, 0) gives (1, 0, 2).
  EXPECT_EQ(child->transform().position(), glm::vec3(1, 0, 2));
  const auto v = child->transform().version();
  parent->transform().Translate({0, 1, 0});
  EXPECT_NE(child->transform().version(), v) << "moving a parent moves the child";
  child->transform().LookAt({1, 1, 10});
  EXPECT_NEAR(glm::length(child->transform().forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
  // Without a second argument the world pose is kept, so the local z has to change from 1 to 2 now
  // that the parent's scale is gone.
  child->SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().z, 2.0f, 1e-5f) << "world position stays";
  EXPECT_TRUE(parent->CompareTag("Untagged"));
}

// The world pose from the locals up the chain, worked out afresh on every call.
glm::vec3 WorldPositionFromScratch(const GameObject& o) {
  glm::vec3 p = o.transform().localPosition();
  for (const GameObject* a = o.parent(); a != nullptr; a = a->parent()) {
    const Transform& t = a->transform();
    // Scale first, then rotation, then translation, going from the nearest parent outwards.
    // Another order would give a different point once a parent is both turned and moved.
    p = t.localPosition() + t.localRotation() * (t.localScale() * p);
  }
  return p;
}
// The matching rotation: each ancestor's rotation goes on the left, so the outermost is applied
// last. Scale plays no part in it.
glm::quat WorldRotationFromScratch(const GameObject& o) {
  glm::quat r = o.transform().localRotation();
  for (const GameObject* a = o.parent(); a != nullptr; a = a->parent())
    r = a->transform().localRotation() * r;
  return r;
}

TEST(Transform, WorldPoseFollowsEveryChangeUpTheChain) {
  Engine e;
  GameObject* top = nullptr;
  GameObject* mid = nullptr;
  GameObject* leaf = nullptr;
  GameObject* other = nullptr;
  e.Load([&](Scene& s) {
    top = &s.CreateObject("top");
    mid = &s.CreateObject("mid", top);
    leaf = &s.CreateObject("leaf", mid);
    other = &s.CreateObject("other");
  });
  mid->transform().SetLocalPosition({0, 1, 0});
  leaf->transform().SetLocalPosition({0, 0, 2});
  const glm::quat quarter = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
  // Each change is made after the leaf's pose was read, so a stale answer would show.
  const std::vector<std::function<void()>> changes = {
      [&] {
        top->transform().SetPosition({3, 0, 0});
      },
      [&] { top->transform().SetRotation(quarter); },
      [&] {
        top->transform().SetLocalScale({2, 2, 2});
      },
      [&] { mid->transform().SetLocalRotation(quarter); },
      [&] {
        leaf->transform().Translate({1, 0, 0});
      },
      [&] { leaf->transform().SetLocalRotation(quarter); },
      // The same local values under a parent elsewhere are somewhere else.
      [&] { mid->SetParent(other, false); },
      [&] {
        other->transform().SetPosition({0, 0, -5});
      },
      [&] { mid->SetParent(top, false); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    (void)leaf->transform().position();
    (void)leaf->transform().rotation();
    // Taken after the two reads, so only the change itself can account for a new version.
    const auto before = leaf->transform().version();
    changes[i]();
    EXPECT_NE(leaf->transform().version(), before) << "change " << i;
    const glm::vec3 got = leaf->transform().position();
    const glm::vec3 want = WorldPositionFromScratch(*leaf);
    EXPECT_LT(glm::length(got - want), 1e-5f) << "change " << i;
    const glm::quat rotation = leaf->transform().rotation();
    // A quaternion and its negative are the same rotation, so the dot product may be near 1 or
    // near -1.
    EXPECT_GT(std::fabs(glm::dot(rotation, WorldRotationFromScratch(*leaf))), 1.0f - 1e-6f)
        << "change " << i;
  }
}

TEST(Transform, LookAtAimsAgainAfterAnythingOnTheChainMoved) {
  Engine e;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  e.Load([&](Scene& s) {
    parent = &s.CreateObject("p");
    child = &s.CreateObject("c", parent);
  });
  glm::vec3 target(4, 0, 6);
  const std::vector<std::function<void()>> changes = {
      [] {},
      [&] {
        child->transform().SetLocalPosition({1, 0, -2});
      },
      [&] {
        parent->transform().SetPosition({-3, 0, 1});
      },
      [&] { parent->transform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0))); },
      [&] {
        target = {-5, 0, -5};
      },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    child->transform().LookAt(target);
    const glm::vec3 toTarget = glm::normalize(target - child->transform().position());
    EXPECT_LT(glm::length(child->transform().forward() - toTarget), 1e-4f) << "change " << i;
  }
}

TEST(Transform, WritingTheValueItHoldsIsNoChange) {
  Engine e;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  e.Load([&](Scene& s) {
    parent = &s.CreateObject("p");
    child = &s.CreateObject("c", parent);
  });
  child->transform().SetLocalPosition({1, 2, 3});
  child->transform().LookAt({5, 2, 9});
  const auto v = child->transform().version();
  child->transform().SetLocalPosition({1, 2, 3});
  // A new version here would make everything below this object count as moved, so each setter, and
  // LookAt with the same target, must leave it alone.
  child->transform().SetLocalRotation(child->transform().localRotation());
  child->transform().SetLocalScale({1, 1, 1});
  child->transform().LookAt({5, 2, 9});
  EXPECT_EQ(child->transform().version(), v);
  // Bit for bit: minus zero is another value.
  child->transform().SetLocalPosition({1, 2, 3});
  // Minus zero equals zero under ==, so a plain comparison would miss this write. It is made on
  // the parent and must still show in the child's version.
  parent->transform().SetLocalPosition({-0.0f, 0.0f, 0.0f});
  EXPECT_NE(child->transform().version(), v);
  EXPECT_TRUE(std::signbit(parent->transform().position().x));
}

}  // namespace
}  // namespace pitfolk::testing
