#pragma once
// Turns a triangle list into shared corners: corners equal in position, tint and limb
// become one, so the GPU shades each once however many faces meet there.
#include "platform/render/indexed_mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_range.h"

namespace pitfolk {

class MeshWelder {
 public:
  // Adds the mesh's corners and indices to `out`; the range is where its indices went.
  static MeshRange Append(const MeshData& triangles, IndexedMesh& out);
};

}  // namespace pitfolk
