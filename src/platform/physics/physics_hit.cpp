/*
 * Answers a hit's tag by reference, falling back on one lasting empty string.
 */
#include "platform/physics/physics_hit.h"

#include "platform/scene/game_object.h"

namespace pitfolk {

const std::string& PhysicsHit::tag() const {
  static const std::string kNone;
  return gameObject != nullptr ? gameObject->tag : kNone;
}

}  // namespace pitfolk
