/*
 * Tells the UTC time and converts between Unix seconds and calendar fields. The conversions use
 * plain arithmetic, so the machine's time zone plays no part. Both directions count years from
 * March and group them into 400-year eras of 146097 days, so ToCivil undoes FromCivil for a real
 * date. ParseIso8601 checks the fields before it calls FromCivil, which checks nothing itself.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace pitfolk {

namespace {
// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count with the previous year, which puts the leap day at the year's end.
  // 1970-01-01 becomes day 306 of year 1969, and the result is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

double Clock::NowUnixSeconds() const {
  if (simulated_) return start_ + gameTime_ + shift_;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count() + shift_;
}

CivilTime Clock::ToCivil(double unixSeconds) {
  const auto total = static_cast<std::int64_t>(std::floor(unixSeconds));
  std::int64_t days = total / 86400;
  std::int64_t rem = total % 86400;
  // Division truncates toward zero, so a time before 1970 borrows a day: -1 gives day -1 and
  // second 86399, which is 1969-12-31T23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Leap days come out before the division, or the era's last day would land in year 400: day
  // 146096 gives 145999 / 365 = 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  CivilTime t;
  t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

double Clock::FromCivil(const CivilTime& t) {
  const std::int64_t days =
      DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  const std::int64_t seconds = static_cast<std::int64_t>(t.hour) * 3600 +
                               static_cast<std::int64_t>(t.minute) * 60 + t.second;
  return static_cast<double>(days * 86400 + seconds);
}

bool Clock::IsCalendarDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool Clock::ParseIso8601(const char* text, double& unixSeconds) {
  CivilTime t;
  int consumed = 0;
  const int n = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour,
                            &t.minute, &t.second, &consumed);
  // Without seconds the first scan stops before %n, so the text is scanned again from its start.
  if (n < 6) {
    t.second = 0;
    consumed = 0;
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &consumed) < 5) {
      return false;
    }
  }
  const char* rest = text + consumed;
  // An offset such as +02:00 is refused here, not read as UTC.
  if (std::strcmp(rest, "") != 0 && std::strcmp(rest, "Z") != 0) return false;
  // Second 60 passes as a leap second; FromCivil carries 23:59:60 into the next day's 00:00:00.
  if (!IsCalendarDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 60 ||
      t.hour < 0 || t.minute < 0 || t.second < 0) {
    return false;
  }
  unixSeconds = FromCivil(t);
  return true;
}

}  // namespace pitfolk
