// Shared corners: every face still has its own corners, in its own winding, and corners
// that differ only in tint or limb stay apart.
#include <gtest/gtest.h>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/mesh_welder.h"

namespace pitfolk {
namespace {

// The meshes are appended to one IndexedMesh, so each range must hold up after the points and
// indices of earlier meshes.
TEST(MeshWelder, EveryLibraryFaceKeepsItsCornersInOrder) {
  IndexedMesh all;
  for (const std::string& name : MeshShapes::Names()) {
    MeshData mesh;
    ASSERT_TRUE(MeshShapes::Build(name, mesh));
    const auto firstPoint = static_cast<std::uint32_t>(all.points.size());
    const MeshRange range = MeshWelder::Append(mesh, all);
    const auto endPoint = static_cast<std::uint32_t>(all.points.size());
    ASSERT_EQ(range.count, static_cast<int>(mesh.vertices.size())) << name;
    // One index per corner but fewer new points means that at least two corners were welded.
    EXPECT_LT(endPoint - firstPoint, static_cast<std::uint32_t>(range.count))
        << name << " shares no corner";
    for (int i = 0; i < range.count; ++i) {
      const std::uint32_t index = all.indices[static_cast<std::size_t>(range.first + i)];
      // Indices count from the start of the shared point list. Each must fall among the points
      // this call added, so a mesh may not borrow a matching corner from an earlier one.
      ASSERT_GE(index, firstPoint) << name;
      ASSERT_LT(index, endPoint) << name;
      const MeshPoint& p = all.points[index];
      const MeshVertex& v = mesh.vertices[static_cast<std::size_t>(i)];
      EXPECT_EQ(p.position, v.position) << name << " corner " << i;
      EXPECT_EQ(p.tint, v.tint) << name << " corner " << i;
      EXPECT_EQ(p.limb, v.limb) << name << " corner " << i;
    }
  }
}

// A box is 12 triangles, or 36 corners, so two boxes give 72 indices whatever is shared. Eight
// points for both means that the face normals, which differ at a corner, do not split it.
TEST(MeshWelder, ABoxSharesItsEightCornersAndTintsOrLimbsSplitThem) {
  struct Case {
    const char* what;
    bool secondTint;
    bool secondLimb;
    std::size_t points;
  };
  const Case cases[] = {
      {"the same box twice", false, false, 8},
      {"same box, other tint", true, false, 16},
      {"same box, swinging", false, true, 16},
  };
  for (const Case& c : cases) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.Box(glm::vec3(-0.5f), glm::vec3(0.5f));
    // Tint and limb are set after the first box and apply to the second alone. The boxes coincide,
    // so only that difference can make 8 + 8 = 16 points.
    if (c.secondTint) b.SetTint({0.2f, 0.3f, 0.4f});
    if (c.secondLimb) b.SetLimb(1.0f, 0.1f);
    b.Box(glm::vec3(-0.5f), glm::vec3(0.5f));
    IndexedMesh out;
    MeshWelder::Append(mesh, out);
    EXPECT_EQ(out.points.size(), c.points) << c.what;
    EXPECT_EQ(out.indices.size(), 72u) << c.what;
  }
}

}  // namespace
}  // namespace pitfolk
