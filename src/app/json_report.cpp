/*
 * Gathers what the scenes say about themselves into three JSON objects, then joins them with the
 * store and the log into one document. The scenes write through the Field, Label and Active
 * methods while Collect runs, so the document is empty until then. Names are shared across all
 * scenes: a name reported twice keeps its first place and its last value.
 */
#include "app/json_report.h"

#include <cmath>

#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {
std::string Key(std::string_view name) {
  return std::string(name);
}
}  // namespace

void JsonReport::FieldInt(std::string_view name, std::int64_t value) {
  fields_[Key(name)] = value;
}
void JsonReport::FieldUInt(std::string_view name, std::uint64_t value) {
  fields_[Key(name)] = value;
}
void JsonReport::FieldFloat(std::string_view name, double value) {
  // JSON has no infinities or NaN; say what it was instead of writing null silently.
  if (std::isfinite(value)) {
    fields_[Key(name)] = value;
  } else {
    fields_[Key(name)] = std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  }
}
void JsonReport::FieldBool(std::string_view name, bool value) {
  fields_[Key(name)] = value;
}
void JsonReport::FieldText(std::string_view name, std::string_view value) {
  fields_[Key(name)] = std::string(value);
}

// A missing label is written as null, which tells it apart from a label whose text is empty.
void JsonReport::Label(std::string_view name, const TextLabel* label) {
  labels_[Key(name)] = label != nullptr ? nlohmann::ordered_json(label->text) : nullptr;
}

// A missing object, a hidden one and a destroyed one all read as false.
void JsonReport::Active(std::string_view name, const GameObject* object) {
  active_[Key(name)] = object != nullptr && object->activeInHierarchy() && !object->isDestroyed();
}

// Kept by hand: a member added to or moved in Collect must be changed here as well, in the same
// order.
const std::vector<JsonReport::Member>& JsonReport::Members() {
  static const std::vector<Member> members = {
      {"version", "text", "the game's version, as `pitfolk --version` shows it"},
      {"schemaVersion", "integer", "the version of this layout"},
      {"scene", "text", "the active scene's name"},
      {"gameSeconds", "number", "game time played, in seconds"},
      {"fields", "object", "every component's own values, by name (below)"},
      {"labels", "object", "the text of each label, by name (below)"},
      {"active", "object", "whether each screen, button or marker is shown, by name (below)"},
      {"store", "object",
       "every key of the save store with its value (integer, number or text), as saved"},
      {"log", "array of text", "the log lines of the run, oldest first"},
  };
  return members;
}

void JsonReport::Collect(SceneManager& scenes, double gameSeconds, const KeyValueStore* store,
                         const Log& log) {
  // Must come before the three objects are copied into root_. They are not cleared here, so a
  // second Collect on the same report would keep names from the first.
  scenes.ForEachScene([this](Scene& s) { s.Describe(*this); });
  root_ = nlohmann::ordered_json::object();
  root_["version"] = PITFOLK_VERSION;
  root_["schemaVersion"] = kSchemaVersion;
  root_["scene"] = scenes.activeSceneName();
  root_["gameSeconds"] = gameSeconds;
  root_["fields"] = fields_;
  root_["labels"] = labels_;
  root_["active"] = active_;
  nlohmann::ordered_json storeJson = nlohmann::ordered_json::object();
  if (store != nullptr) {
    for (const auto& e : store->Entries()) {
      // Visiting keeps the kind of each value, so an integer stays a JSON integer and text stays
      // text.
      std::visit([&](const auto& v) { storeJson[e.key] = v; }, e.value);
    }
  }
  root_["store"] = storeJson;
  root_["log"] = log.lines();
}

}  // namespace pitfolk
