// The large-number demo screen in a window: its buttons add and subtract, its text fields
// take typed operands, and the counter follows the values of its scene file.
#include <fstream>
#include <map>

#include "large_number/large_number.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_label.h"
#include "window_game_fixture.h"

namespace pitfolk::test {
namespace {

std::string ShortForm(const char* digits) {
  return LargeNumber::StringToLargeNumber(digits).LargeNumberToShortString();
}

class LargeNumberDemoWindow : public WindowGameTest {
 protected:
  void SetUp() override {
    WindowGameTest::SetUp();
    if (IsSkipped()) return;
    // The play scenes as shipped; the demo's values chosen here, unlike the shipped ones.
    const std::filesystem::path scenes = dir / "assets" / "scenes";
    std::filesystem::create_directories(scenes);
    for (const char* f : {"Main.toml", "Main_Cats.toml", "screens.toml"}) {
      std::filesystem::copy_file(std::filesystem::path(options.assetsDir) / "scenes" / f,
                                 scenes / f);
    }
    std::ofstream(scenes / "LargeNumberDemo.toml") << "[counter]\n"
                                                      "largeNumber = \"993\"\n"
                                                      "add = true\n"
                                                      "clickAmount = \"7\"\n"
                                                      "autoClick = false\n"
                                                      "autoClickRate = 0.5\n"
                                                      "autoClickAmount = \"1\"\n"
                                                      "displayFullText = false\n";
    options.assetsDir = (dir / "assets").string();
    options.scene = "LargeNumberDemo";
  }
  std::string Text(const std::string& objectName) {
    GameObject* o = platform().scenes.Find(objectName, true);
    const TextLabel* label = o != nullptr ? o->GetComponent<TextLabel>() : nullptr;
    return label != nullptr ? label->text : "<no label " + objectName + ">";
  }
};

TEST_F(LargeNumberDemoWindow, ButtonsAndTypedOperandsAddAndSubtract) {
  Open();
  std::map<double, std::string> seen;
  const auto note = [&](double at) {
    script->At(at, [&, at] { seen[at] = Text("ResultString"); });
  };
  script->Tap(0.3, "AddOneButton");
  script->Tap(0.6, "AddOneButton");
  script->Tap(0.9, "AddOneButton");
  script->Tap(1.2, "SubOneButton");
  note(1.45);
  script->Click(1.5, "LargeNumberToAdd");
  script->Type(1.7, "1000000");
  script->Tap(2.0, "AddButton");
  note(2.25);
  script->Click(2.3, "LargeNumberToSub");
  script->Type(2.5, "3");
  script->Tap(2.8, "SubButton");
  script->Tap(3.1, "Counter");
  Play(3.5);

  EXPECT_EQ(seen[1.45], "2");
  EXPECT_EQ(seen[2.25], "1000002");
  EXPECT_EQ(Text("ResultString"), "999999");
  EXPECT_EQ(Text("ResultStringShort"), ShortForm("999999"));
  EXPECT_EQ(platform().scenes.Find("LargeNumberToAdd")->GetComponent<InputField>()->text,
            "1000000");
  EXPECT_EQ(platform().scenes.Find("LargeNumberToSub")->GetComponent<InputField>()->text, "3");
  // The file's counter: 993, plus 7 a tap, in the short form, no timer.
  EXPECT_EQ(Text("CounterText"), ShortForm("1000"));

  // The short label is drawn: white text on the result panel.
  const double ink = frame.Share(RectOf("ResultStringShort"),
                                 [](glm::ivec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; });
  EXPECT_GT(ink, 0.02);
  EXPECT_LT(ink, 0.6);
}

}  // namespace
}  // namespace pitfolk::test
