#pragma once
// One body starting to overlap a trigger volume during a step.
#include "platform/physics/body_id.h"

namespace pitfolk {

struct TriggerEntry {
  BodyId trigger;
  BodyId other;
};

}  // namespace pitfolk
