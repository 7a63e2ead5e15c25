#pragma once
// The UTC clock the game reads. Headless it is the start time plus game time plus
// scripted shifts, so runs repeat; windowed it is the system clock plus shifts.
#include <cstdint>

namespace pitfolk {

struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  // Seconds since 1970-01-01T00:00:00Z.
  [[nodiscard]] double NowUnixSeconds() const;
  [[nodiscard]] CivilTime NowUtc() const { return ToCivil(NowUnixSeconds()); }

  void UseSystemTime() { simulated_ = false; }
  void UseGameTime(double startUnixSeconds) {
    simulated_ = true;
    start_ = startUnixSeconds;
  }
  void SetGameTime(double seconds) { gameTime_ = seconds; }
  // A player changing the phone's clock: forward or back.
  void Shift(double seconds) { shift_ += seconds; }

  static CivilTime ToCivil(double unixSeconds);
  static double FromCivil(const CivilTime& t);
  // Whether the day exists: 2028-02-29 does, 2026-02-30 does not.
  static bool IsCalendarDate(int year, int month, int day);
  // "2026-12-22T10:00:00Z" (the Z and seconds optional); false on malformed text or a day the
  // calendar lacks.
  static bool ParseIso8601(const char* text, double& unixSeconds);

 private:
  bool simulated_ = false;
  double start_ = 0.0;
  double gameTime_ = 0.0;
  double shift_ = 0.0;
};

}  // namespace pitfolk
