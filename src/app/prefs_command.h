#pragma once
// `pitfolk prefs ...`: the save inspector for players and developers.
#include <ostream>
#include <string>
#include <vector>

namespace pitfolk {

// ARGS are the words after "prefs":
//   list | get KEY | set KEY int|float|text VALUE | clear | export FILE | import FILE
//   [--data-dir DIR]
// Every change is saved at once. Returns 0 when done, 2 for a usage error, 1 for a failure.
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pitfolk
