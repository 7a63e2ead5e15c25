#pragma once
// Where the particles of an effect are after it has played for a while. Computed
// from the time alone (no per-particle state), so a frame is the same every run.
//
// Kinds: "dna" (a helix rising while the finger touches), "fever" (flames over the
// field), "size_boost", "aura" or "x2" (a widening ring of sparks), "puff" or
// "spawn" (a building's smoke puff), "burst" or "reward" (confetti thrown up and
// falling). Other kinds draw as "burst".
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/particle.h"

namespace pitfolk {

class ParticlePattern {
 public:
  // Replaces out with the live particles.
  static void Evaluate(std::string_view kind, float playedFor, bool loop, float duration,
                       glm::vec4 color, std::vector<Particle>& out);
};

}  // namespace pitfolk
