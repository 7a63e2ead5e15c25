// Entry point: the save inspector, the headless run, or the game in a window.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"
#ifdef PITFOLK_HAS_PREFS
#include "app/prefs_command.h"
#endif
#ifdef PITFOLK_HAS_RENDER
#include "app/script.h"
#include "app/script_player.h"
#include "platform/render/window_app.h"
#endif

int main(int argc, char** argv) {
  using namespace pitfolk;
  if (argc >= 2 && std::strcmp(argv[1], "prefs") == 0) {
#ifdef PITFOLK_HAS_PREFS
    std::vector<std::string> args(argv + 2, argv + argc);
    return RunPrefsCommand(args, std::cout, std::cerr);
#else
    std::cerr << "pitfolk: this build has no save inspector\n";
    return 2;
#endif
  }
  AppOptions options;
  int exitCode = 0;
  std::string message;
  if (CommandLine::Parse(argc, argv, options, exitCode, message) == CommandLine::Outcome::Exit) {
    (exitCode == 0 ? std::cout : std::cerr) << message << (message.empty() || message.back() == '\n' ? "" : "\n");
    return exitCode;
  }
  if (options.headless) return RunHeadless(options, std::cout, std::cerr);
#ifdef PITFOLK_HAS_RENDER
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
  if (!options.scriptPath.empty()) window.beforeFrame = [&player](double now) { player.BeforeFrame(now); };
  window.width = options.screenWidth;
  window.height = options.screenHeight;
  window.screenshotPath = options.screenshotPath;
  window.seconds = options.seconds;
  return RunWindowed(session.platform(), session.loop(), window);
#else
  std::cerr << "pitfolk: this build has no window yet; running 10 s headless instead\n";
  options.headless = true;
  options.seconds = 10.0;
  options.reportPath = "-";
  return RunHeadless(options, std::cout, std::cerr);
#endif
}
