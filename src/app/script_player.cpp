/*
 * Plays timed actions into the platform's input, clock, scenes and game loop. Each BeforeFrame
 * applies clock shifts still held back, advances running gestures, then runs the actions that have
 * come due. Run carries out one action, and Expect checks the report and collects failures, to
 * which EndRun adds the checks never reached. The actions must be in time order, because the
 * cursor stops at the first one not yet due.
 */
#include "app/script_player.h"

#include <cstdio>
#include <cstdlib>

#include "app/json_report.h"
#include "app/script_expect.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"

namespace pitfolk {

namespace {
// The script's finger; the windowed mouse is -1.
constexpr int kScriptFinger = 0;
constexpr double kDue = 1e-6;

float Num(const std::string& w) {
  return std::strtof(w.c_str(), nullptr);
}
}  // namespace

// Only references to the platform and loop are kept, so both must outlive the player.
ScriptPlayer::ScriptPlayer(Platform& platform, GameLoop& loop, std::vector<ScriptAction> actions)
    : platform_(platform), loop_(loop), actions_(std::move(actions)) {}

void ScriptPlayer::Problem(const ScriptAction& a, const std::string& what) {
  platform_.log.Line("script line " + std::to_string(a.line) + ": " + a.action + ": " + what);
}

void ScriptPlayer::Expect(const ScriptAction& a, double now) {
  // Needs at least two arguments. The words after the key are joined again with single spaces, so
  // "Game" and "Over" are compared as "Game Over".
  std::string expected = a.args[1];
  for (std::size_t i = 2; i < a.args.size(); ++i) expected += " " + a.args[i];
  JsonReport report;
  // Collected afresh for each check, so it reflects actions run earlier in this frame. Clock
  // shifts of the same batch are not in it yet, as they are applied after the batch.
  report.Collect(platform_.scenes, now, platform_.hasStore() ? &platform_.store() : nullptr,
                 platform_.log);
  std::string found;
  if (MatchesReport(report.json(), a.args[0], expected, found)) return;
  const std::string what = "line " + std::to_string(a.line) + ": expect " + a.args[0] +
                           ": expected " + expected + ", found " + found;
  // A failure is recorded and the script goes on, so one run can report several.
  failed_.push_back(what);
  platform_.log.Line("script " + what);
}

void ScriptPlayer::EndRun(double endedAt) {
  for (std::size_t i = next_; i < actions_.size(); ++i) {
    const ScriptAction& a = actions_[i];
    if (a.action != "expect") continue;
    char at[32];
    std::snprintf(at, sizeof at, "%g", endedAt);
    failed_.push_back("line " + std::to_string(a.line) + ": expect " + a.args[0] +
                      ": not reached (the run ended at " + at + " s)");
  }
  // Marks the rest as consumed, so a second call adds no duplicates.
  next_ = actions_.size();
}

void ScriptPlayer::BeforeFrame(double now) {
  // A window calls no AfterFrame: the shifts held for the loss's frame come before the next one.
  AfterFrame();
  // Gestures first, so a new one started this frame is not moved before its down.
  for (auto it = gestures_.begin(); it != gestures_.end();) {
    // Frames rarely land exactly on the end time, so the finger is put on the end point before it
    // lifts.
    if (now + kDue >= it->end) {
      platform_.input.TouchMove(kScriptFinger, it->to);
      platform_.input.TouchUp(kScriptFinger);
      it = gestures_.erase(it);
      continue;
    }
    const double span = it->end - it->start;
    // The share of the gesture already past: from 2 s to 4 s, a frame at 2.5 s gives 0.25, a
    // quarter of the way.
    const float u = span > 0 ? static_cast<float>((now - it->start) / span) : 1.0f;
    platform_.input.TouchMove(kScriptFinger, it->from + (it->to - it->from) * u);
    ++it;
  }
  batchClock_ = 0.0;
  lostThisBatch_ = false;
  // Once a quit has run, later actions stay unrun even if due in this frame; EndRun then reports
  // their expect lines.
  while (next_ < actions_.size() && actions_[next_].at <= now + kDue && !quit_) {
    Run(actions_[next_], now);
    ++next_;
  }
  // Checked after the whole batch, so the order of the focus and clock lines within it does not
  // matter. Shifts add up: 60 and 30 become one shift of 90.
  if (lostThisBatch_) {
    heldClock_ += batchClock_;
  } else if (batchClock_ != 0.0) {
    platform_.clock.Shift(batchClock_);
  }
}

void ScriptPlayer::AfterFrame() {
  // Zero means nothing is held, which makes the repeated call from BeforeFrame harmless.
  if (heldClock_ == 0.0) return;
  platform_.clock.Shift(heldClock_);
  heldClock_ = 0.0;
}

// Arguments are indexed without a count check, so the caller must supply as many as the action
// needs.
void ScriptPlayer::Run(const ScriptAction& a, double now) {
  const auto& v = a.args;
  const std::string& n = a.action;
  if (n == "down") {
    platform_.input.TouchDown(kScriptFinger, {Num(v[0]), Num(v[1])});
  } else if (n == "move") {
    platform_.input.TouchMove(kScriptFinger, {Num(v[0]), Num(v[1])});
  } else if (n == "up") {
    platform_.input.TouchUp(kScriptFinger);
  } else if (n == "hold" || n == "swipe") {
    // A hold is a swipe that ends where it starts. Its duration is the third argument; a swipe's
    // is the fifth, after two points.
    const bool hold = n == "hold";
    const glm::vec2 from{Num(v[0]), Num(v[1])};
    const glm::vec2 to = hold ? from : glm::vec2{Num(v[2]), Num(v[3])};
    const float seconds = Num(v[hold ? 2 : 4]);
    platform_.input.TouchDown(kScriptFinger, from);
    // Timed from the frame that sent the down, not from the line's own time, so the finger stays
    // down for the full duration.
    gestures_.push_back(Gesture{from, to, now, now + seconds});
  } else if (n == "press") {
    GameObject* o = platform_.scenes.Find(v[0]);
    Button* b = o != nullptr ? o->GetComponent<Button>() : nullptr;
    // These problems are only logged; they do not count as failed expectations.
    if (b == nullptr) {
      Problem(a, "no active button named " + v[0]);
    } else if (UILayout::Covered(platform_.scenes, *b, platform_.screen)) {
      // As a finger would: an ad card or panel drawn over it takes the tap.
      Problem(a, v[0] + " is covered by an ad or a panel over the game");
    } else if (!b->Click()) {
      Problem(a, v[0] + " is not interactable");
    }
  } else if (n == "key") {
    platform_.input.KeyDown(v[0] == "SPACE" ? Key::Space : v[0] == "w" ? Key::W : Key::H);
  } else if (n == "focus") {
    const bool gained = v[0] == "gained";
    loop_.QueueFocus(gained);
    if (!gained) lostThisBatch_ = true;
  } else if (n == "quit") {
    quit_ = true;
    platform_.RequestQuit();
  } else if (n == "network") {
    platform_.reachability.SetOverride(v[0] == "on");
  } else if (n == "clock") {
    // Only summed here; BeforeFrame decides after the batch whether to shift now or after the
    // frame.
    batchClock_ += std::strtod(v[0].c_str(), nullptr);
  } else if (n == "expect") {
    Expect(a, now);
  } else {
    // hold-agent, call, ads: the game's own actions.
    std::string error;
    if (!platform_.scriptCommands.Run(n, v, error)) Problem(a, error);
  }
}

}  // namespace pitfolk
