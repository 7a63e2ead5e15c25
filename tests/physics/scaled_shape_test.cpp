#include "platform/physics/scaled_shape.h"

#include <gtest/gtest.h>

namespace pitfolk {
namespace {

TEST(ScaledShapeTest, ScaleAppliesAsTheGameExpects) {
  // A capsule takes the widest horizontal scale for its radius and never gets
  // shorter than its own sphere.
  ScaledShape capsule = ScaledShape::From(ShapeDesc::Capsule(0.5f, 2.0f), {2.0f, 0.25f, -3.0f});
  EXPECT_FLOAT_EQ(capsule.radius, 1.5f);
  EXPECT_FLOAT_EQ(capsule.halfHeight, 1.5f);

  ScaledShape box = ScaledShape::From(ShapeDesc::Box({2.0f, 4.0f, 6.0f}, {1.0f, 0.0f, 0.0f}),
                                      {0.5f, -1.0f, 2.0f});
  EXPECT_EQ(box.halfExtents, glm::vec3(0.5f, 2.0f, 6.0f));
  EXPECT_EQ(box.center, glm::vec3(0.5f, 0.0f, 0.0f));

  ScaledShape sphere = ScaledShape::From(ShapeDesc::Sphere(1.0f), {1.0f, 3.0f, 2.0f});
  EXPECT_FLOAT_EQ(sphere.radius, 3.0f);
}

TEST(ScaledShapeTest, SignedDistanceIsExactOnEveryKind) {
  struct Case {
    ShapeDesc desc;
    glm::vec3 point;
    float distance;
  };
  const Case cases[] = {
      {ShapeDesc::Box({2.0f, 2.0f, 2.0f}), {2.0f, 0.0f, 0.0f}, 1.0f},
      {ShapeDesc::Box({2.0f, 2.0f, 2.0f}), {2.0f, 2.0f, 0.0f}, 1.41421356f},  // off a corner
      {ShapeDesc::Box({2.0f, 2.0f, 2.0f}), {0.5f, 0.0f, 0.0f}, -0.5f},
      {ShapeDesc::Sphere(1.0f), {0.0f, 3.0f, 0.0f}, 2.0f},
      {ShapeDesc::Capsule(0.5f, 3.0f), {0.0f, 3.0f, 0.0f}, 1.5f},    // beyond the tip
      {ShapeDesc::Capsule(0.5f, 3.0f), {2.0f, 0.9f, 0.0f}, 1.5f},    // beside the segment
      {ShapeDesc::Cylinder(1.0f, 2.0f), {0.0f, 3.0f, 0.0f}, 2.0f},   // above the cap
      {ShapeDesc::Cylinder(1.0f, 2.0f), {4.0f, 5.0f, 0.0f}, 5.0f},   // off the rim
      {ShapeDesc::Cylinder(1.0f, 2.0f), {0.0f, 0.25f, 0.0f}, -0.75f},
      {ShapeDesc::Plane(), {30.0f, 2.0f, -40.0f}, 2.0f},
      {ShapeDesc::Plane(), {0.0f, -0.5f, 0.0f}, -0.5f},
  };
  for (const Case& c : cases) {
    ScaledShape s = ScaledShape::From(c.desc, glm::vec3(1.0f));
    EXPECT_NEAR(s.SignedDistance(c.point), c.distance, 1e-5f)
        << "kind " << static_cast<int>(c.desc.kind) << " at " << c.point.x << "," << c.point.y;
  }
}

}  // namespace
}  // namespace pitfolk
