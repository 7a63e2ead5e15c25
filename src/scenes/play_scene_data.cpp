/*
 * Turns a scene's TOML into a checked PlaySceneData. Load and LoadText open a TomlReader on a file
 * or on text, then hand it to Read, which passes it through one reader function per section. The
 * reader carries the error state they share: a failed check is recorded with Fail, and later
 * checks and loops test ok() first, so they don't judge values read after a failure. The caller's
 * data is replaced only when every section has passed. Sections are read in order, because the
 * controller's check needs the pool that the agents' section lays out.
 */
#include "scenes/play_scene_data.h"

#include <string>

#include "scenes/toml_reader.h"
#include "scenes/wheel_data.h"

namespace pitfolk {

namespace {

// The pool builds every agent at start-up; past this the field is no longer a phone's.
constexpr int64_t kMostAgents = 2000;

// Builds the key of one entry in an array of tables, with a zero-based index: At("buildings", 2,
// "tag") gives "buildings[2].tag". The same string serves for reading and for the failure message.
std::string At(std::string_view table, std::size_t i, std::string_view key) {
  return std::string(table) + "[" + std::to_string(i) + "]." + std::string(key);
}

// Both lens values are read and checked whichever projection is chosen, so a perspective scene
// still needs an orthoSceneWidth above 0.
void ReadCamera(TomlReader& r, PlaySceneData::Camera& c) {
  c.position = r.Vec3("camera.position");
  c.lookAt = r.Vec3("camera.look_at");
  c.orthographic = r.BoolOr("camera.orthographic", false);
  c.persHorizontalFoV = r.Float("camera.persHorizontalFoV");
  c.orthoSceneWidth = r.Float("camera.orthoSceneWidth");
  c.background = r.Color("camera.background");
  // Written as a negated range, so that NaN, for which every comparison is false, is refused too.
  // Both ends are excluded: 0 and 180 fail.
  if (r.ok() && !(c.persHorizontalFoV > 0.0f && c.persHorizontalFoV < 180.0f)) {
    r.Fail("camera.persHorizontalFoV", "degrees between 0 and 180");
  }
  if (r.ok() && !(c.orthoSceneWidth > 0.0f)) r.Fail("camera.orthoSceneWidth", "a width above 0");
}

// The table argument is the full key prefix, so "field.hole" reads "field.hole.radius" and a
// failure names that same disc.
PlaySceneData::Disc ReadDisc(TomlReader& r, const std::string& table) {
  PlaySceneData::Disc d;
  d.position = r.Vec3(table + ".position");
  d.radius = r.Float(table + ".radius");
  d.color = r.Color(table + ".color");
  if (r.ok() && !(d.radius > 0.0f)) r.Fail(table + ".radius", "a radius above 0");
  return d;
}

void ReadField(TomlReader& r, PlaySceneData& d) {
  d.groundColor = r.Color("field.ground_color");
  const std::size_t slabs = r.TableCount("field.ground");
  // Stops at the first failure. A slab that fails its check is still appended, which does no harm
  // because Read then drops the whole result.
  for (std::size_t i = 0; i < slabs && r.ok(); ++i) {
    PlaySceneData::Box b;
    b.name = r.Text(At("field.ground", i, "name"));
    b.center = r.Vec3(At("field.ground", i, "center"));
    b.size = r.Vec3(At("field.ground", i, "size"));
    if (r.ok() && !(b.size.x > 0.0f && b.size.y > 0.0f && b.size.z > 0.0f)) {
      r.Fail(At("field.ground", i, "size"), "three sizes above 0");
    }
    d.ground.push_back(b);
  }
  d.hole = ReadDisc(r, "field.hole");
  d.holeCover = ReadDisc(r, "field.holeCover");
  d.movingHole = ReadDisc(r, "field.movingHole");
}

void ReadAgents(TomlReader& r, PlaySceneData& d) {
  const std::size_t looks = r.TableCount("agents.looks");
  for (std::size_t i = 0; i < looks && r.ok(); ++i) {
    d.agentColors.push_back(r.Color(At("agents.looks", i, "color")));
  }
  // Counted only while ok() holds, since a failed read ends the loop early and would leave a short
  // list that says nothing about the file.
  if (r.ok() && d.agentColors.size() < 2) r.Fail("agents.looks", "at least 2 agent looks");
  d.agentRadius = r.Float("agents.radius");
  d.agentHeight = r.Float("agents.height");
  // The height must exceed the agent's full width: with a radius of 0.15 it has to be above 0.3,
  // and exactly twice the radius is refused.
  if (r.ok() && !(d.agentRadius > 0.0f && d.agentHeight > 2.0f * d.agentRadius)) {
    r.Fail("agents.height", "a height above twice agents.radius");
  }

  const glm::vec3 origin = r.Vec3("pool.origin");
  const int64_t columns = r.Int("pool.columns");
  const int64_t rows = r.Int("pool.rows");
  const glm::vec2 spacing = r.Vec2("pool.spacing");
  // Divided, not multiplied: a product of two huge values would wrap past the check.
  if (r.ok() && (columns < 1 || rows < 1 || columns > kMostAgents / rows)) {
    // The test above checks rows for 1 or more before dividing by it. Rounding down keeps the
    // limit exact: with 30 rows, 2000 / 30 is 66, so 66 columns (1980 agents) pass and 67 (2010)
    // fail.
    r.Fail("pool.columns", "columns and rows of 1 or more, at most 2000 agents in all",
           std::to_string(columns) + " columns and " + std::to_string(rows) + " rows");
  }
  // Lays the pool out row by row from the origin, x running fastest, so agent i stands at column i
  // % columns and row i / columns. spacing.y is the step along z, not height. With 3 columns and a
  // spacing of (0.5, 2), agent 4 is at column 1, row 1: origin + (0.5, 0, 2). The ok() test keeps
  // refused counts from ever reaching the loop.
  for (int64_t z = 0; r.ok() && z < rows; ++z) {
    for (int64_t x = 0; x < columns; ++x) {
      d.poolPositions.push_back(origin + glm::vec3(static_cast<float>(x) * spacing.x, 0.0f,
                                                   static_cast<float>(z) * spacing.y));
    }
  }

  const std::size_t zones = r.TableCount("spawn_zones");
  for (std::size_t i = 0; i < zones && r.ok(); ++i) {
    PlaySceneData::SpawnZone z;
    z.name = r.Text(At("spawn_zones", i, "name"));
    z.from = r.Vec3(At("spawn_zones", i, "from"));
    z.to = r.Vec3(At("spawn_zones", i, "to"));
    d.spawnZones.push_back(z);
  }
  if (r.ok() && d.spawnZones.empty()) r.Fail("spawn_zones", "at least one spawn zone");
}

void ReadBuildings(TomlReader& r, PlaySceneData& d) {
  const std::size_t n = r.TableCount("buildings");
  // The tables are kept in file order and only their number is tested, so the message spells out
  // the order as well.
  if (r.ok() && n != 3) {
    r.Fail("buildings", "exactly 3 buildings: couple, laboratory, factory, in that order");
  }
  for (std::size_t i = 0; i < n && r.ok(); ++i) {
    PlaySceneData::Building b;
    b.caption = r.Text(At("buildings", i, "caption"));
    b.tag = r.Text(At("buildings", i, "tag"));
    b.position = r.Vec3(At("buildings", i, "position"));
    b.size = r.Vec3(At("buildings", i, "size"));
    b.color = r.Color(At("buildings", i, "color"));
    b.lot = r.Vec3(At("buildings", i, "lot"));
    d.buildings.push_back(b);
  }
  d.lotColor = r.Color("field.lot_color");
}

void ReadController(TomlReader& r, PlaySceneData& d) {
  PlaySceneData::Controller& c = d.controller;
  const std::string t = "main_scene_manager.";
  const int64_t visible = r.Int(t + "numStickmenVisibleInGame");
  // Needs the pool positions, so ReadAgents must have run before. The test for less than 1 comes
  // first because a negative number cast to size_t would become huge.
  if (r.ok() && (visible < 1 || static_cast<std::size_t>(visible) > d.poolPositions.size())) {
    r.Fail(t + "numStickmenVisibleInGame",
           "from 1 to the pool size (" + std::to_string(d.poolPositions.size()) + ")");
  }
  // Once the check has passed, the value is at most the pool size, itself capped at kMostAgents,
  // so it fits in 32 bits.
  c.numStickmenVisibleInGame = static_cast<int32_t>(visible);
  // These two fallbacks repeat the defaults in PlaySceneData::Controller; change them together.
  c.stickmanKilledAfterReduction = r.FloatOr(t + "stickmanKilledAfterReduction", 0.1f);
  c.hoursBeforeReduction = r.FloatOr(t + "hoursBeforeReduction", 0.05f);
  c.selectedColor = r.Color(t + "selectedColor");
  c.feverColor = r.Color(t + "feverColor");
  c.sizeBoostColor = r.Color(t + "sizeBoostColor");
  c.sizeBoostSelectedColor = r.Color(t + "sizeBoostSelectedColor");
  c.originalColorSizeBoosteButton = r.Color(t + "originalColorSizeBoosteButton");
  c.originalColorMoveHoleButton = r.Color(t + "originalColorMoveHoleButton");
  c.feverTimeLeft = r.Float(t + "feverTimeLeft");
  c.feverSeconds = r.Float(t + "feverSeconds");
  c.sizeBoostTimeLeft = r.Float(t + "sizeBoostTimeLeft");
  c.sizeBoostSeconds = r.Float(t + "sizeBoostSeconds");
  c.sizeBoostCooldown = r.Float(t + "sizeBoostCooldown");
  c.moveHoleTimeLeft = r.Float(t + "moveHoleTimeLeft");
  c.moveHoleSeconds = r.Float(t + "moveHoleSeconds");
  c.moveHoleCooldown = r.Float(t + "moveHoleCooldown");
  c.moveHoleRemainingCooldown = r.FloatOr(t + "moveHoleRemainingCooldown", 0.0f);
  c.holeSpeed = r.Float(t + "holeSpeed");
  c.fleeingStickmanCooldown = r.Float(t + "fleeingStickmanCooldown");
  // Pairs each value with its key so that one loop can check them all and name the culprit. Zero
  // is accepted here, unlike for the lengths below.
  const std::pair<const char*, float> nonNegative[] = {
      {"stickmanKilledAfterReduction", c.stickmanKilledAfterReduction},
      {"hoursBeforeReduction", c.hoursBeforeReduction},
      {"feverTimeLeft", c.feverTimeLeft},
      {"sizeBoostTimeLeft", c.sizeBoostTimeLeft},
      {"sizeBoostCooldown", c.sizeBoostCooldown},
      {"moveHoleTimeLeft", c.moveHoleTimeLeft},
      {"moveHoleCooldown", c.moveHoleCooldown},
      {"moveHoleRemainingCooldown", c.moveHoleRemainingCooldown},
      {"holeSpeed", c.holeSpeed},
      {"fleeingStickmanCooldown", c.fleeingStickmanCooldown},
  };
  // ok() is tested on each pass, so only the first offending key in table order is reported.
  for (const auto& [key, value] : nonNegative) {
    if (r.ok() && value < 0.0f) r.Fail(t + key, "a value of 0 or more");
  }
  // What every later boost lasts: a length of 0 would end each one on its first step.
  const std::pair<const char*, float> lengths[] = {
      {"feverSeconds", c.feverSeconds},
      {"sizeBoostSeconds", c.sizeBoostSeconds},
      {"moveHoleSeconds", c.moveHoleSeconds},
  };
  for (const auto& [key, value] : lengths) {
    if (r.ok() && !(value > 0.0f)) r.Fail(t + key, "a length in seconds above 0");
  }
}

void ReadObjectives(TomlReader& r, PlaySceneData& d) {
  d.listObjectives = r.Counts("objectives.listObjectives");
  d.listObjectivesText = r.Texts("objectives.listObjectivesText");
  if (!r.ok()) return;
  if (d.listObjectives.empty()) {
    r.Fail("objectives.listObjectives", "at least one objective");
    return;
  }
  // Thresholds must rise strictly, so a repeat fails as well: 10, 50, 50 is refused at entry 2,
  // counting from 0.
  for (std::size_t i = 1; i < d.listObjectives.size(); ++i) {
    if (d.listObjectives[i] <= d.listObjectives[i - 1]) {
      r.Fail("objectives.listObjectives",
             "ascending thresholds (entry " + std::to_string(i) + " is not above the one before)");
      return;
    }
  }
  // Captions match thresholds by index, so a new objective needs an entry in both lists.
  if (d.listObjectivesText.size() != d.listObjectives.size()) {
    r.Fail("objectives.listObjectivesText",
           "one caption per objective (" + std::to_string(d.listObjectives.size()) + ")");
  }
}

void ReadShopAndWheel(TomlReader& r, PlaySceneData& d) {
  d.shop.priceAugmentation = r.Float("shop.priceAugmentation");
  d.shop.priceColorActive = r.Color("shop.priceColorActive");
  d.shop.priceColorInactive = r.Color("shop.priceColorInactive");
  d.shop.normalColorTab = r.Color("shop.normalColorTab");
  // A factor of exactly 1 is accepted; below 1, or NaN, is refused.
  if (r.ok() && !(d.shop.priceAugmentation >= 1.0f)) {
    r.Fail("shop.priceAugmentation", "a growth factor of 1 or more");
  }
  d.wheelElementType = r.Texts("reward_wheel.elementType");
  if (!r.ok()) return;
  // First pass: refuses any unknown kind. The match is exact, so "money" fails.
  for (std::size_t i = 0; i < d.wheelElementType.size(); ++i) {
    const std::string& k = d.wheelElementType[i];
    if (k != "Money" && k != "Build" && k != "Fever" && k != "Upgrade") {
      r.Fail("reward_wheel.elementType",
             "kinds \"Money\", \"Build\", \"Fever\" or \"Upgrade\" (entry " + std::to_string(i) +
                 " is \"" + k + "\")");
      return;
    }
  }
  // Second pass: each kind must appear at least once, while repeats are allowed. An empty list
  // gets through the first pass and fails here on "Money".
  for (const char* kind : {"Money", "Build", "Fever", "Upgrade"}) {
    bool found = false;
    for (const std::string& k : d.wheelElementType) found = found || k == kind;
    if (!found) {
      r.Fail("reward_wheel.elementType",
             std::string("a segment of every kind (no \"") + kind + "\")");
      return;
    }
  }
}

void ReadUi(TomlReader& r, PlaySceneData::Ui& u) {
  u.panelColor = r.Color("ui.panel_color");
  u.buttonColor = r.Color("ui.button_color");
  u.accentColor = r.Color("ui.accent_color");
  u.textColor = r.Color("ui.text_color");
  u.hudTextColor = r.Color("ui.hud_text_color");
  u.tutorialText = r.Text("ui.tutorial_text");
  u.recapTitle = r.Text("ui.recap_title");
  u.successTitle = r.Text("ui.success_title");
  u.objectiveTitle = r.Text("ui.objective_title");
  u.internetErrorText = r.Text("ui.internet_error_text");
  u.feverOfferText = r.Text("ui.fever_offer_text");
  u.shopTitle = r.Text("ui.shop_title");
}

// Fills a local copy and moves it to the caller only at the end, so a failure leaves the caller's
// data as it was and sets the error text.
bool Read(TomlReader& r, const std::string& sceneName, PlaySceneData& out, std::string& error) {
  PlaySceneData d;
  d.sceneName = sceneName;
  d.fileName = r.name();
  ReadCamera(r, d.camera);
  ReadField(r, d);
  ReadAgents(r, d);
  ReadBuildings(r, d);
  ReadController(r, d);
  ReadObjectives(r, d);
  ReadShopAndWheel(r, d);
  ReadUi(r, d.ui);
  // The population, wheel and boosts readers work on the same TomlReader, so the single ok() test
  // below covers them as well.
  PopulationData::Read(r, d.population);
  WheelData::Read(r, d.wheel);
  BoostsData::Read(r, d.boosts);
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  out = std::move(d);
  return true;
}

}  // namespace

// Overrides go in before Read, so a changed value passes the same range checks as one written in
// the file. They are applied in list order, and the first one refused ends the load with the
// output untouched.
bool PlaySceneData::Load(const std::string& path, const std::string& sceneName, PlaySceneData& out,
                         std::string& error, const std::vector<SceneOverride>& changes) {
  TomlReader r;
  if (!r.Open(path, error)) return false;
  for (const SceneOverride& change : changes) {
    if (!r.Override(change, error)) return false;
  }
  return Read(r, sceneName, out, error);
}

// Shares Read with Load, so text meets the same checks as a file; it takes no overrides.
bool PlaySceneData::LoadText(const std::string& text, const std::string& fileName,
                             const std::string& sceneName, PlaySceneData& out, std::string& error) {
  TomlReader r;
  if (!r.Parse(text, fileName, error)) return false;
  return Read(r, sceneName, out, error);
}

}  // namespace pitfolk
