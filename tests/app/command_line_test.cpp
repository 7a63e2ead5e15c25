/*
 * Runs the built program through the shell and checks its exit status, both output streams and the
 * files it leaves. RunProgram puts the test's folder in place of $DIR, runs one quoted shell line
 * inside that folder and reads the captured streams back into a Ran. The first test sends a table
 * of rows through it and hands each result to Check; the other two look for files afterwards.
 * Within a test the runs share one folder and go in order, so a later run meets what earlier ones
 * stored.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

// The status is -1 when there was no normal exit; no row of the table expects that, so such a run
// fails.
struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// Inside single quotes the shell takes each character literally except the quote itself, so a
// quote closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'. An
// empty word becomes '' and still reaches the program as an argument, which the row with an empty
// --data-dir needs.
std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A file that cannot be opened reads as an empty string, the same as a stream nothing was written
// to.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program with WORDS, its streams kept apart; $DIR in a word is the test's own folder.
Ran RunProgram(const std::vector<std::string>& words, const fs::path& dir,
               std::string environment = "") {
  // The environment text goes unquoted after env, so the shell splits it into separate assignments
  // and -u options. One text can name several folders, hence the loop; it searches from the front
  // each time, so the folder's own path must not contain $DIR.
  for (std::size_t at = environment.find("$DIR"); at != std::string::npos;
       at = environment.find("$DIR")) {
    environment.replace(at, 4, dir.string());
  }
  std::string line = Quoted(PITFOLK_PROGRAM);
  for (std::string w : words) {
    // Only the first $DIR of a word is replaced, and no word here has two. It must happen before
    // Quoted, since the shell expands nothing inside single quotes.
    const std::size_t at = w.find("$DIR");
    if (at != std::string::npos) w.replace(at, 4, dir.string());
    line += " " + Quoted(w);
  }
  const fs::path out = dir / "stdout.txt";
  const fs::path err = dir / "stderr.txt";
  // No display: nothing here may open a window.
  line = "cd " + Quoted(dir.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " + environment +
         " " + line + " > " + Quoted(out.string()) + " 2> " + Quoted(err.string()) + " < /dev/null";
  // The call waits for the shell to end, so both files are complete when read. It returns a wait
  // status, not the exit code: on Linux an exit with 2 arrives as 512, which WEXITSTATUS turns
  // back into 2.
  const int raw = std::system(line.c_str());
  Ran r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

// A marker is needed because an empty expectation already means that anything is accepted.
constexpr const char* kEmpty = "<empty>";

// One line of the table: the words, the status, and a piece each stream must hold
// (kEmpty: nothing at all on it; "": anything).
struct Case {
  std::vector<std::string> words;
  int status;
  std::string out;
  std::string err;
};

void Check(const Case& c, const Ran& r) {
  std::string shown;
  for (const auto& w : c.words) shown += w + " ";
  EXPECT_EQ(r.status, c.status) << shown << "\nstdout: " << r.out << "\nstderr: " << r.err;
  // The wanted text may stand anywhere in the stream, so a row pins only the telling part of a
  // message.
  auto holds = [&](const std::string& stream, const std::string& want, const char* name) {
    if (want == kEmpty) {
      EXPECT_EQ(stream, "") << shown << ": " << name << " should be empty";
    } else if (!want.empty()) {
      EXPECT_NE(stream.find(want), std::string::npos)
          << shown << ": " << name << " lacks \"" << want << "\": " << stream;
    }
  };
  holds(r.out, c.out, "stdout");
  holds(r.err, c.err, "stderr");
}

TEST(CommandLine, EverySubcommandBothOptionFormsAndExitStatus) {
  const fs::path dir = test::FreshTestDir("command_line");
  // A regular file where a row needs a folder: creating plain-file/inside must fail, which gives a
  // runtime failure with status 1.
  std::ofstream(dir / "plain-file") << "x";
  std::ofstream(dir / "script.txt") << "0.5 press TutoNextButton\n";
  // Order matters for the prefs rows: someFloat is set before it is read, and tiny before the
  // listing. Some values sit at an edge: 4294967312 is 2^32 + 16, so a size cut to 32 bits would
  // become 16 and pass as the smallest allowed, while 2028-02-29 is a real leap day.
  const std::vector<Case> cases = {
      // Help and version: on stdout, status 0.
      {{"--help"}, 0, "Subcommands:", kEmpty},
      {{"-h"}, 0, "run", kEmpty},
      {{"--version"}, 0, std::string("pitfolk ") + PITFOLK_VERSION + "\n", kEmpty},
      {{"run", "--help"}, 0, "--seconds", kEmpty},
      {{"shot", "--help"}, 0, "--seconds", kEmpty},
      {{"demo", "--help"}, 0, "large-number", kEmpty},
      {{"prefs", "--help"}, 0, "import FILE", kEmpty},
      {{"sim", "--help"}, 0, "--strategy", kEmpty},
      // A normal run prints nothing it was not asked for.
      {{"run", "--seconds", "1", "--data-dir", "$DIR/a"}, 0, kEmpty, kEmpty},
      {{"run", "--seconds=1", "--data-dir=$DIR/a", "--seed=3", "--screen=360x640"},
       0,
       kEmpty,
       kEmpty},
      {{"run", "--seconds", "1", "--data-dir", "$DIR/a", "--report", "-"}, 0, "\"scene\"", kEmpty},
      {{"run", "--report=-", "--seconds=2", "--data-dir=$DIR/a", "--script=$DIR/script.txt",
        "--now=2028-02-29T10:00:00Z", "--cohort=AB9 Faster Level - iOS"},
       0,
       "\"gameSeconds\"",
       kEmpty},
      // The earlier spellings still work.
      {{"--headless", "--seconds", "1", "--data-dir", "$DIR/a"}, 0, kEmpty, kEmpty},
      {{"--headless", "--seconds=1", "--data-dir=$DIR/a", "--report=-"}, 0, "\"fields\"", kEmpty},
      // Usage errors: status 2, the message on stderr, nothing on stdout.
      {{"run"}, 2, kEmpty, "needs --seconds"},
      {{"run", "--seconds", "0"}, 2, kEmpty, "--seconds: a headless run needs more than 0"},
      {{"--headless", "--seconds=0"}, 2, kEmpty, "more than 0 game seconds"},
      {{"run", "--seconds", "nan"}, 2, kEmpty, "--seconds: expected game seconds"},
      {{"run", "--seconds=1e300"}, 2, kEmpty, "--seconds: expected game seconds"},
      {{"run", "--seconds", "1", "--now", "2026-02-30T10:00:00Z"},
       2,
       kEmpty,
       "--now: 2026-02-30 is no such date"},
      {{"run", "--seconds", "1", "--now=2027-13-01T10:00:00Z"}, 2, kEmpty, "no such date"},
      {{"run", "--seconds", "1", "--now", "tomorrow"}, 2, kEmpty, "--now: expected an ISO-8601"},
      {{"run", "--seconds", "1", "--screen", "4294967312x16"},
       2,
       kEmpty,
       "--screen: expected WxH with sizes from 16 to 16384, got 4294967312x16"},
      {{"run", "--seconds=1", "--screen=big"}, 2, kEmpty, "--screen: expected WxH"},
      {{"run", "--seconds", "1", "--seed", "-3"}, 2, kEmpty, "--seed: not a whole number"},
      {{"run", "--seconds", "1", "--data-dir="}, 2, kEmpty, "--data-dir"},
      {{"run", "--seconds", "1", "--data-dir", ""}, 2, kEmpty, "--data-dir: needs a folder"},
      {{"run", "--seconds", "1", "--script", "$DIR/missing.txt"}, 2, kEmpty, "--script"},
      {{"run", "--seconds", "1", "--show-fps"}, 2, kEmpty, "--show-fps"},
      {{"run", "--seconds", "1", "--dev"}, 2, kEmpty, "--dev"},
      {{"run", "--seconds", "1", "--frobnicate"}, 2, kEmpty, "--frobnicate"},
      {{"frobnicate"}, 2, kEmpty, "frobnicate"},
      {{"--report", "-"}, 2, kEmpty, "--report needs a headless run"},
      {{"--script", "$DIR/script.txt"}, 2, kEmpty, "--script needs a headless run"},
      {{"--headless", "--seconds", "1", "--screenshot", "a.png"}, 2, kEmpty, "different commands"},
      {{"shot"}, 2, kEmpty, "file"},
      {{"shot", "a.png"}, 2, kEmpty, "a screenshot needs --seconds"},
      {{"--screenshot=a.png"}, 2, kEmpty, "a screenshot needs --seconds"},
      {{"shot", "a.png", "--seconds", "1", "--report", "-"}, 2, kEmpty, "--report"},
      {{"demo"}, 2, kEmpty, "name"},
      {{"demo", "pacman"}, 2, kEmpty, "the only demo is large-number, got pacman"},
      {{"--demo=pacman"}, 2, kEmpty, "the only demo is large-number"},
      {{"--demo", "pacman"}, 2, kEmpty, "the only demo is large-number"},
      // The save inspector, both forms of its folder.
      {{"prefs", "set", "someFloat", "float", "60", "--data-dir=$DIR/p"}, 0, kEmpty, kEmpty},
      {{"prefs", "get", "someFloat", "--data-dir", "$DIR/p"}, 0, "60\n", kEmpty},
      {{"prefs", "--data-dir", "$DIR/p", "set", "tiny", "float", "0.1"}, 0, kEmpty, kEmpty},
      {{"prefs", "list", "--data-dir=$DIR/p"}, 0, "tiny\tfloat\t0.1\n", kEmpty},
      {{"prefs", "get", "missing", "--data-dir", "$DIR/p"}, 1, kEmpty, "no key \"missing\""},
      {{"prefs"}, 2, kEmpty, "usage: pitfolk prefs"},
      {{"prefs", "frobnicate"}, 2, kEmpty, "unknown command"},
      {{"prefs", "set", "k", "int", "seven", "--data-dir", "$DIR/p"}, 2, kEmpty, "not a 32-bit"},
      // Simulated players.
      {{"sim", "--strategy=greedy", "--until=20"}, 0, "strategy greedy: population 20", kEmpty},
      {{"sim", "--strategy", "idle", "--hours", "0.01", "--seed", "2"}, 0, "strategy idle", kEmpty},
      {{"sim", "--strategy=idle", "--hours=0.01", "--set=main_scene_manager.feverTimeLeft=4",
        "--set", "main_scene_manager.feverTimeLeft=5", "--seeds=1", "--jobs=1"},
       0,
       "strategy idle",
       kEmpty},
      {{"sim", "--strategy", "idle", "--set=nonsense"}, 2, kEmpty, "TABLE.KEY=VALUE"},
      {{"sim", "merge"}, 2, kEmpty, "--report OUT"},
      {{"sim"}, 2, kEmpty, "--strategy is required"},
      {{"sim", "--strategy=lazy"}, 2, kEmpty, "'lazy'"},
      {{"sim", "--strategy", "idle", "--hours=0"}, 2, kEmpty, "--hours"},
      {{"sim", "--strategy", "idle", "--until", "-1"}, 2, kEmpty, "--until"},
      // Runtime failures: status 1.
      {{"run", "--seconds", "1", "--data-dir", "$DIR/plain-file/inside"}, 1, kEmpty, "pitfolk: "},
      {{"run", "--seconds", "1", "--data-dir", "$DIR/a", "--report", "$DIR/no/such/report.json"},
       1,
       kEmpty,
       "cannot write the report"},
      {{"sim", "--strategy=greedy", "--until=20", "--csv=$DIR/no/such/x.csv"},
       1,
       "",
       "cannot write"},
  };
  for (const Case& c : cases) Check(c, RunProgram(c.words, dir));
}

TEST(CommandLine, TheLogGoesToTheStateFolderUnlessTheGameHasAFolderOfItsOwn) {
  const fs::path dir = test::FreshTestDir("command_line");
  // HOME is redirected as well, so a fallback to the home folder would stay within the test's own.
  const std::string folders = "XDG_DATA_HOME=$DIR/data XDG_STATE_HOME=$DIR/state HOME=$DIR/home";
  const Ran played = RunProgram({"run", "--seconds", "1"}, dir, folders);
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_TRUE(fs::exists(dir / "data/pitfolk/prefs.sqlite3")) << "the save stays with the data";
  EXPECT_TRUE(fs::exists(dir / "state/pitfolk/pitfolk.log"));
  EXPECT_FALSE(fs::exists(dir / "data/pitfolk/pitfolk.log"));
  // No XDG_STATE_HOME: the home's own state folder.
  const Ran home = RunProgram({"run", "--seconds", "1"}, dir,
                              "-u XDG_STATE_HOME XDG_DATA_HOME=$DIR/data HOME=$DIR/home");
  ASSERT_EQ(home.status, 0) << home.err;
  // The first run logged under state/, so a log here can only come from this run, where -u removed
  // any XDG_STATE_HOME inherited from the tester's environment.
  EXPECT_TRUE(fs::exists(dir / "home/.local/state/pitfolk/pitfolk.log"));
  // A scratch game keeps its log beside its save.
  const Ran scratch =
      RunProgram({"run", "--seconds", "1", "--data-dir", "$DIR/scratch"}, dir, folders);
  ASSERT_EQ(scratch.status, 0) << scratch.err;
  // XDG_STATE_HOME is still set for this run, so the log is here only because --data-dir takes
  // precedence.
  EXPECT_TRUE(fs::exists(dir / "scratch/pitfolk.log"));
}

TEST(CommandLine, FileOptionsTakeTheirDefaultNamesWhenGivenAlone) {
  const fs::path dir = test::FreshTestDir("command_line");
  // The bare --csv is followed by another option, which must not be taken as its file name. The
  // default names are relative, so the files land in dir, the program's working folder.
  const Ran r =
      RunProgram({"sim", "--strategy", "greedy", "--until", "20", "--csv", "--plot"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir / "pitfolk-sim.csv"));
  EXPECT_TRUE(fs::exists(dir / "pitfolk-sim.svg"));
  const Ran named = RunProgram({"sim", "--strategy=greedy", "--until=20", "--plot=p.svg"}, dir);
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_TRUE(fs::exists(dir / "p.svg"));
}

}  // namespace
}  // namespace pitfolk
