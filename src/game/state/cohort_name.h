#pragma once
// The A/B cohorts the publisher services put a player in. The values are fixed: they are what
// the analytics and the cohort texts agree on.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace pitfolk {

enum class CohortName : int {
  Control = 0,
  AB9FasterLevel = 1,
  AB11FeverX2 = 2,
  AB12SpecialGuy = 3,
  AB13MovingHole = 4,
  AB14AllADFrequencyAB8 = 5,
  AB14AllADFrequencyABNew = 6,
  AB15AllExceptFasterLevel = 7,
};

inline constexpr int kCohortCount = 8;

// The enumeration's own name ("AB13MovingHole"), for log lines.
[[nodiscard]] std::string_view CohortNameText(CohortName cohort);

// The cohort of a text of the publisher services: exact, case-sensitive; anything else,
// the empty text included, is Control.
[[nodiscard]] CohortName CohortFromText(std::string_view text);

// The first of the services' texts for a cohort (the Android one); empty for Control, which
// has none.
[[nodiscard]] std::string_view CohortTextOf(CohortName cohort);

// Whether the text is one of the services' cohort texts.
[[nodiscard]] bool IsCohortText(std::string_view text);

// Every cohort text, quoted and separated by commas, for a log line.
[[nodiscard]] std::string KnownCohortTexts();

// A feature's question for the player's cohort, answered where the scene is built. With no
// answer connected (no cohort source in the scene) the player is in Control.
class CohortAsk {
 public:
  CohortAsk() = default;
  // Implicit, so scenes/ connects an answer by assigning a lambda.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, CohortAsk> && std::is_invocable_r_v<CohortName, F&>)
      CohortAsk(F answer)
      : answer_(std::move(answer)) {}

  [[nodiscard]] CohortName operator()() const { return answer_ ? answer_() : CohortName::Control; }

 private:
  std::function<CohortName()> answer_;
};

}  // namespace pitfolk
