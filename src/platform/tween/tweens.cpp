/*
 * Turns requests to move, scale or rotate an object into tweens that Tick advances by elapsed time
 * and writes to the target's transform. The starters record the current pose when called, so a
 * later SetDelay postpones the motion but not the reading of its start. Killing or finishing a
 * tween only sets a flag; the end of Tick frees it, so a returned reference must not be kept
 * beyond that.
 */
#include "platform/tween/tweens.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace pitfolk {

Tween& Tweens::Add(GameObject& target, TweenProperty property) {
  tweens_.push_back(std::make_unique<Tween>());
  Tween& t = *tweens_.back();
  t.target = &target;
  t.property = property;
  return t;
}

Tween& Tweens::Line(GameObject& target, TweenProperty property, glm::vec3 from, glm::vec3 to,
                    float duration) {
  Tween& t = Add(target, property);
  t.from = from;
  t.to = to;
  t.duration = duration;
  return t;
}

Tween& Tweens::Move(GameObject& target, glm::vec3 worldTo, float duration) {
  return Line(target, TweenProperty::Position, target.transform().position(), worldTo, duration);
}

Tween& Tweens::MoveLocal(GameObject& target, glm::vec3 localTo, float duration) {
  return Line(target, TweenProperty::LocalPosition, target.transform().localPosition(), localTo,
              duration);
}

Tween& Tweens::Scale(GameObject& target, glm::vec3 localTo, float duration) {
  return ScaleFrom(target, target.transform().localScale(), localTo, duration);
}

Tween& Tweens::ScaleFrom(GameObject& target, glm::vec3 localFrom, glm::vec3 localTo,
                         float duration) {
  // Written at once so the object already shows the start scale before the first tick and
  // throughout any delay.
  target.transform().SetLocalScale(localFrom);
  return Line(target, TweenProperty::LocalScale, localFrom, localTo, duration);
}

Tween& Tweens::RotateAround(GameObject& target, glm::vec3 localAxis, float degrees,
                            float duration) {
  Tween& t = Add(target, TweenProperty::RotateAround);
  // The axis must not be zero, since normalizing it would divide by zero.
  t.axis = glm::normalize(localAxis);
  t.degrees = degrees;
  t.startRotation = target.transform().localRotation();
  t.duration = duration;
  return t;
}

void Tweens::Apply(Tween& t, float eased) {
  Transform& tr = t.target->transform();
  switch (t.property) {
    case TweenProperty::Position:
      tr.SetPosition(t.from + (t.to - t.from) * eased);
      break;
    case TweenProperty::LocalPosition:
      tr.SetLocalPosition(t.from + (t.to - t.from) * eased);
      break;
    case TweenProperty::LocalScale:
      tr.SetLocalScale(t.from + (t.to - t.from) * eased);
      break;
    case TweenProperty::RotateAround:
      // Computed afresh from the start rotation, so rounding does not build up; 720 degrees at 0.5
      // gives one full turn.
      tr.SetLocalRotation(t.startRotation *
                          glm::angleAxis(glm::radians(t.degrees * eased), t.axis));
      break;
  }
}

void Tweens::Kill(const GameObject& target) {
  for (auto& t : tweens_) {
    if (t->target == &target) t->killed = true;
  }
}

void Tweens::KillAll() {
  for (auto& t : tweens_) t->killed = true;
}

void Tweens::Tick(float dt) {
  // Tweens started by a completion callback begin on the next tick.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Callbacks may grow the vector, but each tween has its own allocation, so this reference
    // stays valid.
    Tween& t = *tweens_[i];
    if (!t.isAlive()) continue;
    float step = dt;
    if (t.delay > 0.0f) {
      t.delay -= step;
      if (t.delay > 0.0f) continue;
      // Time left over after the delay counts as motion: delay 0.1 with dt 0.25 leaves a step of
      // 0.15.
      step = -t.delay;
      t.delay = 0.0f;
    }
    t.elapsed += step;
    if (t.duration <= 0.0f) t.elapsed = t.duration;
    while (t.elapsed >= t.duration && t.isAlive()) {
      const bool endless = t.loops < 0;
      ++t.loopsDone;
      // A yo-yo loop is two legs; a plain tween is one leg.
      const bool lastLeg = !endless && t.loopsDone >= std::max(1, t.loops);
      // A zero duration must finish even when endless, or subtracting it below would loop forever.
      if (lastLeg || t.duration <= 0.0f) {
        Apply(t, Evaluate(t.ease, t.backwards ? 0.0f : 1.0f));
        t.completed = true;
        if (t.onComplete) t.onComplete();
        break;
      }
      // The surplus carries into the next leg: elapsed 1.2 with duration 0.5 passes two legs and
      // leaves 0.2.
      t.elapsed -= t.duration;
      t.backwards = !t.backwards;
    }
    if (!t.isAlive()) continue;
    float u = std::clamp(t.elapsed / t.duration, 0.0f, 1.0f);
    // Mirrored before easing, so the return leg retraces the same curve.
    if (t.backwards) u = 1.0f - u;
    Apply(t, Evaluate(t.ease, u));
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t->isAlive(); });
}

// Tests each flag because killed tweens stay in the vector until Tick ends.
std::size_t Tweens::count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(),
                    [](const std::unique_ptr<Tween>& t) { return t->isAlive(); }));
}

std::size_t Tweens::countOn(const GameObject& target) const {
  return static_cast<std::size_t>(std::count_if(
      tweens_.begin(), tweens_.end(),
      [&target](const std::unique_ptr<Tween>& t) { return t->isAlive() && t->target == &target; }));
}

}  // namespace pitfolk
