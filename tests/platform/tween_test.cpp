/*
 * Checks the easing curves as pure functions, then runs tweens on one scene object through an
 * engine and compares its transform with hand-worked values. A tween is started, frames of 1/30 s
 * move it on, and the test reads the object's transform and the tween count. Loading the scene in
 * SetUp must come first, since it fills the object pointer the fixture tests use.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pitfolk::testing {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(Tweens, EaseCurves) {
  // The circle curves mirror each other. At 0.5, InCirc gives 1 - sqrt(1 - 0.25) = 0.1339746 and
  // OutCirc gives sqrt(1 - 0.25) = 0.8660254.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f}, {Ease::InCirc, 0.0f, 0.0f},  {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::InCirc, 1.0f, 1.0f},   {Ease::OutCirc, 0.0f, 0.0f}, {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::OutCirc, 1.0f, 1.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
}

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.Load([this](Scene& s) { obj = &s.CreateObject("pop"); });
  }
  Engine e;
  GameObject* obj = nullptr;
};

TEST_F(TweenTest, MoveReachesTargetAtDurationAndCompletesOnce) {
  int completions = 0;
  e.platform.tweens.Move(*obj, {3, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  e.Frames(15);
  EXPECT_NEAR(obj->transform().position().x, 1.5f, 0.01f);
  EXPECT_EQ(completions, 0);
  e.Frames(15);
  EXPECT_NEAR(obj->transform().position().x, 3.0f, 1e-5f);
  EXPECT_EQ(completions, 1);
  e.Frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(e.platform.tweens.count(), 0u);
}

TEST_F(TweenTest, ScaleFromZeroWithOutCirc) {
  e.platform.tweens.ScaleFrom(*obj, glm::vec3(0), glm::vec3(1), 0.3f).SetEase(Ease::OutCirc);
  // The start scale must hold before a frame has run, or the object would flash at full size.
  EXPECT_EQ(obj->transform().localScale(), glm::vec3(0));
  e.Frames(1);
  // One frame is 1/9 of the duration, where OutCirc gives about 0.46 and a linear scale only 0.11.
  const float t = (1.0f / 30.0f) / 0.3f;
  EXPECT_NEAR(obj->transform().localScale().x, Evaluate(Ease::OutCirc, t), 1e-4f);
  e.Frames(10);
  EXPECT_FLOAT_EQ(obj->transform().localScale().y, 1.0f);
}

TEST_F(TweenTest, RotateBeyondAFullTurnGoesTheLongWay) {
  e.platform.tweens.RotateAround(*obj, {0, 1, 0}, 720.0f, 2.0f);
  // At 3/8 of the way: 270 degrees, not the short way to -90.
  e.Frames(22);
  // 22 frames end at 0.733 s, so a shorter step lands on 0.75 s exactly.
  e.loop.RunFrame(0.75f - 22.0f / 30.0f);
  const glm::vec3 f = obj->transform().forward();
  EXPECT_NEAR(f.x, -1.0f, 1e-3f);
  EXPECT_NEAR(f.z, 0.0f, 1e-3f);
}

TEST_F(TweenTest, EndlessYoyoGoesBackAndForth) {
  e.platform.tweens.MoveLocal(*obj, {0, 1, 0}, 0.5f).SetLoops(-1);
  e.Frames(15);  // 0.5 s: at the top
  EXPECT_NEAR(obj->transform().localPosition().y, 1.0f, 1e-3f);
  e.Frames(15);  // 1.0 s: back at the bottom
  EXPECT_NEAR(obj->transform().localPosition().y, 0.0f, 1e-3f);
  e.Frames(300);
  EXPECT_EQ(e.platform.tweens.countOn(*obj), 1u);
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutCompleting) {
  bool completed = false;
  e.platform.tweens.Move(*obj, {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
  // A second tween on the same object: one Kill has to remove both.
  e.platform.tweens.Scale(*obj, {2, 2, 2}, 1.0f);
  e.Frames(15);
  const float x = obj->transform().position().x;
  e.platform.tweens.Kill(*obj);
  e.Frames(30);
  EXPECT_FLOAT_EQ(obj->transform().position().x, x);
  EXPECT_FALSE(completed);
  EXPECT_EQ(e.platform.tweens.count(), 0u);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  e.platform.tweens.Move(*obj, {1, 0, 0}, 0.1f).OnComplete([this] {
    e.platform.tweens.Move(*obj, {1, 1, 0}, 0.1f);
  });
  e.Frames(10);
  EXPECT_NEAR(obj->transform().position().y, 1.0f, 1e-5f);
}

TEST_F(TweenTest, DestroyedObjectsTweensAreKilled) {
  e.platform.tweens.Move(*obj, {1, 0, 0}, 1.0f);
  e.scene().Destroy(*obj);
  e.Frames(1);
  EXPECT_EQ(e.platform.tweens.count(), 0u);
}

}  // namespace
}  // namespace pitfolk::testing
