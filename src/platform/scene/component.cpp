/*
 * Gives a component its way to the object, scene and scheduler around it, all through gameObject_,
 * which is null until GameObject::Attach sets it, so a component's constructor must not call these
 * methods.
 */
#include "platform/scene/component.h"

#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace pitfolk {

Transform& Component::transform() const {
  return gameObject_->transform();
}

Platform& Component::platform() const {
  return gameObject_->platform();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy() && !gameObject_->isDestroyed();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the object is inactive or the component not yet created, only the flag changes;
  // Scene::Activate or EndBuild reads it later.
  if (!gameObject_->activeInHierarchy() || !created_ || destroyed_) return;
  if (enabled) {
    gameObject_->scene().Activate(*this);
  } else {
    // Disabling leaves routines running; deactivating the object stops them.
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // An inactive object cannot run routines, as on the engines the game was made for.
  if (!gameObject_->activeInHierarchy() || destroyed_) return {};
  Platform& p = platform();
  return p.routines.Start(this, std::move(routine), p.time.time, p.time.frameCount);
}

void Component::StopRoutine(RoutineHandle handle) {
  platform().routines.Stop(handle);
}

void Component::StopAllRoutines() {
  platform().routines.StopAll(this);
}

}  // namespace pitfolk
