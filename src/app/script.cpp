/*
 * Turns a play script into a list of actions ordered by time. Load reads the file and passes its
 * text to Parse, which splits each line into a time, an action and arguments, and has CheckArgs
 * judge the words. Arguments stay as text even where they were checked as numbers. The first bad
 * line ends the parse with its number in the message, and the caller's list is replaced only when
 * the whole script is good.
 */
#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace pitfolk {

namespace {

// Comes to 3155760000, which the clock error message repeats as plain text; change both together.
constexpr double kMaxClockShiftSeconds = 100.0 * 365.25 * 86400.0;

// The whole word must be used up, so "1.5x" fails, and isfinite turns away "nan", "inf" and
// overflows such as "1e999". The output may be written even when the result is false.
bool ParseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && std::isfinite(out);
}

// Checks one action's words; returns an empty text when they are fine.
std::string CheckArgs(const ScriptAction& a) {
  const auto& v = a.args;
  // A count of 0 refuses any argument, which is how up and quit use it.
  auto numbers = [&](std::size_t count, const char* usage) -> std::string {
    if (v.size() != count) return std::string("expected ") + usage;
    for (const auto& w : v) {
      double d = 0;
      if (!ParseNumber(w, d)) return "'" + w + "' is not a number; expected " + usage;
    }
    return {};
  };
  auto oneOf = [&](std::initializer_list<const char*> words, const char* usage) -> std::string {
    if (v.size() != 1) return std::string("expected ") + usage;
    for (const char* w : words) {
      if (v[0] == w) return {};
    }
    return "'" + v[0] + "': expected " + usage;
  };
  const std::string& n = a.action;
  // The joined usage text lives until the return expression is finished, and the result holds its
  // own copy.
  if (n == "down" || n == "move") return numbers(2, (n + " X Y").c_str());
  if (n == "up") return numbers(0, "no arguments after up");
  if (n == "hold") return numbers(3, "hold X Y SECONDS");
  if (n == "swipe") return numbers(5, "swipe X1 Y1 X2 Y2 SECONDS");
  if (n == "hold-agent") return numbers(1, "hold-agent SECONDS");
  if (n == "press") return v.size() == 1 ? std::string() : "expected press OBJECT";
  if (n == "call") {
    // The dot must have something on both sides: "Shop.Open" passes, ".Open" and "Shop." do not.
    if (v.size() != 1 || v[0].find('.') == std::string::npos || v[0].front() == '.' ||
        v[0].back() == '.') {
      return "expected call Component.Operation";
    }
    return {};
  }
  // Words were already split at whitespace, so "expect title New Game" arrives as three arguments
  // and the exact spacing is gone.
  if (n == "expect") {
    // The value may hold spaces (a label's text): every word after the key.
    return v.size() >= 2 ? std::string() : "expected expect KEY VALUE";
  }
  if (n == "key") return oneOf({"SPACE", "w", "h"}, "key SPACE|w|h");
  if (n == "focus") return oneOf({"lost", "gained"}, "focus lost|gained");
  if (n == "quit") return numbers(0, "no arguments after quit");
  if (n == "network") return oneOf({"on", "off"}, "network on|off");
  if (n == "ads") return oneOf({"watch", "skip", "card"}, "ads watch|skip|card");
  if (n == "clock") {
    double d = 0;
    // The sign is required: "+3600" passes, "3600" does not. The count is tested first because
    // v[0] needs an argument to exist.
    if (v.size() != 1 || (v[0].front() != '+' && v[0].front() != '-') || !ParseNumber(v[0], d)) {
      return "expected clock +SECONDS (or -SECONDS to set the clock back)";
    }
    // Far shifts overflow the clock's date arithmetic; a century covers every offline case.
    if (std::fabs(d) > kMaxClockShiftSeconds) {
      return "clock shift " + v[0] + " is beyond 100 years (3155760000 seconds)";
    }
    return {};
  }
  return "unknown action '" + n + "'";
}

}  // namespace

bool Script::Parse(const std::string& text, std::vector<ScriptAction>& actions,
                   std::string& error) {
  std::vector<ScriptAction> parsed;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // getline leaves the carriage return of a CRLF line in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string first;
    // Skipped lines were counted already, so messages match the line numbers in an editor. A #
    // marks a comment only as the first character of the first word.
    if (!(words >> first) || first[0] == '#') continue;
    ScriptAction a;
    a.line = number;
    if (!ParseNumber(first, a.at) || a.at < 0.0) {
      error = "line " + std::to_string(number) + ": '" + first +
              "' is not a time in game seconds (expected <seconds> <action> [args])";
      return false;
    }
    if (!(words >> a.action)) {
      error = "line " + std::to_string(number) + ": missing action after the time";
      return false;
    }
    std::string w;
    while (words >> w) a.args.push_back(w);
    const std::string problem = CheckArgs(a);
    if (!problem.empty()) {
      error = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
    parsed.push_back(std::move(a));
  }
  // Lines may be written in any order; a stable sort keeps actions with equal times in the order
  // they were written.
  std::stable_sort(parsed.begin(), parsed.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  actions = std::move(parsed);
  return true;
}

bool Script::Load(const std::string& path, std::vector<ScriptAction>& actions, std::string& error) {
  std::string text;
  std::string why;
  if (ReadRegularFile(path, text, why) != ReadOutcome::kOk) {
    error = "cannot read script " + path + " (" + why + ")";
    return false;
  }
  if (!Parse(text, actions, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace pitfolk
