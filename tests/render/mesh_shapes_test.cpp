// The meshes made in code: inside the unit box, faces wound the way culling keeps,
// solids closed outward, limbs only on figures, and cheap enough for a crowd.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/mesh_shapes.h"
#include "platform/render/particle_pattern.h"

namespace pitfolk {
namespace {

// Vertices come unindexed, three to a face. The ASSERT checks run first, since an empty mesh would
// let the face loop pass without looking at anything.
TEST(MeshShapes, EveryMeshFitsTheUnitBoxWithFacesWoundAsTheirNormals) {
  for (const std::string& name : MeshShapes::Names()) {
    MeshData mesh;
    ASSERT_TRUE(MeshShapes::Build(name, mesh)) << name;
    ASSERT_GT(mesh.triangleCount(), 0u) << name;
    // The loop reads i + 1 and i + 2, so a length of 37 would run past the end.
    ASSERT_EQ(mesh.vertices.size() % 3, 0u) << name;
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
      // The winding is compared with the first corner's normal. A face without area has a zero
      // cross product, so it fails too.
      const MeshVertex& a = mesh.vertices[i];
      const MeshVertex& b = mesh.vertices[i + 1];
      const MeshVertex& c = mesh.vertices[i + 2];
      for (const MeshVertex* v : {&a, &b, &c}) {
        EXPECT_LE(glm::abs(v->position.x), 0.5001f) << name;
        EXPECT_LE(glm::abs(v->position.y), 0.5001f) << name;
        EXPECT_LE(glm::abs(v->position.z), 0.5001f) << name;
        EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-4f) << name;
      }
      // Counter-clockwise seen from where the normal points: what back-face culling keeps.
      EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal),
                0.0f)
          << name << " face " << i / 3;
    }
  }
}

// The origin lies inside these solids, so an outward normal points to the same side as its face's
// centroid. On a box's +x face the centroid has x 0.5 and the product is 0.5; a normal turned
// inward gives -0.5.
TEST(MeshShapes, ClosedSolidsFaceOutward) {
  for (const char* name : {"box", "sphere", "cylinder", "capsule", "cone"}) {
    MeshData mesh;
    ASSERT_TRUE(MeshShapes::Build(name, mesh));
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
      const glm::vec3 centroid = (mesh.vertices[i].position + mesh.vertices[i + 1].position +
                                  mesh.vertices[i + 2].position) /
                                 3.0f;
      EXPECT_GT(glm::dot(mesh.vertices[i].normal, centroid), 0.0f) << name << " face " << i / 3;
    }
  }
}

TEST(MeshShapes, OnlyFiguresSwingLimbsBothWays) {
  for (const std::string& name : MeshShapes::Names()) {
    MeshData mesh;
    MeshShapes::Build(name, mesh);
    bool left = false, right = false;
    for (const MeshVertex& v : mesh.vertices) {
      left = left || v.limb.x > 0.0f;
      right = right || v.limb.x < 0.0f;
    }
    // Both lines are needed: a mesh that is no figure but has limbs of one sign passes the first,
    // as left && right is still false, and fails the second.
    EXPECT_EQ(left && right, MeshShapes::IsFigure(name)) << name;
    EXPECT_EQ(left || right, MeshShapes::IsFigure(name)) << name;
  }
}

TEST(MeshShapes, FiguresStayLowPolyForTheCrowd) {
  for (const char* name : {"agent", "agent_cat"}) {
    MeshData mesh;
    MeshShapes::Build(name, mesh);
    EXPECT_LE(mesh.triangleCount(), 160u) << name;
  }
  MeshData none;
  EXPECT_FALSE(MeshShapes::Build("teapot", none));
  EXPECT_TRUE(none.vertices.empty());
}

TEST(ParticlePattern, OneShotEffectsEndAndLoopsKeepGoing) {
  struct Case {
    const char* kind;
    float at;
    bool loop;
    float duration;
    bool alive;
  };
  // A one-shot can end before its duration: the burst is over at 1.3 of 2.0 seconds. Looping
  // effects outlast theirs, as dna does at 100 seconds.
  const Case cases[] = {
      {"burst", 0.0f, false, 2.0f, true},   {"burst", 1.3f, false, 2.0f, false},
      {"puff", 0.5f, false, 0.4f, false},   {"reward", 0.2f, false, 1.0f, true},
      {"dna", 0.5f, true, 1.0f, true},      {"dna", 100.0f, true, 1.0f, true},
      {"fever", 60.0f, true, 10.0f, true},  {"size_boost", 30.0f, true, 1.0f, true},
      {"mystery", 0.1f, false, 1.0f, true},
  };
  // Reused across cases, so Evaluate has to drop what the last call left: the ended burst comes
  // right after a live one.
  std::vector<Particle> out;
  for (const Case& c : cases) {
    ParticlePattern::Evaluate(c.kind, c.at, c.loop, c.duration, glm::vec4(1.0f), out);
    EXPECT_EQ(!out.empty(), c.alive) << c.kind << " at " << c.at;
  }
}

TEST(ParticlePattern, SameMomentSameParticles) {
  std::vector<Particle> a, b;
  ParticlePattern::Evaluate("dna", 3.21f, true, 1.0f, glm::vec4(0.2f, 0.9f, 0.4f, 1.0f), a);
  ParticlePattern::Evaluate("dna", 3.21f, true, 1.0f, glm::vec4(0.2f, 0.9f, 0.4f, 1.0f), b);
  ASSERT_EQ(a.size(), b.size());
  // Compared exactly, with no tolerance: the result may depend on the arguments alone.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].offset, b[i].offset);
}

}  // namespace
}  // namespace pitfolk
