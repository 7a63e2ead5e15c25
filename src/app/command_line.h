#pragma once
// Reads the command line into AppOptions; the prefs tool is dispatched before this.
#include <string>

#include "app/app_options.h"

namespace pitfolk {

class CommandLine {
 public:
  enum class Outcome { Run, Exit };
  // On Exit, `exitCode` is 0 for --help and 2 for a malformed line (message in `message`).
  static Outcome Parse(int argc, const char* const* argv, AppOptions& options, int& exitCode,
                       std::string& message);
};

}  // namespace pitfolk
