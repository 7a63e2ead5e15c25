/*
 * Plays a scene through RunHeadless and checks how many frames it runs and how it ends. A callback
 * before each frame notes the game time and can ask for a quit, while a journal in the scene shows
 * the closing hooks.
 */
#include "platform/headless_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace pitfolk {
namespace {

using testing::Engine;
using testing::Journal;

struct HeadlessPlay {
  // The journal outlives the engine: tearing the scene down still writes to it.
  std::vector<std::string> journal;
  Engine e;
  std::vector<double> before;

  HeadlessPlay() {
    e.Load([this](Scene& s) { s.CreateObject("A").AddComponent<Journal>(journal, "A"); });
  }
  // The callback's own count is compared with quitAfter; it starts at 1, so the default of -1
  // never asks for a quit.
  void Play(double seconds, float frameTime, int quitAfter = -1) {
    HeadlessOptions o;
    o.seconds = seconds;
    o.frameTime = frameTime;
    o.beforeFrame = [this, quitAfter](double now) {
      before.push_back(now);
      if (static_cast<int>(before.size()) == quitAfter) e.platform.RequestQuit();
    };
    RunHeadless(e.platform, e.loop, o);
  }
};

TEST(HeadlessApp, PlaysTheSecondsAtTheFrameTimeThenBlursAndQuits) {
  // One second in frames of 0.1 s is ten frames, starting at 0.0 up to 0.9.
  HeadlessPlay r;
  r.Play(1.0, 0.1f);
  ASSERT_EQ(r.before.size(), 10u);
  EXPECT_DOUBLE_EQ(r.before.front(), 0.0);
  EXPECT_NEAR(r.before.back(), 0.9, 1e-6) << "each frame is told the game time it starts at";
  EXPECT_EQ(r.e.platform.time.frameCount, 10u);
  EXPECT_TRUE(r.e.loop.hasQuit());
  ASSERT_GE(r.journal.size(), 2u);
  EXPECT_EQ(r.journal[r.journal.size() - 2], "A.blur");
  EXPECT_EQ(r.journal.back(), "A.quit");
}

TEST(HeadlessApp, AQuitAskedBeforeAFrameEndsTheRunWithoutThatFrame) {
  HeadlessPlay r;
  // The third callback asks for the quit, so three calls are noted but only two frames are
  // counted.
  r.Play(10.0, 1.0f / 30.0f, 3);
  EXPECT_EQ(r.before.size(), 3u);
  EXPECT_EQ(r.e.platform.time.frameCount, 2u);
  EXPECT_EQ(r.journal.back(), "A.quit");
}

}  // namespace
}  // namespace pitfolk
