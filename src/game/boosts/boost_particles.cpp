/*
 * Starts or stops the particle effects under one parent as a group, walking its children and
 * passing over any that carry no ParticleEffect, so the parent may hold other objects too.
 */
#include "game/boosts/boost_particles.h"

#include "platform/particle_effect.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

void BoostParticles::Play(const GameObject* parent) {
  if (parent == nullptr) return;
  for (const GameObject* child : parent->children()) {
    if (auto* effect = child->GetComponent<ParticleEffect>()) effect->Play();
  }
}

void BoostParticles::Stop(const GameObject* parent) {
  if (parent == nullptr) return;
  for (const GameObject* child : parent->children()) {
    if (auto* effect = child->GetComponent<ParticleEffect>()) effect->Stop();
  }
}

}  // namespace pitfolk
