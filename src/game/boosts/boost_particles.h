#pragma once
// The boost effects: every child of the controller's sizeBoostParticlesParent carries one, and a
// fever or a size boost plays or stops them all together.
namespace pitfolk {

class GameObject;

class BoostParticles {
 public:
  // Plays (or stops) the particle effect of every child of `parent`; a null parent does nothing.
  static void Play(const GameObject* parent);
  static void Stop(const GameObject* parent);
};

}  // namespace pitfolk
