/*
 * Finds one value of a JSON report by its key and compares it with the text a script expects.
 * Lookup picks the section and the entry, then MatchesReport chooses the comparison by the value's
 * JSON type and hands numbers to SameNumber. On a mismatch or a missing key `found` is filled for
 * the message; on a match it is left as it was.
 */
#include "app/script_expect.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace pitfolk {

namespace {

// The part of the report a key names and the name inside it; a bare key is a field.
const nlohmann::ordered_json* Lookup(const nlohmann::ordered_json& report, const std::string& key,
                                     std::string& part) {
  for (const char* p : {"fields", "labels", "active", "store"}) {
    const std::string prefix = std::string(p) + ".";
    // A match at position 0 only, so this is a starts-with test. The prefix includes the dot:
    // "storeCount" does not count as "store." and is looked up among the fields.
    if (key.rfind(prefix, 0) != 0) continue;
    part = p;
    const auto section = report.find(p);
    if (section == report.end()) return nullptr;
    const auto it = section->find(key.substr(prefix.size()));
    return it != section->end() ? &*it : nullptr;
  }
  if (key == "scene" || key == "gameSeconds") {
    part = "report";
    const auto it = report.find(key);
    return it != report.end() ? &*it : nullptr;
  }
  part = "fields";
  const auto section = report.find("fields");
  if (section == report.end()) return nullptr;
  const auto it = section->find(key);
  return it != section->end() ? &*it : nullptr;
}

bool WholeText(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod sets errno only on failure, so an old ERANGE would otherwise reject a good number.
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  // The end check refuses "2.2x", and isfinite refuses "inf" and "nan", which strtod accepts.
  return end == text.c_str() + text.size() && errno == 0 && std::isfinite(out);
}

bool SameNumber(const nlohmann::ordered_json& actual, const std::string& expected) {
  // Integers are compared as 64-bit values because a double merges neighbours above 2^53, such as
  // 9007199254740992 and 9007199254740993. "2.0" does not match an integer 2, since parsing stops
  // at the point.
  if (actual.is_number_unsigned() || actual.is_number_integer()) {
    char* end = nullptr;
    errno = 0;
    if (actual.is_number_unsigned()) {
      const unsigned long long e = std::strtoull(expected.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps, turning "-1" into 18446744073709551615.
      return expected[0] != '-' && end == expected.c_str() + expected.size() && errno == 0 &&
             e == actual.get<std::uint64_t>();
    }
    const long long e = std::strtoll(expected.c_str(), &end, 10);
    return end == expected.c_str() + expected.size() && errno == 0 &&
           e == actual.get<std::int64_t>();
  }
  double e = 0.0;
  if (!WholeText(expected, e)) return false;
  const double a = actual.get<double>();
  // The game's values are 32-bit floats, reported as doubles.
  return e == a || static_cast<float>(e) == static_cast<float>(a);
}

}  // namespace

bool MatchesReport(const nlohmann::ordered_json& report, const std::string& key,
                   const std::string& expected, std::string& found) {
  std::string part;
  const nlohmann::ordered_json* actual = Lookup(report, key, part);
  if (actual == nullptr) {
    found = "nothing (the report's " + part + " have no " + key + ")";
    return false;
  }
  // Stays false for an array or object, so those never match.
  bool same = false;
  if (actual->is_number()) {
    same = SameNumber(*actual, expected);
  } else if (actual->is_boolean()) {
    same = expected == (actual->get<bool>() ? "true" : "false");
  } else if (actual->is_null()) {
    same = expected == "null";
  } else if (actual->is_string()) {
    same = expected == actual->get<std::string>();
  }
  if (!same) {
    // Strings are shown without the quotes dump would add; the replace handler keeps invalid UTF-8
    // from throwing.
    found = actual->is_string()
                ? actual->get<std::string>()
                : actual->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  return same;
}

}  // namespace pitfolk
