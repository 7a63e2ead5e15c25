#pragma once
// A mesh made in code: a plain triangle list, three corners per face.
#include <cstddef>
#include <vector>

#include "platform/render/mesh_vertex.h"

namespace pitfolk {

struct MeshData {
  std::vector<MeshVertex> vertices;
  [[nodiscard]] std::size_t triangleCount() const { return vertices.size() / 3; }
};

}  // namespace pitfolk
