#pragma once
// The stored form of a UTC date-time: month/day/year hours:minutes:seconds, whole seconds,
// the same on every device whatever its language.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pitfolk {

class DateTimeText {
 public:
  DateTimeText() = delete;

  // "12/22/2026 19:05:09" for that moment; fractions of a second are dropped.
  [[nodiscard]] static std::string Format(double unixSeconds);
  // The whole seconds since 1970 of a text Format wrote; nullopt for anything else (empty,
  // other patterns, impossible dates, trailing characters).
  [[nodiscard]] static std::optional<int64_t> Parse(std::string_view text);
};

}  // namespace pitfolk
