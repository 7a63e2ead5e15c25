#pragma once
// The game in a window: SDL2 and an OpenGL ES 3.0 context, the loop at the game's
// target frame rate, the renderer after every frame, input, haptics, focus changes.
#include <functional>
#include <string>

namespace pitfolk {

class GameLoop;
class Platform;

struct WindowOptions {
  int width = 540;
  int height = 960;
  // The size above is a wish: the window shrinks, in its shape, to the desktop's usable area.
  // Off when a size was asked for on the command line (screenshots are taken at it).
  bool fitDesktop = false;
  // Set: play `seconds` of game time at a fixed frame time, save the last frame as
  // PNG and return 0.
  std::string screenshotPath;
  double seconds = 0;  // 0 = until closed
  std::string title = "Pitfolk";
  // The game's data folder: the window's icon is icons/pitfolk.png there, and fonts/ is the
  // copy of the fonts installed with the game, when fontconfig has none.
  std::string assetsDir;
  // A frame counter in the top-left corner.
  bool showFps = false;
  // The keyboard's development keys (space and "w" win, "h" toggles part of the HUD) reach
  // the game; off, they do nothing. Scripted keys reach the game either way.
  bool devKeys = false;
  // Called before every frame with the game time in seconds (scripted input).
  std::function<void(double)> beforeFrame;
};

// Opens the window and plays until it is closed, the game asks to quit or `seconds`
// of game time have run; then delivers focus loss and quit through the loop.
// Minimising or hiding the window is the phone's background: focus loss, and no
// frames until it is back, which delivers focus regained.
// Returns the process exit code: 0, or 1 with a message on stderr when no window or
// GL context can be had or the screenshot cannot be saved.
int RunWindowed(Platform& platform, GameLoop& loop, const WindowOptions& options);

}  // namespace pitfolk
