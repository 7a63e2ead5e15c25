/*
 * Works out the credit for an absence and the text that describes it. Compute splits the absence
 * into whole seconds at the full and the reduced rate, turns each part into a count and adds the
 * two. Float times pass through Truncate and products through SaturatingMultiply, so extreme input
 * ends at a limit instead of overflowing. Nothing here keeps state or touches the game's counts.
 */
#include "game/flow/offline_catch_up.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "game/state/game_state.h"

namespace pitfolk {

// Dividing the limit by a tests for overflow before it happens; the zero check keeps that division
// valid.
uint64_t OfflineCatchUp::SaturatingMultiply(uint64_t a, uint64_t b) {
  if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) {
    return std::numeric_limits<uint64_t>::max();
  }
  return a * b;
}

int64_t OfflineCatchUp::Truncate(float x) {
  // Written as a negated comparison so that NaN, which fails every comparison, also lands here;
  // converting it to an integer would be undefined.
  if (!(x > 0.0f)) return 0;
  // 2^63 is exactly representable as a float; anything at or above it saturates.
  if (x >= 9.2233720368547758e18f) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(x);
}

OfflineCatchUp OfflineCatchUp::Compute(int32_t perSecond, float reductionFactor,
                                       float windowSeconds, float absenceSeconds) {
  OfflineCatchUp c;
  if (perSecond < 0 || !std::isfinite(absenceSeconds) || absenceSeconds < 0.0f) return c;
  const auto rate = static_cast<uint64_t>(perSecond);
  // An absence equal to the window still counts wholly at the full rate.
  if (windowSeconds < absenceSeconds) {
    c.reduced = true;
    c.fullRateSeconds = Truncate(windowSeconds);
    // Both times are truncated before subtracting: 185.9 s against a 180 s window leaves 5 s.
    c.reducedSeconds = Truncate(absenceSeconds) - c.fullRateSeconds;
    if (c.reducedSeconds < 0) c.reducedSeconds = 0;
    c.fullRateCredit = SaturatingMultiply(static_cast<uint64_t>(c.fullRateSeconds), rate);
    // The reduced part is worked in 32-bit floats: seconds times rate, times the factor.
    const uint64_t reducedAtFullRate =
        SaturatingMultiply(static_cast<uint64_t>(c.reducedSeconds), rate);
    const float reducedFloat = static_cast<float>(reducedAtFullRate) * reductionFactor;
    c.reducedCredit = static_cast<uint64_t>(Truncate(reducedFloat));
  } else {
    c.fullRateSeconds = Truncate(absenceSeconds);
    c.fullRateCredit = SaturatingMultiply(static_cast<uint64_t>(c.fullRateSeconds), rate);
  }
  c.total = GameState::SaturatingAdd(c.fullRateCredit, c.reducedCredit);
  return c;
}

// Each unit is cut down to whole ones: 8000 s is 133 min, shown as "2 h 13 min", and 90000 s is "1
// d 1 h" with no minutes.
std::string OfflineCatchUp::AwayText(float absenceSeconds) {
  const int64_t seconds = Truncate(absenceSeconds);
  const int64_t minutes = std::max<int64_t>(seconds / 60, 1);
  const int64_t hours = minutes / 60;
  const int64_t days = hours / 24;
  std::string away = "You were away ";
  if (days > 0) return away + std::to_string(days) + " d " + std::to_string(hours % 24) + " h";
  if (hours > 0) {
    return away + std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min";
  }
  return away + std::to_string(minutes) + " min";
}

}  // namespace pitfolk
