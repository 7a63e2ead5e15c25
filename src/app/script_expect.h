#pragma once
// The script's `expect KEY VALUE`: one value of the headless report, looked up and compared with
// what the script says it should be at that line's time.
#include <string>

#include <nlohmann/json.hpp>

namespace pitfolk {

// KEY is a field ("numStickmanKilled", or "fields.numStickmanKilled"), or a value of another
// part of the report: "labels.NAME", "active.NAME", "store.KEY", "scene", "gameSeconds".
// VALUE is compared as the report holds it: a number as a number (a float field matches the
// decimal it was set from: 2.2 finds 2.200000047683716), true or false, null for a missing
// label, any other text exactly. False with `found` saying what the report holds instead.
bool MatchesReport(const nlohmann::ordered_json& report, const std::string& key,
                   const std::string& expected, std::string& found);

}  // namespace pitfolk
