/*
 * Checks the geometry of ScaledShape on its own, with no physics world. Each test builds a shape
 * with ScaledShape::From, which folds a scale into the sizes of a ShapeDesc, and then reads the
 * sizes, asks for a signed distance or runs a cast against it. Expected values are worked out by
 * hand from the shape's dimensions, so a change in how sizes or centres are read shows up as a
 * wrong number. Sizes in a ShapeDesc are full extents, while the scaled shape holds halves.
 */
#include "platform/physics/scaled_shape.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace pitfolk {
namespace {

TEST(ScaledShapeTest, ScaleAppliesAsTheGameExpects) {
  // A capsule takes the widest horizontal scale for its radius and never gets
  // shorter than its own sphere.
  ScaledShape capsule = ScaledShape::From(ShapeDesc::Capsule(0.5f, 2.0f), {2.0f, 0.25f, -3.0f});
  // The sign of a scale is dropped: 0.5 times the larger of 2 and 3 gives 1.5.
  EXPECT_FLOAT_EQ(capsule.radius, 1.5f);
  // The height counts the caps. Scaled, it is 2 * 0.25 = 0.5, half of which is 0.25, so the radius
  // of 1.5 takes over as the least half height.
  EXPECT_FLOAT_EQ(capsule.halfHeight, 1.5f);

  ScaledShape box = ScaledShape::From(ShapeDesc::Box({2.0f, 4.0f, 6.0f}, {1.0f, 0.0f, 0.0f}),
                                      {0.5f, -1.0f, 2.0f});
  // Half of 2, 4, 6 is 1, 2, 3; times 0.5, 1, 2 that gives 0.5, 2, 6. These values are exact in
  // binary, so plain equality holds.
  EXPECT_EQ(box.halfExtents, glm::vec3(0.5f, 2.0f, 6.0f));
  // The offset of the centre is scaled along with the size: 1 * 0.5.
  EXPECT_EQ(box.center, glm::vec3(0.5f, 0.0f, 0.0f));

  // A sphere stays a sphere under uneven scale and takes the largest factor.
  ScaledShape sphere = ScaledShape::From(ShapeDesc::Sphere(1.0f), {1.0f, 3.0f, 2.0f});
  EXPECT_FLOAT_EQ(sphere.radius, 3.0f);
}

TEST(ScaledShapeTest, SignedDistanceIsExactOnEveryKind) {
  struct Case {
    ShapeDesc desc;
    glm::vec3 point;
    // Positive outside the surface, negative inside.
    float distance;
  };
  // Off the cylinder's rim both gaps count: 4 - 1 = 3 sideways and 5 - 1 = 4 upwards give 5.
  // Inside it, the nearest face decides: the cap is 0.75 away and the side 1, hence -0.75.
  const Case cases[] = {
      {ShapeDesc::Box({2.0f, 2.0f, 2.0f}), {2.0f, 0.0f, 0.0f}, 1.0f},
      {ShapeDesc::Box({2.0f, 2.0f, 2.0f}), {2.0f, 2.0f, 0.0f}, 1.41421356f},  // off a corner
      {ShapeDesc::Box({2.0f, 2.0f, 2.0f}), {0.5f, 0.0f, 0.0f}, -0.5f},
      {ShapeDesc::Sphere(1.0f), {0.0f, 3.0f, 0.0f}, 2.0f},
      {ShapeDesc::Capsule(0.5f, 3.0f), {0.0f, 3.0f, 0.0f}, 1.5f},   // beyond the tip
      {ShapeDesc::Capsule(0.5f, 3.0f), {2.0f, 0.9f, 0.0f}, 1.5f},   // beside the segment
      {ShapeDesc::Cylinder(1.0f, 2.0f), {0.0f, 3.0f, 0.0f}, 2.0f},  // above the cap
      {ShapeDesc::Cylinder(1.0f, 2.0f), {4.0f, 5.0f, 0.0f}, 5.0f},  // off the rim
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

TEST(ScaledShapeTest, CastsMeetTheExactSurface) {
  // A unit cube, a sphere of radius 0.5, a capsule 0.5 x 3 and a cylinder.
  const ShapeDesc cube = ShapeDesc::Box(glm::vec3(2.0f));
  struct Case {
    ShapeDesc desc;
    glm::vec3 origin;
    glm::vec3 dir;
    // Zero casts a plain ray; above zero a sphere of that radius is swept, and the distance is how
    // far its centre travels.
    float radius;
    float distance;  // negative: no hit
    glm::vec3 normal;
  };
  const float s2 = std::sqrt(0.5f);
  // For the rounded edge, the centre passes 0.3 outside the edge at x = 1. With radius 0.5 it
  // touches when 0.4 above the top, at y = 1.4, so it has gone 5 - 1.4 = 3.6 and the normal is
  // (0.3, 0.4) / 0.5. At x = 1.6 the gap of 0.6 exceeds the radius, and it misses.
  const Case cases[] = {
      {cube, {0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.0f, 4.0f, {0.0f, 1.0f, 0.0f}},
      {cube, {0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.5f, 3.5f, {0.0f, 1.0f, 0.0f}},
      // A sphere passing a box edge touches the rounded edge, not the grown box's corner.
      {cube, {1.3f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.5f, 3.6f, {0.6f, 0.8f, 0.0f}},
      {cube, {1.6f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.5f, -1.0f, glm::vec3(0.0f)},
      // Straight at a corner along the diagonal.
      {cube,
       {3.0f, 3.0f, 3.0f},
       glm::normalize(glm::vec3(-1.0f)),
       0.5f,
       std::sqrt(12.0f) - 0.5f,
       glm::normalize(glm::vec3(1.0f))},
      {ShapeDesc::Sphere(0.5f),
       {0.0f, 0.0f, -4.0f},
       {0.0f, 0.0f, 1.0f},
       0.25f,
       3.25f,
       {0.0f, 0.0f, -1.0f}},
      {ShapeDesc::Capsule(0.5f, 3.0f),
       {-4.0f, 0.9f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       0.0f,
       3.5f,
       {-1.0f, 0.0f, 0.0f}},
      {ShapeDesc::Capsule(0.5f, 3.0f),
       {0.0f, 5.0f, 0.0f},
       {0.0f, -1.0f, 0.0f},
       0.1f,
       3.4f,
       {0.0f, 1.0f, 0.0f}},
      // Past the end cap, at 45 degrees into the cap's sphere.
      {ShapeDesc::Capsule(0.5f, 3.0f),
       {-4.0f, 1.0f + s2 * 0.5f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       0.0f,
       4.0f - s2 * 0.5f,
       {-s2, s2, 0.0f}},
      {ShapeDesc::Cylinder(1.0f, 2.0f),
       {0.0f, 4.0f, 0.5f},
       {0.0f, -1.0f, 0.0f},
       0.0f,
       3.0f,
       {0.0f, 1.0f, 0.0f}},
      {ShapeDesc::Cylinder(1.0f, 2.0f),
       {-3.0f, 0.9f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       0.0f,
       2.0f,
       {-1.0f, 0.0f, 0.0f}},
      {ShapeDesc::Cylinder(1.0f, 2.0f),
       {-3.0f, 1.1f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       0.0f,
       -1.0f,
       glm::vec3(0.0f)},
      {ShapeDesc::Plane(),
       {3.0f, 2.0f, 1.0f},
       glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f)),
       0.5f,
       1.5f * std::sqrt(2.0f),
       {0.0f, 1.0f, 0.0f}},
      {ShapeDesc::Plane(), {3.0f, 2.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, -1.0f, glm::vec3(0.0f)},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Names the table row in a failure, since the rows carry no label.
    SCOPED_TRACE(index++);
    const ScaledShape shape = ScaledShape::From(c.desc, glm::vec3(1.0f));
    ASSERT_TRUE(shape.CanCast(c.radius));
    float distance = 0.0f;
    glm::vec3 normal(0.0f);
    const bool hit = shape.Cast(c.origin, c.dir, c.radius, 100.0f, distance, normal);
    if (c.distance < 0.0f) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::distance(normal, c.normal), 0.0f, 1e-4f);
    // Short of it: no hit.
    EXPECT_FALSE(shape.Cast(c.origin, c.dir, c.radius, c.distance - 0.01f, distance, normal));
  }
  // A cylinder takes rays only, which is why its rows in the table above have radius 0.
  EXPECT_FALSE(ScaledShape::From(ShapeDesc::Cylinder(1.0f, 2.0f), glm::vec3(1.0f)).CanCast(0.1f));
}

}  // namespace
}  // namespace pitfolk
