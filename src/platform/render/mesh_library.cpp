/*
 * Builds each mesh that MeshShapes names, welds them all into one vertex buffer and one index
 * buffer, and hands out index ranges by name. Upload has to run with a GL context current before
 * Bind or Find is of use, and the destructor needs that context too. The CPU copies end with
 * Upload; the ranges and the corner count stay.
 */
#include "platform/render/mesh_library.h"

#include "platform/render/gl.h"

#include <cstddef>

#include "platform/render/indexed_mesh.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/mesh_welder.h"

namespace pitfolk {

MeshLibrary::~MeshLibrary() {
  if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void MeshLibrary::Upload() {
  IndexedMesh all;
  MeshData mesh;
  for (const std::string& name : MeshShapes::Names()) {
    MeshShapes::Build(name, mesh);
    ranges_[name] = MeshWelder::Append(mesh, all);
  }
  points_ = static_cast<int>(all.points.size());
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.points.size() * sizeof(MeshPoint)),
               all.points.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be made while vao_ is bound; Bind then
  // brings the indices back as well.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(all.indices.size() * sizeof(std::uint32_t)),
               all.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshPoint));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshPoint, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshPoint, tint)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshPoint, limb)));
  glBindVertexArray(0);
}

void MeshLibrary::Bind() const {
  glBindVertexArray(vao_);
}

MeshRange MeshLibrary::Find(const std::string& name, bool& firstTimeUnknown) {
  firstTimeUnknown = false;
  if (auto it = ranges_.find(name); it != ranges_.end()) return it->second;
  // insert reports true only for a name not yet in warned_, so a second miss of the same name
  // gives false.
  firstTimeUnknown = warned_.insert(name).second;
  // Throws if Upload has not filled the map. Names must keep listing "box" for this fallback to
  // work.
  return ranges_.at("box");
}

int MeshLibrary::triangleCount(const std::string& name) const {
  auto it = ranges_.find(name);
  return it == ranges_.end() ? 0 : it->second.count / 3;
}

}  // namespace pitfolk
