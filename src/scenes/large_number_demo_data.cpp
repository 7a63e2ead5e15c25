/*
 * Reads the demo counter's starting values from TOML, given as a path or as text, through one
 * shared Read. Errors gather in the reader and are checked once, after the last key, so the
 * caller's values change only when the whole file was good.
 */
#include "scenes/large_number_demo_data.h"

#include <string>

#include "scenes/toml_reader.h"

namespace pitfolk {

namespace {

// Numbers are decimal text: they outgrow every integer type. Empty text leaves the number
// missing (the counter creates it as 0 when it first needs it).
std::string NumberText(TomlReader& r, std::string_view key) {
  std::string text = r.Text(key);
  for (char c : text) {
    // A sign, point or space is refused: "120" passes, "-5" fails at its first character. The loop
    // does not run for empty text, which is returned as it is.
    if (c < '0' || c > '9') {
      r.Fail(key, "decimal digits only (or \"\" for a missing number), found \"" + text + "\"");
      return {};
    }
  }
  return text;
}

bool Read(TomlReader& r, LargeNumberDemoValues& values, std::string& error) {
  LargeNumberDemoValues v;
  v.largeNumber = NumberText(r, "counter.largeNumber");
  v.add = r.Bool("counter.add");
  v.clickAmount = NumberText(r, "counter.clickAmount");
  v.autoClick = r.Bool("counter.autoClick");
  v.autoClickRate = r.Float("counter.autoClickRate");
  v.autoClickAmount = NumberText(r, "counter.autoClickAmount");
  v.displayFullText = r.Bool("counter.displayFullText");
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  // Reached with no error recorded; until here the fields went to a local copy.
  values = v;
  return true;
}

}  // namespace

bool LargeNumberDemoData::Load(const std::string& path, LargeNumberDemoValues& values,
                               std::string& error) {
  TomlReader r;
  if (!r.Open(path, error)) return false;
  return Read(r, values, error);
}

bool LargeNumberDemoData::LoadText(std::string_view text, const std::string& fileName,
                                   LargeNumberDemoValues& values, std::string& error) {
  TomlReader r;
  if (!r.Parse(text, fileName, error)) return false;
  return Read(r, values, error);
}

}  // namespace pitfolk
