// The moving hole's result says what each number is: the payout under the words that name it,
// the tenfold amount under the words that say it takes a video, and keeping it is "Collect".
#include <string>

#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"
#include "support/play_scene_test.h"

namespace pitfolk::test {
namespace {

class HoleResultText : public PlaySceneTest {
 protected:
  std::string TextOf(const std::string& name) {
    GameObject& o = Named(name);
    const auto* label = o.GetComponent<TextLabel>();
    if (label == nullptr) label = o.FindChild("Text")->GetComponent<TextLabel>();
    return label->text;
  }
  ScreenRect RectOf(const std::string& name) {
    return UILayout::RectOf(Named(name), platform->screen);
  }
};

TEST_F(HoleResultText, EveryNumberHasItsWordsAndKeepingIsCollect) {
  Register();
  ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
  Frames(1);
  // The title no longer reads as "swallowed <payout>".
  EXPECT_EQ(TextOf("MovingHoleFinalPopUpTitle").find("swallowed"), std::string::npos);
  EXPECT_EQ(TextOf("holeAmountCaption"), "humans and DNA for you");
  EXPECT_NE(TextOf("holeTenfoldCaption").find("video"), std::string::npos);
  EXPECT_EQ(TextOf("noThanksMovingHole"), "Collect") << "the button keeps the payout";
  EXPECT_EQ(TextOf("tenfoldAmountCaption"), "humans and DNA for you");
  // Each caption sits between its number and the next, in reading order.
  const auto below = [](const ScreenRect& upper, const ScreenRect& lower) {
    return lower.max.y <= upper.min.y + 1.0f;
  };
  EXPECT_TRUE(below(RectOf("amountEarnedText"), RectOf("holeAmountCaption")));
  EXPECT_TRUE(below(RectOf("holeAmountCaption"), RectOf("holeTenfoldCaption")));
  EXPECT_TRUE(below(RectOf("holeTenfoldCaption"), RectOf("humans10xText")));
  EXPECT_TRUE(below(RectOf("humans10xConfirmedText"), RectOf("tenfoldAmountCaption")));
}

}  // namespace
}  // namespace pitfolk::test
