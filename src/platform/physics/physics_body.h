#pragma once
// One body's record inside the world (private to platform/physics).
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/body_type.h"
#include "platform/physics/change_map.h"
#include "platform/physics/scaled_shape.h"
#include "platform/physics/shape_desc.h"

namespace pitfolk {

class Collider;

struct PhysicsBody {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> rigid;
  ShapeDesc desc;
  glm::vec3 scale{1.0f};
  ScaledShape scaled;
  BodyType type = BodyType::Static;
  float mass = 1.0f;
  int layer = 0;
  const int* layerSource = nullptr;
  void* user = nullptr;
  Collider* collider = nullptr;  // the scene component that owns it, if any
  std::uint32_t generation = 0;
  bool alive = false;
  bool trigger = false;
  bool enabled = true;    // collides and is found by queries
  bool simulated = true;  // in the world at all
  bool inWorld = false;
  bool frozen = false;
  bool movePending = false;
  bool reportPose = false;  // listed as moved already in this step
  glm::vec3 moveTarget{0.0f};
  // Bounds last marked in the world's change map, while in the world.
  bool marked = false;
  // Placed just before a step, which marks it once it has moved it.
  bool markPending = false;
  btVector3 markedLo{0.0f, 0.0f, 0.0f};
  btVector3 markedHi{0.0f, 0.0f, 0.0f};
  ChangeMap::Range markedCells;  // the change map's cells of those bounds
  // The rigid body's basis when its turn was last read back, and that turn: a basis that has not
  // changed gives the same turn without working it out again.
  btMatrix3x3 readBasis{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  glm::quat readRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 readOffset{0.0f};  // the shape's centre turned by readRotation
  // The turn the body was last placed with, its basis and the shape's centre turned by it: a
  // body placed again with the same turn (a walker's every step) needs neither worked out again.
  bool placeKnown = false;
  glm::quat placeRotation{1.0f, 0.0f, 0.0f, 0.0f};
  btMatrix3x3 placeBasis{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec3 placeOffset{0.0f};
  // Pose of the object; the rigid body sits at the shape's centre.
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  // A disabled dynamic body still falls, touching nothing, as a rigid body
  // whose collider is switched off does.
  [[nodiscard]] bool belongsInWorld() const {
    return alive && simulated && (enabled || type == BodyType::Dynamic);
  }
  [[nodiscard]] int currentLayer() const { return layerSource != nullptr ? *layerSource : layer; }
  [[nodiscard]] bool InLayers(std::uint32_t mask) const {
    const int l = currentLayer();
    return l >= 0 && l < 32 && (mask & (1u << l)) != 0;
  }
};

}  // namespace pitfolk
