#pragma once
// The one command line: `pitfolk` plays in a window, `run` plays headless, `shot` saves a frame,
// `demo` opens a demo screen, `prefs` and `sim` are the save inspector and the simulated players.
// The flags of the first versions (--headless, --screenshot FILE, --demo NAME) still work.
#include <string>
#include <vector>

#include "app/app_options.h"

namespace pitfolk {

// Exit status of every command: done, failed while running, or not understood.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Command {
  enum class Kind { Play, Run, Shot, Prefs, Sim, Exit };
  Kind kind = Kind::Play;
  AppOptions app;  // Play, Run, Shot
  // Prefs and Sim: the words after "prefs" or "sim", as given.
  std::vector<std::string> prefsArgs;
  std::vector<std::string> simArgs;
  // Exit: the status and what to print, on stdout for 0 (help, version), else on stderr.
  int exitCode = kExitOk;
  std::string message;
};

class CommandLine {
 public:
  [[nodiscard]] static Command Parse(int argc, const char* const* argv);
  // The version line `--version` prints.
  [[nodiscard]] static std::string VersionLine();
};

}  // namespace pitfolk
