#pragma once
// The scene file's values for the boosts and objectives that the game flow's tables do not hold:
// the first-time hints of the two boost buttons and the objective label's editor text. Read from
// the [boosts] table.
#include <string>

namespace pitfolk {

class TomlReader;

struct BoostsData {
  // The text hints shown when each boost is first used.
  std::string sizeBoostHint;
  std::string moveHoleHint;
  // What the objective label reads until an objective above the population is written in; it
  // stays when every objective was reached before the scene started.
  std::string objectiveText;

  // Reads [boosts]; problems go to the reader.
  static void Read(TomlReader& r, BoostsData& out);
};

}  // namespace pitfolk
