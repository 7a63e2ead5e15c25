#pragma once
// Everything a body starts with. Each value can be changed later on the world.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/body_type.h"
#include "platform/physics/shape_desc.h"

namespace pitfolk {

struct BodyDesc {
  ShapeDesc shape;
  BodyType type = BodyType::Static;
  float mass = 1.0f;  // dynamic bodies only
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  int layer = 0;  // 0..31
  bool isTrigger = false;
  bool enabled = true;
  bool freezeRotation = false;
  float friction = 0.6f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  void* user = nullptr;  // the owner's own pointer, handed back with every hit
};

}  // namespace pitfolk
