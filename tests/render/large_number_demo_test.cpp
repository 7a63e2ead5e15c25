// The large-number demo screen, played through its buttons and fields without a window.
#include <gtest/gtest.h>

#include <string>

#include "game/state/scene_names.h"
#include "large_number/demo/demo_script.h"
#include "large_number/demo/large_number_clickable_object.h"
#include "large_number/demo/large_number_demo_scene.h"
#include "platform/game_loop.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

namespace pitfolk {
namespace {

// Builds the demo screen from a set of start values, then drives it by taps and text entry and
// compares what the labels show. Load has to come first, because it registers and loads the scene,
// finds the two components under test and runs one frame; the other helpers read through those
// pointers. Enter changes an operand, Tap applies it through a button, and Full and Short read the
// result. The auto-click test loads its scenes itself, so that it can count frames from zero.
class LargeNumberDemoTest : public ::testing::Test {
 protected:
  void Load(const LargeNumberDemoValues& values = {}) {
    log.SetEchoToStderr(false);
    // The builder takes its own copy of the values, since the reference may be to a default
    // argument that is gone once Load returns.
    platform.scenes.Register(scene_names::kLargeNumberDemo,
                             [values](Scene& s) { BuildLargeNumberDemoScene(s, values); });
    ASSERT_TRUE(platform.scenes.LoadSceneNow(scene_names::kLargeNumberDemo));
    demo = platform.scenes.FindFirstComponent<DemoScript>();
    counter = platform.scenes.FindFirstComponent<LargeNumberClickableObject>();
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(counter, nullptr);
    loop.RunFrame(kFrame);
  }
  // A player's tap on the named object, through the same path as a mouse click.
  void Tap(const char* name) {
    GameObject* o = platform.scenes.Find(name);
    ASSERT_NE(o, nullptr) << name;
    platform.input.TouchDown(-1, UILayout::RectOf(*o, platform.screen).center());
    // Press and release each get a frame of their own, so one Tap moves time on by two frames.
    loop.RunFrame(kFrame);
    platform.input.TouchUp(-1);
    loop.RunFrame(kFrame);
  }
  void Enter(InputField* field, const std::string& text) {
    // Replaces the whole text instead of appending, so a second Enter on a field starts afresh.
    field->text = text;
    field->EndEdit();
  }
  [[nodiscard]] std::string Full() const { return demo->resultString->text; }
  [[nodiscard]] std::string Short() const { return demo->resultStringShort->text; }
  // The expected short text comes from LargeNumber itself, so tests using it check that the screen
  // shows that conversion, not how the short form is spelled.
  [[nodiscard]] static std::string ShortOf(const std::string& digits) {
    return LargeNumber::StringToLargeNumber(digits).LargeNumberToShortString();
  }

