/*
 * Checks how Script::Parse turns text into timed actions and how it refuses a bad line. One test
 * parses a text of well-formed lines and looks at the count, order and arguments; the other gives
 * it broken texts one at a time and checks the message and the caller's list.
 */
#include <gtest/gtest.h>

#include "app/script.h"

namespace pitfolk {
namespace {

TEST(Script, AcceptsEveryActionAndSortsByTime) {
  const std::string text =
      "# a comment\n"
      "\n"
      "2 up\n"
      "0 down 10 20\n"
      "1 move 11.5 21\n"
      "3 hold 100 200 1.5\n"
      "4 swipe 0 0 100 100 0.2\n"
      "5 hold-agent 2\n"
      "6 press buyCoupleButton\n"
      "7 call UIManager.OnFeverButtonClicked\n"
      "8 key SPACE\n"
      "8 key w\n"
      "9 focus lost\n"
      "10 clock +3600\n"
      "10 clock -60\n"
      "11 focus gained\n"
      "12 network off\n"
      "13 ads watch\n"
      "14 quit\r\n";
  std::vector<ScriptAction> actions;
  std::string error;
  ASSERT_TRUE(Script::Parse(text, actions, error)) << error;
  ASSERT_EQ(actions.size(), 17u);
  EXPECT_EQ(actions[0].action, "down");
  EXPECT_EQ(actions[0].line, 4);
  EXPECT_EQ(actions[2].action, "up");
  EXPECT_EQ(actions.back().action, "quit");
  EXPECT_EQ(actions[6].args, (std::vector<std::string>{"buyCoupleButton"}));
}

TEST(Script, RefusesMalformedLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"0 down 10\n", "line 1: expected down X Y"},
      {"0 up\nx down 1 2\n", "line 2: 'x' is not a time"},
      {"-1 up\n", "line 1: '-1' is not a time"},
      {"1\n", "line 1: missing action"},
      {"1 jump\n", "line 1: unknown action 'jump'"},
      {"1 key q\n", "line 1: 'q': expected key SPACE|w|h"},
      {"1 clock 3600\n", "line 1: expected clock +SECONDS"},
      {"1 hold 1 2 three\n", "line 1: 'three' is not a number"},
      {"1 call OnlyOneWord\n", "line 1: expected call Component.Operation"},
      {"1 ads maybe\n", "line 1: 'maybe': expected ads watch|skip"},
      {"1 expect numStickmanKilled\n", "line 1: expected expect KEY VALUE"},
      {"1 down nan 3\n", "line 1: 'nan' is not a number"},
      {"1 up now\n", "line 1: expected no arguments"},
      {"0 up\n1 clock +1e300\n", "line 2: clock shift +1e300 is beyond 100 years"},
      {"1 clock -3155760001\n", "line 1: clock shift -3155760001 is beyond 100 years"},
  };
  for (const auto& c : cases) {
    // One action is put in beforehand, so that a parse which cleared the list or added to it would
    // show in the size.
    std::vector<ScriptAction> actions{ScriptAction{}};
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, actions, error)) << c.text;
    // rfind from position 0 tests for a prefix, so the message may go on after the expected words.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
    EXPECT_EQ(actions.size(), 1u) << "a refused script leaves the caller's list alone";
  }
}

}  // namespace
}  // namespace pitfolk
