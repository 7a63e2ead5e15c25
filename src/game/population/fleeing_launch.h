#pragma once
// The fleeing event's launch routine, run by the fleeing schedule when its physics step finds the
// wait over: an alert for three seconds, then one agent in front of the hole turns and runs.
// Also the band of the field it is picked from.
#include <glm/vec3.hpp>

#include "platform/routine/routine.h"

namespace pitfolk {

class FleeingSchedule;

// Seconds the on-screen alert shows before the agent runs.
inline constexpr float kFleeingAlertSeconds = 3.0f;
// The band behind the hole: z strictly between the hole's z + 1.5 and + 3.1, x strictly between
// -1 and 1 (world x, whatever the hole's).
inline constexpr float kLaunchBandNearZ = 1.5f;
inline constexpr float kLaunchBandFarZ = 3.1f;
inline constexpr float kLaunchBandHalfWidth = 1.0f;

[[nodiscard]] bool InFleeingLaunchBand(glm::vec3 agent, glm::vec3 hole);

// StartFleeingStickman: alert, wait, then an agent of the band (picked at random among the field's
// agents, again and again until one is in the band) gets the alert marker, the tutorial's
// attention and starts fleeing. With nobody in the band the launch is dropped.
Routine StartFleeingStickman(FleeingSchedule& schedule);

}  // namespace pitfolk
