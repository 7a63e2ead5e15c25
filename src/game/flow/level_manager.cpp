/*
 * Bounds-checked lookup of a level template by its list position.
 */
#include "game/flow/level_manager.h"

#include <stdexcept>
#include <string>

namespace pitfolk {

const Prefab& LevelManager::GetLevelById(int id) const {
  // With three levels, ids 0 to 2 pass; an empty list refuses every id.
  if (id < 0 || static_cast<std::size_t>(id) >= listLevels.size()) {
    throw std::out_of_range("level " + std::to_string(id) + " is not in a list of " +
                            std::to_string(listLevels.size()));
  }
  return listLevels[static_cast<std::size_t>(id)];
}

}  // namespace pitfolk
