// Entry point: the save inspector, the headless run, or the game in a window.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/prefs_command.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/sim_command.h"
#include "platform/sdl/window_app.h"
#ifdef __EMSCRIPTEN__
#include <memory>

#include "app/page_state.h"
#include "platform/sdl/browser_app.h"
#endif

// Commands that need no window return from inside the switch; Play and Shot leave it and share the
// code below. Shot differs from Play through its options alone, such as the screenshot path.
int main(int argc, char** argv) {
  using namespace pitfolk;
  Command command = CommandLine::Parse(argc, argv);
  switch (command.kind) {
    case Command::Kind::Exit: {
      // Adds a line break where the message lacks one; an empty message prints nothing.
      const std::string& m = command.message;
      (command.exitCode == kExitOk ? std::cout : std::cerr)
          << m << (m.empty() || m.back() == '\n' ? "" : "\n");
      return command.exitCode;
    }
    case Command::Kind::Prefs:
      return RunPrefsCommand(command.prefsArgs, std::cout, std::cerr);
    case Command::Kind::Sim:
      return RunSimCommand(command.simArgs, std::cout, std::cerr);
    case Command::Kind::Run:
      return RunHeadless(command.app, std::cout, std::cerr);
    case Command::Kind::Play:
    case Command::Kind::Shot:
      break;
  }
  const AppOptions& options = command.app;
#ifdef __EMSCRIPTEN__
  // In a page main returns at once and the browser drives the frames: the session stays.
  auto session = std::make_shared<GameSession>();
  std::string error;
  if (!session->Open(options, error)) {
    std::cerr << "pitfolk: " << error << "\n";
    return kExitFailure;
  }
  BrowserOptions page;
  page.showFps = options.showFps;
  page.devKeys = options.devKeys;
  GameSession* game = session.get();
  // The callback holds a plain pointer, so it relies on the shared session handed to RunInBrowser
  // alongside it.
  page.describe = [game] { return PageState::Describe(*game); };
  return RunInBrowser(game->platform(), game->loop(), session, std::move(page));
#else
  std::vector<ScriptAction> actions;
  std::string error;
  // Read before the session opens, so a bad script ends the program without taking the data
  // folder's lock or touching the save.
  if (!options.scriptPath.empty() && !Script::Load(options.scriptPath, actions, error)) {
    std::cerr << "pitfolk: " << error << "\n";
    return kExitUsage;
  }
  GameSession session;
  if (!session.Open(options, error)) {
    std::cerr << "pitfolk: " << error << "\n";
    return kExitFailure;
  }
  // Declared after the session whose platform and loop it is given, so it is destroyed before
  // them.
  ScriptPlayer player(session.platform(), session.loop(), std::move(actions));
  WindowOptions window;
  window.showFps = options.showFps;
  window.devKeys = options.devKeys;
  if (!options.scriptPath.empty())
    window.beforeFrame = [&player](double now) { player.BeforeFrame(now); };
  window.width = options.screenWidth;
  window.height = options.screenHeight;
  // A player's window fits the desktop; a screenshot keeps the size it asked for.
  window.fitDesktop = !options.screenGiven && options.screenshotPath.empty();
  window.screenshotPath = options.screenshotPath;
  window.seconds = options.seconds;
  window.assetsDir = session.assetsDir();
  const int status = RunWindowed(session.platform(), session.loop(), window);
  // Runs after the last frame and before the failures are read, with the game time the run
  // reached.
  player.EndRun(session.platform().time.time);
  for (const std::string& failed : player.failedExpectations()) {
    std::cerr << "pitfolk: script " << failed << "\n";
  }
  // A failed expectation turns a status of 0 into 1, but a window that already failed keeps its
  // own status: 2 stays 2 even when the script failed too.
  return status == 0 && !player.failedExpectations().empty() ? 1 : status;
#endif
}
