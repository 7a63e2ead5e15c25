// Every screen of both play scenes on three phone shapes: no two buttons a finger can reach
// overlap, every button lies on the screen and is big enough for a finger, and every text is
// at least 14 px at 540 wide, fits its box (as measured with the game's own font, without
// shrinking) and stays clear of other texts and of buttons it is not part of.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/render/text_cache.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_theme.h"
#include "support/play_scene_test.h"

namespace pitfolk::test {
namespace {

// A phone's screen in pixels. The minimum sizes for buttons and texts scale with the width alone;
// the height matters for where things lie and what leaves the screen.
struct Shape {
  int width;
  int height;
};

struct ScreenState {
  const char* name;
  // Shown for this state (the screen root first), then hidden again.
  std::vector<const char*> shown;
  // Hidden while the state is checked and set active afterwards, whatever they were before. That
  // is why each shop state names all three contents: after "shop build", speedUpContent and
  // statsContent are left active and buildContent inactive.
  std::vector<const char*> hidden;
};

const std::vector<ScreenState>& States() {
  static const std::vector<ScreenState> kStates = {
      {"HUD", {"feverButton", "sizeBoostButton", "moveHoleButton"}, {}},
      {"hole hint", {"textTutoMoveHole"}, {}},
      {"shop build", {"ShopUI", "buildContent"}, {"speedUpContent", "statsContent"}},
      {"shop speed up",
       {"ShopUI", "speedUpContent", "FreePurchaseUpgradeCouple", "FreePurchaseUpgradeFinger"},
       {"buildContent", "statsContent"}},
      {"shop stats", {"ShopUI", "statsContent"}, {"buildContent", "speedUpContent"}},
      {"tutorial", {"TutoUI"}, {}},
      {"recap", {"RecapUI", "firstObjectiveUI", "secondObjectiveUI"}, {}},
      {"objective", {"ObjectiveAchievedUI"}, {}},
      {"fever offer", {"FeverPopUp", "noThanksButton"}, {}},
      {"no internet", {"InternetErrorPopUp"}, {}},
      {"hole result", {"MovingHoleFinalPopUp", "noThanksMovingHole"}, {}},
      {"hole tenfold", {"x10MoveHolePopUp"}, {}},
      {"final summary", {"SuccesUI"}, {}},
      {"settings", {"SettingsUI"}, {}},
      {"import confirmation", {"ImportConfirmUI"}, {}},
      {"wheel result", {"RewardWheel", "rewardPopup", "WheelNoThanksButton"}, {"continueButton"}},
      {"wheel continue",
       {"RewardWheel", "rewardPopup", "continueButton"},
       {"respinButton", "WheelNoThanksButton"}},
  };
  return kStates;
}

// The width and height of the intersection, negative when the rectangles lie apart. Both must pass
// one pixel, so neighbours that touch or share a rounding error do not count: 0..100 beside
// 99.5..200 shares 0.5 px and is no overlap.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > 1.0f && h > 1.0f;
}

// Allows one pixel on each side for rounding: against an outer edge at 0, an inner edge at -1
// still passes and one at -1.5 does not.
bool Within(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.min.x >= outer.min.x - 1.0f && inner.min.y >= outer.min.y - 1.0f &&
         inner.max.x <= outer.max.x + 1.0f && inner.max.y <= outer.max.y + 1.0f;
}

// The walk starts at b's parent, so an object is not its own ancestor; callers that must also
// exclude the object itself compare the pointers separately.
bool IsAncestor(const GameObject* a, const GameObject* b) {
  for (const GameObject* o = b->parent(); o != nullptr; o = o->parent()) {
    if (o == a) return true;
  }
  return false;
}

std::string Describe(const ScreenRect& r) {
  std::ostringstream out;
  out << "[" << r.min.x << "," << r.min.y << " - " << r.max.x << "," << r.max.y << "]";
  return out.str();
}

// One test for each scene and shape. Collect lists what is on view, TextRect works out where a
// text's ink falls, and Check and CheckWheel turn broken rules into lines of `faults` instead of
// failing at once, so one run reports the faults of all states together.
class ScreenLayout : public PlaySceneTest,
                     public ::testing::WithParamInterface<std::tuple<const char*, Shape>> {
 protected:
  struct Drawn {
    GameObject* object;
    ScreenRect rect;
  };

  void SetUp() override {
    const char* dir = std::getenv("PITFOLK_FONT_DIR");
    std::string error;
    // Every text measurement needs a real font, so a machine without one skips the test.
    // PITFOLK_FONT_DIR replaces the default folder.
    if (!fonts_.Init(dir != nullptr ? dir : "/usr/share/fonts/truetype/dejavu", error)) {
      GTEST_SKIP() << error;
    }
  }

  // What a finger can reach and what is drawn, in drawing order, after the last full-screen
  // backdrop (a pop-up hides everything drawn before it).
  void Collect(GameObject& o, std::vector<Drawn>& buttons, std::vector<Drawn>& labels) {
    // An inactive object takes its whole subtree with it. One that is active but has no UIRect
    // adds nothing itself, yet its children are still visited.
    if (!o.activeInHierarchy()) return;
    if (o.GetComponent<UIRect>() != nullptr) {
      const ScreenRect r = UILayout::RectOf(o, platform->screen);
      const auto* image = o.GetComponent<Image>();
      if (image != nullptr && image->blocksFingers && o.GetComponent<UIRect>()->stretch) {
        // Clearing comes before this object's own button and label are added, so a backdrop that
        // is itself a button or carries text stays in the lists.
        buttons.clear();
        labels.clear();
      }
      if (const auto* b = o.GetComponent<Button>(); b != nullptr && b->enabled()) {
        buttons.push_back({&o, r});
      }
      if (const auto* l = o.GetComponent<TextLabel>(); l != nullptr && !l->text.empty()) {
        labels.push_back({&o, r});
      }
    }
    // Parents come before children and siblings keep their order. The clearing above relies on
    // this: whatever is already in the lists was drawn earlier.
    for (GameObject* child : o.children()) Collect(*child, buttons, labels);
  }

  // The text's own size at the drawn pixel size, broken into lines as the renderer breaks it
  // when its box is tall enough; the rectangle it is drawn in, aligned in its box.
  ScreenRect TextRect(const GameObject& o, const ScreenRect& box, bool& fits) {
    // The object must have a TextLabel; Check passes only objects that Collect listed for having
    // one.
    const auto& label = *o.GetComponent<TextLabel>();
    const int px =
        static_cast<int>(std::lround(label.fontSize * UILayout::ScaleFactor(o, platform->screen)));
    const glm::vec2 size = box.max - box.min;
    int w = 0;
    int h = 0;
    fonts_.Measure(label.text, px, label.bold, w, h);
    // Wrapping needs a text too wide for its box and a box at least 2.3 times the pixel size high,
    // so at 20 px the box must be 46 px or more. In a lower box the text stays on one line and is
    // reported as not fitting.
    if (static_cast<float>(w) > size.x && size.y >= 2.3f * static_cast<float>(px)) {
      // Greedy word wrap at the box's width.
      std::istringstream words(label.text);
      std::string word;
      std::string line;
      int lines = 0;
      int widest = 0;
      while (words >> word) {
        const std::string tryLine = line.empty() ? word : line + " " + word;
        int tw = 0;
        int th = 0;
        fonts_.Measure(tryLine, px, label.bold, tw, th);
        // A single word wider than the box must not close an empty line; it becomes a line of its
        // own, and its width then makes `fits` false.
        if (tw > size.x && !line.empty()) {
          int lw = 0;
          fonts_.Measure(line, px, label.bold, lw, th);
          widest = std::max(widest, lw);
          ++lines;
          line = word;
        } else {
          line = tryLine;
        }
      }
      // The loop counts a line only when the next word pushes it out, so the last one is still to
      // be measured and counted here.
      int lw = 0;
      int lh = 0;
      fonts_.Measure(line, px, label.bold, lw, lh);
      widest = std::max(widest, lw);
      ++lines;
      w = widest;
      h = lines * fonts_.LineSkip(px, label.bold);
    }
    // Judged on the full size, before the clamping below. The clamped rectangle stays inside the
    // box, so a text that is too long is reported for its fit and not also for overlapping things
    // outside its box.
    fits = static_cast<float>(w) <= size.x + 1.0f && static_cast<float>(h) <= size.y + 1.0f;
    const float dw = std::min(static_cast<float>(w), size.x);
    const float dh = std::min(static_cast<float>(h), size.y);
    ScreenRect r;
    float x = box.min.x + (size.x - dw) * 0.5f;
    if (label.alignment == TextAlignment::Left) x = box.min.x;
    if (label.alignment == TextAlignment::Right) x = box.max.x - dw;
    // Glyph boxes carry the font's spacing above and below: count the middle part as ink.
    const float y = box.min.y + (size.y - dh) * 0.5f + dh * 0.15f;
    // For a text 40 high centred in a box 60 high that starts at 100, the ink begins at 100 + 10 +
    // 6 = 116 and ends at 116 + 28 = 144, leaving out 15% at each end.
    r.min = {x, y};
    r.max = {x + dw, y + dh * 0.7f};
    return r;
  }

  void Check(const std::string& where, std::vector<std::string>& faults) {
    std::vector<Drawn> buttons;
    std::vector<Drawn> labels;
    GameObject* canvas = platform->scenes.Find("Canvas");
    // A fatal assertion leaves only this function; the test goes on with its next state.
    ASSERT_NE(canvas, nullptr);
    Collect(*canvas, buttons, labels);
    ScreenRect screen;
    screen.max = {static_cast<float>(platform->screen.width),
                  static_cast<float>(platform->screen.height)};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Drawn& a = buttons[i];
      if (!Within(a.rect, screen)) {
        faults.push_back(where + ": " + a.object->name + " leaves the screen " + Describe(a.rect));
      }
      const glm::vec2 size = a.rect.max - a.rect.min;
      // The shorter side decides. The limit is half of kMinTouch on a screen 1080 wide, a third at
      // 720 and a quarter at 540.
      if (std::min(size.x, size.y) <
          ui_theme::kMinTouch * 0.5f * static_cast<float>(platform->screen.width) / 1080.0f) {
        faults.push_back(where + ": " + a.object->name + " is too small for a finger");
      }
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const Drawn& b = buttons[j];
        // A button on a button (a row's bulk buys) is a target of its own; the top one wins.
        if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
        if (Overlap(a.rect, b.rect)) {
          faults.push_back(where + ": buttons " + a.object->name + " and " + b.object->name +
                           " overlap " + Describe(a.rect) + " " + Describe(b.rect));
        }
      }
    }
    // Holds the ink of the labels already judged. A label is added after its own comparisons, so
    // each pair is compared once and no text meets itself.
    std::vector<std::pair<GameObject*, ScreenRect>> texts;
    for (const Drawn& l : labels) {
      bool fits = true;
      const ScreenRect text = TextRect(*l.object, l.rect, fits);
      const std::string& shown = l.object->GetComponent<TextLabel>()->text;
      // Body text at least 14 px on a phone 540 wide, as much more on wider ones.
      const auto& label = *l.object->GetComponent<TextLabel>();
      const float px = label.fontSize * UILayout::ScaleFactor(*l.object, platform->screen);
      // The limit is 14 px at 540 wide, about 18.7 at 720 and 28 at 1080. The half pixel matches
      // the rounding in TextRect: 13.5 passes at 540 because it is measured as 14.
      if (px + 0.5f < 14.0f * static_cast<float>(platform->screen.width) / 540.0f) {
        faults.push_back(where + ": '" + shown + "' (" + l.object->name + ") is drawn at " +
                         std::to_string(px) + " px");
      }
      if (!fits) {
        faults.push_back(where + ": '" + shown + "' (" + l.object->name + ") does not fit its box");
      }
      const GameObject* parent = l.object->parent();
      // Compares the label's whole box, not its ink, and looks at the direct parent only.
      if (parent != nullptr && parent->GetComponent<Button>() != nullptr &&
          !Within(l.rect, UILayout::RectOf(*parent, platform->screen))) {
        faults.push_back(where + ": '" + shown + "' leaves its button " + parent->name);
      }
      for (const auto& [other, rect] : texts) {
        if (Overlap(text, rect)) {
          faults.push_back(where + ": '" + shown + "' (" + l.object->name + ") overlaps '" +
                           other->GetComponent<TextLabel>()->text + "' (" + other->name + ")");
        }
      }
      for (const Drawn& b : buttons) {
        // A button's own caption, at any depth below it, is meant to lie on it.
        if (IsAncestor(b.object, l.object) || b.object == l.object) continue;
        if (Overlap(text, b.rect)) {
          faults.push_back(where + ": '" + shown + "' (" + l.object->name + ") lies under " +
                           b.object->name);
        }
      }
      texts.emplace_back(l.object, text);
    }
  }

  // The result panel sits below the wheel, and the amounts on the wheel read on its disc.
  void CheckWheel(const std::string& where, std::vector<std::string>& faults) {
    GameObject& disc = Named("WheelDisc");
    const ScreenRect wheel = UILayout::RectOf(disc, platform->screen);
    if (Overlap(UILayout::RectOf(Named("rewardPopup"), platform->screen), wheel)) {
      faults.push_back(where + ": the result panel covers the wheel");
    }
    const glm::vec4 fill = disc.GetComponent<Image>()->color;
    // Walks the subtree with a stack, wheelParent included, and does not ask whether an object is
    // active. Each label is compared with the disc's colour, whatever else may lie behind it.
    std::vector<GameObject*> todo{&Named("wheelParent")};
    while (!todo.empty()) {
      GameObject* o = todo.back();
      todo.pop_back();
      for (GameObject* c : o->children()) todo.push_back(c);
      if (const auto* l = o->GetComponent<TextLabel>()) {
        const float contrast = ui_theme::Contrast(l->color, fill);
        if (contrast < 4.5f) {
          faults.push_back(where + ": " + o->name + " has contrast " + std::to_string(contrast) +
                           " on the wheel");
        }
      }
    }
  }

  TextCache fonts_;
};

