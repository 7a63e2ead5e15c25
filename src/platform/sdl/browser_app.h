#pragma once
// The game in a browser page: the same window, renderer and input as the desktop, driven
// by the page's animation frames instead of a loop of our own (nothing may block there).
// A hidden page is the phone's background, leaving the page is the app being closed, and
// every committed save is copied to the page's IndexedDB without waiting for it.
#include <functional>
#include <memory>
#include <string>

namespace pitfolk {

class GameLoop;
class Platform;

struct BrowserOptions {
  // A frame counter in the top-left corner.
  bool showFps = false;
  // The keyboard's development keys reach the game (the page's "?dev").
  bool devKeys = false;
  // Frames at every animation frame (up to the display's rate) instead of the game's target.
  bool uncapped = false;
  // What the page's state hook answers (the JSON report of a headless run).
  std::function<std::string()> describe;
};

// Starts the game on the page and returns at once; OWNER keeps whatever PLATFORM and LOOP
// live in until the page goes. Returns 0, or 1 with a message on stderr when no WebGL2
// context can be had.
int RunInBrowser(Platform& platform, GameLoop& loop, std::shared_ptr<void> owner,
                 BrowserOptions options);

}  // namespace pitfolk
