// Entry point: the save inspector, the headless run, or the game in a window.
#include <cstring>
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

int main(int argc, char** argv) {
  using namespace pitfolk;
  if (argc >= 2 && std::strcmp(argv[1], "prefs") == 0) {
    std::vector<std::string> args(argv + 2, argv + argc);
    return RunPrefsCommand(args, std::cout, std::cerr);
  }
  if (argc >= 2 && std::strcmp(argv[1], "sim") == 0) {
    std::vector<std::string> args(argv + 2, argv + argc);
    return RunSimCommand(args, std::cout, std::cerr);
  }
  AppOptions options;
  int exitCode = 0;
  std::string message;
  if (CommandLine::Parse(argc, argv, options, exitCode, message) == CommandLine::Outcome::Exit) {
    (exitCode == 0 ? std::cout : std::cerr)
        << message << (message.empty() || message.back() == '\n' ? "" : "\n");
    return exitCode;
  }
  if (options.headless) return RunHeadless(options, std::cout, std::cerr);
#ifdef __EMSCRIPTEN__
  // In a page main returns at once and the browser drives the frames: the session stays.
  auto session = std::make_shared<GameSession>();
  std::string error;
  if (!session->Open(options, error)) {
    std::cerr << "pitfolk: " << error << "\n";
    return 1;
  }
  BrowserOptions page;
  page.showFps = options.showFps;
  page.devKeys = options.devKeys;
  GameSession* game = session.get();
  page.describe = [game] { return PageState::Describe(*game); };
  return RunInBrowser(game->platform(), game->loop(), session, std::move(page));
#else
  std::vector<ScriptAction> actions;
  std::string error;
  if (!options.scriptPath.empty() && !Script::Load(options.scriptPath, actions, error)) {
    std::cerr << "pitfolk: " << error << "\n";
    return 2;
  }
  GameSession session;
  if (!session.Open(options, error)) {
    std::cerr << "pitfolk: " << error << "\n";
    return 1;
  }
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
  return RunWindowed(session.platform(), session.loop(), window);
#endif
}
