#pragma once
// Carries out a script's actions at their game times, as a player's finger and
// phone would, before the frame that starts at that time.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/script.h"

namespace pitfolk {

class GameLoop;
class Platform;

class ScriptPlayer {
 public:
  ScriptPlayer(Platform& platform, GameLoop& loop, std::vector<ScriptAction> actions);

  // Runs every action due by `now` (game seconds) and moves held or swiping fingers.
  void BeforeFrame(double now);
  // Carries out one action now, as if a script had it at this moment; a simulated player
  // acts through this.
  void Perform(const ScriptAction& action) { Run(action, action.at); }
  [[nodiscard]] bool quitRequested() const { return quit_; }
  [[nodiscard]] bool done() const { return next_ >= actions_.size() && gestures_.empty(); }
  // "line 4: expect numStickmanKilled: expected 10, found 3", one for each expect line that did
  // not hold; a run with any has failed.
  [[nodiscard]] const std::vector<std::string>& failedExpectations() const { return failed_; }
  // After the run: an expect line it ended before is a failure too, so a script whose run is
  // too short cannot pass unchecked.
  void EndRun(double endedAt);
  // After the frame that delivered a focus loss: clock shifts of the loss's line time are time
  // away, so they come only now (also called first by the next BeforeFrame).
  void AfterFrame();

 private:
  struct Gesture {
    glm::vec2 from;
    glm::vec2 to;
    double start;
    double end;
  };
  void Run(const ScriptAction& a, double now);
  void Problem(const ScriptAction& a, const std::string& what);
  void Expect(const ScriptAction& a, double now);

  Platform& platform_;
  GameLoop& loop_;
  std::vector<ScriptAction> actions_;
  std::size_t next_ = 0;
  std::vector<Gesture> gestures_;
  bool quit_ = false;
  // Clock shifts of the current line time, and those held back for after the frame.
  double batchClock_ = 0.0;
  double heldClock_ = 0.0;
  bool lostThisBatch_ = false;
  std::vector<std::string> failed_;
};

}  // namespace pitfolk
