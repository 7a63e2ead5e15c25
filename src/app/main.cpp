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
#include "platform/render/window_app.h"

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
    (exitCode == 0 ? std::cout : std::cerr) << message << (message.empty() || message.back() == '\n' ? "" : "\n");
    return exitCode;
  }
  if (options.headless) return RunHeadless(options, std::cout, std::cerr);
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
}
