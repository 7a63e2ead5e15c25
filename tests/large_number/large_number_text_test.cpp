// Text forms of LargeNumber: full digits, parsing (and its refusals), short forms, names.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "groups.h"
#include "large_number/large_number.h"

namespace pitfolk {
namespace {

using testing::FromGroups;
using testing::FromText;
using testing::Largest;
using testing::SuffixTable;
using Groups = std::vector<int>;

// Checks the way from text to groups and from groups back to text. Parsing takes digits only,
// groups them by threes from the right and throws on anything else; writing pads the inner groups
// to three digits, so {5, 0, 7} is 7000005, and gives an empty text for zero. The short forms use
// only the top two groups and a name chosen by the number of groups. The names are compared with
// the table in the test helpers, whose index is one less than the number of groups.
TEST(LargeNumberText, FullDigitsPadInnerGroupsAndDropLeadingZeros) {
  struct Case {
    Groups groups;
    std::string text;
  };
  const Case cases[] = {
      {{0}, ""},
      {{}, ""},
      {{7}, "7"},
      {{0, 1}, "1000"},
      {{5, 0, 1}, "1000005"},
      {{234, 1}, "1234"},
      {{5, 0, 7}, "7000005"},
      {{50, 12}, "12050"},
      {Largest().number, std::string(126, '9')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromGroups(c.groups).LargeNumberToString(), c.text);
  }
}

// The leftmost group may be short, as in 1234, which gives {234, 1}. Leading zeros vanish even
// when they fill whole groups, and an empty text is taken as zero.
TEST(LargeNumberText, ParseGroupsFromTheRight) {
  struct Case {
    std::string text;
    Groups groups;
  };
  const Case cases[] = {
      {"", {0}},
      {"0", {0}},
      {"000", {0}},
      {"0000", {0}},
      {"1000", {0, 1}},
      {"0001234", {234, 1}},
      {"999", {999}},
      {"1234", {234, 1}},
      {"7000005", {5, 0, 7}},
      {"000000001", {1}},
      {"1000000", {0, 0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LargeNumber::StringToLargeNumber(c.text).number, c.groups) << '"' << c.text << '"';
  }
}

TEST(LargeNumberText, ParseHasNoGroupLimit) {
  const LargeNumber n = FromText("1" + std::string(129, '0'));
  ASSERT_EQ(n.number.size(), 44u);
  // 130 digits are 43 full groups and one digit more, so the top group is the lone 1.
  EXPECT_EQ(n.number.back(), 1);
}

// Zero is not in the list because it would come back as an empty text.
TEST(LargeNumberText, ParseThenWriteGivesTheTextBack) {
  const std::string texts[] = {"1",
                               "9",
                               "10",
                               "999",
                               "1000",
                               "1000005",
                               "12345",
                               "100000000000",
                               "100200300400500600700800900",
                               std::string(126, '9'),
                               std::string(140, '7')};
  for (const std::string& t : texts) {
    EXPECT_EQ(FromText(t).LargeNumberToString(), t);
    // Three zeros put one whole empty group on top, which must not reach the output.
    EXPECT_EQ(FromText("000" + t).LargeNumberToString(), t);
  }
}

TEST(LargeNumberText, ParseRefusesAnythingButDigitsAndLeavesTheCallerAlone) {
  // Signs, spaces, separators and digits of other scripts are all refused. The text with a zero
  // byte is built with an explicit length, so the parse has to look past that byte; its literal is
  // split because \02 would be read as one octal escape.
  const std::string bad[] = {" 1",
                             "1 ",
                             "-1",
                             "+1",
                             "1.5",
                             "12a4",
                             "1,000",
                             "0x10",
                             "\xef\xbc\x91",  // a full-width one
                             std::string("1\0"
                                         "2",
                                         3),
                             "١٢",
                             "abc"};
  for (const std::string& text : bad) {
    LargeNumber target = FromText("777");
    try {
      // The parse throws before Assign is entered, so the target keeps its 777. The failure below
      // is reached only when a text was accepted, and it lets the loop go on to the others.
      target.Assign(LargeNumber::StringToLargeNumber(text));
      ADD_FAILURE() << "accepted \"" << text << '"';
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("not a whole decimal number"), std::string::npos) << message;
      EXPECT_NE(message.find("position"), std::string::npos) << message;
    }
    EXPECT_EQ(target.number, Groups({777}));
  }
}

TEST(LargeNumberText, ParseMessageNamesTheText) {
  try {
    (void)LargeNumber::StringToLargeNumber("12a4");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"12a4\""), std::string::npos) << e.what();
    // Positions count from 0: the letter in 12a4 is at index 2.
    EXPECT_NE(std::string(e.what()).find("position 2"), std::string::npos) << e.what();
  }
}

