/*
 * Drives the engine's input with made-up touches and keys and checks what subscribers, buttons and
 * the UI layout make of them. The fixture loads an empty scene and records each finger event with
 * a copy of the finger. A test then queues touches, runs frames so that the engine handles them,
 * and reads the record. Tests that need a canvas load a second scene, and the fixture's
 * subscriptions carry on across that load. Positions are in pixels from the bottom left of the
 * screen.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk::testing {
namespace {

// One recorded event. The finger is held by value, so a test can still read its age and positions
// as they were at that event after later frames have moved on.
struct Seen {
  FingerEvent event;
  Finger finger;
};

class FingerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.Load([](Scene&) {});
    // The handler receives only the finger, so each subscription captures its own event kind. All
    // four write to the one list, which keeps the order of events across kinds as well as within
    // one.
    for (FingerEvent ev :
         {FingerEvent::Down, FingerEvent::Update, FingerEvent::Up, FingerEvent::Release}) {
      e.platform.input.Subscribe(ev, [this, ev](const Finger& f) { seen.push_back({ev, f}); });
    }
  }
  int Count(FingerEvent ev) const {
    return static_cast<int>(
        std::count_if(seen.begin(), seen.end(), [ev](const Seen& s) { return s.event == ev; }));
  }
  Engine e;
  std::vector<Seen> seen;
};

TEST_F(FingerTest, DownUpdatesEveryFrameThenUp) {
  e.platform.input.TouchDown(0, {100, 200});
  e.Frames(1);
  // The frame that reports the down reports an update too, so 1 + 3 frames give four updates. The
  // frame of the lift adds none.
  e.Frames(3);
  e.platform.input.TouchUp(0);
  e.Frames(1);
  EXPECT_EQ(Count(FingerEvent::Down), 1);
  EXPECT_EQ(Count(FingerEvent::Update), 4);
  EXPECT_EQ(Count(FingerEvent::Up), 1);
  EXPECT_EQ(Count(FingerEvent::Release), 1);
  EXPECT_EQ(seen.back().event, FingerEvent::Release) << "after the field's up";
  EXPECT_EQ(seen.front().finger.startScreenPosition, glm::vec2(100, 200));
  EXPECT_FLOAT_EQ(seen.front().finger.age, 0.0f);
  // A frame lasts 1/30 s here. Age is 0 on the frame of the down and grows by one frame on each of
  // the next four, the last being the lift.
  EXPECT_NEAR(seen.back().finger.age, 4.0f / 30.0f, 1e-5f);
  e.Frames(2);
  EXPECT_EQ(Count(FingerEvent::Update), 4) << "no updates after the finger is up";
}

TEST_F(FingerTest, FlickRecordsLastFrameMovementAndAge) {
  e.platform.input.TouchDown(0, {100, 100});
  e.Frames(1);
  e.platform.input.TouchMove(0, {110, 100});
  e.Frames(1);
  e.platform.input.TouchMove(0, {160, 130});
  // The move and the lift fall in the same frame, so the up event itself has to carry that last
  // movement: (160, 130) - (110, 100) = (50, 30).
  e.platform.input.TouchUp(0);
  e.Frames(1);
  ASSERT_GE(seen.size(), 2u);
  // Release is the last event of a lift and Up comes just before it, hence the second entry from
  // the end. The size check above keeps this index from wrapping round.
  const Finger& up = seen[seen.size() - 2].finger;
  EXPECT_EQ(seen[seen.size() - 2].event, FingerEvent::Up);
  EXPECT_EQ(up.screenDelta, glm::vec2(50, 30));
  EXPECT_EQ(up.lastScreenPosition, glm::vec2(110, 100));
  EXPECT_EQ(up.startScreenPosition, glm::vec2(100, 100));
  EXPECT_NEAR(up.age, 2.0f / 30.0f, 1e-5f);
}

TEST_F(FingerTest, SeveralFingersAtOnce) {
  e.platform.input.TouchDown(1, {10, 10});
  e.platform.input.TouchDown(2, {300, 300});
  e.Frames(1);
  EXPECT_EQ(Count(FingerEvent::Down), 2);
  EXPECT_NE(seen[0].finger.index, seen[1].finger.index);
  EXPECT_EQ(e.platform.input.fingers().size(), 2u);
  e.platform.input.TouchUp(1);
  // The lifted finger is gone from the list by the end of the frame that reports its lift, while
  // the other finger stays.
  e.Frames(1);
  EXPECT_EQ(e.platform.input.fingers().size(), 1u);
}

TEST_F(FingerTest, FingerStartingOnAButtonIsTheUisClick) {
  Button* button = nullptr;
  e.Load([&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceResolution = {540, 960};
    canvas.AddComponent<UIRect>().stretch = true;
    GameObject& b = s.CreateObject("ShopButton", &canvas);
    auto& r = b.AddComponent<UIRect>();
    // Anchor and pivot at the corner put the button over 0 to 100 on both axes, so (50, 50) is
    // inside it and (300, 300) and (400, 400) are outside.
    r.anchor = {0, 0};
    r.pivot = {0, 0};
    r.size = {100, 100};
    button = &b.AddComponent<Button>();
  });
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  e.Frames(1);
  e.platform.input.TouchDown(0, {50, 50});
  e.Frames(1);
  EXPECT_TRUE(button->pressed);
  e.platform.input.TouchUp(0);
  e.Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Count(FingerEvent::Down), 0) << "the field never saw the finger";
  EXPECT_EQ(Count(FingerEvent::Up), 0);
  EXPECT_EQ(Count(FingerEvent::Release), 1) << "every lift is a release, the UI's too";
  EXPECT_EQ(seen.back().finger.screenPosition, glm::vec2(50, 50));

  // Released away from the button: no click.
  e.platform.input.TouchDown(0, {50, 50});
  e.Frames(1);
  // The press began on the button, so the finger belongs to the UI even though it ends elsewhere.
  // The click count stays at 1.
  e.platform.input.TouchMove(0, {400, 400});
  e.platform.input.TouchUp(0);
  e.Frames(1);
  EXPECT_EQ(clicks, 1);
  // Not interactable: still the UI's, not the field's; the tap is refused, not clicked.
  int refused = 0;
  button->AddRefusedListener([&] { ++refused; });
  button->interactable = false;
  e.platform.input.TouchDown(0, {50, 50});
  e.Frames(1);
  EXPECT_FALSE(button->pressed) << "a button that cannot be pressed does not look pressed";
  e.platform.input.TouchUp(0);
  e.Frames(1);
  // This count covers all three touches that began on the button so far: the click, the drag away
  // and the refused tap.
  EXPECT_EQ(Count(FingerEvent::Down), 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(refused, 1);
  // Away from the button the field has the finger.
  e.platform.input.TouchDown(0, {300, 300});
  e.Frames(1);
  EXPECT_EQ(Count(FingerEvent::Down), 1);
}

TEST_F(FingerTest, PopUpScaleShrinksChildButtons) {
  Button* button = nullptr;
  GameObject* popup = nullptr;
  e.Load([&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceResolution = {540, 960};
    canvas.AddComponent<UIRect>().stretch = true;
    popup = &s.CreateObject("Popup", &canvas);
    popup->AddComponent<UIRect>().size = {400, 400};
    GameObject& b = s.CreateObject("Close", popup);
    auto& r = b.AddComponent<UIRect>();
    r.anchoredPosition = {100, 0};
    r.size = {100, 100};
    button = &b.AddComponent<Button>();
  });
  const Screen& screen = e.platform.screen;
  ScreenRect full = UILayout::RectOf(button->gameObject(), screen);
  // The popup is centred on a screen 540 wide, so the button's centre is at 270 + 100 = 370.
  EXPECT_FLOAT_EQ(full.center().x, 370.0f);
  // The parent's scale acts on the child's offset as well as its size: the offset of 100 becomes
  // 50, giving 270 + 50 = 320, and the width of 100 becomes 50.
  popup->transform().SetLocalScale(glm::vec3(0.5f));
  ScreenRect half = UILayout::RectOf(button->gameObject(), screen);
  EXPECT_FLOAT_EQ(half.center().x, 320.0f);
  EXPECT_FLOAT_EQ(half.max.x - half.min.x, 50.0f);
}

TEST_F(FingerTest, KeysAreSeenOnTheFrameTheyWentDown) {
  e.platform.input.KeyDown(Key::W);
  e.Frames(1);
  EXPECT_TRUE(e.platform.input.GetKeyDown(Key::W));
  EXPECT_FALSE(e.platform.input.GetKeyDown(Key::Space));
  // The key is never lifted, yet the second frame no longer reports it: GetKeyDown tells of the
  // press, not of a key being held.
  e.Frames(1);
  EXPECT_FALSE(e.platform.input.GetKeyDown(Key::W));
}

// A canvas drawn over the game (an ad card) takes the taps meant for buttons beneath it, in the
// scene that survives loads as in the game's own; a canvas with nothing at the point does not.
TEST_F(FingerTest, ACanvasOfHigherOrderTakesTheTapsOverItsArea) {
  Button* button = nullptr;
  e.Load([&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceResolution = {540, 960};
    canvas.AddComponent<UIRect>().stretch = true;
    GameObject& b = s.CreateObject("ShopButton", &canvas);
    auto& r = b.AddComponent<UIRect>();
    r.anchor = {0, 0};
    r.pivot = {0, 0};
    r.size = {100, 100};
    button = &b.AddComponent<Button>();
  });
  Scene& over = e.platform.scenes.persistentScene();
  GameObject& top = over.CreateObject("Overlay");
  top.AddComponent<Canvas>().sortOrder = 1000;
  top.AddComponent<UIRect>().stretch = true;
  GameObject& card = over.CreateObject("Card", &top);
  auto& cardRect = card.AddComponent<UIRect>();
  cardRect.anchor = {0, 0};
  cardRect.pivot = {0, 0};
  // The strip reaches up to y = 40. The button's centre is at y = 50, so a tap at y = 70 gets
  // through and one at y = 20 does not.
  cardRect.size = {540, 40};
  card.AddComponent<Image>().blocksFingers = true;
  SceneManager& scenes = e.platform.scenes;
  const Screen& screen = e.platform.screen;

  // The strip covers the bottom of the button, not its centre.
  EXPECT_EQ(UILayout::ButtonAt(scenes, {50, 70}, screen), button);
  EXPECT_EQ(UILayout::ButtonAt(scenes, {50, 20}, screen), nullptr);
  EXPECT_TRUE(UILayout::BlocksFingers(scenes, {50, 20}, screen));
  EXPECT_FALSE(UILayout::Covered(scenes, *button, screen));
  // Grown over the whole screen, as a card: the button cannot be reached.
  cardRect.stretch = true;
  EXPECT_EQ(UILayout::ButtonAt(scenes, {50, 70}, screen), nullptr);
  EXPECT_TRUE(UILayout::BlocksFingers(scenes, {50, 70}, screen));
  EXPECT_TRUE(UILayout::Covered(scenes, *button, screen));
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  e.platform.input.TouchDown(0, {50, 70});
  e.Frames(1);
  e.platform.input.TouchUp(0);
  e.Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Count(FingerEvent::Down), 0) << "nor does the field get the finger";
  // Closed: the game's button is back.
  card.SetActive(false);
  EXPECT_EQ(UILayout::ButtonAt(scenes, {50, 70}, screen), button);
  EXPECT_FALSE(UILayout::Covered(scenes, *button, screen));
}

}  // namespace
}  // namespace pitfolk::testing
