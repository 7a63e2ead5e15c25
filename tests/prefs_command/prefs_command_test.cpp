/*
 * Runs the prefs command in-process through RunPrefsCommand and checks its exit status, its two
 * output streams and what it leaves on disk. Successive calls within a test share state through
 * the files in a temporary folder, so a value printed by a later get or list has been through the
 * store. Status 0 is success, 1 a run that failed or refused its data, and 2 a command line that
 * was refused. The usual proof that a refusal changed nothing is a listing taken before it and
 * compared afterwards.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../store/temp_dir.h"
#include "platform/store/data_folder_lock.h"

namespace pitfolk {
namespace {

// Makes arbitrary bytes fit for a failure message: printable ASCII stays, the rest becomes a hex
// escape, so the byte 0xc3 shows as \xc3. The loop variable must be unsigned, or bytes from 0x80
// up could turn negative and print as more than two digits.
std::string Printable(const std::string& text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
    } else {
      // Backslash, x, two digits and the terminator need five of these eight bytes.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      shown += hex;
    }
  }
  return shown;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own TempDir and no
// store. The store lives in the subfolder "data"; import and export files sit beside it and cannot
// be mistaken for part of it.
class PrefsCommandTest : public ::testing::Test {
 protected:
  // Takes the words by value because it appends the folder option to them. The option goes last,
  // so a case that lacks a word, such as {"set", "k", "int"}, still lacks it when the command
  // counts its arguments.
  Outcome Prefs(std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back(dir_ / "data");
    std::ostringstream out;
    std::ostringstream err;
    int status = RunPrefsCommand(args, out, err);
    return {status, out.str(), err.str()};
  }

  // Returns the whole store as text, which makes it the snapshot for before-and-after comparisons.
  // A failing list marks the test failed here but does not stop it.
  std::string List() {
    Outcome run = Prefs({"list"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }

  // Replaces the file if it exists. The stream is a temporary, closed at the end of the statement,
  // so the text is on disk before the next command reads it. The name is relative to the test's
  // folder, so "data/prefs.sqlite3" reaches the store itself.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  TempDir dir_;
};

// The backups beside the store, oldest first (their names sort by time, then by number).
std::vector<std::string> Backups(const std::filesystem::path& data) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 can only match at the start, so this is a prefix test; it leaves out
    // the store itself and its -wal file.
    if (name.rfind("prefs.sqlite3.backup-", 0) == 0) names.push_back(name);
  }
  // A directory iterator gives names in no particular order, and callers rely on back() being the
  // newest.
  std::sort(names.begin(), names.end());
  return names;
}

// The level goes from 1 to 2, so the newest backup holds 1. Restoring it must print 1 again, and
// restoring the backup which that restore made must bring back 2.
TEST_F(PrefsCommandTest, RestoreBringsBackABackupAndKeepsTheReplacedSaveAsOne) {
  ASSERT_EQ(Prefs({"set", "CurrentLevel", "int", "1"}).status, 0);
  ASSERT_EQ(Prefs({"set", "CurrentLevel", "int", "2"}).status, 0);
  const std::vector<std::string> before = Backups(dir_ / "data");
  // Calling back() on an empty list is undefined, so the test has to stop here if no backup was
  // made.
  ASSERT_FALSE(before.empty());
  // The newest backup was made just before the second change.
  const Outcome restored = Prefs({"restore", before.back()});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(restored.out, "");
  EXPECT_EQ(Prefs({"get", "CurrentLevel"}).out, "1\n");
  // The save it replaced became a backup of its own, so the restore can be undone (by path).
  const std::vector<std::string> after = Backups(dir_ / "data");
  // If the restore had made no backup, the newest name would still be the old one and the undo
  // below would restore the wrong state.
  ASSERT_NE(after.back(), before.back());
  const Outcome undone = Prefs({"restore", dir_ / ("data/" + after.back())});
  ASSERT_EQ(undone.status, 0) << undone.err;
  EXPECT_EQ(Prefs({"get", "CurrentLevel"}).out, "2\n");
}

// Tries a well-formed backup name with no file behind it, a file that is not a database, and a
// folder. The store is listed after each attempt, so a failure points at the input that did the
// damage.
TEST_F(PrefsCommandTest, RestoreRefusesWhatIsNotABackupAndChangesNothing) {
  ASSERT_EQ(Prefs({"set", "CurrentLevel", "int", "5"}).status, 0);
  const std::string before = List();
  Write("junk.sqlite3", "not a database at all");
  for (const std::string& backup : {std::string("prefs.sqlite3.backup-19990101T000000Z-001"),
                                    dir_ / "junk.sqlite3", dir_ / "data"}) {
    const Outcome run = Prefs({"restore", backup});
    EXPECT_EQ(run.status, 1) << backup;
    EXPECT_NE(run.err.find("cannot restore"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
    EXPECT_EQ(List(), before) << backup;
  }
  // A missing argument is a usage error and gives 2, unlike the bad backups above, which give 1.
  EXPECT_EQ(Prefs({"restore"}).status, 2) << "restore names its backup";
}

// The listing is sorted by key, not by the order of the sets: CurrentLevel is set second and comes
// first. A tab inside a text is shown as a backslash and t, which keeps every line at three
// tab-separated columns.
TEST_F(PrefsCommandTest, SetGetListAndClear) {
  EXPECT_EQ(Prefs({"set", "sceneName", "text", "Main_Cats"}).status, 0);
  EXPECT_EQ(Prefs({"set", "CurrentLevel", "int", "-12"}).status, 0);
  EXPECT_EQ(Prefs({"set", "fingerProductivity", "float", "0.1"}).status, 0);
  EXPECT_EQ(Prefs({"set", "note", "text", "tab\there"}).status, 0);
  EXPECT_EQ(List(),
            "CurrentLevel\tint\t-12\n"
            "fingerProductivity\tfloat\t0.1\n"
            "note\ttext\ttab\\there\n"
            "sceneName\ttext\tMain_Cats\n");
  Outcome get = Prefs({"get", "CurrentLevel"});
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "-12\n");

  // Asking for an absent key is a well-formed command that fails, so it gives 1 rather than 2.
  Outcome missing = Prefs({"get", "nothing"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no key \"nothing\""), std::string::npos);

  EXPECT_EQ(Prefs({"clear"}).status, 0);
  EXPECT_EQ(List(), "");
}

TEST_F(PrefsCommandTest, UsageErrorsExitWithTwoAndChangeNothing) {
  // The numbers sit just past their limits. 2147483648 is one more than the largest 32-bit int.
  // 3.4028236e38 lies beyond the midpoint between the largest float and 2^128, so it would round
  // to infinity, while the export test's -3.4028235e38 still rounds to a finite float. The leading
  // space and the trailing x check that the whole word must be a number.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"get"},
      {"list", "extra"},
      {"set", "k", "int"},
      {"set", "k", "double", "1"},
      {"set", "k", "int", "abc"},
      {"set", "k", "int", "1.5"},
      {"set", "k", "int", "2147483648"},
      {"set", "k", "int", " 5"},
      {"set", "k", "float", "1e39"},
      {"set", "k", "float", "1.0x"},
      {"set", "k", "float", "3.4028236e38"},
  };
  for (const auto& args : cases) {
    Outcome run = Prefs(args);
    EXPECT_EQ(run.status, 2) << (args.empty() ? "(none)" : args[0]) << " " << run.err;
    EXPECT_FALSE(run.err.empty());
  }
  std::ostringstream out;
  std::ostringstream err;
  // Called directly because Prefs would supply the folder that this case leaves out.
  EXPECT_EQ(RunPrefsCommand({"list", "--data-dir"}, out, err), 2);
  EXPECT_EQ(List(), "");
  EXPECT_EQ(RunPrefsCommand({"help"}, out, err), 0);
  EXPECT_NE(out.str().find("import FILE"), std::string::npos);
}

// Round trip through a file: export, clear, import, and compare the listings. The values are the
// ones most likely to be lost on the way, such as both int limits, a float so small that it rounds
// to the smallest subnormal, infinity, NaN, an empty text, and a text with quotes, a backslash, a
// newline and non-ASCII letters.
TEST_F(PrefsCommandTest, ExportThenImportGivesBackTheSameStore) {
  const std::vector<std::vector<std::string>> sets = {
      {"a", "int", "-2147483648"},
      {"b", "int", "2147483647"},
      {"c", "float", "0.1"},
      {"d", "float", "-3.4028235e38"},
      {"e", "float", "1e-45"},
      {"f", "float", "inf"},
      {"g", "float", "nan"},
      {"h", "text", ""},
      {"i", "text", "12/22/2026 19:30:05"},
      {"j", "text", "Gr\xc3\xbc\xc3\x9f \"q\" \\ \n"},
  };
  for (const auto& s : sets) {
    ASSERT_EQ(Prefs({"set", s[0], s[1], s[2]}).status, 0) << s[0];
  }
  std::string before = List();
  ASSERT_EQ(Prefs({"export", dir_ / "saved.json"}).status, 0);
  ASSERT_EQ(Prefs({"clear"}).status, 0);
  // This key is not in the file, so the listings can only match if import replaces the store's
  // content instead of merging into it.
  ASSERT_EQ(Prefs({"set", "extra", "int", "1"}).status, 0);
  Outcome imported = Prefs({"import", dir_ / "saved.json"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(List(), before);

  std::ifstream in(dir_ / "saved.json");
  nlohmann::json saved = nlohmann::json::parse(in);
  EXPECT_EQ(saved["version"], PITFOLK_VERSION) << "the export names the version that wrote it";
  // The literal is 2147483648 with a minus applied to it, and that number does not fit an int,
  // hence the LL.
  EXPECT_EQ(saved["keys"]["a"], (nlohmann::json{{"kind", "int"}, {"value", -2147483648LL}}));
  // JSON has no number for NaN, so the export writes it as a string.
  EXPECT_EQ(saved["keys"]["g"]["value"], "nan");
}

// An import is all or nothing. In the case with "ok" and "bad" the first entry is valid, yet it
// must not be stored once the second is refused.
TEST_F(PrefsCommandTest, BadImportIsRefusedNamingTheEntryAndChangesNothing) {
  ASSERT_EQ(Prefs({"set", "keep", "int", "7"}).status, 0);
  std::string before = List();
  struct Case {
    const char* json;
    const char* named;
  };
  const Case cases[] = {
      {"{\"a\": {\"kind\": \"int\", \"value\": 1}",
       "not valid JSON at line 1, column 34: syntax error"},
      {"{\"a\":\n  {\"kind\": int}}", "not valid JSON at line 2, column 12: syntax error"},
      {"[1, 2]", "one JSON object"},
      {"{\"ok\": {\"kind\": \"int\", \"value\": 1}, \"bad\": {\"kind\": \"long\", \"value\": 1}}",
       "key \"bad\" has kind \"long\""},
      {"{\"big\": {\"kind\": \"int\", \"value\": 2147483648}}", "key \"big\""},
      {"{\"low\": {\"kind\": \"int\", \"value\": -2147483649}}", "key \"low\""},
      {"{\"half\": {\"kind\": \"int\", \"value\": 1.5}}", "key \"half\""},
      {"{\"huge\": {\"kind\": \"float\", \"value\": 1e39}}", "key \"huge\""},
      {"{\"word\": {\"kind\": \"float\", \"value\": \"fast\"}}", "key \"word\""},
      {"{\"num\": {\"kind\": \"text\", \"value\": 3}}", "key \"num\""},
      {"{\"bare\": 3}", "key \"bare\""},
      {"{\"part\": {\"kind\": \"int\"}}", "key \"part\""},
      {"{\"more\": {\"kind\": \"int\", \"value\": 1, \"note\": 2}}", "key \"more\""},
      {"{\"twice\": {\"kind\": \"int\", \"value\": 1}, \"twice\": {\"kind\": \"int\", \"value\": "
       "2}}",
       "key \"twice\" appears more than once"},
      {"{\"version\": \"0.1.0\", \"keys\": {\"twice\": {\"kind\": \"int\", \"value\": 1}, "
       "\"twice\": {\"kind\": \"int\", \"value\": 2}}}",
       "key \"twice\" appears more than once"},
      {"{\"version\": \"0.1.0\", \"keys\": {\"bad\": {\"kind\": \"long\", \"value\": 1}}}",
       "key \"bad\" has kind \"long\""},
  };
  for (const Case& c : cases) {
    Write("bad.json", c.json);
    Outcome run = Prefs({"import", dir_ / "bad.json"});
    EXPECT_EQ(run.status, 1) << c.json;
    // The JSON library starts its own exception texts with this tag, so finding it would mean a
    // raw library message had reached the user.
    EXPECT_EQ(run.err.find("json.exception"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
  }
  EXPECT_EQ(Prefs({"import", dir_ / "missing.json"}).status, 1);
  EXPECT_EQ(List(), before);
}

// The same rule is checked on both ways in. A negative number typed with set is a refused argument
// and gives 2; one found in an import file is bad data and gives 1, with the key named.
TEST_F(PrefsCommandTest, HalvesOfAStoredCountAreNeverSetOrImportedBelowZero) {
  ASSERT_EQ(Prefs({"set", "keep", "int", "7"}).status, 0);
  const std::string before = List();
  for (const char* key : {"nbOfIntStickmanKilled", "moduloStickmanKilled", "nbOfIntCurrency",
                          "moduloCurrency", "nbOfIntObjective", "moduloObjective"}) {
    Outcome set = Prefs({"set", key, "int", "-5"});
    EXPECT_EQ(set.status, 2) << key;
    EXPECT_NE(set.err.find("cannot be negative"), std::string::npos) << set.err;
    Write("low.json", std::string("{\"") + key + "\": {\"kind\": \"int\", \"value\": -1}}");
    Outcome import = Prefs({"import", dir_ / "low.json"});
    EXPECT_EQ(import.status, 1) << key;
    EXPECT_NE(import.err.find(std::string("key \"") + key + "\""), std::string::npos) << import.err;
  }
  EXPECT_EQ(List(), before);
  // Zero and up are counts; other keys may be negative.
  EXPECT_EQ(Prefs({"set", "moduloStickmanKilled", "int", "0"}).status, 0);
  EXPECT_EQ(Prefs({"set", "CurrentLevel", "int", "-5"}).status, 0);
}

// The stored value is the int 40, and setting 40 as text or float is still refused: the kind
// counts, not whether the value could be converted.
TEST_F(PrefsCommandTest, AKeyOfTheGameIsNeverSetOrImportedAsAnotherKind) {
  ASSERT_EQ(Prefs({"set", "moduloStickmanKilled", "int", "40"}).status, 0);
  const std::string before = List();
  struct Case {
    const char* key;
    const char* kind;
    const char* value;
    const char* says;
  };
  for (const Case& c : {Case{"moduloStickmanKilled", "text", "40", "game's int keys, not a text"},
                        Case{"moduloStickmanKilled", "float", "40", "game's int keys, not a float"},
                        Case{"SizeBoostCooldown", "int", "3", "game's float keys, not a int"},
                        Case{"sceneName", "int", "1", "game's text keys, not a int"}}) {
    SCOPED_TRACE(std::string(c.key) + " as " + c.kind);
    Outcome set = Prefs({"set", c.key, c.kind, c.value});
    EXPECT_EQ(set.status, 2);
    // The pieces join into one sentence, for example: "moduloStickmanKilled" is one of the game's
    // int keys, not a text.
    EXPECT_NE(set.err.find(std::string("\"") + c.key + "\" is one of the " + c.says),
              std::string::npos)
        << set.err;
    // A text is quoted and a number is left bare, so the JSON value agrees with the kind it
    // claims. That leaves the key's own kind as the only thing wrong with the entry.
    const std::string json =
        c.kind == std::string("text") ? std::string("\"") + c.value + "\"" : std::string(c.value);
    Write("kind.json", std::string("{\"") + c.key + "\": {\"kind\": \"" + c.kind +
                           "\", \"value\": " + json + "}}");
    Outcome import = Prefs({"import", dir_ / "kind.json"});
    EXPECT_EQ(import.status, 1);
    EXPECT_NE(import.err.find(std::string("key \"") + c.key + "\" is one of the " + c.says),
              std::string::npos)
        << import.err;
  }
  EXPECT_EQ(List(), before);
  // Keys the game does not know take any kind.
  EXPECT_EQ(Prefs({"set", "notes", "text", "hello"}).status, 0);
}

// The data folder's parent is a symbolic link, and the folder itself does not exist until the
// first set creates it. The later reads go through the same link and must find the 6.
TEST_F(PrefsCommandTest, AFolderReachedThroughALinkIsReadAndChangedInPlace) {
  std::filesystem::create_directory(dir_ / "real");
  std::filesystem::create_directory_symlink(dir_ / "real", dir_ / "home");
  std::ostringstream out;
  std::ostringstream err;
  const std::string linked = dir_ / "home/pitfolk";
  ASSERT_EQ(RunPrefsCommand({"set", "CurrentLevel", "int", "6", "--data-dir", linked}, out, err), 0)
      << err.str();
  for (const char* command : {"get", "list"}) {
    std::ostringstream got;
    std::vector<std::string> args = {command};
    if (command == std::string("get")) args.push_back("CurrentLevel");
    args.insert(args.end(), {"--data-dir", linked});
    EXPECT_EQ(RunPrefsCommand(args, got, err), 0) << err.str();
    EXPECT_NE(got.str().find("6"), std::string::npos) << command;
  }
  // Looks through the real path, so it also shows that the files landed behind the link. No store
  // may have been set aside as corrupt there.
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "real/pitfolk")) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
        << entry.path();
  }
}

// Covers a new file and an existing one that is open to everybody, since replacing a file's
// content need not change its permissions.
TEST_F(PrefsCommandTest, AnExportIsPrivateWhateverTheUmask) {
  ASSERT_EQ(Prefs({"set", "moduloStickmanKilled", "int", "40"}).status, 0);
  Write("old.json", "old");
  std::filesystem::permissions(dir_ / "old.json", std::filesystem::perms::all);
  // With no mask the new file gets exactly the mode the export asks for; the usual mask could hide
  // a mode that is too wide.
  const mode_t before = umask(0);
  Outcome fresh = Prefs({"export", dir_ / "new.json"});
  Outcome over = Prefs({"export", dir_ / "old.json"});
  // The mask belongs to the whole process. It is put back before the first ASSERT, because a
  // failing ASSERT leaves the test at once and later tests would run with no mask.
  umask(before);
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  ASSERT_EQ(over.status, 0) << over.err;
  for (const char* name : {"new.json", "old.json"}) {
    EXPECT_EQ(std::filesystem::status(dir_ / name).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << name;
    std::ifstream in(dir_ / name);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("moduloStickmanKilled"),
              std::string::npos)
        << name;
  }
}

TEST_F(PrefsCommandTest, FailuresExitWithOne) {
  // A regular file where a parent folder is needed: nothing can be created below it.
  Write("plain", "x");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunPrefsCommand({"list", "--data-dir", dir_ / "plain/sub"}, out, err), 1);
  EXPECT_NE(err.str().find("cannot create the data folder"), std::string::npos) << err.str();

  // Export does not create missing parent folders.
  Outcome exported = Prefs({"export", dir_ / "no/such/folder/out.json"});
  EXPECT_EQ(exported.status, 1);
  EXPECT_NE(exported.err.find("cannot write"), std::string::npos) << exported.err;
}

TEST_F(PrefsCommandTest, DamagedStoreIsReportedAndRecovered) {
  ASSERT_EQ(Prefs({"set", "CurrentLevel", "int", "3"}).status, 0);
  // Each change first backs up the store as it was: this one keeps the level.
  ASSERT_EQ(Prefs({"set", "LevelToPlay", "int", "1"}).status, 0);
  Write("data/prefs.sqlite3", "garbage that is no database");
  // SQLite reads pages from the write-ahead log in preference to the main file, so a log left
  // behind could hide the damage.
  std::filesystem::remove(dir_ / "data/prefs.sqlite3-wal");
  Outcome run = Prefs({"get", "CurrentLevel"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "3\n") << "restored from the backup taken before the second set";
  EXPECT_NE(run.err.find("moved it aside"), std::string::npos) << run.err;
}

// Holding the lock here stands for a running game. The import file is valid, so only the lock can
// be the reason for the refusal, and the same kind of change succeeds once the lock is released.
TEST_F(PrefsCommandTest, WhileAGameHoldsTheFolderChangesAreRefusedAndReadsWork) {
  ASSERT_EQ(Prefs({"set", "CurrentLevel", "int", "3"}).status, 0);
  Write("import.json", R"({"CurrentLevel": {"kind": "int", "value": 9}})");
  DataFolderLock game;
  std::string error;
  ASSERT_EQ(game.Acquire(dir_ / "data", error), DataFolderLock::Outcome::kTaken) << error;
  const std::vector<std::vector<std::string>> changes = {
      {"set", "CurrentLevel", "int", "4"}, {"clear"}, {"import", dir_ / "import.json"}};
  for (const auto& change : changes) {
    Outcome run = Prefs(change);
    EXPECT_EQ(run.status, 1) << change[0];
    EXPECT_NE(run.err.find("another game is running on the data folder"), std::string::npos)
        << run.err;
  }
  // Reading needs no lock: list, get and export all work while it is held.
  EXPECT_EQ(List(), "CurrentLevel\tint\t3\n");
  EXPECT_EQ(Prefs({"get", "CurrentLevel"}).out, "3\n");
  EXPECT_EQ(Prefs({"export", dir_ / "out.json"}).status, 0);
  game.Release();
  EXPECT_EQ(Prefs({"set", "CurrentLevel", "int", "4"}).status, 0);
}

TEST_F(PrefsCommandTest, TextThatIsNotUtf8IsRefusedSoTheStoreStaysExportable) {
  ASSERT_EQ(Prefs({"set", "CurrentLevel", "int", "3"}).status, 0);
  // The first is a byte that never occurs in UTF-8, in the key; the second is a two-byte sequence
  // cut short. The last three would decode to U+D800, U+002F and U+110000.
  const std::vector<std::vector<std::string>> refused = {
      {"set", "bad\xff", "int", "1"},
      {"set", "note", "text", "caf\xc3"},
      {"set", "note", "text", "\xed\xa0\x80"},      // a surrogate
      {"set", "note", "text", "\xc0\xaf"},          // an overlong slash
      {"set", "note", "text", "\xf4\x90\x80\x80"},  // past U+10FFFF
  };
  for (const auto& args : refused) {
    Outcome run = Prefs(args);
    // The raw bytes would garble the test log, so they go through Printable.
    EXPECT_EQ(run.status, 2) << Printable(args[1] + " " + args[3]);
    EXPECT_NE(run.err.find("is not valid UTF-8"), std::string::npos) << run.err;
  }
  EXPECT_EQ(Prefs({"set", "note", "text", "caf\xc3\xa9 \xf0\x9f\x90\x88"}).status, 0);
  // Import needs the same check as set, or a bad key could get in through a file and make the
  // later export fail.
  Write("bad.json", "{\"k\xff\": {\"kind\": \"int\", \"value\": 1}}");
  EXPECT_EQ(Prefs({"import", dir_ / "bad.json"}).status, 1);
  EXPECT_EQ(Prefs({"export", dir_ / "out.json"}).status, 0);
  EXPECT_EQ(List(), "CurrentLevel\tint\t3\nnote\ttext\tcaf\xc3\xa9 \xf0\x9f\x90\x88\n");
}

TEST_F(PrefsCommandTest, OverDeepImportIsRefusedWithAClearMessage) {
  ASSERT_EQ(Prefs({"set", "CurrentLevel", "int", "3"}).status, 0);
  const int depth = 70000;
  // The brackets balance, so the syntax is valid and the depth is what gets reported. 70000 levels
  // could exhaust the stack of a parser that recurses.
  Write("deep.json", "{\"k\": " + std::string(depth, '[') + std::string(depth, ']') + "}");
  Outcome run = Prefs({"import", dir_ / "deep.json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("is nested more than 32 levels deep"), std::string::npos) << run.err;
  // Brackets inside texts are no nesting.
  Write("texts.json", R"({"k": {"kind": "text", "value": ")" + std::string(100, '[') + R"("}})");
  EXPECT_EQ(Prefs({"import", dir_ / "texts.json"}).status, 0);
  EXPECT_EQ(Prefs({"get", "k"}).out, std::string(100, '[') + "\n");
}

TEST_F(PrefsCommandTest, LargeImportKeepsEveryKeyAndStillFindsADuplicate) {
  std::string text = "{";
  for (int i = 0; i < 20000; ++i) {
    // The raw string begins with the quote that closes the key. Only the first entry goes without
    // a leading comma, and the outer brace stays open so that both files below can be finished
    // from the same text.
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + R"(": {"kind": "int", "value": )" +
            std::to_string(i) + "}";
  }
  Write("many.json", text + "}");
  ASSERT_EQ(Prefs({"import", dir_ / "many.json"}).status, 0);
  EXPECT_EQ(Prefs({"get", "k19999"}).out, "19999\n");
  // The repeated key comes 19992 entries after its first use, so comparing neighbours would not
  // find it.
  Write("twice.json", text + R"(, "k7": {"kind": "int", "value": 1}})");
  Outcome run = Prefs({"import", dir_ / "twice.json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("key \"k7\" appears more than once"), std::string::npos) << run.err;
}

TEST_F(PrefsCommandTest, AnImportFileThatIsAFolderOrAFifoIsRefusedAtOnce) {
  std::filesystem::create_directory(dir_ / "folder.json");
  // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a plain open
  // would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((dir_ / "fifo.json").c_str(), 0600), 0);
  for (const char* name : {"folder.json", "fifo.json"}) {
    Outcome run = Prefs({"import", dir_ / name});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pitfolk
