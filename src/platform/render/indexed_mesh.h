#pragma once
// Meshes as shared corners and triangles of indices into them, three per face in
// the order the faces were wound.
#include <cstdint>
#include <vector>

#include "platform/render/mesh_point.h"

namespace pitfolk {

struct IndexedMesh {
  std::vector<MeshPoint> points;
  std::vector<std::uint32_t> indices;
};

}  // namespace pitfolk
