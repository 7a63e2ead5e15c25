#pragma once
// Names one body of a PhysicsWorld. A removed body's id goes stale: the world
// ignores it, so a late call through an old id does nothing.
#include <cstdint>

namespace pitfolk {

struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 means no body

  [[nodiscard]] bool valid() const { return generation != 0; }
  friend bool operator==(BodyId, BodyId) = default;
};

}  // namespace pitfolk
