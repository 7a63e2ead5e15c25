/*
 * Copies three hint and label texts from the reader by dotted key, overwriting `out`.
 */
#include "scenes/boosts_data.h"

#include "scenes/toml_reader.h"

namespace pitfolk {

void BoostsData::Read(TomlReader& r, BoostsData& out) {
  out.sizeBoostHint = r.Text("boosts.sizeBoostHint");
  out.moveHoleHint = r.Text("boosts.moveHoleHint");
  out.objectiveText = r.Text("boosts.objectiveText");
}

}  // namespace pitfolk
