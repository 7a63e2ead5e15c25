#pragma once
// A run of instances of one mesh drawn by one instanced call.
#include "platform/render/mesh_range.h"

namespace pitfolk {

struct SceneBatch {
  MeshRange range;
  int firstInstance = 0;
  int instances = 0;
  // Mirrored objects (an odd number of negative scales) show their faces the other way round.
  bool mirrored = false;
};

}  // namespace pitfolk
