#pragma once
// Position, rotation and scale of a scene object, local to its parent.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace pitfolk {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] glm::vec3 localPosition() const { return localPosition_; }
  [[nodiscard]] glm::quat localRotation() const { return localRotation_; }
  [[nodiscard]] glm::vec3 localScale() const { return localScale_; }
  // Writing the value a field already holds is no change: followers are not told.
  void SetLocalPosition(glm::vec3 p);
  void SetLocalRotation(glm::quat r);
  void SetLocalScale(glm::vec3 s);

  [[nodiscard]] glm::vec3 position() const {
    if (parent_ == nullptr) return localPosition_;
    RefreshPlace();
    return worldPosition_;
  }
  [[nodiscard]] glm::quat rotation() const {
    if (parent_ == nullptr) return localRotation_;
    RefreshTurn();
    return worldRotation_;
  }
  [[nodiscard]] glm::vec3 lossyScale() const {
    if (parent_ == nullptr) return localScale_;
    RefreshPlace();
    return worldScale_;
  }
  void SetPosition(glm::vec3 p);
  void SetRotation(glm::quat r);
  void Translate(glm::vec3 worldDelta) { SetPosition(position() + worldDelta); }

  // Unit vectors of the object's own axes in world space (+z forward, +x right, +y up).
  [[nodiscard]] glm::vec3 forward() const;
  [[nodiscard]] glm::vec3 right() const;
  [[nodiscard]] glm::vec3 up() const;
  // Turns +z toward the target, keeping +y as close to world up as possible.
  void LookAt(glm::vec3 target);

  [[nodiscard]] glm::vec3 TransformPoint(glm::vec3 local) const;

  // Changes on every change of this transform or of an ancestor, so followers
  // (colliders, the renderer) can tell cheaply whether to re-read it.
  [[nodiscard]] std::uint64_t version() const {
    std::uint64_t v = stamp_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
      if (p->stamp_ > v) v = p->stamp_;
    }
    return v;
  }

  [[nodiscard]] GameObject& gameObject() const { return owner_; }

 private:
  friend class GameObject;

  // Stamps come from one counter that only grows, so the newest stamp along the chain
  // differs from every earlier one as soon as anything on it changes. A turn of its own does
  // not move a transform nor scale it, so position and scale keep a stamp apart.
  void TouchPlace() { stamp_ = placeStamp_ = ++lastStamp_; }
  void TouchTurn() { stamp_ = turnStamp_ = ++lastStamp_; }
  void TouchAll() { stamp_ = placeStamp_ = turnStamp_ = ++lastStamp_; }
  // Bring the world position and scale, or the world rotation, up to date with the chain; only
  // for a transform with a parent. The check is inline, the work is not.
  void RefreshPlace() const {
    const std::uint64_t key = Key(placeStamp_);
    if (key != worldPlaceStamp_) WorkOutPlace(key);
  }
  void RefreshTurn() const {
    const std::uint64_t key = Key(turnStamp_);
    if (key != worldTurnStamp_) WorkOutTurn(key);
  }
  // The newest of an own stamp and the parent's chain.
  [[nodiscard]] std::uint64_t Key(std::uint64_t own) const {
    const std::uint64_t above = parent_->version();
    return own > above ? own : above;
  }
  void WorkOutPlace(std::uint64_t key) const;
  // The inverse of the world rotation, kept like the pose: every child placed in world terms
  // (a body's step written back) needs it.
  [[nodiscard]] glm::quat InverseRotation() const;
  void WorkOutTurn(std::uint64_t key) const;

  static thread_local std::uint64_t lastStamp_;

  GameObject& owner_;
  const Transform* parent_ = nullptr;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t stamp_ = 1;
  std::uint64_t placeStamp_ = 1;
  std::uint64_t turnStamp_ = 1;
  // The world pose as of the stamps it was worked out at (0: never).
  mutable std::uint64_t worldPlaceStamp_ = 0;
  mutable std::uint64_t worldTurnStamp_ = 0;
  mutable glm::vec3 worldPosition_{0.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable std::uint64_t inverseStamp_ = 0;
  mutable glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // What the last LookAt aimed at, and the chain's stamp after it: a standing agent is re-aimed
  // at the same spot every frame.
  glm::vec3 lookTarget_{0.0f};
  std::uint64_t lookStamp_ = 0;
};

}  // namespace pitfolk
