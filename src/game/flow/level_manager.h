#pragma once
// The level list: templates whose root carries a Level. A data asset, not a scene object.
#include <vector>

#include "platform/scene/prefab.h"

namespace pitfolk {

class LevelManager {
 public:
  std::vector<Prefab> listLevels;

  // Throws std::out_of_range for an id below 0 or not below the number of levels.
  [[nodiscard]] const Prefab& GetLevelById(int id) const;
};

}  // namespace pitfolk
