#pragma once
// Every mesh of MeshShapes as shared corners and indices in one pair of buffers,
// uploaded once. Its vertex array reads the corners at attributes 0 (position),
// 1 (tint) and 2 (limb); a caller adds its per-instance attributes from 3 on.
#include <map>
#include <set>
#include <string>

#include "platform/render/mesh_range.h"

namespace pitfolk {

class MeshLibrary {
 public:
  static constexpr unsigned kFirstFreeAttribute = 3;

  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  void Upload();
  void Bind() const;
  // An unknown name draws as a box; `unknown` tells the caller to say so once.
  [[nodiscard]] MeshRange Find(const std::string& name, bool& firstTimeUnknown);
  [[nodiscard]] int triangleCount(const std::string& name) const;
  // Shared corners in the buffer, for all meshes together.
  [[nodiscard]] int pointCount() const { return points_; }

 private:
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  int points_ = 0;
  std::map<std::string, MeshRange, std::less<>> ranges_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace pitfolk