TEST(LargeNumberText, SuffixNamesByIndex) {
  const auto& names = SuffixTable();
  ASSERT_EQ(names.size(), 42u);
  for (int i = 0; i < 42; ++i) {
    EXPECT_EQ(LargeNumber::SuffixName(i), names[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(LargeNumber::SuffixName(LargeNumber::Suffixes::Qintillion), "Qintillion");
  // The enum values must match the name table's index. These entries fix it at several points, so
  // a name added or removed before them shows up as a shifted number.
  EXPECT_EQ(static_cast<int>(LargeNumber::Suffixes::Trestrigintillion), 34);
  EXPECT_EQ(static_cast<int>(LargeNumber::Suffixes::Quinquatrigintillion), 36);
  EXPECT_EQ(static_cast<int>(LargeNumber::Suffixes::Sestrigintillion), 37);
  EXPECT_EQ(static_cast<int>(LargeNumber::Suffixes::Quadragintillion), 41);
  // An index outside 0 to 41 gives an empty name and does not throw; the short form puts the
  // number there instead.
  EXPECT_EQ(LargeNumber::SuffixName(-1), "");
  EXPECT_EQ(LargeNumber::SuffixName(42), "");
}

TEST(LargeNumberText, ShortFormTable) {
  struct Case {
    std::string value, two, one, none;
  };
  // Digits are cut, never rounded: 1999 is 1.99K and 999999 stays 999.99K instead of moving up to
  // 1.00M. Zeros at the front of the next group count as decimals, so 1005 is 1.00K and 1050 is
  // 1.05K.
  const Case cases[] = {
      {"0", "0", "0", "0"},
      {"7", "7", "7", "7"},
      {"999", "999", "999", "999"},
      {"1000", "1.00K", "1.0K", "1K"},
      {"1005", "1.00K", "1.0K", "1K"},
      {"1050", "1.05K", "1.0K", "1K"},
      {"1999", "1.99K", "1.9K", "1K"},
      {"12050", "12.05K", "12.0K", "12K"},
      {"12345", "12.34K", "12.3K", "12K"},
      {"100000", "100.00K", "100.0K", "100K"},
      {"999999", "999.99K", "999.9K", "999K"},
      {"1234567", "1.23M", "1.2M", "1M"},
      {"1999999", "1.99M", "1.9M", "1M"},
      {"1000000000000000", "1.00Quadrillion", "1.0Quadrillion", "1Quadrillion"},
      {"18446744073709551615", "18.44Qintillion", "18.4Qintillion", "18Qintillion"},
      {std::string(126, '9'), "999.99Quadragintillion", "999.9Quadragintillion",
       "999Quadragintillion"},
  };
  for (const Case& c : cases) {
    const LargeNumber n = FromText(c.value);
    EXPECT_EQ(n.LargeNumberToShortString(2), c.two) << c.value;
    EXPECT_EQ(n.LargeNumberToShortString(1), c.one) << c.value;
    // Only 1 and 2 ask for decimals; other values, negative ones included, give the bare top group
    // and the name.
    for (int other : {0, 3, -1, 42}) {
      EXPECT_EQ(n.LargeNumberToShortString(other), c.none);
    }
  }
}

TEST(LargeNumberText, ShortFormUsesEveryNameAndThenTheIndex) {
  const auto& names = SuffixTable();
  for (int i = 1; i < 42; ++i) {
    // A 1 with 3 * i zeros has i + 1 groups, so each name from K upward is used once.
    const LargeNumber n = FromText("1" + std::string(static_cast<std::size_t>(3 * i), '0'));
    EXPECT_EQ(n.LargeNumberToShortString(0), "1" + names[static_cast<std::size_t>(i)]);
  }
  // Past 42 groups there is no name: 43 groups end in 42.
  const LargeNumber over = FromText("5" + std::string(126, '0'));
  // The text reads as 5.00 followed by the index 42, with nothing between them; only the spaced
  // form sets them apart.
  EXPECT_EQ(over.LargeNumberToShortString(2), "5.0042");
  EXPECT_EQ(over.LargeNumberToShortString(), "5.000 42");
}

// A list without groups has no top group to read, so it is shown as zero.
TEST(LargeNumberText, ShortFormOfAnEmptyListIsZero) {
  const LargeNumber empty = FromGroups({});
  EXPECT_EQ(empty.LargeNumberToShortString(2), "0");
  EXPECT_EQ(empty.LargeNumberToShortString(), "0");
}

TEST(LargeNumberText, SpacedShortFormShowsTheWholeNextGroup) {
  struct Case {
    std::string value, text;
  };
  // All three digits of the next group appear, its leading zeros included: 1050 is 1.050 K. A
  // number of one group has no point, space or name.
  const Case cases[] = {
      {"0", "0"},
      {"999", "999"},
      {"1000", "1.000 K"},
      {"1050", "1.050 K"},
      {"1999", "1.999 K"},
      {"12345678", "12.345 M"},
      {std::string(126, '9'), "999.999 Quadragintillion"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromText(c.value).LargeNumberToShortString(), c.text);
  }
}

TEST(LargeNumberText, AppendShortStringAddsToWhatIsThere) {
  std::string out = "Next Step: ";
  // The text already in out must stay in front, which lets a caller build a framed label in one
  // buffer.
  FromText("12345").AppendShortString(1, out);
  EXPECT_EQ(out, "Next Step: 12.3K");
}

}  // namespace
}  // namespace pitfolk
