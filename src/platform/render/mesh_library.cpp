#include "platform/render/mesh_library.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "platform/render/mesh_shapes.h"

namespace pitfolk {

MeshLibrary::~MeshLibrary() {
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void MeshLibrary::Upload() {
  std::vector<MeshVertex> all;
  MeshData mesh;
  for (const std::string& name : MeshShapes::Names()) {
    MeshShapes::Build(name, mesh);
    ranges_[name] = MeshRange{static_cast<int>(all.size()), static_cast<int>(mesh.vertices.size())};
    all.insert(all.end(), mesh.vertices.begin(), mesh.vertices.end());
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(MeshVertex)),
               all.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, tint)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, limb)));
  glBindVertexArray(0);
}

void MeshLibrary::Bind() const {
  glBindVertexArray(vao_);
}

MeshRange MeshLibrary::Find(const std::string& name, bool& firstTimeUnknown) {
  firstTimeUnknown = false;
  if (auto it = ranges_.find(name); it != ranges_.end()) return it->second;
  firstTimeUnknown = warned_.insert(name).second;
  return ranges_.at("box");
}

int MeshLibrary::triangleCount(const std::string& name) const {
  auto it = ranges_.find(name);
  return it == ranges_.end() ? 0 : it->second.count / 3;
}

}  // namespace pitfolk
