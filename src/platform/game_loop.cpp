#include "platform/game_loop.h"

#include "platform/fixed_step_world.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_layout.h"

namespace pitfolk {

GameLoop::GameLoop(Platform& platform) : platform_(platform) {
  // A finger that starts on a button is the button's: pressed on down, clicked on an up over
  // the same button (refused there when it cannot be pressed). A finger that starts on any
  // other element of the UI (a panel, a screen's backdrop) is the UI's and does nothing.
  platform_.input.SetUiHandlers(
      [this](glm::vec2 p) {
        Button* b = UILayout::TopButtonAt(platform_.scenes, p, platform_.screen);
        if (b == nullptr) return UILayout::BlocksFingers(platform_.scenes, p, platform_.screen);
        pressed_ = b;
        b->pressed = b->interactable;
        return true;
      },
      [this](glm::vec2 p) {
        Button* b = pressed_;
        pressed_ = nullptr;
        if (b == nullptr) return;
        b->pressed = false;
        if (UILayout::TopButtonAt(platform_.scenes, p, platform_.screen) != b) return;
        if (b->interactable) {
          b->Click();
        } else {
          b->Refuse();
        }
      });
  platform_.input.SetFieldCovered([this] {
    const auto* queue = platform_.scenes.FindFirstComponent<DialogQueue>();
    return queue != nullptr && queue->Front() != nullptr;
  });
}

void GameLoop::QueueFocus(bool hasFocus) {
  pendingFocus_.push_back(hasFocus);
}

void GameLoop::DeliverFocus(bool hasFocus) {
  focused_ = hasFocus;
  platform_.scenes.ForEachScene([hasFocus](Scene& s) { s.DeliverFocus(hasFocus); });
}

void GameLoop::RunFrame(float dt) {
  Platform& p = platform_;
  Time& time = p.time;
  ++time.frameCount;
  time.frameDeltaTime = dt;
  time.deltaTime = dt;
  time.time += dt;
  p.clock.SetGameTime(time.time);

  // 1. events
  // A loss and a return within one frame are both delivered, in their order.
  const std::vector<bool> focus = std::move(pendingFocus_);
  pendingFocus_.clear();
  for (const bool f : focus) DeliverFocus(f);
  p.input.Dispatch(dt);

  // 2. physics
  accumulator_ += dt;
  stepsLastFrame_ = 0;
  const double step = time.fixedDeltaTime;
  while (accumulator_ + 1e-9 >= step) {
    if (stepsLastFrame_ == maxPhysicsStepsPerFrame) {
      accumulator_ = 0.0;
      break;
    }
    accumulator_ -= step;
    ++stepsLastFrame_;
    time.inPhysicsStep = true;
    time.deltaTime = time.fixedDeltaTime;
    p.scenes.ForEachScene([](Scene& s) { s.RunPhysicsStep(); });
    if (FixedStepWorld* world = p.physicsStepper()) world->FixedStep(time.fixedDeltaTime);
    time.inPhysicsStep = false;
    time.deltaTime = dt;
  }

  // 3. first frames, then updates
  p.scenes.ForEachScene([](Scene& s) { s.RunFirstFrames(); });
  p.scenes.ForEachScene([](Scene& s) { s.RunUpdates(); });

  // 4. routines, then tweens
  p.routines.ResumeTimed(time.time, time.frameCount);
  p.tweens.Tick(dt);

  // 5. end of frame
  p.routines.ResumeEndOfFrame(time.time, time.frameCount);
  p.scenes.ForEachScene([](Scene& s) { s.FlushDestroyed(); });
  if (p.scenes.hasPendingLoad()) {
    pressed_ = nullptr;
    p.scenes.ApplyPendingLoad();
  }
  if (onFrameEnd) onFrameEnd(dt);
}

void GameLoop::Quit() {
  if (quit_) return;
  quit_ = true;
  const std::vector<bool> focus = std::move(pendingFocus_);
  pendingFocus_.clear();
  for (const bool f : focus) DeliverFocus(f);
  // A game in the background saved its time away when it went there; a second loss would
  // overwrite that with the time of the close.
  if (focused_) DeliverFocus(false);
  platform_.scenes.ForEachScene([](Scene& s) { s.DeliverQuit(); });
  if (onFrameEnd) onFrameEnd(0.0f);
}

}  // namespace pitfolk
