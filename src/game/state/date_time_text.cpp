/*
 * Converts between a moment in seconds and its fixed-width text, with CivilTime as the middle step
 * both ways. Parsing moves one cursor through the text and checks the shape first, then the
 * ranges, and only then converts.
 */
#include "game/state/date_time_text.h"

#include <cmath>
#include <cstdio>

#include "platform/clock.h"

namespace pitfolk {

namespace {

// Reads exactly `digits` decimal digits at text[pos]; advances pos.
bool ReadNumber(std::string_view text, std::size_t& pos, int digits, int& out) {
  // Checked for the whole field at once, so the loop below can index freely.
  if (pos + static_cast<std::size_t>(digits) > text.size()) return false;
  int value = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = text[pos++];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Written only when every digit passed; after a failure pos may already have moved.
  out = value;
  return true;
}

bool ReadChar(std::string_view text, std::size_t& pos, char expected) {
  if (pos >= text.size() || text[pos] != expected) return false;
  ++pos;
  return true;
}

}  // namespace

std::string DateTimeText::Format(double unixSeconds) {
  // Rounds down, not toward zero: -0.5 falls in the last second of 1969, not the first of 1970.
  const CivilTime t = Clock::ToCivil(std::floor(unixSeconds));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                t.minute, t.second);
  return buf;
}

std::optional<int64_t> DateTimeText::Parse(std::string_view text) {
  CivilTime t;
  std::size_t pos = 0;
  const bool shaped = ReadNumber(text, pos, 2, t.month) && ReadChar(text, pos, '/') &&
                      ReadNumber(text, pos, 2, t.day) && ReadChar(text, pos, '/') &&
                      ReadNumber(text, pos, 4, t.year) && ReadChar(text, pos, ' ') &&
                      ReadNumber(text, pos, 2, t.hour) && ReadChar(text, pos, ':') &&
                      ReadNumber(text, pos, 2, t.minute) && ReadChar(text, pos, ':') &&
                      ReadNumber(text, pos, 2, t.second) && pos == text.size();
  if (!shaped) return std::nullopt;
  // Two digits allow up to 99, so 24:00:00 has the right shape and is refused here.
  if (!Clock::IsCalendarDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 ||
      t.second > 59) {
    return std::nullopt;
  }
  return static_cast<int64_t>(Clock::FromCivil(t));
}

}  // namespace pitfolk
