#pragma once
// The shortest text that reads back as the same number: 60 prints as "60", 0.1f as "0.1".
#include <cmath>
#include <string>

#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <cstdlib>
#else
#include <charconv>
#endif

namespace pitfolk {

namespace number_text_detail {

#ifdef __EMSCRIPTEN__
// The browser build's standard library has no floating-point to_chars: the same rule by hand.
// Fewest significant digits that read back, then whichever of plain and exponent form is
// shorter (plain on a tie), as to_chars chooses.
template <typename T>
std::string Shortest(T value, int maxDigits) {
  auto readsBack = [value](const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr) == value;
    return std::strtod(text, nullptr) == value;
  };
  char exponentForm[64];
  for (int digits = 0; digits < maxDigits; ++digits) {
    std::snprintf(exponentForm, sizeof exponentForm, "%.*e", digits, static_cast<double>(value));
    if (readsBack(exponentForm)) break;
  }
  // Trailing zeros of the mantissa carry nothing ("1.50e+00" cannot happen, "1e+30" can).
  char plainForm[400];
  for (int decimals = 0; decimals < 340; ++decimals) {
    std::snprintf(plainForm, sizeof plainForm, "%.*f", decimals, static_cast<double>(value));
    if (readsBack(plainForm)) break;
  }
  const std::string exponent = exponentForm;
  const std::string plain = plainForm;
  return plain.size() <= exponent.size() ? plain : exponent;
}
#else
template <typename T>
std::string Shortest(T value, int /*maxDigits*/) {
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}
#endif

}  // namespace number_text_detail

// NaN and the infinities print as "nan", "inf" and "-inf", the words the readers take back.
inline std::string ShortestText(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return number_text_detail::Shortest(value, 9);
}

inline std::string ShortestText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return number_text_detail::Shortest(value, 17);
}

}  // namespace pitfolk
