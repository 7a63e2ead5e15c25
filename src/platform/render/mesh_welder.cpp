/*
 * Gives each distinct corner of a mesh one entry in the shared point list and points to it by
 * index. The map lives for one call, so separate meshes do not share corners.
 */
#include "platform/render/mesh_welder.h"

#include <array>
#include <map>

namespace pitfolk {

MeshRange MeshWelder::Append(const MeshData& triangles, IndexedMesh& out) {
  // Compared by value, so a pole's -0 and +0 meet.
  using Key = std::array<float, 9>;
  std::map<Key, std::uint32_t> seen;
  MeshRange range{static_cast<int>(out.indices.size()), 0};
  for (const MeshVertex& v : triangles.vertices) {
    const Key key{v.position.x, v.position.y, v.position.z, v.tint.r, v.tint.g,
                  v.tint.b,     v.tint.a,     v.limb.x,     v.limb.y};
    // The size is read before the push, so it is the index the new corner takes.
    auto [it, added] = seen.try_emplace(key, static_cast<std::uint32_t>(out.points.size()));
    if (added) out.points.push_back(MeshPoint{v.position, v.tint, v.limb});
    out.indices.push_back(it->second);
  }
  range.count = static_cast<int>(out.indices.size()) - range.first;
  return range;
}

}  // namespace pitfolk
