/*
 * Turns argc and argv into one Command: what to do and with which options, or a message and an
 * exit code. Parse declares the options and subcommands with CLI11, whose callbacks write into the
 * Command, or into a Given where a later check needs to know what was typed. After parsing, the
 * older flag spellings are mapped to their commands, CheckWhole tests the combination, and
 * headless is derived from the final kind. Refused values travel as CLI11 exceptions, which Parse
 * catches and turns into an Exit command.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "game/state/scene_names.h"
#include "platform/clock.h"

namespace pitfolk {
namespace {

// About 115 days of game time: more than any run needs, and the frame count stays exact.
constexpr double kMaxSeconds = 1e7;
// ReadScreen's message spells out these two limits, as the one in ReadSeconds does for
// kMaxSeconds, so a changed limit needs its text changed too.
constexpr int kMinScreen = 16;
constexpr int kMaxScreen = 16384;

// A value the player typed that does not fit: the message names the option and what it takes.
[[noreturn]] void Refuse(const std::string& option, const std::string& text) {
  // Thrown from an option callback, this unwinds through app.parse and is reported by the same
  // handler as CLI11's own errors.
  throw CLI::ValidationError(option, text);
}

bool WholeText(const std::string& text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  // from_chars reads no sign or leading space into an unsigned type and reports overflow, and the
  // pointer test catches leftovers, so "-1", "12x" and "18446744073709551616" all fail. On "12x"
  // value already holds 12, so callers must not use it after false.
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

double ReadSeconds(const std::string& text) {
  // Read by hand: the parser's own conversion lets nan and huge values through.
  // strtod, not from_chars: the browser build's standard library has no floating from_chars.
  // A leading digit or point keeps out what strtod alone would take (spaces, signs, hex, "inf").
  const bool plain = !text.empty() &&
                     (std::isdigit(static_cast<unsigned char>(text[0])) != 0 || text[0] == '.') &&
                     text.find_first_of("xX") == std::string::npos;
  char* end = nullptr;
  const double seconds = plain ? std::strtod(text.c_str(), &end) : 0.0;
  // strtod stops at the first character it cannot use: "1.5s" leaves end at the s, and a lone "."
  // leaves it at the start, so both are refused. "1e400" is read whole but overflows to infinity,
  // which isfinite catches.
  if (!plain || end != text.c_str() + text.size() || !std::isfinite(seconds) ||
      seconds > kMaxSeconds) {
    Refuse("--seconds", "expected game seconds from 0 to 10000000, got " + text);
  }
  return seconds;
}

// One side of WxH, read whole: "4294967312" is out of range, not 16 after wrapping.
bool ScreenSide(const char* first, const char* last, int& side) {
  const auto r = std::from_chars(first, last, side);
  return first != last && r.ec == std::errc() && r.ptr == last && side >= kMinScreen &&
         side <= kMaxScreen;
}

void ReadScreen(const std::string& text, AppOptions& o) {
  const std::size_t x = text.find('x');
  int w = 0, h = 0;
  // The split is at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as
  // the height, which ScreenSide refuses. Both sides go into locals first, so the options change
  // only when both fit.
  if (x == std::string::npos || !ScreenSide(text.data(), text.data() + x, w) ||
      !ScreenSide(text.data() + x + 1, text.data() + text.size(), h)) {
    Refuse("--screen", "expected WxH with sizes from 16 to 16384, got " + text);
  }
  o.screenWidth = w;
  o.screenHeight = h;
  o.screenGiven = true;
}

void ReadNow(const std::string& text, AppOptions& o) {
  int year = 0, month = 0, day = 0;
  // A well-formed time on a day the calendar lacks gets its own words.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &year, &month, &day) == 3 &&
      !Clock::IsCalendarDate(year, month, day)) {
    // The first ten characters are the date part of a full time, so the message leaves out the
    // hours. Text in which sscanf does not find three numbers is left to the general check below.
    Refuse("--now", text.substr(0, 10) + " is no such date");
  }
  double t = 0;
  if (!Clock::ParseIso8601(text.c_str(), t)) {
    Refuse("--now", "expected an ISO-8601 UTC time such as 2026-12-22T10:00:00Z, got " + text);
  }
  o.nowUnixSeconds = t;
}

// What was given, before the checks that need the whole line.
struct Given {
  // Optional, so that CheckWhole can tell a missing --seconds from --seconds 0 and word its
  // message to match.
  std::optional<double> seconds;
  std::optional<std::string> screenshot;
  std::optional<std::string> demo;
  bool headless = false;
};

// Which options a command takes.
enum Takes : unsigned {
  // Each value is its own bit, so a command's options are joined with | and AddGameOptions tests
  // them one by one.
  kSeconds = 1u << 0,
  kData = 1u << 1,  // --data-dir, --seed, --cohort, --assets, --scene
  kScreen = 1u << 2,
  kScript = 1u << 3,
  kReport = 1u << 4,
  kNow = 1u << 5,
  kFps = 1u << 6,
  kDev = 1u << 7,
};

// The main app and the subcommands are given the same o and g, so "pitfolk --seconds 5 run" and
// "pitfolk run --seconds 5" fill the same fields. Both are held by reference and must live until
// parsing is done.
void AddGameOptions(CLI::App& app, unsigned takes, AppOptions& o, Given& g) {
  if ((takes & kSeconds) != 0) {
    app.add_option_function<std::string>(
           "--seconds", [&g](const std::string& v) { g.seconds = ReadSeconds(v); },
           "Game seconds to run")
        ->type_name("S");
  }
  if ((takes & kData) != 0) {
    app.add_option_function<std::string>(
           "--data-dir",
           [&o](const std::string& v) {
             // An empty dataDir stands for the platform's default folder, so an empty value let
             // through here would quietly pick the player's own save.
             if (v.empty()) Refuse("--data-dir", "needs a folder");
             o.dataDir = v;
           },
           "Folder of the save store and the log (default: the player's own folders)")
        ->type_name("DIR");
    app.add_option_function<std::string>(
           "--seed",
           [&o](const std::string& v) {
             if (!WholeText(v, o.seed)) Refuse("--seed", "not a whole number: " + v);
           },
           "Seed of the random source (default 1)")
        ->type_name("N");
    app.add_option_function<std::string>(
           "--cohort", [&o](const std::string& v) { o.cohort = v; },
           "A/B cohort text, as the publisher services would send it")
        ->type_name("TEXT");
    app.add_option("--assets", o.assetsDir, "Folder holding scenes/ (default: the installed one)")
        ->type_name("DIR");
    app.add_option("--scene", o.scene,
                   "Start in this scene instead of the preload scene (Main, Main_Cats, ...)")
        ->type_name("NAME");
  }
  if ((takes & kScreen) != 0) {
    app.add_option_function<std::string>(
           "--screen", [&o](const std::string& v) { ReadScreen(v, o); },
           "Screen size WxH in pixels (default 540x960)")
        ->type_name("WxH");
  }
  if ((takes & kScript) != 0) {
    // A path that does not exist is refused during parsing. The empty description keeps the
    // validator's own wording out of the help text.
    app.add_option("--script", o.scriptPath, "Script of timed actions")
        ->check(CLI::Validator(CLI::ExistingFile).description(""))
        ->type_name("FILE");
  }
  if ((takes & kReport) != 0) {
    app.add_option("--report", o.reportPath, "Write the JSON report to FILE, or - for stdout")
        ->type_name("FILE");
  }
  if ((takes & kNow) != 0) {
    app.add_option_function<std::string>(
           "--now", [&o](const std::string& v) { ReadNow(v, o); },
           "UTC start time, ISO-8601 (default: now)")
        ->type_name("TIME");
  }
  if ((takes & kFps) != 0) app.add_flag("--show-fps", o.showFps, "Draw a frame counter");
  if ((takes & kDev) != 0) {
    app.add_flag("--dev", o.devKeys,
                 "Development keys in the window: space and w win at once, h toggles the HUD");
  }
}

void ReadDemo(const std::string& name, AppOptions& o) {
  // Called from within app.parse for the demo command and after it for --demo, so Parse catches
  // this refusal in two places.
  if (name != "large-number") Refuse("demo", "the only demo is large-number, got " + name);
  o.scene = scene_names::kLargeNumberDemo;
}

// The checks that need the whole line; empty when it holds together.
std::string CheckWhole(Command& c, const Given& g) {
  AppOptions& o = c.app;
  if (g.seconds) o.seconds = *g.seconds;
  // The older flags are already mapped by now, so "pitfolk --headless" is held to the same rules
  // as "pitfolk run". Playing in a window passes without any --seconds.
  if (c.kind == Command::Kind::Run && o.seconds <= 0.0) {
    return g.seconds ? "--seconds: a headless run needs more than 0 game seconds"
                     : "a headless run needs --seconds S (game seconds to run)";
  }
  if (c.kind == Command::Kind::Shot && o.seconds <= 0.0) {
    return g.seconds ? "--seconds: a screenshot needs more than 0 game seconds"
                     : "a screenshot needs --seconds S (game seconds before the frame is saved)";
  }
  // The shot and demo commands declare no --report, but the main app does and takes it ahead of
  // the command word: "pitfolk --report r.json --seconds 5 shot a.png" parses and is stopped here.
  if (c.kind != Command::Kind::Run && !o.reportPath.empty()) {
    return "--report needs a headless run (pitfolk run)";
  }
  if (c.kind == Command::Kind::Play && !o.scriptPath.empty()) {
    return "--script needs a headless run (pitfolk run) or a screenshot (pitfolk shot)";
  }
  return "";
}

// The simulated players read their own words (see sim_options.h), as the child processes and
// the jobs file they write do.
void AddSimCommand(CLI::App& app, Command& c) {
  CLI::App* sim = app.add_subcommand(
      "sim", "Whole games played headless by simulated players; sim merge DIR... --report OUT");
  // With no options of its own, the subcommand stops at its first word and leaves that and all
  // that follow in remaining(). Dropping the help flag lets --help through to the simulator's own
  // parser as well.
  sim->prefix_command();
  sim->set_help_flag();
  sim->callback([&c, sim] {
    c.kind = Command::Kind::Sim;
    c.simArgs = sim->remaining();
  });
}

}  // namespace

std::string CommandLine::VersionLine() {
  return std::string("pitfolk ") + PITFOLK_VERSION;
}

Command CommandLine::Parse(int argc, const char* const* argv) {
  // Both are declared before app because its options and callbacks keep references to them.
  Command c;
  Given g;
  CLI::App app{
      "Pitfolk: hold a finger on the crowd, fill the pit, reach seven billion.\n"
      "Without a command it plays in a window.",
      "pitfolk"};
  app.footer(
      "Exit status: 0 done, 1 failed while running, 2 a command line it did not understand.\n"
      "Run pitfolk COMMAND --help for a command's options.");
  app.set_version_flag("--version", VersionLine());
  // Zero allows a line without a command, which plays in a window; a line may name one command at
  // most.
  app.require_subcommand(0, 1);

  // Playing in a window; the flags of earlier versions ride along here.
  AddGameOptions(app, kSeconds | kData | kScreen | kScript | kReport | kNow | kFps | kDev, c.app,
                 g);
  app.add_flag("--headless", g.headless, "Same as pitfolk run");
  app.add_option_function<std::string>(
         "--screenshot", [&g](const std::string& v) { g.screenshot = v; },
         "Same as pitfolk shot FILE")
      ->type_name("FILE");
  app.add_option_function<std::string>(
         "--demo", [&g](const std::string& v) { g.demo = v; }, "Same as pitfolk demo NAME")
      ->type_name("NAME");

  CLI::App* run = app.add_subcommand("run", "Play headless, as fast as the CPU allows");
  AddGameOptions(*run, kSeconds | kData | kScreen | kScript | kReport | kNow, c.app, g);
  run->callback([&c] { c.kind = Command::Kind::Run; });

  CLI::App* shot = app.add_subcommand("shot", "Play in a window and save the last frame as PNG");
  shot->add_option("file", c.app.screenshotPath, "The PNG to write")->required()->type_name("FILE");
  AddGameOptions(*shot, kSeconds | kData | kScreen | kScript | kFps | kDev, c.app, g);
  shot->callback([&c] { c.kind = Command::Kind::Shot; });

  // No callback sets a kind here: a demo is ordinary play with the scene chosen by ReadDemo.
  CLI::App* demo = app.add_subcommand("demo", "Open a demo screen instead of the game");
  demo->add_option_function<std::string>(
          "name", [&c](const std::string& v) { ReadDemo(v, c.app); }, "large-number")
      ->required();
  AddGameOptions(*demo, kData | kScreen | kFps | kDev, c.app, g);

  // The save inspector reads its own words (see prefs_command.h).
  CLI::App* prefs = app.add_subcommand("prefs",
                                       "The save: list, get KEY, set KEY KIND VALUE, clear, export "
                                       "FILE, import FILE, restore BACKUP");
  prefs->prefix_command();
  prefs->set_help_flag();
  prefs->callback([&c, prefs] {
    c.kind = Command::Kind::Prefs;
    c.prefsArgs = prefs->remaining();
  });

  AddSimCommand(app, c);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // The exception may have cut the callbacks short and left c.app half filled, so with this kind
    // only message and exitCode count.
    c.kind = Command::Kind::Exit;
    // CLI11 also throws for --version and --help, both with exit code 0, so the version is told
    // apart by its name before the code is tested.
    if (e.get_name() == "CallForVersion") {
      c.message = VersionLine() + "\n";
      c.exitCode = kExitOk;
    } else if (e.get_exit_code() == 0) {
      // help() passes on to the subcommand that was parsed, so "pitfolk run --help" prints the
      // options of run.
      c.message = app.help();
      c.exitCode = kExitOk;
    } else {
      // The hint names the command whose options were wrong.
      std::string where = "pitfolk";
      for (const CLI::App* sub : app.get_subcommands()) where += " " + sub->get_name();
      c.message =
          std::string("pitfolk: ") + e.what() + "\nRun " + where + " --help for the options.";
      c.exitCode = kExitUsage;
    }
    return c;
  }
  // Their words are still unread and go to parsers of their own, so the checks on game options do
  // not apply.
  if (c.kind == Command::Kind::Prefs || c.kind == Command::Kind::Sim) return c;
  std::string message;
  // Still Play here means neither run nor shot was given; beside those two the older flags change
  // nothing.
  if (c.kind == Command::Kind::Play) {
    // The earlier spellings: --headless, --screenshot FILE, --demo NAME.
    const int legacy = (g.headless ? 1 : 0) + (g.screenshot ? 1 : 0) + (g.demo ? 1 : 0);
    if (legacy > 1) {
      message = "--headless, --screenshot and --demo are different commands; give one";
    } else if (g.headless) {
      c.kind = Command::Kind::Run;
    } else if (g.screenshot) {
      c.kind = Command::Kind::Shot;
      c.app.screenshotPath = *g.screenshot;
    } else if (g.demo) {
      // app.parse has returned, so the handler above no longer covers a refusal from ReadDemo.
      try {
        ReadDemo(*g.demo, c.app);
      } catch (const CLI::ValidationError& e) {
        message = e.what();
      }
    }
  }
  // An error from the older flags is kept, since CheckWhole would otherwise judge a kind that was
  // never settled.
  if (message.empty()) message = CheckWhole(c, g);
  if (!message.empty()) {
    c.kind = Command::Kind::Exit;
    c.exitCode = kExitUsage;
    c.message = "pitfolk: " + message + "\nRun pitfolk --help for the commands.";
    return c;
  }
  // Set last because the older flags may have changed the kind; run and --headless thus end up
  // alike.
  c.app.headless = c.kind == Command::Kind::Run;
  return c;
}

}  // namespace pitfolk
