/*
 * Turns a TOML scene file, together with the files it is based on, into one merged table and
 * answers typed reads from it by dotted path. Open and Parse both end in Load, which calls itself
 * for a base and lays the file's own keys over the result with MergeOver. Override may then change
 * single values, and the typed getters read the merged table. Failures while loading or overriding
 * go to the caller's error string, whereas failed reads are kept in error_ through Problem, so a
 * loader has to check ok() after its reads.
 */
#include "scenes/toml_reader.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <toml++/toml.h>

#include "platform/files.h"

namespace pitfolk {

struct TomlReader::Impl {
  toml::table root;
};

namespace {

// Takes null for a missing key, which lets callers pass on the result of a lookup unchecked and
// get "found nothing" in the message.
std::string KindName(const toml::node* n) {
  if (n == nullptr) return "nothing";
  switch (n->type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a number";
    case toml::node_type::boolean:
      return "a boolean";
    default:
      return "a date or time";
  }
}

// What a number read as a 32-bit float lacks: TOML allows nan and inf, and a double may lie far
// past any float (1e300 would become infinity).
enum class NumberFault { kNone, kNotANumber, kNotFinite, kPastFloat };

// Integers count as numbers. On kNotFinite and kPastFloat `out` still receives the value, because
// DescribeFault prints it; on kNotANumber `out` is left as it was.
NumberFault NumberOf(const toml::node* n, double& out) {
  if (n == nullptr) return NumberFault::kNotANumber;
  if (auto i = n->value_exact<int64_t>()) {
    out = static_cast<double>(*i);
    return NumberFault::kNone;
  }
  if (auto d = n->value_exact<double>()) {
    out = *d;
    if (!std::isfinite(out)) return NumberFault::kNotFinite;
    // 1e39 is finite as a double but above the largest float, about 3.4e38, so it stops here.
    // Integers need no such test, as the largest int64_t is about 9.2e18.
    if (std::fabs(out) > static_cast<double>(std::numeric_limits<float>::max())) {
      return NumberFault::kPastFloat;
    }
    return NumberFault::kNone;
  }
  return NumberFault::kNotANumber;
}

// The value as the file spells it ("nan", "1e+300"), for messages.
std::string NumberText(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// "a finite number" and "nan": what was expected and what was found, for one faulty number.
void DescribeFault(NumberFault fault, const toml::node* n, double v, std::string& expected,
                   std::string& found) {
  switch (fault) {
    case NumberFault::kNotFinite:
      expected = "a finite number";
      found = NumberText(v);
      return;
    case NumberFault::kPastFloat:
      expected = "a number within the 32-bit float range (about 3.4e38)";
      found = NumberText(v);
      return;
    default:
      expected = "a number";
      found = KindName(n);
  }
}

// What a file with a base names it by, and the key that holds it.
constexpr const char* kBaseKey = "base";

// Builds the full path for messages: "camera" and "position" give "camera.position", and a
// top-level key stands alone.
std::string Joined(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// Lays `over` (a file with a base) onto `base`, key by key. False with the first key of `over`
// that the base lacks or holds as another kind of thing.
bool MergeOver(toml::table& base, const toml::table& over, const std::string& path,
               const std::string& baseName, std::string& error) {
  // Changes `base` in place as it goes, so a refusal leaves it partly merged; Load then returns
  // without using it.
  for (const auto& [k, node] : over) {
    const std::string key = Joined(path, std::string(k.str()));
    toml::node* old = base.get(k.str());
    if (old == nullptr) {
      error = "key '" + key + "': not in its base " + baseName +
              " (a file with a base changes only the keys the base has)";
      return false;
    }
    // Only a table against something else is refused here. Other kinds are not compared, so a
    // string may replace an integer in the merge, and the typed read of that key reports it later.
    if (old->is_table() || node.is_table()) {
      if (!old->is_table() || !node.is_table()) {
        error = "key '" + key + "': expected " + KindName(old) + " as in its base " + baseName +
                ", found " + KindName(&node);
        return false;
      }
      if (!MergeOver(*old->as_table(), *node.as_table(), key, baseName, error)) return false;
      continue;
    }
    // Entries are paired by index, so both arrays need the same length: to change the third
    // building of three, a file lists three entries and may leave the first two empty. If just one
    // side is an array of tables, the whole value is replaced below.
    if (old->is_array_of_tables() && node.is_array_of_tables()) {
      toml::array& to = *old->as_array();
      const toml::array& from = *node.as_array();
      if (to.size() != from.size()) {
        error = "key '" + key + "': expected " + std::to_string(to.size()) +
                " entries as in its base " + baseName + " (merged entry by entry), found " +
                std::to_string(from.size());
        return false;
      }
      for (std::size_t i = 0; i < from.size(); ++i) {
        const std::string entry = key + "[" + std::to_string(i) + "]";
        if (!MergeOver(*to.get(i)->as_table(), *from.get(i)->as_table(), entry, baseName, error)) {
          return false;
        }
      }
      continue;
    }
    base.insert_or_assign(k, node);
  }
  return true;
}

}  // namespace

// The constructor, destructor and moves are defined here, where Impl is complete; in the header it
// is only declared, and unique_ptr could not delete it there.
TomlReader::TomlReader() : impl_(std::make_unique<Impl>()) {}
TomlReader::~TomlReader() = default;
TomlReader::TomlReader(TomlReader&&) noexcept = default;
TomlReader& TomlReader::operator=(TomlReader&&) noexcept = default;

namespace {
bool ReadSceneFile(const std::string& path, std::string& text, std::string& error) {
  std::string why;
  const ReadOutcome read = ReadRegularFile(path, text, why);
  if (read == ReadOutcome::kOk) return true;
  // A missing file needs no reason after "cannot be read"; other outcomes add the one
  // ReadRegularFile gave.
  error = path + ": cannot be read" + (read == ReadOutcome::kMissing ? "" : " (" + why + ")");
  return false;
}
}  // namespace

bool TomlReader::Open(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadSceneFile(path, text, error)) return false;
  return Parse(text, path, error);
}

bool TomlReader::Parse(std::string_view text, const std::string& name, std::string& error) {
  std::vector<std::string> chain;
  return Load(text, name, chain, error);
}

// `chain` holds the normalised names of the files that led here, outermost first, and is shared by
// the whole recursion. The root is replaced only on success, so after a failed load the old table
// is still there, though name_ is already the new one and error_ is empty.
bool TomlReader::Load(std::string_view text, const std::string& name,
                      std::vector<std::string>& chain, std::string& error) {
  name_ = name;
  error_.clear();
  toml::table own;
  try {
    own = toml::parse(text, name);
  } catch (const toml::parse_error& e) {
    error = name + ":" + std::to_string(e.source().begin.line) + ":" +
            std::to_string(e.source().begin.column) + ": " + std::string(e.description());
    return false;
  }
  const toml::node* baseNode = own.get(kBaseKey);
  if (baseNode == nullptr) {
    impl_->root = std::move(own);
    return true;
  }
  const auto baseFile = baseNode->value_exact<std::string>();
  if (!baseFile || baseFile->empty()) {
    error = name + ": key 'base': expected the name of a scene file beside it, found " +
            (baseFile ? std::string("an empty string") : KindName(baseNode));
    return false;
  }
  namespace fs = std::filesystem;
  // Both names are normalised so that different spellings of one path compare equal. The base is
  // sought beside the file that names it: "scenes/Test.toml" with base "Main.toml" gives
  // "scenes/Main.toml".
  const std::string self = fs::path(name).lexically_normal().string();
  const fs::path basePath = (fs::path(name).parent_path() / *baseFile).lexically_normal();
  // Added before the search, so that a file naming itself is caught too. If A names B and B names
  // A, loading B finds A in the chain {A, B} and reports "A -> B -> A"; without this check the
  // recursion would not end.
  chain.push_back(self);
  for (const std::string& seen : chain) {
    if (seen != basePath.string()) continue;
    std::string loop;
    for (const std::string& c : chain) loop += c + " -> ";
    error = name + ": base '" + *baseFile + "' makes a cycle: " + loop + basePath.string();
    return false;
  }
  std::string baseText;
  std::string why;
  if (!ReadSceneFile(basePath.string(), baseText, why)) {
    error = name + ": base '" + *baseFile + "': " + why;
    return false;
  }
  // The base gets a reader of its own and merges its own base first. With C based on B and B on A,
  // B is laid over A and then C over that, so the outermost file wins.
  TomlReader base;
  if (!base.Load(baseText, basePath.string(), chain, error)) return false;
  // The merged base holds no "base" key, so leaving this one in would make MergeOver refuse it as
  // a key the base lacks.
  own.erase(kBaseKey);
  std::string where;
  if (!MergeOver(base.impl_->root, own, "", basePath.filename().string(), where)) {
    error = name + ": " + where;
    return false;
  }
  // The base's table, now carrying this file's changes, becomes the result; `own` held only the
  // differences.
  impl_->root = std::move(base.impl_->root);
  name_ = name;
  return true;
}

bool TomlReader::Override(const SceneOverride& change, std::string& error) {
  const std::string what = name_ + ": --set " + change.key + "=" + change.value + ": ";
  toml::node* old = impl_->root.at_path(change.key).node();
  // Split at the last dot, because the new value is assigned through the table that holds the key:
  // "camera.position" gives the table "camera" and the key "position".
  const std::size_t dot = change.key.rfind('.');
  toml::table* parent = dot == std::string::npos
                            ? nullptr
                            : impl_->root.at_path(change.key.substr(0, dot)).as_table();
  if (old == nullptr || parent == nullptr) {
    error = what + "no such key in the file";
    return false;
  }
  // A whole table or list of tables cannot be given on the command line; its single values are set
  // by their own keys.
  if (old->is_table() || old->is_array_of_tables()) {
    error = what + "the key is " + KindName(old) + ", not a value";
    return false;
  }
  toml::table parsed;
  try {
    // Wrapping the text as an assignment lets the TOML parser decide its kind: 5 is an integer,
    // true a boolean, "x" in quotes a string. A bare word fails to parse and leaves `fresh` null.
    parsed = toml::parse("v = " + change.value);
  } catch (const toml::parse_error&) {
    // Bare text stands for itself where the file holds text.
  }
  toml::node* fresh = parsed.get("v");
  const std::string last = change.key.substr(dot + 1);
  // Where the file has a string, text that parses as another kind is also kept as typed, so 5
  // becomes the string "5". Quoted text goes on to the code below, which stores it without its
  // quotes.
  if (old->is_string() && (fresh == nullptr || !fresh->is_string())) {
    parent->insert_or_assign(last, change.value);
    return true;
  }
  // An integer may stand where the file has a floating-point number, but 2.5 is refused where the
  // file has an integer.
  const bool same = fresh != nullptr && (fresh->type() == old->type() ||
                                         (old->is_floating_point() && fresh->is_integer()));
  if (!same) {
    error = what + "expected " + KindName(old) + " as the file has, found " +
            (fresh == nullptr ? std::string("no TOML value") : KindName(fresh));
    return false;
  }
  if (old->is_floating_point() && fresh->is_integer()) {
    // Stored as a double so the key keeps its kind: after 3 is set as 3.0, a second override with
    // 2.5 is still accepted.
    parent->insert_or_assign(last, static_cast<double>(*fresh->value<int64_t>()));
  } else {
    fresh->visit([&](auto&& value) { parent->insert_or_assign(last, value); });
  }
  return true;
}

void TomlReader::Problem(std::string_view key, std::string_view expected, std::string_view found) {
  // A failed read returns a default, which can make the loader's later checks fail as well;
  // keeping the first message points at the cause and not at what followed from it.
  if (!error_.empty()) return;
  error_ = name_ + ": key '" + std::string(key) + "': expected " + std::string(expected) +
           ", found " + std::string(found);
}

void TomlReader::Fail(std::string_view key, std::string_view expected) {
  if (!error_.empty()) return;
  error_ = name_ + ": key '" + std::string(key) + "': expected " + std::string(expected);
}

void TomlReader::Fail(std::string_view key, std::string_view expected, std::string_view found) {
  Problem(key, expected, found);
}

bool TomlReader::Has(std::string_view key) const {
  return impl_->root.at_path(key).node() != nullptr;
}

// The narrowing at the end stays within range because NumberOf has already refused anything past
// the largest float.
float TomlReader::Float(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  double v = 0.0;
  const NumberFault fault = NumberOf(n, v);
  if (fault != NumberFault::kNone) {
    std::string expected;
    std::string found;
    DescribeFault(fault, n, v, expected, found);
    Problem(key, expected, found);
    return 0.0f;
  }
  return static_cast<float>(v);
}

// The fallback is for an absent key only. A key of the wrong kind records a problem and gives 0,
// not the fallback.
float TomlReader::FloatOr(std::string_view key, float fallback) {
  return Has(key) ? Float(key) : fallback;
}

// Read without conversion, so 3.0 is refused where 3 is accepted.
int64_t TomlReader::Int(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  if (auto i = n != nullptr ? n->value_exact<int64_t>() : std::nullopt) return *i;
  Problem(key, "an integer", KindName(n));
  return 0;
}

bool TomlReader::Bool(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  if (auto b = n != nullptr ? n->value_exact<bool>() : std::nullopt) return *b;
  Problem(key, "true or false", KindName(n));
  return false;
}

// As with FloatOr, a present key that is no boolean is a problem and gives false, whatever the
// fallback.
bool TomlReader::BoolOr(std::string_view key, bool fallback) {
  return Has(key) ? Bool(key) : fallback;
}

std::string TomlReader::Text(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  if (auto s = n != nullptr ? n->value_exact<std::string>() : std::nullopt) return *s;
  Problem(key, "a string", KindName(n));
  return {};
}

namespace {
// An array of exactly `count` numbers.
bool Numbers(const toml::node* n, std::size_t count, double* out) {
  // Stops at the first bad entry with the earlier ones already written to `out`, so after false
  // the contents are not to be relied on.
  const toml::array* a = n != nullptr ? n->as_array() : nullptr;
  if (a == nullptr || a->size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (NumberOf(a->get(i), out[i]) != NumberFault::kNone) return false;
  }
  return true;
}

// What is wrong with N where an array of numbers was expected: its kind, its size, or the
// first entry that is not a usable number.
std::string Found(const toml::node* n, std::size_t count) {
  // Follows the same checks in the same order as Numbers, so after Numbers has failed one of the
  // returns before the last names the cause. For [1, nan] against two numbers it gives "entry 1 as
  // nan".
  const toml::array* a = n != nullptr ? n->as_array() : nullptr;
  if (a == nullptr) return KindName(n);
  if (a->size() != count) return "an array of " + std::to_string(a->size()) + " entries";
  for (std::size_t i = 0; i < count; ++i) {
    double v = 0.0;
    const NumberFault fault = NumberOf(a->get(i), v);
    if (fault == NumberFault::kNone) continue;
    std::string expected;
    std::string found;
    DescribeFault(fault, a->get(i), v, expected, found);
    return "entry " + std::to_string(i) + " as " + found +
           (fault == NumberFault::kPastFloat ? ", past the 32-bit float range" : "");
  }
  return "an array of " + std::to_string(count) + " numbers";
}
}  // namespace

glm::vec2 TomlReader::Vec2(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  double v[2] = {};
  if (!Numbers(n, 2, v)) Problem(key, "an array of 2 numbers", Found(n, 2));
  return {static_cast<float>(v[0]), static_cast<float>(v[1])};
}

glm::vec3 TomlReader::Vec3(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  double v[3] = {};
  if (!Numbers(n, 3, v)) Problem(key, "an array of 3 numbers", Found(n, 3));
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

glm::vec4 TomlReader::Color(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  double v[4] = {1.0, 1.0, 1.0, 1.0};
  if (!Numbers(n, 4, v)) {
    Problem(key, "a colour: an array of 4 numbers from 0 to 1 (red, green, blue, alpha)",
            Found(n, 4));
    // White is returned instead of a partly read colour.
    return glm::vec4(1.0f);
  }
  // An out-of-range component such as 1.2 is reported once, but the colour is still returned as
  // read; the caller learns of it through ok().
  for (double c : v) {
    if (c < 0.0 || c > 1.0) {
      Problem(key, "colour components from 0 to 1", "one outside that range");
      break;
    }
  }
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
          static_cast<float>(v[3])};
}

std::vector<uint64_t> TomlReader::Counts(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  const toml::array* a = n != nullptr ? n->as_array() : nullptr;
  std::vector<uint64_t> out;
  if (a == nullptr) {
    Problem(key, "an array of whole numbers", KindName(n));
    return out;
  }
  for (std::size_t i = 0; i < a->size(); ++i) {
    auto v = a->get(i)->value_exact<int64_t>();
    if (!v || *v < 0) {
      Problem(
          key, "an array of whole numbers of 0 or more",
          "entry " + std::to_string(i) + " as " + (v ? "a negative number" : KindName(a->get(i))));
      // One bad entry empties the whole result: [3, -1] reports entry 1 and returns nothing, not a
      // list holding just 3.
      return {};
    }
    out.push_back(static_cast<uint64_t>(*v));
  }
  return out;
}

std::vector<std::string> TomlReader::Texts(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  const toml::array* a = n != nullptr ? n->as_array() : nullptr;
  std::vector<std::string> out;
  // A missing key is a problem, whereas an empty array is a valid list of no strings.
  if (a == nullptr) {
    Problem(key, "an array of strings", KindName(n));
    return out;
  }
  for (std::size_t i = 0; i < a->size(); ++i) {
    auto v = a->get(i)->value_exact<std::string>();
    if (!v) {
      Problem(key, "an array of strings",
              "entry " + std::to_string(i) + " as " + KindName(a->get(i)));
      return {};
    }
    out.push_back(*v);
  }
  return out;
}

// The count bounds the indexes for paths such as "buildings[1].lot": 3 entries allow 0 to 2. On a
// problem it is 0, so a loop over the entries does not run.
std::size_t TomlReader::TableCount(std::string_view key) {
  const toml::node* n = impl_->root.at_path(key).node();
  const toml::array* a = n != nullptr ? n->as_array() : nullptr;
  if (a == nullptr || !a->is_array_of_tables()) {
    Problem(key, "an array of tables ([[" + std::string(key) + "]])", KindName(n));
    return 0;
  }
  return a->size();
}

}  // namespace pitfolk
