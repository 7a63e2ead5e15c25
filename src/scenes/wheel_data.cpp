/*
 * Fills a WheelData from the scene file and checks that sizes and the marker's height are above 0.
 * Reading goes on after a failure, so the caller must check the reader's ok() before using the
 * values.
 */
#include "scenes/wheel_data.h"

#include "scenes/toml_reader.h"

namespace pitfolk {

void WheelData::Read(TomlReader& r, WheelData& out) {
  const std::string f = "fleeing.";
  out.alertOffset = r.Vec3(f + "alertOffset");
  out.alertSize = r.Vec3(f + "alertSize");
  out.alertColor = r.Color(f + "alertColor");
  out.tutoSize = r.Float(f + "tutoSize");
  out.tutoColor = r.Color(f + "tutoColor");
  if (r.ok() && !(out.alertOffset.y > 0.0f)) {
    r.Fail(f + "alertOffset", "a point above the agent's feet (y above 0)");
  }
  if (r.ok() && !(out.alertSize.x > 0.0f && out.alertSize.y > 0.0f && out.alertSize.z > 0.0f)) {
    r.Fail(f + "alertSize", "a size above 0 each way");
  }
  if (r.ok() && !(out.tutoSize > 0.0f)) r.Fail(f + "tutoSize", "a size above 0");
  // Needed when `out` is read into again, as emplace below does not replace an icon already there.
  out.icons.clear();
  for (const char* kind : {"Money", "Build", "Fever", "Upgrade"}) {
    Icon icon;
    icon.sprite = r.Text(std::string("reward_wheel.icons.") + kind);
    icon.color = r.Color(std::string("reward_wheel.iconColors.") + kind);
    out.icons.emplace(kind, icon);
  }
}

}  // namespace pitfolk
