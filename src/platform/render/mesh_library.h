#pragma once
// Every mesh of MeshShapes in one vertex buffer, uploaded once.
#include <map>
#include <set>
#include <string>

#include "platform/render/mesh_range.h"

namespace pitfolk {

class MeshLibrary {
 public:
  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  void Upload();
  void Bind() const;
  // An unknown name draws as a box; `unknown` tells the caller to say so once.
  [[nodiscard]] MeshRange Find(const std::string& name, bool& firstTimeUnknown);
  [[nodiscard]] int triangleCount(const std::string& name) const;

 private:
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  std::map<std::string, MeshRange, std::less<>> ranges_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace pitfolk
