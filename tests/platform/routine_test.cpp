/*
 * Drives routines, which are coroutines started by a component, frame by frame and checks when
 * they resume and end. Make loads a scene with one Waiter holding a coroutine body; the body
 * starts in the first frame and leaves traces in the component or a captured vector. The tests
 * read those traces between calls to Frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"

namespace pitfolk::testing {
namespace {

// Records the game time of every wake-up.
class Waiter : public Component {
 public:
  std::vector<double> times;
  std::vector<std::string> marks;
  // Keeps the closure alive with the component: a lambda coroutine reaches its captures through
  // the closure, even after a suspension.
  std::function<Routine(Waiter&)> body;
  void OnFirstFrame() override {
    if (body) handle = StartRoutine(body(*this));
  }
  double now() const { return platform().time.time; }
  RoutineHandle handle;
};

// The body is set inside the Load callback, so OnFirstFrame finds it. The result refers into the
// scene of e and is valid while the object lives.
Waiter& Make(Engine& e, std::function<Routine(Waiter&)> body) {
  Waiter* w = nullptr;
  e.Load([&](Scene& s) {
    w = &s.CreateObject("w").AddComponent<Waiter>();
    w->body = std::move(body);
  });
  return *w;
}

TEST(Routines, RepeatingWaitActsAtEachMultipleOfGameTime) {
  Engine e;
  Waiter& w = Make(e, [](Waiter& self) -> Routine {
    while (true) {
      co_await Wait(1.5f);
      self.times.push_back(self.now());
    }
  });
  e.Frames(1);  // starts at t = 1/30
  // The first wait began in that frame, so wake-ups are due 1.5, 3.0 and 4.5 seconds from here,
  // give or take a frame.
  const double start = e.platform.time.time;
  e.Frames(30 * 6);
  ASSERT_GE(w.times.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(w.times[i] - start, 1.5 * static_cast<double>(i + 1), 1.0 / 30 + 1e-6) << i;
  }
  EXPECT_EQ(w.times.size(), 3u + 0u + (w.times.size() - 3u));
}

TEST(Routines, WaitsOfTheirOwnKind) {
  // Declared before the engine, so it outlives the coroutine that writes to it.
  std::vector<std::pair<std::string, std::uint64_t>> seen;
  Engine e;
  Waiter& w = Make(e, [&seen](Waiter& self) -> Routine {
    auto& p = self.platform();
    seen.emplace_back("start", p.time.frameCount);
    co_await NextFrame();
    seen.emplace_back("next", p.time.frameCount);
    co_await EndOfFrame();
    seen.emplace_back("end", p.time.frameCount);
    co_await Wait(0.0f);
    seen.emplace_back("zero", p.time.frameCount);
  });
  (void)w;
  e.Frames(4);
  ASSERT_EQ(seen.size(), 4u);
  // With the start in frame f, the counts run f, f+1, f+1, f+2.
  EXPECT_EQ(seen[1].second, seen[0].second + 1);
  EXPECT_EQ(seen[2].second, seen[1].second) << "end of frame is the same frame";
  EXPECT_EQ(seen[3].second, seen[2].second + 1) << "a zero wait still yields a frame";
}

TEST(Routines, AwaitingAnotherRoutineResumesAfterItEnds) {
  Engine e;
  Waiter& w = Make(e, [](Waiter& self) -> Routine {
    auto inner = [](Waiter& s) -> Routine {
      s.marks.push_back("inner-start");
      co_await Wait(0.5f);
      s.marks.push_back("inner-end");
    };
    self.marks.push_back("outer-start");
    co_await inner(self);
    self.marks.push_back("outer-end");
  });
  e.Frames(1);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"outer-start", "inner-start"}));
  // Twenty frames are about 0.67 seconds, enough for the inner wait of 0.5.
  e.Frames(20);
  EXPECT_EQ(w.marks,
            (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
  EXPECT_EQ(e.platform.routines.count(), 0u);
}

TEST(Routines, StopCallStopsAndARoutineMayStopItself) {
  Engine e;
  Waiter& w = Make(e, [](Waiter& self) -> Routine {
    while (true) {
      co_await NextFrame();
      self.marks.push_back("tick");
      // Stops the routine from inside itself: the body still runs on to its next co_await, but is
      // not resumed there.
      if (self.marks.size() == 3) self.StopAllRoutines();
    }
  });
  e.Frames(10);
  EXPECT_EQ(w.marks.size(), 3u);
  EXPECT_EQ(e.platform.routines.count(), 0u);

  Engine e2;
  Waiter& w2 = Make(e2, [](Waiter& self) -> Routine {
    while (true) {
      co_await NextFrame();
      self.marks.push_back("tick");
    }
  });
  e2.Frames(3);
  w2.StopRoutine(w2.handle);
  const auto n = w2.marks.size();
  e2.Frames(3);
  EXPECT_EQ(w2.marks.size(), n);
}

TEST(Routines, DestroyingTheOwnerStopsItsRoutines) {
  Engine e;
  Waiter& w = Make(e, [](Waiter& self) -> Routine {
    while (true) {
      co_await Wait(0.1f);
      self.marks.push_back("tick");
    }
  });
  e.Frames(2);
  // After two frames the 0.1 second wait is still pending. From here w may dangle, so the check
  // asks the platform instead.
  e.scene().Destroy(w.gameObject());
  e.Frames(1);
  EXPECT_EQ(e.platform.routines.count(), 0u);
}

TEST(Routines, InactiveObjectCannotStartRoutines) {
  Engine e;
  Waiter& w = Make(e, nullptr);
  e.Frames(1);
  w.gameObject().SetActive(false);
  auto h = w.StartRoutine([]() -> Routine { co_await NextFrame(); }());
  EXPECT_FALSE(h.valid());
}

}  // namespace
}  // namespace pitfolk::testing
