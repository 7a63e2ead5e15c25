#pragma once
// Every running tween. Ticked once a frame after the routines, by game time.
// Tweens run on inactive objects too; destroying an object kills its tweens.
#include <memory>
#include <vector>

#include "platform/tween/tween.h"

namespace pitfolk {

class Tweens {
 public:
  // Starts from the current value; the returned tween can be tuned in the same statement.
  Tween& Move(GameObject& target, glm::vec3 worldTo, float duration);
  Tween& MoveLocal(GameObject& target, glm::vec3 localTo, float duration);
  Tween& Scale(GameObject& target, glm::vec3 localTo, float duration);
  Tween& ScaleFrom(GameObject& target, glm::vec3 localFrom, glm::vec3 localTo, float duration);
  // Turns about a local axis by any number of degrees, more than a full turn included.
  Tween& RotateAround(GameObject& target, glm::vec3 localAxis, float degrees, float duration);

  // Stops every tween of the object where it stands; completion callbacks do not run.
  void Kill(const GameObject& target);
  void KillAll();

  void Tick(float dt);

  [[nodiscard]] std::size_t count() const;
  [[nodiscard]] std::size_t countOn(const GameObject& target) const;

 private:
  Tween& Add(GameObject& target, TweenProperty property);
  // A straight run of a vector property from FROM to TO.
  Tween& Line(GameObject& target, TweenProperty property, glm::vec3 from, glm::vec3 to,
              float duration);
  static void Apply(Tween& t, float eased);

  std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace pitfolk
