#pragma once
// A headless script: one timed action a line, "<game-seconds> <action> [args]".
// Blank lines and lines starting with # are skipped.
#include <string>
#include <vector>

namespace pitfolk {

struct ScriptAction {
  double at = 0.0;
  std::string action;
  std::vector<std::string> args;
  int line = 0;
};

class Script {
 public:
  // Checks every line before the run; on the first bad one returns false with
  // "line N: ..." in `error`.
  static bool Parse(const std::string& text, std::vector<ScriptAction>& actions,
                    std::string& error);
  static bool Load(const std::string& path, std::vector<ScriptAction>& actions, std::string& error);
};

}  // namespace pitfolk
