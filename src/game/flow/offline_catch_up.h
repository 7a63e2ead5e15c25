#pragma once
// What the game credits for the time it was away: the full production rate for a short window,
// then a fraction of it. Computed in the widths the save format and the HUD rely on (32-bit
// float seconds, 64-bit counts), and never negative or wrapped.
#include <cstdint>
#include <string>

namespace pitfolk {

struct OfflineCatchUp {
  // Whether the absence was longer than the full-rate window.
  bool reduced = false;
  // Whole seconds credited at the full rate (the window, or the whole absence).
  int64_t fullRateSeconds = 0;
  // Whole seconds beyond the window, credited at the reduced rate.
  int64_t reducedSeconds = 0;
  uint64_t fullRateCredit = 0;
  uint64_t reducedCredit = 0;
  // Everything credited; the offline recap shows it.
  uint64_t total = 0;

  // perSecond: humans per second; reductionFactor: share of the rate after the window;
  // windowSeconds and absenceSeconds as the game holds them. A negative or non-finite absence
  // and a negative rate credit nothing.
  [[nodiscard]] static OfflineCatchUp Compute(int32_t perSecond, float reductionFactor,
                                              float windowSeconds, float absenceSeconds);

  // a * b, stopping at the largest count instead of wrapping (GameState::SaturatingAdd adds).
  [[nodiscard]] static uint64_t SaturatingMultiply(uint64_t a, uint64_t b);
  // "You were away 2 h 13 min" for the seconds away: days and hours, hours and minutes, or
  // minutes alone (at least one); nothing odd for a negative or non-finite time.
  [[nodiscard]] static std::string AwayText(float absenceSeconds);
  // x truncated toward zero; 0 for NaN or below zero, the largest int64 above its range.
  [[nodiscard]] static int64_t Truncate(float x);
};

}  // namespace pitfolk
