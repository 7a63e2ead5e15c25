#pragma once
// Where one named mesh sits in the shared index buffer: its first index and how many.
namespace pitfolk {

struct MeshRange {
  int first = 0;
  int count = 0;
};

}  // namespace pitfolk
