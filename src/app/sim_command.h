#pragma once
// `pitfolk sim ...`: whole games played headless by simulated players (see sim_bot.h).
#include <ostream>
#include <string>
#include <vector>

namespace pitfolk {

// Exit code 0 on success, 1 when a game could not be played or a file not written, 2 on a
// malformed command line.
int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pitfolk
