#pragma once
// The answer of one caller's last cast, kept so that asking the very same cast again costs
// almost nothing while nothing near it has changed: a standing agent probes the same spot
// every other step. The world decides when the answer still holds; the caller only keeps it.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/body_id.h"

namespace pitfolk {

class PhysicsWorld;

struct CastMemo {
  // The bodies the cast looked at, and whether each counted (enabled, on a layer of the mask).
  struct Candidate {
    BodyId body;
    bool counted = false;
  };
  static constexpr int kMaxCandidates = 8;

  const PhysicsWorld* world = nullptr;  // null: nothing kept
  std::uint64_t stamp = 0;
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f};
  float radius = 0.0f;
  float maxDistance = 0.0f;
  std::uint32_t mask = 0;
  bool found = false;
  BodyId hit;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  int candidateCount = 0;
  Candidate candidates[kMaxCandidates];
};

// The same for an overlap query over every layer: the bodies found, kept while nothing near the
// sphere has changed.
struct OverlapMemo {
  const PhysicsWorld* world = nullptr;  // null: nothing kept
  std::uint64_t stamp = 0;
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  std::vector<BodyId> found;
};

}  // namespace pitfolk
