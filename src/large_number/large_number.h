#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pitfolk {

// A non-negative integer of up to 42 base-1000 groups, used to draw counts too big to read.
// Sums stop at 10^126 - 1, differences at 0. Operations mutate the number they are called on.
// An empty group list (only reachable by editing `number` directly) counts as zero.
class LargeNumber {
 public:
  // Most groups a result keeps: 42 groups of 999 is the largest value.
  static constexpr int MAX_SEGMENTS = 42;

  // Magnitude names, one per group count: member i names 1000^i.
  enum class Suffixes : int {
    None,
    K,
    M,
    B,
    T,
    Quadrillion,
    Qintillion,
    Sextillion,
    Septillion,
    Octillion,
    Nonillion,
    Decillion,
    Undecillion,
    Duodecillion,
    Tredecillion,
    Quattuordecillion,
    Quindecillion,
    Sexdecillion,
    Septendecillion,
    Octodecillion,
    Novemdecillion,
    Vigintillion,
    Unvigintillion,
    Duovigintillion,
    Trevigintillion,
    Quattuorvigintillion,
    Quinvigintillion,
    Sexvigintillion,
    Septenvigintillion,
    Octovigintillion,
    Novemvigintillion,
    Trigintillion,
    Untrigintillion,
    Duotrigintillion,
    Trestrigintillion,
    Quattuortrigintillion,
    Quinquatrigintillion,
    Sestrigintillion,
    Septentrigintillion,
    Octotrigintillion,
    Noventrigintillion,
    Quadragintillion,
  };

  // The text shown for a member; empty for an index outside 0..41.
  static std::string_view SuffixName(Suffixes suffix);
  static std::string_view SuffixName(int index);

  // The groups, least significant first; element k counts multiples of 1000^k.
  std::vector<int> number;

  // Zero: the single group 0. Both constructors reserve room for 42 groups, so a number that
  // stays in range never reallocates.
  LargeNumber();
  // One group holding p_number clamped to 0..999.
  explicit LargeNumber(int p_number);

  // Drops zero groups from the top while more than one group remains.
  void RemoveLeadingZeros();

  // Adds 1, stopping at the largest value.
  void AddOne();
  // Carry step: adds 1 to group p_count (0..group count) and carries upward; a carry out of
  // the 42nd group (or beyond, on an over-long number) gives the largest value.
  // Throws std::out_of_range for a position outside that range.
  void AddOne(int p_count);

  // Subtracts 1; 0 stays 0.
  void SubOne();
  // Borrow step: takes 1 from the lowest non-zero group at or above p_count (>= 1) and fills
  // the groups below it with 999, then drops zero groups from the top. Nothing to borrow from
  // leaves zeros. Throws std::out_of_range for p_count < 1.
  void SubOne(int p_count);

  // this := this + p_amount, saturating at 10^126 - 1 (a result of more than 42 groups becomes
  // the largest value). p_amount keeps its value; it may be this number itself.
  void AddLargeNumber(const LargeNumber& p_amount);
  // Carry step: adds carry x 1000^count and propagates upward, appending top groups when
  // needed. No group limit here. Throws std::out_of_range for count outside the groups and
  // std::invalid_argument for a negative carry.
  void AddLargeNumber(int count, int carry);

  // this := this - p_amount when this > p_amount, else 0. p_amount is not changed. Like the sum,
  // a result of more than 42 groups (only from an over-long parse) becomes the largest value.
  void SubLargeNumber(const LargeNumber& p_amount);

  // Takes a copy of p_num's groups (keeps this list's capacity; assigning itself is a no-op).
  void Assign(const LargeNumber& p_num);

  // An ordering, not a test of equality: 1 if this > p_compare, -1 if this < p_compare,
  // 0 if equal. Relies on both being in normal form (no zero groups on top).
  [[nodiscard]] int Equals(const LargeNumber& p_compare) const;

  // Truncates to the low 42 groups (the top ones are lost, no saturation), then drops any zero
  // groups left on top so comparisons stay right.
  void ClampList();

  // Full decimal digits, no leading zeros; zero gives the empty text.
  [[nodiscard]] std::string LargeNumberToString() const;

  // Parses decimal digits (leading zeros allowed; the empty text is 0) into a new number; no
  // group limit, so more than 126 digits give more than 42 groups. Any character other than
  // 0-9 throws std::invalid_argument naming it and its position.
  [[nodiscard]] static LargeNumber StringToLargeNumber(std::string_view p_str);

  // Short form: top group, with numberAfterPoint 2 or 1 a point and that many truncated digits
  // of the next group, then the suffix name without a space ("12.34K"). Any other value shows
  // no fraction. One-group numbers show just their digits; past 42 groups the suffix is the
  // index in digits.
  [[nodiscard]] std::string LargeNumberToShortString(int numberAfterPoint) const;
  // Short form with the whole next group as three digits and a space: "1.050 K".
  [[nodiscard]] std::string LargeNumberToShortString() const;

  // Same as Assign(StringToLargeNumber(digits of count)) without building any text; no
  // allocation while the list has room (a 64-bit count needs at most 7 groups).
  void AssignCount(uint64_t count);
  // Appends LargeNumberToShortString(numberAfterPoint) to out; no allocation when out has room.
  void AppendShortString(int numberAfterPoint, std::string& out) const;

 private:
  // Room for the longest short form: two ints, a point, a space and a padded name.
  static constexpr std::size_t kShortCapacity = 64;

  // Writes the short form into out (kShortCapacity chars); returns its length.
  // withSpace selects the three-digit fraction and the space before the suffix.
  std::size_t WriteShortString(int numberAfterPoint, bool withSpace, char* out) const;
  // Gives an empty list its zero group so the steps below can index group 0.
  void EnsureGroup();
  // The largest value: 42 groups of 999.
  void Saturate();
};

}  // namespace pitfolk
