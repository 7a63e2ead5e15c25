#pragma once
// What one key of the save store holds: a 32-bit int, a 32-bit float or a text.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pitfolk {

// The numbers are written to disk; never renumber them.
enum class StoreKind : int32_t { kInt = 1, kFloat = 2, kText = 3 };

using StoreValue = std::variant<int32_t, float, std::string>;
// Sorted by key, looked up by string_view without building a string.
using StoreMap = std::map<std::string, StoreValue, std::less<>>;

[[nodiscard]] inline StoreKind KindOf(const StoreValue& value) {
  switch (value.index()) {
    case 0:
      return StoreKind::kInt;
    case 1:
      return StoreKind::kFloat;
    default:
      return StoreKind::kText;
  }
}

// "int", "float" or "text": the words of the prefs tool and of exported files.
[[nodiscard]] inline const char* KindName(StoreKind kind) {
  switch (kind) {
    case StoreKind::kInt:
      return "int";
    case StoreKind::kFloat:
      return "float";
    case StoreKind::kText:
      return "text";
  }
  return "unknown";
}

[[nodiscard]] inline std::optional<StoreKind> ParseKindName(std::string_view name) {
  if (name == "int") return StoreKind::kInt;
  if (name == "float") return StoreKind::kFloat;
  if (name == "text") return StoreKind::kText;
  return std::nullopt;
}

}  // namespace pitfolk
