/*
 * Splits an override at its first equals sign, so the value may contain more of them, and leaves
 * out untouched on failure.
 */
#include "scenes/scene_override.h"

namespace pitfolk {

bool ParseSceneOverride(std::string_view text, SceneOverride& out, std::string& message) {
  const std::size_t equals = text.find('=');
  const std::string_view key = text.substr(0, equals);
  // The search for a dot comes first: finding one proves the key isn't empty, which front() and
  // back() require.
  const bool dotted = key.find('.') != std::string_view::npos && key.front() != '.' &&
                      key.back() != '.' && key.find(' ') == std::string_view::npos;
  if (equals == std::string_view::npos || key.empty() || !dotted || equals + 1 == text.size()) {
    message = "'" + std::string(text) + "': expected TABLE.KEY=VALUE";
    return false;
  }
  out.key = std::string(key);
  out.value = std::string(text.substr(equals + 1));
  return true;
}

}  // namespace pitfolk
