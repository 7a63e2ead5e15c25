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
  void SetLocalPosition(glm::vec3 p);
  void SetLocalRotation(glm::quat r);
  void SetLocalScale(glm::vec3 s);

  [[nodiscard]] glm::vec3 position() const;
  [[nodiscard]] glm::quat rotation() const;
  [[nodiscard]] glm::vec3 lossyScale() const;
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

  // Bumped on every change of this transform or of an ancestor, so followers
  // (colliders, the renderer) can tell cheaply whether to re-read it.
  [[nodiscard]] std::uint64_t version() const;

  [[nodiscard]] GameObject& gameObject() const { return owner_; }

 private:
  void Touch() { ++version_; }

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t version_ = 1;
};

}  // namespace pitfolk