  static constexpr float kFrame = 1.0f / 30.0f;
  // Declared in order of use: the platform is built on the log and the loop on the platform, and
  // destruction runs the other way round.
  Log log;
  Platform platform{log};
  GameLoop loop{platform};
  DemoScript* demo = nullptr;
  LargeNumberClickableObject* counter = nullptr;
};

TEST_F(LargeNumberDemoTest, StepButtonsCountAndStopAtZero) {
  Load();
  EXPECT_EQ(Full(), "") << "zero has no digits in full text";
  EXPECT_EQ(Short(), "0");
  Tap("AddOneButton");
  Tap("AddOneButton");
  EXPECT_EQ(Full(), "2");
  EXPECT_EQ(Short(), "2");
  // Two steps bring 2 down to 0 and the third must leave it there.
  for (int i = 0; i < 3; ++i) Tap("SubOneButton");
  EXPECT_EQ(Full(), "");
  EXPECT_EQ(Short(), "0");
}

TEST_F(LargeNumberDemoTest, FieldsSetTheOperandsOfAddSubtractAndSet) {
  Load();
  Enter(demo->largeNumberToAdd, "999999999999");
  Tap("AddButton");
  EXPECT_EQ(Full(), "999999999999");
  EXPECT_EQ(Short(), ShortOf("999999999999"));
  Enter(demo->largeNumberToSub, "1");
  Tap("SubButton");
  EXPECT_EQ(Full(), "999999999998");
  // The operand is larger than the 999999999998 now held, so the result stops at zero instead of
  // going negative.
  Enter(demo->largeNumberToSub, "5000000000000");
  Tap("SubButton");
  EXPECT_EQ(Full(), "") << "a larger operand leaves zero";
  Enter(demo->largeNumberToSet, "00042");
  Tap("SetButton");
  EXPECT_EQ(Full(), "42");
}

TEST_F(LargeNumberDemoTest, TextThatIsNotANumberKeepsTheOperand) {
  Load();
  Enter(demo->largeNumberToSet, "5");
  // Refused as a whole: the leading 12 is not taken, and the 5 entered before stays the operand.
  Enter(demo->largeNumberToSet, "12a");
  Tap("SetButton");
  EXPECT_EQ(Full(), "5");
  bool said = false;
  for (const std::string& line : log.lines()) said = said || line.find("12a") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(LargeNumberDemoTest, SumsStopAtTheLargestValueEvenFromAnOverlongField) {
  Load();
  // 42 groups of three digits make 126 nines; the 130 typed below are four digits too many.
  const std::string largest(126, '9');
  Enter(demo->largeNumberToAdd, std::string(130, '9'));
  Tap("AddButton");
  EXPECT_EQ(Full(), largest);
  Enter(demo->largeNumberToSet, std::string(130, '9'));
  Tap("SetButton");
  EXPECT_EQ(Full(), largest) << "set keeps the number inside its 42 groups";
  // One more would need a 127th digit, so the value stays as it is.
  Tap("AddOneButton");
  EXPECT_EQ(Full(), largest);
}

TEST_F(LargeNumberDemoTest, CounterTapsAddOrSubtractDownToZero) {
  LargeNumberDemoValues values;
  values.largeNumber = "5";
  values.add = false;
  values.clickAmount = "3";
  // Off, because the frames run by each Tap would otherwise step the number as well. The taps
  // alone give 5, 2, 0, 0.
  values.autoClick = false;
  values.displayFullText = true;
  Load(values);
  EXPECT_EQ(counter->numberText->text, "5") << "shown from the first frame";
  Tap("Counter");
  EXPECT_EQ(counter->numberText->text, "2");
  Tap("Counter");
  Tap("Counter");
  EXPECT_EQ(counter->numberText->text, "");
  EXPECT_EQ(counter->largeNumber->LargeNumberToString(), "");
}

TEST_F(LargeNumberDemoTest, MissingNumbersStartAtZero) {
  LargeNumberDemoValues values;
  values.largeNumber.clear();
  values.clickAmount = "not a number";
  values.autoClickAmount.clear();
  // Short text shows zero as "0", where full text would be empty and look like a label never
  // filled.
  values.displayFullText = false;
  Load(values);
  EXPECT_EQ(counter->numberText->text, "0");
  Tap("Counter");
  EXPECT_EQ(counter->numberText->text, "0");
  ASSERT_TRUE(counter->autoClickAmount.has_value()) << "created on the first frame update";
}

TEST_F(LargeNumberDemoTest, AutoClickStepsEveryOneMinusRateSeconds) {
  struct Case {
    float rate;
    int frames;
    int steps;
  };
  // The timer starts at 1 and steps once it falls below the rate.
  const Case cases[] = {{0.5f, 64, 4}, {0.5f, 14, 0}, {1.0f, 10, 10}, {0.0f, 32, 1}};
  for (const Case& c : cases) {
    LargeNumberDemoValues values;
    values.largeNumber = "0";
    values.autoClick = true;
    values.autoClickRate = c.rate;
    values.autoClickAmount = "1";
    values.displayFullText = true;
    platform.scenes.Register(scene_names::kLargeNumberDemo,
                             [values](Scene& s) { BuildLargeNumberDemoScene(s, values); });
    ASSERT_TRUE(platform.scenes.LoadSceneNow(scene_names::kLargeNumberDemo));
    counter = platform.scenes.FindFirstComponent<LargeNumberClickableObject>();
    // No frame has run since the load, so exactly c.frames frames count.
    for (int i = 0; i < c.frames; ++i) loop.RunFrame(kFrame);
    EXPECT_EQ(counter->largeNumber->LargeNumberToString(),
              c.steps == 0 ? "" : std::to_string(c.steps))
        << "rate " << c.rate << " after " << c.frames << " frames";
  }
}

}  // namespace
}  // namespace pitfolk
