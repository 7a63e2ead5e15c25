#pragma once
// What each cohort switches on, and the price constants it picks: the one place where the game
// branches on the cohort. Everything else asks here with the player's current cohort.
#include "game/state/cohort_name.h"

namespace pitfolk {

// A price grows as start × base^n with n the number already owned.
struct PriceConstant {
  float start;
  float base;
  // The base is the scene's editor-set priceAugmentation instead of `base`.
  bool baseIsPriceAugmentation;
};

// The prices that depend on the cohort (the couple building's never does).
struct CohortPrices {
  PriceConstant laboratoryBuilding;
  PriceConstant factoryBuilding;
  PriceConstant coupleUpgrade;
  PriceConstant laboratoryUpgrade;
  PriceConstant factoryUpgrade;
  PriceConstant fingerUpgrade;
};

struct CohortFeatures {
  // Cheaper building and upgrade prices.
  bool fasterLevelPrices;
  // The size boost runs once the population exceeds 1000.
  bool sizeBoost;
  // The fleeing human, and the reward wheel it opens when caught.
  bool fleeingHuman;
  // The moving hole runs once the first objective is reached.
  bool movingHole;
  // 60 s between interstitials (others: 90 s), and a returning player gets one at once.
  bool sixtySecondInterstitials;

  [[nodiscard]] const CohortPrices& prices() const;

  [[nodiscard]] static const CohortFeatures& Of(CohortName cohort);
};

}  // namespace pitfolk
