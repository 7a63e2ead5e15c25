/*
 * Translates between cohort values and two kinds of text: the services' texts, found by scanning
 * kTexts, and the enumeration's names, indexed by value in kNames. Control has no entry in kTexts,
 * which lets it serve as the answer for unknown text.
 */
#include "game/state/cohort_name.h"

#include <array>

namespace pitfolk {

namespace {

// The views point at string literals, so the texts handed out stay valid for the whole run.
struct CohortText {
  std::string_view text;
  CohortName cohort;
};

// One text per cohort and platform, exactly as the services send them.
constexpr std::array<CohortText, 14> kTexts{{
    {"AB9 Faster Level - Android", CohortName::AB9FasterLevel},
    {"AB9 Faster Level - iOS", CohortName::AB9FasterLevel},
    {"AB11 Fever X2 - Android", CohortName::AB11FeverX2},
    {"AB11 Fever X2 - iOS", CohortName::AB11FeverX2},
    {"AB12 Special Guy - Android", CohortName::AB12SpecialGuy},
    {"AB12 Special Guy - iOS", CohortName::AB12SpecialGuy},
    {"AB13 Moving Hole - Android", CohortName::AB13MovingHole},
    {"AB13 Moving Hole - iOS", CohortName::AB13MovingHole},
    {"AB14 All AB 8 - Android", CohortName::AB14AllADFrequencyAB8},
    {"AB14 All AB 8 - iOS", CohortName::AB14AllADFrequencyAB8},
    {"AB14 All AB New - Android", CohortName::AB14AllADFrequencyABNew},
    {"AB14 All AB New - iOS", CohortName::AB14AllADFrequencyABNew},
    {"AB15 All Except Fast Level - Android", CohortName::AB15AllExceptFasterLevel},
    {"AB15 All Except Fast Level - iOS", CohortName::AB15AllExceptFasterLevel},
}};

// Indexed by value, so the order must follow the enumeration: AB13MovingHole is 4 and takes the
// fifth name. A name left out at the end would still compile and read as empty.
constexpr std::array<std::string_view, kCohortCount> kNames{
    "Control",
    "AB9FasterLevel",
    "AB11FeverX2",
    "AB12SpecialGuy",
    "AB13MovingHole",
    "AB14AllADFrequencyAB8",
    "AB14AllADFrequencyABNew",
    "AB15AllExceptFasterLevel",
};

}  // namespace

// A value outside the range, such as 8, reads as Control instead of indexing past the table.
std::string_view CohortNameText(CohortName cohort) {
  const int i = static_cast<int>(cohort);
  if (i < 0 || i >= kCohortCount) return "Control";
  return kNames[static_cast<std::size_t>(i)];
}

// The first match wins, so the Android line must stay above the iOS one in each pair.
std::string_view CohortTextOf(CohortName cohort) {
  for (const CohortText& t : kTexts) {
    if (t.cohort == cohort) return t.text;
  }
  return {};
}

// Tells an unknown text apart from a known one, where CohortFromText would just answer Control.
bool IsCohortText(std::string_view text) {
  for (const CohortText& t : kTexts) {
    if (t.text == text) return true;
  }
  return false;
}

std::string KnownCohortTexts() {
  std::string out;
  for (const CohortText& t : kTexts) {
    if (!out.empty()) out += ", ";
    out += "\"";
    out += t.text;
    out += "\"";
  }
  return out;
}

CohortName CohortFromText(std::string_view text) {
  for (const CohortText& t : kTexts) {
    if (t.text == text) return t.cohort;
  }
  return CohortName::Control;
}

}  // namespace pitfolk
