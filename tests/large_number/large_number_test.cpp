// Value and arithmetic of LargeNumber: construction, carries, borrows, saturation, ordering.
#include "large_number/large_number.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "groups.h"

namespace pitfolk {
namespace {

using testing::FromGroups;
using testing::FromText;
using testing::Largest;
using testing::LargestMinusOne;
using Groups = std::vector<int>;

// Pins LargeNumber's value and arithmetic by building numbers from explicit groups or digit texts,
// applying one operation and comparing the groups or the written digits. Groups run from the least
// significant up, so {0, 1} is 1000. In normal form each is 0 to 999 and no zero group sits on top
// except the single one of zero. Sums stop at 42 groups of 999 and differences at 0, while a parse
// may hold more groups until an operation brings it back in range.
Groups Repeat(int count, int value) {
  return Groups(static_cast<std::size_t>(count), value);
}

// The int constructor fills one group and does not split its argument: 1500 becomes 999, not {500,
// 1}. Larger values have to come from a text or from groups.
TEST(LargeNumberValue, ConstructorsClampToOneGroup) {
  EXPECT_EQ(LargeNumber().number, Groups({0}));
  EXPECT_EQ(LargeNumber(500).number, Groups({500}));
  EXPECT_EQ(LargeNumber(999).number, Groups({999}));
  EXPECT_EQ(LargeNumber(1000).number, Groups({999}));
  EXPECT_EQ(LargeNumber(1500).number, Groups({999}));
  EXPECT_EQ(LargeNumber(-5).number, Groups({0}));
  // Room for every in-range value from the start, so counters never reallocate.
  EXPECT_GE(LargeNumber().number.capacity(), 42u);
}

// Only zeros above the highest nonzero group go: {0, 7, 0} becomes {0, 7}, since the lower zero is
// part of 7000. A list of zeros keeps one group, so zero never turns into an empty list.
TEST(LargeNumberValue, RemoveLeadingZerosKeepsOneGroup) {
  struct Case {
    Groups in, out;
  };
  const Case cases[] = {
      {{5, 0, 0}, {5}}, {{0, 0, 0}, {0}}, {{0, 7, 0}, {0, 7}}, {{0}, {0}}, {{0, 0, 1}, {0, 0, 1}}};
  for (const Case& c : cases) {
    LargeNumber n = FromGroups(c.in);
    n.RemoveLeadingZeros();
    EXPECT_EQ(n.number, c.out);
  }
}

// Groups before and after a single step; shared by the AddOne and SubOne tables.
struct StepCase {
  Groups in, out;
};

TEST(LargeNumberArithmetic, AddOneCarriesAndSaturates) {
  // 41 groups of 999 are 10^123 - 1, so adding one gives 41 zero groups and a 1 in the 42nd.
  Groups fortyOneNines = Repeat(41, 999);
  Groups fortyTwoGroups = Repeat(41, 0);
  fortyTwoGroups.push_back(1);
  const StepCase cases[] = {
      {{0}, {1}},
      {{998, 5}, {999, 5}},
      {{999}, {0, 1}},
      {{999, 999}, {0, 0, 1}},
      {{999, 3}, {0, 4}},
      {fortyOneNines, fortyTwoGroups},  // the 42nd group may still be added
      {Largest().number, Largest().number},
      {Repeat(44, 999), Largest().number},  // an over-long parse carried out also stops
      {{}, {1}},
  };
  for (const StepCase& c : cases) {
    LargeNumber n = FromGroups(c.in);
    n.AddOne();
    EXPECT_EQ(n.number, c.out) << "from " << c.in.size() << " groups";
  }
}

TEST(LargeNumberArithmetic, AddOneAtPositionAddsThatPowerOfAThousand) {
  LargeNumber n(5);
  // The position may equal the group count, which appends a group: 5 becomes 1005. One further, as
  // in AddOne(2) on {5}, would leave a gap and throws.
  n.AddOne(1);
  EXPECT_EQ(n.number, Groups({5, 1}));
  n = FromGroups({5, 999});
  n.AddOne(1);
  EXPECT_EQ(n.number, Groups({5, 0, 1}));
  n = FromGroups({5});
  EXPECT_THROW(n.AddOne(2), std::out_of_range);
  EXPECT_THROW(n.AddOne(-1), std::out_of_range);
  // Both refused calls must leave the number as it was.
  EXPECT_EQ(n.number, Groups({5}));
}

// A borrow that empties the top group removes it, so 1000 - 1 is {999} and not {999, 0}. Zero
// stays zero, and an empty list becomes {0}.
TEST(LargeNumberArithmetic, SubOneBorrowsAndStopsAtZero) {
  const StepCase cases[] = {
      {{0}, {0}},
      {{1}, {0}},
      {{5}, {4}},
      {{0, 1}, {999}},
      {{0, 0, 1}, {999, 999}},
      {{0, 0, 3}, {999, 999, 2}},
      {{0, 7}, {999, 6}},
      {Largest().number, LargestMinusOne()},
      {{}, {0}},
  };
  for (const StepCase& c : cases) {
    LargeNumber n = FromGroups(c.in);
    n.SubOne();
    EXPECT_EQ(n.number, c.out) << "from " << c.in.size() << " groups";
  }
}

TEST(LargeNumberArithmetic, SubOneAtPositionBorrowsAndKeepsNormalForm) {
  LargeNumber n = FromGroups({5, 3});
  // A borrow step, not a subtraction of 1000: the group at the position loses one and the group
  // below is set to 999 whatever it held, so 3005 becomes 2999.
  n.SubOne(1);
  EXPECT_EQ(n.number, Groups({999, 2}));
  // Borrowing the top group's only unit leaves no zero group on top.
  n = FromGroups({0, 1});
  n.SubOne(1);
  EXPECT_EQ(n.number, Groups({999}));
  // Position 0 has no group below it to borrow for.
  EXPECT_THROW(n.SubOne(0), std::out_of_range);
}

// Operands and result as decimal texts; a table writes zero as "0", and the checks turn it into
// the empty text that LargeNumber gives.
struct BinaryCase {
  std::string a, b, out;
};

std::string Nines(int digits) {
  return std::string(static_cast<std::size_t>(digits), '9');
}
std::string PowerOfTen(int exponent) {
  return "1" + std::string(static_cast<std::size_t>(exponent), '0');
}

TEST(LargeNumberArithmetic, AddLargeNumberTable) {
  const BinaryCase cases[] = {
      {"0", "0", "0"},
      {"1", "999999999", "1000000000"},
      {"999999999", "1", "1000000000"},
      {"999", "1", "1000"},
      {"500500", "499500", "1000000"},
      {"123456789", "876543211", "1000000000"},
      {Nines(123), "1", PowerOfTen(123)},  // 41 groups grow to 42: still in range
      {Nines(126), "1", Nines(126)},
      {Nines(126), Nines(126), Nines(126)},
      {PowerOfTen(125), PowerOfTen(125), "2" + std::string(125, '0')},
      {"9" + std::string(125, '0'), PowerOfTen(125), Nines(126)},  // 10^126 is one too many
  };
  for (const BinaryCase& c : cases) {
    LargeNumber a = FromText(c.a);
    const LargeNumber b = FromText(c.b);
    a.AddLargeNumber(b);
    EXPECT_EQ(a.LargeNumberToString(), c.out == "0" ? "" : c.out) << c.a << " + " << c.b;
    EXPECT_EQ(b.LargeNumberToString(), c.b == "0" ? "" : c.b) << "operand changed";
  }
}

TEST(LargeNumberArithmetic, AddLargeNumberGroupsAndOperandLength) {
  LargeNumber one(1);
  LargeNumber big = FromGroups({999, 999, 999});
  // The shorter number is the target here, so the addition has to go on through the operand's
  // extra groups and then add a fourth for the last carry.
  one.AddLargeNumber(big);
  EXPECT_EQ(one.number, Groups({0, 0, 0, 1}));
  EXPECT_EQ(big.number, Groups({999, 999, 999}));

  LargeNumber largest = Largest();
  // One past the largest value neither wraps round nor grows a 43rd group.
  largest.AddLargeNumber(LargeNumber(1));
  EXPECT_EQ(largest.number, Largest().number);
  EXPECT_EQ(largest.number.size(), 42u);
}

TEST(LargeNumberArithmetic, AddLargeNumberToItselfDoubles) {
  LargeNumber n = FromText("500500");
  // Target and operand are the same object, so each group must be read before it is overwritten:
  // 500 + 500 leaves 0 carry 1, then 500 + 500 + 1 leaves 1 carry 1, giving {0, 1, 1}.
  n.AddLargeNumber(n);
  EXPECT_EQ(n.LargeNumberToString(), "1001000");
  LargeNumber top = Largest();
  top.AddLargeNumber(top);
  EXPECT_EQ(top.number, Largest().number);
}

TEST(LargeNumberArithmetic, AddLargeNumberBringsOverLongParseBackToTheLargest) {
  LargeNumber n = FromText(PowerOfTen(130));  // 44 groups
  ASSERT_EQ(n.number.size(), 44u);
  // Adding zero is enough, because the limit is applied to the result and not only when a carry
  // appears.
  n.AddLargeNumber(LargeNumber());
  EXPECT_EQ(n.number, Largest().number);
}

TEST(LargeNumberArithmetic, CarryStep) {
  LargeNumber n = FromGroups({999, 999});
  // The two-argument form adds a carry at a position and ripples it upward: both 999 groups turn
  // to 0 and a new group takes the 1.
  n.AddLargeNumber(0, 1);
  EXPECT_EQ(n.number, Groups({0, 0, 1}));

  n = FromGroups({5, 7});
  n.AddLargeNumber(1, 1);
  EXPECT_EQ(n.number, Groups({5, 8}));

  // No group limit inside the step; the callers apply it.
  n = Largest();
  n.AddLargeNumber(0, 1);
  Groups want = Repeat(42, 0);
  want.push_back(1);
  EXPECT_EQ(n.number, want);

  // A carry of more than one group still leaves every group in 0..999.
  n = FromGroups({0});
  n.AddLargeNumber(0, 5000000);
  EXPECT_EQ(n.number, Groups({0, 0, 5}));
  n = FromGroups({999});
  // 999 plus the largest int does not fit an int, so the step must not form that sum in one. The
  // result has the groups 646, 484, 147 and 2.
  n.AddLargeNumber(0, 2147483647);
  EXPECT_EQ(n.LargeNumberToString(), "2147484646");

  n = FromGroups({5});
  // Unlike AddOne, the carry step needs an existing group: position 1 in a one-group number throws
  // instead of appending. A negative carry is refused with a different exception type.
  EXPECT_THROW(n.AddLargeNumber(1, 1), std::out_of_range);
  EXPECT_THROW(n.AddLargeNumber(-1, 1), std::out_of_range);
  EXPECT_THROW(n.AddLargeNumber(0, -1), std::invalid_argument);
  EXPECT_EQ(n.number, Groups({5}));
}

TEST(LargeNumberArithmetic, SubLargeNumberTable) {
  const BinaryCase cases[] = {
      {"5", "9", "0"},
      {"7", "7", "0"},
      {"12345", "0", "12345"},
      {"1000000", "999999", "1"},
      {"1000", "1", "999"},
      {"0", "0", "0"},
      {"0", "1", "0"},
      {"1000000000", "1", "999999999"},
      {"123456789", "123456788", "1"},
      {"5000000", "4999000", "1000"},
      {Nines(126), "1", Nines(125) + "8"},
      {Nines(126), Nines(126), "0"},
      {PowerOfTen(125), Nines(125), "1"},
      {"1", Nines(126), "0"},
  };
  for (const BinaryCase& c : cases) {
    LargeNumber a = FromText(c.a);
    const LargeNumber b = FromText(c.b);
    // A larger operand gives 0 and not a negative value, as in 5 - 9. For 10^125 less 125 nines,
    // the borrow runs through every group and only a 1 is left.
    a.SubLargeNumber(b);
    EXPECT_EQ(a.LargeNumberToString(), c.out == "0" ? "" : c.out) << c.a << " - " << c.b;
    EXPECT_EQ(b.LargeNumberToString(), c.b == "0" ? "" : c.b) << "operand changed";
  }
}

TEST(LargeNumberArithmetic, SubLargeNumberEdges) {
  LargeNumber n = FromText("1000");
  // With itself as operand the result must still be the single group {0}, not an empty list or a
  // row of zeros.
  n.SubLargeNumber(n);
  EXPECT_EQ(n.number, Groups({0}));

  n = Largest();
  n.SubLargeNumber(LargeNumber(1));
  EXPECT_EQ(n.number, LargestMinusOne());

  // Over-long parses: a difference back in range is exact; one still past 42 groups is the
  // largest value, as for a sum.
  n = FromText(PowerOfTen(129));
  LargeNumber nearly = FromText(Nines(129).substr(0, 128) + "5");  // 10^129 - 5
  // Both operands have 43 groups here, so clamping either of them before subtracting would lose
  // the exact 5.
  n.SubLargeNumber(nearly);
  EXPECT_EQ(n.number, Groups({5}));
  n = FromText(PowerOfTen(132));
  // 10^132 - 1 still has 44 groups.
  n.SubLargeNumber(LargeNumber(1));
  EXPECT_EQ(n.number, Largest().number);
}

TEST(LargeNumberOrder, EqualsIsAThreeWayComparison) {
  struct Case {
    Groups a, b;
    int want;
  };
  // More groups win first, then the highest group that differs: {1, 2} is 2001 and beats {2, 1},
  // which is 1002. An empty list counts as zero.
  const Case cases[] = {
      {{0, 1}, {999}, 1},   {{999}, {0, 1}, -1}, {{500}, {500}, 0},
      {{499}, {500}, -1},   {{1, 2}, {2, 1}, 1}, {{5, 1}, {4, 1}, 1},
      {{4, 1}, {5, 1}, -1}, {{0}, {}, 0},        {Largest().number, LargestMinusOne(), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromGroups(c.a).Equals(FromGroups(c.b)), c.want);
  }
}

TEST(LargeNumberValue, AssignCopiesAndKeepsRoom) {
  LargeNumber source = FromText("123456789");
  LargeNumber copy;
  // Taken before the copy, so the later check shows that Assign fills the room the number already
  // has instead of allocating again.
  const int* room = copy.number.data();
  copy.Assign(source);
  EXPECT_EQ(copy.number, source.number);
  EXPECT_EQ(copy.number.data(), room);
  source.AddOne();
  // Writes straight into a group of the source; the copy would change too if the two shared
  // storage.
  source.number[2] = 7;
  EXPECT_EQ(copy.LargeNumberToString(), "123456789");
  // Assigning a number to itself must not clear it before reading.
  copy.Assign(copy);
  EXPECT_EQ(copy.LargeNumberToString(), "123456789");
}

TEST(LargeNumberValue, ClampListTruncatesToFortyTwoGroups) {
  Groups g;
  // All groups differ, so the result shows that the lowest 42 are kept and the top three dropped.
  // ClampList cuts, while sums saturate at the largest value.
  for (int i = 0; i < 45; ++i) {
    g.push_back(i + 1);
  }
  LargeNumber n = FromGroups(g);
  n.ClampList();
  EXPECT_EQ(n.number, Groups(g.begin(), g.begin() + 42));

  LargeNumber inRange = Largest();
  inRange.ClampList();
  EXPECT_EQ(inRange.number, Largest().number);

  // Truncation that leaves zeros on top drops them, so the result still compares right.
  Groups zeros = Repeat(43, 0);
  zeros[0] = 7;
  // The only nonzero group besides the 7 sits at index 42, the first one cut, which leaves 41 zero
  // groups above the 7.
  zeros[42] = 1;
  n = FromGroups(zeros);
  n.ClampList();
  EXPECT_EQ(n.number, Groups({7}));
  EXPECT_EQ(n.Equals(LargeNumber(7)), 0);
}

}  // namespace
}  // namespace pitfolk
