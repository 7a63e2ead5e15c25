#include "app/prefs_command.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/state/save_keys.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/store/data_folder.h"
#include "platform/store/data_folder_lock.h"
#include "platform/store/key_value_store.h"
#include "platform/store/store_value.h"

namespace pitfolk {
namespace {

using Json = nlohmann::json;

constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: pitfolk prefs COMMAND [--data-dir DIR]\n"
    "  list                          every key: key<TAB>kind<TAB>value, sorted by key\n"
    "  get KEY                       the value of KEY\n"
    "  set KEY int|float|text VALUE  store VALUE under KEY\n"
    "  clear                         remove every key\n"
    "  export FILE                   write every key with its kind to FILE as JSON\n"
    "  import FILE                   replace the whole store with the keys of FILE\n"
    "  restore BACKUP                replace the whole store with a backup's keys (a file name\n"
    "                                beside the store, or a path; `ls DIR` shows them)\n";

// Accepts a decimal number only when it fills the whole text, so "12x" gives nothing. A leading
// space or tab is refused by hand because strtoll would skip it, and empty text because strtoll
// would consume nothing and still end at the text's end.
std::optional<int32_t> ParseInt(const std::string& text) {
  if (text.empty() || text[0] == ' ' || text[0] == '\t') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  // Parsed in at least 64 bits, so 2147483648 arrives intact and fails the range test below;
  // numbers too large even for that set errno.
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

// Finite values must round to a finite 32-bit float (the largest float's own text rounds up a
// little); "nan", "inf" and "-inf" are taken as they are.
std::optional<float> FloatFromDouble(double value) {
  // FLT_MAX is 0x1.fffffep+127 and the next step would be 2^128, so this is the midpoint. A double
  // below it rounds down to FLT_MAX and is kept; from the midpoint on, the cast would no longer
  // give a finite float.
  constexpr double kFirstOutOfRange = 0x1.ffffffp+127;  // halfway past FLT_MAX rounds to inf
  if (std::isfinite(value) && std::fabs(value) >= kFirstOutOfRange) return std::nullopt;
  return static_cast<float>(value);
}

std::optional<float> ParseFloat(const std::string& text) {
  if (text.empty() || text[0] == ' ' || text[0] == '\t') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  // Only overflow is refused: "1e999" comes back infinite with ERANGE, while a typed "inf" leaves
  // errno at 0 and passes. ERANGE from a number too close to zero is let through with the tiny or
  // zero result.
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return FloatFromDouble(value);
}

std::string FloatText(float value) {
  return ShortestText(value);
}

// Tabs and line breaks inside a key or text would break the one-line-per-key listing.
std::string Printable(const std::string& text) {
  std::string shown;
  for (char c : text) {
    // Plain char may be signed, and then bytes from 0x80 up would be negative and pass the test
    // for less than 0x20. As unsigned they fall through to the last branch, so UTF-8 letters are
    // shown unchanged.
    auto byte = static_cast<unsigned char>(c);
    // The backslash is doubled so that the escapes stay unambiguous: a real tab shows as \t, while
    // a backslash followed by the letter t shows as \\t.
    if (c == '\\') {
      shown += "\\\\";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

// Whether TEXT is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF):
// an export is JSON, which can carry nothing else.
bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The lead byte fixes the length and gives the top bits of the code. 0xc0 and 0xc1 are left
    // out because they could only start overlong forms, and leads above 0xf4 because they would
    // pass U+10FFFF.
    if (lead >= 0xc2 && lead <= 0xdf) {
      extra = 1;
      code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      extra = 2;
      code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    // Each following byte must look like 10xxxxxx and adds six bits. For c3 a9 the code starts at
    // 3 and becomes 3 * 64 + 41 = 233, which is U+00E9. Text that stops in the middle of a
    // character is refused.
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) return false;
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // These cases have well-shaped bytes but a forbidden code: e0 80 80 decodes to 0, which needs
    // one byte and not three, and ed a0 80 decodes to 0xd800, a surrogate.
    if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10ffff ||
        (code >= 0xd800 && code <= 0xdfff)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

// Only text goes through Printable, since the number forms cannot contain a tab or line break.
// std::get throws if a further kind is ever added to StoreValue without a branch here.
std::string ValueText(const StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return FloatText(*f);
  return Printable(std::get<std::string>(value));
}

Json ValueJson(const StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  if (const auto* f = std::get_if<float>(&value)) {
    // JSON has no NaN or infinity; they travel as text and come back the same.
    if (!std::isfinite(*f)) return FloatText(*f);
    // Widening to double is exact, so the import's rounding gives back the same float even though
    // 0.1f is written with more digits than FloatText would use.
    return static_cast<double>(*f);
  }
  return std::get<std::string>(value);
}

// The value of one exported entry, or a reason it cannot be imported.
std::optional<StoreValue> EntryValue(const Json& entry, std::string& why) {
  // The checks run from the outside in: the shape, the member names, the kind, then the value for
  // that kind. Each failure fills why with a phrase that CheckImportText puts after the key, so a
  // new message has to read on from there.
  if (!entry.is_object()) {
    why = "is not an object with \"kind\" and \"value\"";
    return std::nullopt;
  }
  // Unknown members are refused, not skipped, so a misspelled name is reported to the user.
  for (const auto& member : entry.items()) {
    if (member.key() != "kind" && member.key() != "value") {
      why = "has an unknown member \"" + member.key() + "\"";
      return std::nullopt;
    }
  }
  if (!entry.contains("kind") || !entry.contains("value")) {
    why = "needs both \"kind\" and \"value\"";
    return std::nullopt;
  }
  const Json& kindJson = entry["kind"];
  std::optional<StoreKind> kind =
      kindJson.is_string() ? ParseKindName(kindJson.get<std::string>()) : std::nullopt;
  if (!kind) {
    why = "has kind " + kindJson.dump() + ", not \"int\", \"float\" or \"text\"";
    return std::nullopt;
  }
  const Json& value = entry["value"];
  switch (*kind) {
    case StoreKind::kInt:
      // The JSON library keeps non-negative integers unsigned, up to the full 64 bits.
      if (value.is_number_unsigned()) {
        // Compared as unsigned 64-bit before narrowing: 4294967297 would otherwise be cut to 1.
        // Too large a value falls out of the branch to the shared message below.
        if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
          return StoreValue(static_cast<int32_t>(value.get<uint64_t>()));
        }
      } else if (value.is_number_integer()) {
        auto number = value.get<int64_t>();
        // Non-negative numbers were taken by the branch above, so what comes here from parsed text
        // is negative and only the lower bound needs a test.
        if (number >= std::numeric_limits<int32_t>::min()) {
          return StoreValue(static_cast<int32_t>(number));
        }
      }
      why = "has int value " + value.dump() + ", which is not a 32-bit integer";
      return std::nullopt;
    case StoreKind::kFloat: {
      std::optional<float> number;
      if (value.is_number()) {
        // An integer such as 3 is accepted for a float too, because is_number covers whole and
        // fractional numbers alike.
        number = FloatFromDouble(value.get<double>());
      } else if (value.is_string()) {
        auto text = value.get<std::string>();
        // Just the three spellings FloatText gives to non-finite values are read from a string;
        // "1.5" in quotes leaves number empty and is refused.
        if (text == "nan" || text == "inf" || text == "-inf") number = ParseFloat(text);
      }
      if (number) return StoreValue(*number);
      why = "has float value " + value.dump() + ", which is not a 32-bit float";
      return std::nullopt;
    }
    case StoreKind::kText:
      if (value.is_string()) return StoreValue(value.get<std::string>());
      why = "has text value " + value.dump() + ", which is not a JSON string";
      return std::nullopt;
  }
  return std::nullopt;
}

// The game reads a negative half of a split count as its default; the tool does not write one.
bool RefusedNegativeCount(const std::string& key, const StoreValue& value, std::string& why) {
  // Only integers can be refused: get_if yields null for a float or text, and such a value passes
  // whatever its key. why is written only when the answer is true.
  const auto* i = std::get_if<int32_t>(&value);
  if (i == nullptr || *i >= 0 || !save_keys::IsSplitCountKey(key)) return false;
  why = "is half of a stored count and cannot be negative (" + std::to_string(*i) + ")";
  return true;
}

// A key of the game holds one kind; any other would read as its default and be overwritten.
bool RefusedKind(const std::string& key, const StoreValue& value, std::string& why) {
  const SaveKey* known = save_keys::Find(key);
  if (known == nullptr || known->kind == KindOf(value)) return false;
  why = std::string("is one of the game's ") + KindName(known->kind) + " keys, not a " +
        KindName(KindOf(value));
  return true;
}

// No export of ours is deeper than two levels; anything far deeper is hostile.
constexpr int kMaxImportDepth = 32;

// Whether the JSON text opens more than LIMIT arrays or objects inside each other; linear,
// with no recursion.
bool NestingDeeperThan(const std::string& text, int limit) {
  // Brackets inside strings must not count, so quotes and escapes are followed as well: in "a\"["
  // the escaped quote does not end the string and the bracket is ignored. Whether the brackets
  // match is left to the parser.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // Counted before comparing, so with a limit of 32 the 32nd open bracket passes and the 33rd
      // stops the scan.
      if (++depth > limit) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

// Builds the document as the plain parser does and notes the first top-level key seen twice.
class TopKeysSax final : public nlohmann::json_sax<Json> {
 public:
  explicit TopKeysSax(Json& document) : dom_(document, true) {}
  bool null() override { return dom_.null(); }
  bool boolean(bool v) override { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) override { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) override { return dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) override {
    return dom_.number_float(v, s);
  }
  bool string(string_t& v) override { return dom_.string(v); }
  bool binary(binary_t& v) override { return dom_.binary(v); }
  bool start_object(std::size_t n) override {
    ++depth_;
    // The entries sit one level down in an export with its version.
    if (depth_ == 2 && lastTopKey_ == "keys") inKeys_ = true;
    return dom_.start_object(n);
  }
  bool key(string_t& k) override {
    if (depth_ == 1) {
      lastTopKey_ = k;
      if (duplicate_.empty() && !seen_.insert(k).second) duplicate_ = k;
    } else if (depth_ == 2 && inKeys_ && keysDuplicate_.empty() && !keysSeen_.insert(k).second) {
      keysDuplicate_ = k;
    }
    return dom_.key(k);
  }
  bool end_object() override {
    if (depth_ == 2) inKeys_ = false;
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) override {
    ++depth_;
    return dom_.start_array(n);
  }
  bool end_array() override {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& e) override {
    return dom_.parse_error(position, lastToken, e);
  }
  [[nodiscard]] const std::string& duplicate() const { return duplicate_; }
  [[nodiscard]] const std::string& keysDuplicate() const { return keysDuplicate_; }

 private:
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::set<std::string> seen_;
  std::string duplicate_;
  std::string lastTopKey_;
  bool inKeys_ = false;
  std::set<std::string> keysSeen_;
  std::string keysDuplicate_;
  int depth_ = 0;
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: ...": the tag means nothing
// to a player, and "parse error" is said in other words around it.
std::string JsonReason(const Json::exception& e) {
  std::string what = e.what();
  if (what.rfind("[json.exception", 0) == 0 && what.find("] ") != std::string::npos) {
    what = what.substr(what.find("] ") + 2);
  }
  if (what.rfind("parse error ", 0) == 0) return what.substr(12);
  return ": " + what;
}

// Reads and checks the whole file before anything is touched.
bool CheckImportText(const std::string& text, const std::string& file,
                     std::vector<KeyValueStore::Entry>& entries, std::string& error) {
  // Checked before parsing: a deep enough file would exhaust the stack on the way.
  if (NestingDeeperThan(text, kMaxImportDepth)) {
    error = file + " is nested more than " + std::to_string(kMaxImportDepth) +
            " levels deep; an export is two levels deep";
    return false;
  }
  // The JSON library keeps only the last of two equal keys; a duplicate is refused instead.
  // Noted on the way through the parser's events: its callback form rescans the whole object
  // at the end of every entry, which makes a large import take quadratic time.
  Json document;
  TopKeysSax sax(document);
  try {
    Json::sax_parse(text, &sax);
  } catch (const Json::exception& e) {
    error = file + " is not valid JSON " + JsonReason(e);
    return false;
  }
  const std::string& duplicate = sax.duplicate();
  if (!document.is_object()) {
    error = file + " must hold one JSON object, from key to {\"kind\", \"value\"}";
    return false;
  }
  if (!duplicate.empty()) {
    error = file + ": key \"" + duplicate + "\" appears more than once";
    return false;
  }
  // An export names the version that wrote it beside its keys; the first exports had the keys
  // alone at the top, and still import.
  const bool versioned = document.size() == 2 && document.contains("version") &&
                         document["version"].is_string() && document.contains("keys") &&
                         document["keys"].is_object();
  if (versioned && !sax.keysDuplicate().empty()) {
    error = file + ": key \"" + sax.keysDuplicate() + "\" appears more than once";
    return false;
  }
  const Json& keys = versioned ? document["keys"] : document;
  for (const auto& item : keys.items()) {
    std::string why;
    std::optional<StoreValue> value = EntryValue(item.value(), why);
    if (value &&
        (RefusedKind(item.key(), *value, why) || RefusedNegativeCount(item.key(), *value, why))) {
      value.reset();
    }
    if (!value) {
      error = file + ": key \"" + item.key() + "\" " + why;
      return false;
    }
    entries.push_back({item.key(), std::move(*value)});
  }
  return true;
}

bool ReadImportFile(const std::string& file, std::vector<KeyValueStore::Entry>& entries,
                    std::string& error) {
  std::string text;
  std::string reason;
  if (ReadRegularFile(file, text, reason) != ReadOutcome::kOk) {
    error = "cannot read " + file + " (" + reason + ")";
    return false;
  }
  return CheckImportText(text, file, entries, error);
}

bool BuildExportText(const std::vector<KeyValueStore::Entry>& entries, std::string& text,
                     std::string& error) {
  Json keys = Json::object();
  for (const KeyValueStore::Entry& e : entries) {
    keys[e.key] = {{"kind", KindName(KindOf(e.value))}, {"value", ValueJson(e.value)}};
  }
  const Json document = {{"version", PITFOLK_VERSION}, {"keys", keys}};
  try {
    text = document.dump(2) + "\n";
  } catch (const Json::exception&) {
    // Name the entry that JSON cannot carry.
    for (const auto& item : keys.items()) {
      try {
        (void)Json({{item.key(), item.value()}}).dump();
      } catch (const Json::exception&) {
        error = "key \"" + Printable(item.key()) + "\" holds text that is not valid UTF-8";
        return false;
      }
    }
    error = "the store cannot be written as JSON";
    return false;
  }
  return true;
}

bool WriteExportFile(const KeyValueStore& store, const std::string& file, std::string& error) {
  std::string text;
  if (!BuildExportText(store.Entries(), text, error)) return false;
  // A copy of the save is as private as the save.
  std::string why;
  if (!WritePrivateFile(file, text, why)) {
    error = "cannot write " + file + " (" + why + ")";
    return false;
  }
  return true;
}

struct Parsed {
  std::vector<std::string> words;
  std::string dataDir;
};

// The folder option may stand anywhere among the words, and when it is given twice the last one
// wins. Anything else, even with a leading dash, stays a word, so a value like -5 reaches the set
// command.
bool ParseArgs(const std::vector<std::string>& args, Parsed& parsed, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
      parsed.dataDir = args[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=", so the rest of the word is the folder.
      parsed.dataDir = a.substr(11);
      if (parsed.dataDir.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
    } else {
      parsed.words.push_back(a);
    }
  }
  return true;
}

size_t WordsFor(const std::string& command) {
  if (command == "list" || command == "clear") return 1;
  if (command == "get" || command == "export" || command == "import" || command == "restore") {
    return 2;
  }
  if (command == "set") return 4;
  return 0;
}

// Whatever the store had to say (a damaged file recovered, a wrong kind) reaches the user.
void ForwardLog(const Log& log, std::ostream& err) {
  for (const std::string& line : log.lines()) err << line << "\n";
}

}  // namespace

bool ParseImportText(const std::string& text, const std::string& name,
                     std::vector<KeyValueStore::Entry>& entries, std::string& error) {
  return CheckImportText(text, name, entries, error);
}

bool ExportText(const std::vector<KeyValueStore::Entry>& entries, std::string& text,
                std::string& error) {
  return BuildExportText(entries, text, error);
}

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Parsed parsed;
  std::string error;
  if (!ParseArgs(args, parsed, error)) {
    err << "prefs: " << error << "\n" << kUsageText;
    return kUsage;
  }
  if (parsed.words.size() == 1 &&
      (parsed.words[0] == "help" || parsed.words[0] == "--help" || parsed.words[0] == "-h")) {
    out << kUsageText;
    return kOk;
  }
  if (parsed.words.empty()) {
    err << kUsageText;
    return kUsage;
  }
  const std::string& command = parsed.words[0];
  size_t wanted = WordsFor(command);
  if (wanted == 0) {
    err << "prefs: unknown command \"" << command << "\"\n" << kUsageText;
    return kUsage;
  }
  if (parsed.words.size() != wanted) {
    err << "prefs: wrong number of arguments for " << command << "\n" << kUsageText;
    return kUsage;
  }

  std::optional<StoreValue> newValue;
  if (command == "set") {
    const std::string& text = parsed.words[3];
    // The store must stay exportable: what JSON cannot carry is refused here.
    if (!IsUtf8(parsed.words[1])) {
      err << "prefs: the key \"" << Printable(parsed.words[1]) << "\" is not valid UTF-8\n";
      return kUsage;
    }
    if (parsed.words[2] == "text" && !IsUtf8(text)) {
      err << "prefs: the text \"" << Printable(text) << "\" is not valid UTF-8\n";
      return kUsage;
    }
    std::optional<StoreKind> kind = ParseKindName(parsed.words[2]);
    if (!kind) {
      err << "prefs: kind must be int, float or text, not \"" << parsed.words[2] << "\"\n";
      return kUsage;
    }
    if (*kind == StoreKind::kInt) {
      if (auto i = ParseInt(text)) newValue = *i;
    } else if (*kind == StoreKind::kFloat) {
      if (auto f = ParseFloat(text)) newValue = *f;
    } else {
      newValue = text;
    }
    if (!newValue) {
      err << "prefs: \"" << text << "\" is not a 32-bit " << KindName(*kind) << "\n";
      return kUsage;
    }
    std::string why;
    if (RefusedKind(parsed.words[1], *newValue, why) ||
        RefusedNegativeCount(parsed.words[1], *newValue, why)) {
      err << "prefs: \"" << Printable(parsed.words[1]) << "\" " << why << "; nothing was changed\n";
      return kUsage;
    }
  }
  std::vector<KeyValueStore::Entry> imported;
  if (command == "import" && !ReadImportFile(parsed.words[1], imported, error)) {
    err << "prefs: cannot import " << error << "; nothing was changed\n";
    return kFailure;
  }

  DataFolder::Result folder = DataFolder::Prepare(parsed.dataDir);
  if (!folder.ok()) {
    err << "prefs: " << folder.error << "\n";
    return kFailure;
  }
  if (command == "restore") {
    // A bare name is one of the backups beside the store.
    const std::string& named = parsed.words[1];
    const std::string path =
        named.find('/') == std::string::npos ? folder.path + "/" + named : named;
    if (!KeyValueStore::ReadBackup(path, imported, error)) {
      err << "prefs: cannot restore: " << error << "; nothing was changed\n";
      return kFailure;
    }
  }
  // Reading goes along with a running game; changing the save under it would be lost.
  DataFolderLock lock;
  const bool changes =
      command == "set" || command == "clear" || command == "import" || command == "restore";
  if (changes) {
    DataFolderLock::Outcome locked = lock.Acquire(folder.path, error);
    if (locked == DataFolderLock::Outcome::kHeldElsewhere) {
      err << "prefs: " << error << "; close the game before changing its save\n";
      return kFailure;
    }
    if (locked != DataFolderLock::Outcome::kTaken) {
      err << "prefs: " << error << "\n";
      return kFailure;
    }
  }
  Log log;
  log.SetEchoToStderr(false);
  KeyValueStore::OpenOptions options;
  // A backup before every change; looking does not push older backups out.
  // A restored backup was read before: making this one cannot push it out first.
  options.backupAtOpen = changes;
  options.coreInts = save_keys::CoreInts();
  KeyValueStore::OpenResult opened = KeyValueStore::Open(folder.path, log, options);
  if (!opened.ok()) {
    ForwardLog(log, err);
    err << "prefs: " << opened.error << "\n";
    return kFailure;
  }
  KeyValueStore& store = *opened.store;
  store.SetFrameBatching(false);

  int status = kOk;
  if (command == "list") {
    for (const KeyValueStore::Entry& e : store.Entries()) {
      out << Printable(e.key) << '\t' << KindName(KindOf(e.value)) << '\t' << ValueText(e.value)
          << '\n';
    }
  } else if (command == "get") {
    std::optional<StoreValue> value = store.Find(parsed.words[1]);
    if (value) {
      out << ValueText(*value) << '\n';
    } else {
      err << "prefs: no key \"" << Printable(parsed.words[1]) << "\"\n";
      status = kFailure;
    }
  } else if (command == "set" || command == "clear") {
    if (command == "clear") {
      store.DeleteAll();
    } else if (const auto* i = std::get_if<int32_t>(&*newValue)) {
      store.SetInt(parsed.words[1], *i);
    } else if (const auto* f = std::get_if<float>(&*newValue)) {
      store.SetFloat(parsed.words[1], *f);
    } else {
      store.SetString(parsed.words[1], std::get<std::string>(*newValue));
    }
    if (store.hasPendingWrites()) {
      err << "prefs: " << store.lastError() << "\n";
      status = kFailure;
    }
  } else if (command == "export") {
    if (!WriteExportFile(store, parsed.words[1], error)) {
      err << "prefs: cannot export: " << error << "\n";
      status = kFailure;
    }
  } else if (command == "import" || command == "restore") {
    if (!store.ReplaceAll(imported)) {
      err << "prefs: cannot " << command << ": " << store.lastError() << "; nothing was changed\n";
      status = kFailure;
    }
  }
  ForwardLog(log, err);
  return status;
}

}  // namespace pitfolk
