#pragma once
// One frame of the game, in the order the game relies on:
//  1. focus and quit events, keys, finger events (UI presses first);
//  2. fixed physics steps due (hooks, world step, trigger entries);
//  3. first-frame steps of newly active components, then frame updates;
//  4. routines whose wait is over, then tweens;
//  5. end-of-frame routines, destroyed objects removed, a pending scene load,
//     then the frame's saves committed.
#include <functional>
#include <vector>

namespace pitfolk {

class Button;
class Platform;

class GameLoop {
 public:
  explicit GameLoop(Platform& platform);

  void RunFrame(float dt);

  // Delivered in step 1 of the next frame, every change in the order queued.
  void QueueFocus(bool hasFocus);
  [[nodiscard]] bool focusPending() const { return !pendingFocus_.empty(); }
  // False from a delivered focus loss until a delivered return.
  [[nodiscard]] bool hasFocus() const { return focused_; }
  // Focus loss (unless the game is in the background already) then quit to every component,
  // as a phone closing the app does.
  void Quit();

  // A long stall runs at most this many steps; the rest of the time is dropped.
  int maxPhysicsStepsPerFrame = 8;
  // Called last in every frame with the frame time (the store commits here).
  std::function<void(float)> onFrameEnd;

  [[nodiscard]] int physicsStepsLastFrame() const { return stepsLastFrame_; }
  [[nodiscard]] bool hasQuit() const { return quit_; }

 private:
  void DeliverFocus(bool hasFocus);

  Platform& platform_;
  double accumulator_ = 0.0;
  int stepsLastFrame_ = 0;
  std::vector<bool> pendingFocus_;
  bool focused_ = true;
  bool quit_ = false;
  Button* pressed_ = nullptr;
};

}  // namespace pitfolk
