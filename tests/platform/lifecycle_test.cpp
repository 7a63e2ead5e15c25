/*
 * Pins down when and in what order components get their hooks as objects are created, switched on
 * and off, destroyed and carried across scene loads. Most tests build a scene with Journal
 * components, run frames and compare the lines written; the rest look at component state, lookups
 * or counters on the platform. Many changes, such as destroying an object or loading a scene,
 * finish only at the end of a frame, so the tests look both before and after running one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine_fixture.h"
#include "platform/animator.h"
#include "platform/camera.h"

namespace pitfolk::testing {
namespace {

using Lines = std::vector<std::string>;

// Gives -1 for a line that is absent, which the tests use to say that a hook has not run.
std::ptrdiff_t IndexOf(const Lines& lines, const std::string& what) {
  auto it = std::find(lines.begin(), lines.end(), what);
  return it == lines.end() ? -1 : it - lines.begin();
}

int CountOf(const Lines& lines, const std::string& what) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), what));
}

// Two types with the behaviour of Journal, so that an execution order can be set for one of them
// and lookups by base class have something to find.
class FirstA : public Journal {
 public:
  using Journal::Journal;
};
class FirstB : public Journal {
 public:
  using Journal::Journal;
};

// Hooks go in whole rounds: every create, then every enable, and the first-frame hooks only once a
// frame runs. A component can therefore rely on its neighbours' create hooks from its enable hook
// on.
TEST(Lifecycle, EveryCreateOfALoadedSceneRunsBeforeAnyFirstFrame) {
  Lines j;
  Engine e;
  e.Load([&](Scene& s) {
    s.CreateObject("a").AddComponent<Journal>(j, "a");
    s.CreateObject("b").AddComponent<Journal>(j, "b");
  });
  EXPECT_EQ(j, (Lines{"a.create", "b.create", "a.enable", "b.enable"}));
  e.Frames(1);
  EXPECT_EQ(j, (Lines{"a.create", "b.create", "a.enable", "b.enable", "a.first", "b.first"}));
}

TEST(Lifecycle, FirstFrameOrderBetweenTypesIsASceneSetting) {
  // Both directions are tried because creation order alone would already put a before b; only the
  // run with -10 shows that the setting overrides it.
  for (int bFirst : {0, 1}) {
    Lines j;
    Engine e;
    e.Load([&](Scene& s) {
      s.SetExecutionOrder<FirstB>(bFirst ? -10 : 10);
      s.CreateObject("a").AddComponent<FirstA>(j, "a");
      s.CreateObject("b").AddComponent<FirstB>(j, "b");
    });
    // Drops the create and enable lines from loading, leaving only the first-frame order to
    // compare.
    j.clear();
    e.Frames(1);
    EXPECT_EQ(j, bFirst ? (Lines{"b.first", "a.first"}) : (Lines{"a.first", "b.first"}));
  }
}

// A table of activation histories: the first-frame step runs once in a life,
// on the first frame the object is active.
struct ActivationCase {
  const char* name;
  bool startActive;
  std::vector<bool> activeBeforeFrame;  // SetActive before each frame
  int expectedCreates;
  int expectedFirsts;
};

class ActivationTable : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationTable, CreateAndFirstFrameRunOncePerLife) {
  const ActivationCase& c = GetParam();
  Lines j;
  Engine e;
  GameObject* obj = nullptr;
  e.Load([&](Scene& s) {
    obj = &s.CreateObject("pooled");
    // Set before the component is added, so that a component joining an inactive object gets no
    // create hook yet.
    obj->SetActive(c.startActive);
    obj->AddComponent<Journal>(j, "p");
  });
  for (bool active : c.activeBeforeFrame) {
    // Setting the state it already has is part of the table too, as in the row that is active
    // throughout.
    obj->SetActive(active);
    e.Frames(1);
  }
  EXPECT_EQ(CountOf(j, "p.create"), c.expectedCreates) << c.name;
  EXPECT_EQ(CountOf(j, "p.first"), c.expectedFirsts) << c.name;
}

// Test names may hold only letters, digits and underscores, so the cases are numbered; the
// readable name goes into the failure message instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationTable,
    ::testing::Values(
        ActivationCase{"active from the start", true, {true, true}, 1, 1},
        ActivationCase{"pooled, never activated", false, {false, false}, 0, 0},
        ActivationCase{"pooled, activated on frame 2", false, {false, true, true}, 1, 1},
        ActivationCase{"pooled, toggled many times", false, {true, false, true, false, true}, 1, 1},
        ActivationCase{"deactivated before its first frame", true, {false, false, true}, 1, 1}),
    [](const auto& param) { return std::to_string(param.index); });

TEST(Lifecycle, FirstFrameWaitsForTheFrameTheObjectIsActiveIn) {
  Lines j;
  Engine e;
  GameObject* obj = nullptr;
  e.Load([&](Scene& s) {
    obj = &s.CreateObject("pooled");
    obj->SetActive(false);
    obj->AddComponent<Journal>(j, "p");
  });
  e.Frames(3);
  EXPECT_TRUE(j.empty());
  obj->SetActive(true);
  // Create and enable run inside SetActive itself, while the first-frame hook still waits for the
  // next frame.
  EXPECT_EQ(j, (Lines{"p.create", "p.enable"}));
  e.Frames(1);
  EXPECT_EQ(j.back(), "p.first");
}

class Ticker : public Component {
 public:
  int ticks = 0;
  // The first-frame hook runs once in a life, so nothing starts the routine again after a
  // deactivation has stopped it.
  void OnFirstFrame() override { StartRoutine(Run()); }
  // Has no end of its own; it runs until the platform stops it.
  Routine Run() {
    while (true) {
      co_await Wait(0.1f);
      ++ticks;
    }
  }
};

TEST(Lifecycle, DeactivationStopsRoutinesForGoodAndResetsAnimator) {
  Engine e;
  Ticker* t = nullptr;
  Animator* anim = nullptr;
  GameObject* obj = nullptr;
  e.Load([&](Scene& s) {
    obj = &s.CreateObject("agent");
    t = &obj->AddComponent<Ticker>();
    anim = &obj->AddComponent<Animator>();
  });
  anim->SetBool("isWalking", true);
  e.Frames(30);
  const int before = t->ticks;
  // Thirty frames are one second, room for about ten waits of 0.1 s. The lower bound allows for
  // the start on the first frame and for waits that end on whole frames.
  EXPECT_GE(before, 8);
  obj->SetActive(false);
  EXPECT_FALSE(anim->GetBool("isWalking"));
  // Checked by owner, so that the routine is known to be gone and not merely paused.
  EXPECT_EQ(e.platform.routines.countOwnedBy(t), 0u);
  obj->SetActive(true);
  e.Frames(30);
  EXPECT_EQ(t->ticks, before) << "activating again must not restart the routine";
}

TEST(Lifecycle, ChildDeactivatedWithItsParent) {
  Lines j;
  Engine e;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  e.Load([&](Scene& s) {
    parent = &s.CreateObject("parent");
    child = &s.CreateObject("child", parent);
    child->AddComponent<Journal>(j, "c");
  });
  e.Frames(1);
  parent->SetActive(false);
  // The child's own flag is untouched by its parent; only the combined state changes. That is how
  // it comes back by itself when the parent does.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(j.back(), "c.disable");
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(j.back(), "c.enable");
}

// Subscribes on create and unsubscribes on destroy, not on enable and disable, so switching the
// object off leaves the callback in place.
class Subscriber : public Component {
 public:
  int downs = 0;
  std::uint64_t id = 0;
  void OnCreate() override {
    id = platform().input.Subscribe(FingerEvent::Down, [this](const Finger&) { ++downs; });
  }
  void OnDestroy() override { platform().input.Unsubscribe(id); }
};

TEST(Lifecycle, FingerSubscriptionsOutliveDeactivationUntilRemoved) {
  Engine e;
  Subscriber* sub = nullptr;
  GameObject* obj = nullptr;
  e.Load([&](Scene& s) {
    obj = &s.CreateObject("hand");
    sub = &obj->AddComponent<Subscriber>();
  });
  obj->SetActive(false);
  e.platform.input.TouchDown(0, {10, 10});
  e.Frames(1);
  EXPECT_EQ(sub->downs, 1);
  e.platform.input.TouchUp(0);
  e.Frames(1);
  e.scene().Destroy(*obj);
  // The unsubscribe sits in the destroy hook, which runs only at the end of this frame.
  e.Frames(1);
  EXPECT_EQ(e.platform.input.subscriberCount(), 0u);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Lines j;
  Engine e;
  GameObject* obj = nullptr;
  e.Load([&](Scene& s) {
    obj = &s.CreateObject("doomed");
    obj->AddComponent<Journal>(j, "d");
    // A child, to show that destroying the parent takes its children along.
    s.CreateObject("child", obj).AddComponent<Journal>(j, "k");
  });
  e.Frames(1);
  e.scene().Destroy(*obj);
  EXPECT_EQ(e.scene().Find("doomed"), nullptr) << "a destroyed object is no longer found";
  // Lookups skip the object from the moment Destroy is called, but its hooks have not run yet.
  EXPECT_EQ(IndexOf(j, "d.destroy"), -1);
  e.Frames(1);
  EXPECT_NE(IndexOf(j, "d.destroy"), -1);
  EXPECT_NE(IndexOf(j, "k.destroy"), -1);
  EXPECT_LT(IndexOf(j, "d.disable"), IndexOf(j, "d.destroy"));
  EXPECT_EQ(e.scene().objects().size(), 0u);
}

TEST(Lifecycle, SceneLoadReplacesObjectsButSurvivorsStay) {
  Lines j;
  Engine e;
  e.platform.scenes.Register(
      "Other", [&](Scene& s) { s.CreateObject("fresh").AddComponent<Journal>(j, "f"); });
  GameObject* keeper = nullptr;
  e.Load([&](Scene& s) {
    keeper = &s.CreateObject("GameManager");
    keeper->AddComponent<Journal>(j, "gm");
    s.CreateObject("local").AddComponent<Journal>(j, "l");
    // Marked while the scene is still being built, which must work as well as marking it later.
    s.platform().scenes.DontDestroyOnLoad(*keeper);
  });
  e.Frames(1);
  // Returns true for a registered name and queues the load, so the objects of "Test" live through
  // the next frame.
  EXPECT_TRUE(e.platform.scenes.LoadScene("Other"));
  EXPECT_EQ(e.platform.scenes.activeSceneName(), "Test")
      << "loading waits for the end of the frame";
  e.Frames(1);
  EXPECT_EQ(e.platform.scenes.activeSceneName(), "Other");
  EXPECT_NE(IndexOf(j, "l.destroy"), -1);
  EXPECT_EQ(IndexOf(j, "gm.destroy"), -1);
  // The survivor has a Journal as well, so this shows that the manager's search prefers the active
  // scene's component.
  EXPECT_EQ(e.platform.scenes.FindFirstComponent<Journal>(),
            e.scene().FindFirstComponent<Journal>());
  EXPECT_NE(e.platform.scenes.Find("GameManager"), nullptr);
  // Being carried over is not a new life: the first-frame hook does not run again.
  EXPECT_EQ(CountOf(j, "gm.first"), 1);
  EXPECT_FALSE(e.platform.scenes.LoadScene("Nowhere"));
}

TEST(Lifecycle, SurvivorMarkedWhileBuildingStartsEvenIfItsSceneIsReplaced) {
  Lines j;
  Engine e;
  e.platform.scenes.Register("Next", [](Scene&) {});
  e.Load([&](Scene& s) {
    GameObject& gm = s.CreateObject("GameManager");
    gm.AddComponent<Journal>(j, "gm");
    s.platform().scenes.DontDestroyOnLoad(gm);
    s.platform().scenes.LoadScene("Next");
  });
  // Applied before any frame has run, so "Test" is replaced before its components had a first
  // frame. The survivor must still get its own in the new scene.
  e.platform.scenes.ApplyPendingLoad();
  e.Frames(1);
  EXPECT_EQ(CountOf(j, "gm.first"), 1);
}

TEST(Lifecycle, FindFirstComponentSkipsInactiveAndDestroyed) {
  Lines j;
  Engine e;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  e.Load([&](Scene& s) {
    a = &s.CreateObject("a");
    a->AddComponent<Journal>(j, "a");
    b = &s.CreateObject("b");
    b->AddComponent<Journal>(j, "b");
  });
  EXPECT_EQ(&e.scene().FindFirstComponent<Journal>()->gameObject(), a);
  a->SetActive(false);
  EXPECT_EQ(&e.scene().FindFirstComponent<Journal>()->gameObject(), b);
  // No frame runs after this, so the search has to skip an object that is marked but not yet gone.
  e.scene().Destroy(*b);
  EXPECT_EQ(e.scene().FindFirstComponent<Journal>(), nullptr);
}

TEST(Lifecycle, PrefabBuildsWholeObjectBeforeCreateHooks) {
  Engine e;
  e.Load([](Scene&) {});
  // Looks for a sibling in its create hook. It is added before the Animator, so it finds one only
  // if the create hooks wait until the whole prefab is built.
  struct Needy : Component {
    bool sawSibling = false;
    void OnCreate() override { sawSibling = gameObject().GetComponent<Animator>() != nullptr; }
  };
  Prefab prefab{"agent", [](GameObject& o) {
                  o.AddComponent<Needy>();
                  o.AddComponent<Animator>();
                }};
  GameObject& made = e.scene().Instantiate(prefab, {1, 2, 3});
  EXPECT_TRUE(made.GetComponent<Needy>()->sawSibling);
  EXPECT_EQ(made.name, "agent");
  EXPECT_EQ(made.transform().position(), glm::vec3(1, 2, 3));
}

TEST(Lifecycle, FocusAndQuitReachEveryComponentInOrder) {
  Lines j;
  Engine e;
  e.Load([&](Scene& s) { s.CreateObject("a").AddComponent<Journal>(j, "a"); });
  e.Frames(1);
  j.clear();
  // Quitting first takes the focus away, so components get the blur before the quit, with no
  // further frame run.
  e.loop.Quit();
  EXPECT_EQ(j, (Lines{"a.blur", "a.quit"}));
}

// Runs a step of its own on its first update, from inside the scene's pass.
class OnFirstUpdate : public Component {
 public:
  explicit OnFirstUpdate(std::function<void()> act) : act_(std::move(act)) {}
  void OnUpdate() override {
    // The function is taken out of the member before it is called, so it runs once and the member
    // is already empty while it adds objects to the scene.
    if (act_) std::exchange(act_, nullptr)();
  }

 private:
  std::function<void()> act_;
};

TEST(Lifecycle, UpdatesGoByObjectThenByPlaceOnIt) {
  Lines j;
  Engine e;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  e.Load([&](Scene& s) {
    a = &s.CreateObject("a");
    a->AddComponent<Journal>(j, "a1");
    b = &s.CreateObject("b");
    b->AddComponent<Journal>(j, "b");
    // The hook comes from a base class.
    s.CreateObject("c").AddComponent<FirstA>(j, "c");
  });
  // Added later to the first object: it still comes before the second object's.
  a->AddComponent<Journal>(j, "a2");
  // logUpdates also turns on the physics lines; with no physics steps the journal holds only the
  // update order.
  e.loop.maxPhysicsStepsPerFrame = 0;
  e.Frames(1);
  std::vector<Journal*> all;
  e.scene().FindComponents(all);
  for (Journal* journal : all) journal->logUpdates = true;
  // Adds, from inside the pass, to an object met already and a new one: both are first met on
  // the next frame, and the pass they were added in meets everyone else once.
  b->AddComponent<OnFirstUpdate>([&] {
    // The flag is set after the component was added, so its create and enable lines come first and
    // its updates show from the next frame.
    a->AddComponent<Journal>(j, "a3").logUpdates = true;
    e.scene().CreateObject("d").AddComponent<Journal>(j, "d").logUpdates = true;
  });
  j.clear();
  e.Frames(1);
  // The additions happen right after b's update, since the hook sits behind b's journal on the
  // same object. The new components are created at once but get no update in this pass, which goes
  // on to c.
  EXPECT_EQ(j, (Lines{"a1.update", "a2.update", "b.update", "a3.create", "a3.enable", "d.create",
                      "d.enable", "c.update"}));
  j.clear();
  e.Frames(1);
  // The newcomers get their first-frame hooks before any update. Then a3 takes its place with the
  // first object, ahead of b, although it was added last.
  EXPECT_EQ(j, (Lines{"a3.first", "d.first", "a1.update", "a2.update", "a3.update", "b.update",
                      "c.update", "d.update"}));
  // A destroyed object is passed over at once; a survivor keeps its updates.
  e.scene().Destroy(*a);
  // Moves b out of the scene being updated; the counts below show that it is neither skipped nor
  // updated twice in a frame.
  e.platform.scenes.DontDestroyOnLoad(*b);
  j.clear();
  e.Frames(2);
  EXPECT_EQ(CountOf(j, "a1.update") + CountOf(j, "a3.update"), 0);
  EXPECT_EQ(CountOf(j, "b.update"), 2);
  EXPECT_EQ(CountOf(j, "c.update"), 2);
  EXPECT_EQ(CountOf(j, "d.update"), 2);
}

TEST(Lifecycle, ComponentsAreFoundByTheirOwnTypeAndByABase) {
  Lines j;
  Engine e;
  GameObject* o = nullptr;
  e.Load([&](Scene& s) {
    o = &s.CreateObject("o");
    o->AddComponent<FirstA>(j, "a");
    o->AddComponent<Animator>();
  });
  // Animator is final: found by its own type; FirstA through its base.
  EXPECT_NE(o->GetComponent<Animator>(), nullptr);
  // Asking for the base gives the same component as asking for its own type, while the sibling
  // type FirstB is not matched.
  EXPECT_EQ(o->GetComponent<Journal>(), o->GetComponent<FirstA>());
  EXPECT_NE(o->GetComponent<Journal>(), nullptr);
  EXPECT_EQ(o->GetComponent<FirstB>(), nullptr);
  EXPECT_EQ(o->GetComponent<Camera>(), nullptr);
  EXPECT_EQ(e.scene().FindFirstComponent<Animator>(), o->GetComponent<Animator>());
}

TEST(Lifecycle, PhysicsStepsFollowTheAccumulator) {
  Lines j;
  Engine e;
  Journal* c = nullptr;
  e.Load([&](Scene& s) { c = &s.CreateObject("a").AddComponent<Journal>(j, "a"); });
  // Switched on before the first frame; whatever that frame writes is cleared below.
  c->logUpdates = true;
  e.Frames(1);  // first frame: not started during physics yet
  j.clear();
  // 30 frames of 1/30 s is 1 s: 50 steps of 0.02 s.
  e.Frames(30);
  // The earlier frame leaves a part of a step over, so the total of 31 frames ends well inside a
  // step and rounding cannot tip the count to 49 or 51.
  EXPECT_EQ(CountOf(j, "a.physics"), 50);
  EXPECT_EQ(CountOf(j, "a.update"), 30);
  // A long stall runs a bounded number of steps.
  e.loop.RunFrame(5.0f);
  // Five seconds would hold 250 steps of 0.02 s, so the limit decides here and not the time
  // passed.
  EXPECT_EQ(e.loop.physicsStepsLastFrame(), e.loop.maxPhysicsStepsPerFrame);
}

}  // namespace
}  // namespace pitfolk::testing
