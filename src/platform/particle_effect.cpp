/*
 * Supplies the frame time that advances playedFor, read from platform()'s clock.
 */
#include "platform/particle_effect.h"

#include "platform/platform.h"

namespace pitfolk {

float ParticleEffect::FrameDelta() const {
  return platform().time.deltaTime;
}

}  // namespace pitfolk