TEST_P(ScreenLayout, NoScreenHasOverlapsOrTextOutsideItsBox) {
  const auto& [scene, shape] = GetParam();
  // Set before the scene loads; Collect and the size limits read the same values later, so they
  // must not change during the test.
  platform->screen.width = shape.width;
  platform->screen.height = shape.height;
  // The save has to be in the store before the scene starts. Its large counts are there for labels
  // that show them, since long numbers are the harder ones to fit.
  WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
  SplitCount::Save(*store, save_keys::kHumanCount, 123456);
  SplitCount::Save(*store, save_keys::kCurrency, 987654);
  WriteKey(*store, save_keys::kNumObjectivesCompleted, 3);
  WriteKey(*store, save_keys::kCouplesOwned, 12);
  WriteKey(*store, save_keys::kNumStickmanInstantiatedPerSec, 1234);
  WriteKey(*store, save_keys::kSceneName, std::string(scene));
  Register("AB14 All AB New - Android");
  ASSERT_TRUE(platform->scenes.LoadSceneNow(scene));
  // Sixty frames of 1/30 s let the start-up run; the next check makes sure it has not moved on to
  // another scene.
  Seconds(2.0);
  ASSERT_EQ(platform->scenes.activeSceneName(), scene);
  // Whatever the start-up showed, each state below sets its own screens.
  for (const char* root : {"RecapUI", "TutoUI", "ObjectiveAchievedUI", "FeverPopUp"}) {
    Named(root).SetActive(false);
  }
  Named("GameUI").SetActive(true);

  std::vector<std::string> faults;
  const std::string where = std::string(scene) + " " + std::to_string(shape.width) + "x" +
                            std::to_string(shape.height) + " ";
  for (const ScreenState& state : States()) {
    // Hiding comes first, so a name in both lists would end up shown. No frame runs between this
    // and the check, so the loop cannot switch a screen back in between.
    for (const char* name : state.hidden) Named(name).SetActive(false);
    for (const char* name : state.shown) Named(name).SetActive(true);
    Check(where + state.name, faults);
    // Matches the states whose names begin with "wheel", so a new wheel state needs that beginning
    // to get the contrast check.
    if (std::string(state.name).rfind("wheel", 0) == 0) CheckWheel(where + state.name, faults);
    for (const char* name : state.shown) Named(name).SetActive(false);
    for (const char* name : state.hidden) Named(name).SetActive(true);
    // The HUD buttons stay: the later screens lie over them.
    for (const char* name : {"feverButton", "sizeBoostButton", "moveHoleButton"}) {
      // Needed because the first state lists these three as its own and has just hidden them.
      Named(name).SetActive(true);
    }
  }
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, ScreenLayout,
                         ::testing::Combine(::testing::Values("Main", "Main_Cats"),
                                            ::testing::Values(Shape{540, 960}, Shape{720, 1600},
                                                              Shape{1080, 2400})),
                         [](const auto& shapeInfo) {
                           // Test names may hold only letters, digits and underscores, so the
                           // parts are joined as in Main_Cats_720x1600. Two scenes and three
                           // shapes give six tests.
                           const Shape s = std::get<1>(shapeInfo.param);
                           return std::string(std::get<0>(shapeInfo.param)) + "_" +
                                  std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
}  // namespace pitfolk::test
