#include "scenes/population_data.h"

#include "scenes/toml_reader.h"

namespace pitfolk {

void PopulationData::Read(TomlReader& r, PopulationData& out) {
  const std::string a = "population.agent.";
  out.mass = r.Float(a + "mass");
  out.repulsionSpeed = r.Float(a + "repulsionSpeed");
  out.probe = r.Vec3(a + "RaycastDownPos");
  out.fleeingColor = r.Color(a + "fleeingColor");
  out.mesh = r.Text(a + "mesh");
  out.cursorOnlyAppearOnClick = r.BoolOr("population.cursor.onlyAppearOnClick", true);
  if (r.ok() && !(out.mass > 0.0f)) r.Fail(a + "mass", "a mass above 0");
  if (r.ok() && !(out.repulsionSpeed >= 0.0f)) r.Fail(a + "repulsionSpeed", "a value of 0 or more");
  // The probe must look ahead of the feet, or an agent never finds the edge before it falls.
  if (r.ok() && !(out.probe.z > 0.0f && out.probe.y >= 0.0f)) {
    r.Fail(a + "RaycastDownPos", "a point ahead of the feet (z above 0) and not below them");
  }
  if (r.ok() && out.mesh != "agent" && out.mesh != "agent_cat") {
    r.Fail(a + "mesh", "\"agent\" or \"agent_cat\"");
  }
}

}  // namespace pitfolk
