/*
 * Stores a pose local to the parent and works out the world pose only when it is read. Setters
 * stamp a change from a growing counter; readers compare the newest stamp along the parent chain
 * with the one their cached result was made at, and recompute on a difference. A root needs no
 * cache, since its local pose is its world pose.
 */
#include "platform/scene/transform.h"

#include <cmath>
#include <cstring>

#include "platform/scene/game_object.h"

namespace pitfolk {

// Above the stamp every transform is born with, so the first change already differs from it.
thread_local std::uint64_t Transform::lastStamp_ = 1;

namespace {

// Bit for bit: -0 is not 0, and a NaN is what it was.
template <class T>
bool SameBits(const T& a, const T& b) {
  constexpr std::size_t kWords = sizeof(T) / sizeof(std::uint32_t);
  static_assert(kWords * sizeof(std::uint32_t) == sizeof(T));
  std::uint32_t x[kWords];
  std::uint32_t y[kWords];
  std::memcpy(x, &a, sizeof(T));
  std::memcpy(y, &b, sizeof(T));
  std::uint32_t diff = 0;
  for (std::size_t i = 0; i < kWords; ++i) diff |= x[i] ^ y[i];
  return diff == 0;
}

}  // namespace

void Transform::SetLocalPosition(glm::vec3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  TouchPlace();
}

void Transform::SetLocalRotation(glm::quat r) {
  // Normalized before the comparison, because the stored rotation is normalized too; a scaled copy
  // of the same turn could otherwise count as a change.
  const glm::quat n = glm::normalize(r);
  if (SameBits(n, localRotation_)) return;
  localRotation_ = n;
  TouchTurn();
}

void Transform::SetLocalScale(glm::vec3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  TouchPlace();
}

// With an unrotated parent at x = 10 and scale 2, a local x of 1 gives 10 + 2 * 1 = 12. Scales
// multiply per axis.
void Transform::WorkOutPlace(std::uint64_t key) const {
  const Transform& p = *parent_;
  // A root parent never fills its world fields, so its local ones are read instead.
  const bool top = p.parent_ == nullptr;
  if (!top) {
    p.RefreshPlace();
    p.RefreshTurn();
  }
  const glm::vec3 parentPosition = top ? p.localPosition_ : p.worldPosition_;
  const glm::quat parentRotation = top ? p.localRotation_ : p.worldRotation_;
  const glm::vec3 parentScale = top ? p.localScale_ : p.worldScale_;
  worldPosition_ = parentPosition + parentRotation * (parentScale * localPosition_);
  worldScale_ = parentScale * localScale_;
  worldPlaceStamp_ = key;
}

void Transform::WorkOutTurn(std::uint64_t key) const {
  const Transform& p = *parent_;
  const bool top = p.parent_ == nullptr;
  if (!top) p.RefreshTurn();
  worldRotation_ = (top ? p.localRotation_ : p.worldRotation_) * localRotation_;
  worldTurnStamp_ = key;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return position() + rotation() * (lossyScale() * local);
}

void Transform::SetPosition(glm::vec3 p) {
  if (parent_ == nullptr) {
    SetLocalPosition(p);
    return;
  }
  // Undoes the parent's pose in reverse order: world x = 12 under an unrotated parent at 10 with
  // scale 2 gives (12 - 10) / 2 = 1. An axis the parent scales to zero cannot be undone and
  // becomes 0.
  const Transform& pt = *parent_;
  glm::vec3 s = pt.lossyScale();
  glm::vec3 local = pt.InverseRotation() * (p - pt.position());
  SetLocalPosition(glm::vec3(s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f,
                             s.z != 0 ? local.z / s.z : 0.0f));
}

void Transform::SetRotation(glm::quat r) {
  if (parent_ == nullptr) {
    SetLocalRotation(r);
    return;
  }
  SetLocalRotation(parent_->InverseRotation() * r);
}

glm::quat Transform::InverseRotation() const {
  // Key reads the parent, so a root must use its own turn stamp alone.
  const std::uint64_t key = parent_ == nullptr ? turnStamp_ : Key(turnStamp_);
  if (key != inverseStamp_) {
    inverseRotation_ = glm::inverse(rotation());
    inverseStamp_ = key;
  }
  return inverseRotation_;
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
  // Nothing on the chain changed since aiming at this very spot: the rotation is that answer.
  if (lookStamp_ == version() && SameBits(target, lookTarget_)) return;
  lookTarget_ = target;
  glm::vec3 dir = target - position();
  float len = glm::length(dir);
  // A target practically at the object's own position gives no direction, so the rotation is kept.
  if (len >= 1e-6f) {
    dir /= len;
    glm::vec3 upHint(0.0f, 1.0f, 0.0f);
    // Looking almost straight up or down, world up is nearly parallel to the direction and cannot
    // fix the roll, so +z stands in.
    if (std::fabs(glm::dot(dir, upHint)) > 0.9999f) upHint = glm::vec3(0.0f, 0.0f, 1.0f);
    // quatLookAtLH looks down +z, which is our forward.
    SetRotation(glm::quatLookAtLH(dir, upHint));
  }
  // Read after SetRotation, which may itself advance the stamp; an earlier reading would make the
  // next identical call do the work again.
  lookStamp_ = version();
}

}  // namespace pitfolk
