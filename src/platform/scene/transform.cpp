#include "platform/scene/transform.h"

#include <cmath>

#include "platform/scene/game_object.h"

namespace pitfolk {

void Transform::SetLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(glm::quat r) {
  localRotation_ = glm::normalize(r);
  Touch();
}

void Transform::SetLocalScale(glm::vec3 s) {
  localScale_ = s;
  Touch();
}

glm::vec3 Transform::position() const {
  const GameObject* parent = owner_.parent();
  if (parent == nullptr) return localPosition_;
  return parent->transform().TransformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
  const GameObject* parent = owner_.parent();
  if (parent == nullptr) return localRotation_;
  return parent->transform().rotation() * localRotation_;
}

glm::vec3 Transform::lossyScale() const {
  const GameObject* parent = owner_.parent();
  if (parent == nullptr) return localScale_;
  return parent->transform().lossyScale() * localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return position() + rotation() * (lossyScale() * local);
}

void Transform::SetPosition(glm::vec3 p) {
  const GameObject* parent = owner_.parent();
  if (parent == nullptr) {
    SetLocalPosition(p);
    return;
  }
  const Transform& pt = parent->transform();
  glm::vec3 s = pt.lossyScale();
  glm::vec3 local = glm::inverse(pt.rotation()) * (p - pt.position());
  SetLocalPosition(glm::vec3(s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f,
                             s.z != 0 ? local.z / s.z : 0.0f));
}

void Transform::SetRotation(glm::quat r) {
  const GameObject* parent = owner_.parent();
  if (parent == nullptr) {
    SetLocalRotation(r);
    return;
  }
  SetLocalRotation(glm::inverse(parent->transform().rotation()) * r);
}

glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::LookAt(glm::vec3 target) {
  glm::vec3 dir = target - position();
  float len = glm::length(dir);
  if (len < 1e-6f) return;
  dir /= len;
  glm::vec3 upHint(0.0f, 1.0f, 0.0f);
  if (std::fabs(glm::dot(dir, upHint)) > 0.9999f) upHint = glm::vec3(0.0f, 0.0f, 1.0f);
  // quatLookAtLH looks down +z, which is our forward.
  SetRotation(glm::quatLookAtLH(dir, upHint));
}

std::uint64_t Transform::version() const {
  std::uint64_t v = version_;
  for (const GameObject* p = owner_.parent(); p != nullptr; p = p->parent()) {
    v += p->transform().version_;
  }
  return v;
}

}  // namespace pitfolk
