/*
 * Builds the Markdown reference of the headless report by running the game and noting which names
 * its components describe. Each scene gets its own session on an emptied data folder, and a
 * collector that keeps names and drops values is passed through the loaded scenes. The collected
 * maps are merged across scenes by name and printed as tables. Sorted maps and sets keep the rows
 * in a stable order, which the test comparing the document relies on.
 */
#include "app/report_doc.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "app/game_session.h"
#include "app/json_report.h"
#include "game/state/scene_names.h"
#include "platform/headless_app.h"
#include "platform/report.h"
#include "platform/scene/component.h"

namespace pitfolk {
namespace {

// The component's class as written in the code, without the namespace.
std::string ClassName(const Component& c) {
  int status = 0;
  // The demangled name is a malloc buffer that the caller owns, hence std::free as the deleter
  // instead of delete.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
  // If demangling fails, the raw type name is used, so the writer column still has an entry.
  std::string text = status == 0 && name ? name.get() : typeid(c).name();
  const std::string ns = "pitfolk::";
  // Only a leading prefix is cut: `pitfolk::Foo` becomes `Foo`, while a namespace nested inside
  // stays in the name.
  if (text.rfind(ns, 0) == 0) text = text.substr(ns.size());
  return text;
}

struct Entry {
  std::string kind;
  std::set<std::string> writers;
  std::set<std::string> scenes;
};

// Notes names, kinds and writers instead of values.
class SchemaReport final : public Report {
 public:
  explicit SchemaReport(std::string scene) : scene_(std::move(scene)) {}
  // Names noted from here on are credited to this component until the next call, so a component
  // has to be announced before its values. Anything noted earlier goes under "?".
  void Writer(const Component& component) override { writer_ = ClassName(component); }
  // The pointer is ignored, so a label the scene lacks is still listed.
  void Label(std::string_view name, const TextLabel*) override { Note(labels, name, "text"); }
  void Active(std::string_view name, const GameObject*) override { Note(active, name, "bool"); }

  std::map<std::string, Entry> fields;
  std::map<std::string, Entry> labels;
  std::map<std::string, Entry> active;

 protected:
  void FieldInt(std::string_view name, std::int64_t) override { Note(fields, name, "integer"); }
  void FieldUInt(std::string_view name, std::uint64_t) override {
    Note(fields, name, "integer >= 0");
  }
  void FieldFloat(std::string_view name, double) override { Note(fields, name, "number"); }
  void FieldBool(std::string_view name, bool) override { Note(fields, name, "bool"); }
  void FieldText(std::string_view name, std::string_view) override { Note(fields, name, "text"); }

 private:
  // A name noted again adds its writer and scene to the sets, where duplicates vanish; the kind
  // noted last wins.
  void Note(std::map<std::string, Entry>& into, std::string_view name, const char* kind) {
    Entry& e = into[std::string(name)];
    e.kind = kind;
    e.writers.insert(writer_);
    e.scenes.insert(scene_);
  }
  std::string scene_;
  std::string writer_ = "?";
};

// Joins one scene's notes to the running total. A name seen in two scenes ends as one row listing
// both, with the kind from the later merge.
void Merge(std::map<std::string, Entry>& into, const std::map<std::string, Entry>& from) {
  for (const auto& [name, e] : from) {
    Entry& m = into[name];
    m.kind = e.kind;
    m.writers.insert(e.writers.begin(), e.writers.end());
    m.scenes.insert(e.scenes.begin(), e.scenes.end());
  }
}

std::string Joined(const std::set<std::string>& items) {
  std::string text;
  // The separator goes before every item but the first: {A, B} gives "A, B", and an empty set
  // gives an empty text.
  for (const std::string& s : items) text += (text.empty() ? "" : ", ") + s;
  return text;
}

// withKind must steer the header and the rows alike, or the columns no longer line up.
void Table(std::ostringstream& md, const std::map<std::string, Entry>& entries, bool withKind) {
  md << (withKind ? "| Name | Kind | Written by | Scenes |\n|---|---|---|---|\n"
                  : "| Name | Written by | Scenes |\n|---|---|---|\n");
  for (const auto& [name, e] : entries) {
    md << "| `" << name << "` | ";
    if (withKind) md << e.kind << " | ";
    md << Joined(e.writers) << " | " << Joined(e.scenes) << " |\n";
  }
}

}  // namespace

// The markdown argument is assigned only at the end, so a scene that fails to open leaves the
// caller's text as it was.
bool ReportDoc::Generate(const std::string& scratch, std::string& markdown, std::string& error) {
  std::map<std::string, Entry> fields, labels, active;
  const char* scenes[] = {scene_names::kPreload, scene_names::kMain, scene_names::kMainCats,
                          scene_names::kDemo, scene_names::kLargeNumberDemo};
  for (const char* scene : scenes) {
    const std::filesystem::path data = std::filesystem::path(scratch) / scene;
    // Deletes the scene's folder under scratch with all its contents, so that no save from an
    // earlier run shapes the result. The caller must keep nothing there.
    std::filesystem::remove_all(data);
    AppOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.scene = scene;
    // A fixed start time keeps the document from depending on the day it is generated.
    options.nowUnixSeconds = 1797933600.0;
    GameSession session;
    if (!session.Open(options, error)) return false;
    // A moment of play: every component has started and made its objects. The preload scene
    // is seen as it opens, before it hands over to the play scene.
    if (std::string(scene) != scene_names::kPreload) {
      HeadlessOptions run;
      run.seconds = 1.0;
      RunHeadless(session.platform(), session.loop(), run);
    }
    SchemaReport schema(session.platform().scenes.activeSceneName());
    // All loaded scenes are noted under the active scene's name, because the collector takes its
    // scene name once, when constructed.
    session.platform().scenes.ForEachScene([&schema](Scene& s) { s.Describe(schema); });
    // The collector ends with this pass of the loop, so its notes are copied out here.
    Merge(fields, schema.fields);
    Merge(labels, schema.labels);
    Merge(active, schema.active);
  }

  std::ostringstream md;
  md << "# The headless report\n\n"
     << "<!-- Written by `make docs` from the code that writes the report "
        "(src/app/json_report.cpp, the components' Describe); a test fails when it differs. -->\n\n"
     << "`pitfolk run --seconds S --report FILE` (or `--report -` for stdout) writes one JSON "
        "object when the run ends: what the game shows and holds at that moment. Its "
        "`schemaVersion` is "
     << JsonReport::kSchemaVersion
     << "; it grows by one whenever a member or field is renamed, removed or changes its kind "
        "(new fields do not change it).\n\n"
     << "## Members\n\n| Member | Kind | What it holds |\n|---|---|---|\n";
  for (const JsonReport::Member& m : JsonReport::Members()) {
    md << "| `" << m.name << "` | " << m.kind << " | " << m.meaning << " |\n";
  }
  md << "\n## fields\n\nThe components' own values, by name. A number that is not finite is "
        "written as the text `NaN`, `Infinity` or `-Infinity`. Scenes: those whose components "
        "write the field.\n\n";
  // Only this table needs a kind column: labels are always noted as text and active entries as
  // bool.
  Table(md, fields, true);
  md << "\n## labels\n\nThe text each label shows (null: the scene has no such label).\n\n";
  Table(md, labels, false);
  md << "\n## active\n\nWhether each screen, button or marker is shown.\n\n";
  Table(md, active, false);
  markdown = md.str();
  return true;
}

}  // namespace pitfolk
