#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pitfolk {
namespace {

// Game frames drawn in SECONDS of a display giving DISPLAY frames a second, each up to
// JITTER seconds early or late (alternating); the first comes as the pacer starts.
int GameFrames(double display, int target, double seconds, double jitter = 0.0) {
  FramePacer pacer;
  pacer.Reset(0.0);
  int drawn = 0;
  const int frames = static_cast<int>(std::lround(seconds * display));
  for (int i = 0; i < frames; ++i) {
    const double now = i / display + (i % 2 == 0 ? jitter : -jitter);
    if (pacer.Due(now, target)) ++drawn;
  }
  return drawn;
}

TEST(FramePacerTest, KeepsTheTargetOnAnyDisplayFastEnough) {
  struct Case {
    double display;
    int target;
    double jitter;
    int expected;  // game frames in 10 s
  };
  const Case cases[] = {
      {60.0, 30, 0.0, 300},   {120.0, 30, 0.0, 300}, {144.0, 30, 0.0, 300},  {40.0, 30, 0.0, 300},
      {45.0, 30, 0.0, 300},   {30.0, 30, 0.0, 300},  {60.0, 30, 0.002, 300}, {40.0, 30, 0.003, 300},
      {30.0, 30, 0.003, 300}, {60.0, 60, 0.0, 600},  {20.0, 30, 0.0, 200},   {24.0, 30, 0.0, 240},
  };
  for (const Case& c : cases) {
    const int drawn = GameFrames(c.display, c.target, 10.0, c.jitter);
    // One frame either way at the ends of the run.
    EXPECT_NEAR(drawn, c.expected, 1)
        << c.display << " Hz display, target " << c.target << ", jitter " << c.jitter;
  }
}

// Under load a browser's animation frames come mostly every 17 ms with one in a few late
// (33 or 50 ms): the game still gets its 30 frames a second.
TEST(FramePacerTest, IrregularDisplayFramesStillGiveTheTarget) {
  FramePacer pacer;
  pacer.Reset(0.0);
  const double intervals[] = {1 / 60.0, 1 / 60.0, 3 / 60.0, 1 / 60.0, 2 / 60.0,
                              1 / 60.0, 1 / 60.0, 2 / 60.0, 1 / 60.0, 3 / 60.0};
  double now = 0.0;
  int drawn = 0;
  int displayFrames = 0;
  while (now < 10.0) {
    now += intervals[displayFrames++ % 10];
    if (pacer.Due(now, 30)) ++drawn;
  }
  EXPECT_NEAR(drawn, 300, 2) << displayFrames << " display frames";
}

TEST(FramePacerTest, AStallIsNotMadeUpByABurst) {
  FramePacer pacer;
  pacer.Reset(0.0);
  int drawn = 0;
  // 60 Hz, then nothing for a second, then 60 Hz again.
  for (int i = 0; i < 60; ++i) drawn += pacer.Due(i / 60.0, 30) ? 1 : 0;
  EXPECT_EQ(drawn, 30);
  EXPECT_TRUE(pacer.Due(2.0, 30));
  // The next display frames keep the usual spacing: every other one.
  int after = 0;
  for (int i = 1; i <= 60; ++i) after += pacer.Due(2.0 + i / 60.0, 30) ? 1 : 0;
  EXPECT_EQ(after, 30);
}

TEST(FramePacerTest, AdvanceGivesTheNextDeadlineForASleepingLoop) {
  FramePacer pacer;
  pacer.Reset(1.0);
  EXPECT_DOUBLE_EQ(pacer.Advance(1.01, 50), 1.02);
  // A late frame (under two periods behind) keeps the schedule: the next is due at once.
  EXPECT_DOUBLE_EQ(pacer.Advance(1.055, 50), 1.04);
  // Far behind: the schedule starts again from now.
  EXPECT_DOUBLE_EQ(pacer.Advance(2.0, 50), 2.02);
  // No target rate reads as 60.
  EXPECT_NEAR(pacer.Advance(2.02, 0) - 2.02, 1.0 / 60.0, 1e-12);
}

}  // namespace
}  // namespace pitfolk
