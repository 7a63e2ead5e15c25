#pragma once
// Where one named mesh sits in the shared vertex buffer.
namespace pitfolk {

struct MeshRange {
  int first = 0;
  int count = 0;
};

}  // namespace pitfolk
