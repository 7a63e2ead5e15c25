#pragma once
// `pitfolk prefs ...`: the save inspector for players and developers.
#include <ostream>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"

namespace pitfolk {

// The check `prefs import` makes, on TEXT named NAME in messages: every entry, or why not.
bool ParseImportText(const std::string& text, const std::string& name,
                     std::vector<KeyValueStore::Entry>& entries, std::string& error);
// The JSON `prefs export` writes for ENTRIES; false when a text cannot be carried.
bool ExportText(const std::vector<KeyValueStore::Entry>& entries, std::string& text,
                std::string& error);

// ARGS are the words after "prefs":
//   list | get KEY | set KEY int|float|text VALUE | clear | export FILE | import FILE
//   [--data-dir DIR]
// Every change is saved at once. Returns 0 when done, 2 for a usage error, 1 for a failure.
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pitfolk
