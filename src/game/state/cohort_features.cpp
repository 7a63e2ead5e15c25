#include "game/state/cohort_features.h"

#include <array>

namespace pitfolk {

namespace {

constexpr CohortPrices kFasterLevelPrices{
    /*laboratoryBuilding=*/{800.0f, 1.1f, false},
    /*factoryBuilding=*/{8000.0f, 1.1f, false},
    /*coupleUpgrade=*/{10000.0f, 3.0f, false},
    /*laboratoryUpgrade=*/{100000.0f, 2.5f, false},
    /*factoryUpgrade=*/{1000000.0f, 2.0f, false},
    /*fingerUpgrade=*/{5000.0f, 1.3f, false},
};

constexpr CohortPrices kStandardPrices{
    /*laboratoryBuilding=*/{1600.0f, 0.0f, true},
    /*factoryBuilding=*/{30000.0f, 0.0f, true},
    /*coupleUpgrade=*/{50000.0f, 4.0f, false},
    /*laboratoryUpgrade=*/{500000.0f, 3.0f, false},
    /*factoryUpgrade=*/{5000000.0f, 1.5f, false},
    /*fingerUpgrade=*/{50000.0f, 1.5f, false},
};

// By CohortName value: faster-level prices, size boost, fleeing human, moving hole, 60 s ads.
constexpr std::array<CohortFeatures, kCohortCount> kFeatures{{
    /*Control=*/{false, false, false, false, false},
    /*AB9FasterLevel=*/{true, false, false, false, false},
    /*AB11FeverX2=*/{false, true, false, false, false},
    /*AB12SpecialGuy=*/{false, false, true, false, false},
    /*AB13MovingHole=*/{false, false, false, true, false},
    /*AB14AllADFrequencyAB8=*/{true, true, true, true, false},
    /*AB14AllADFrequencyABNew=*/{true, true, true, true, true},
    /*AB15AllExceptFasterLevel=*/{false, true, true, true, false},
}};

}  // namespace

const CohortPrices& CohortFeatures::prices() const {
  return fasterLevelPrices ? kFasterLevelPrices : kStandardPrices;
}

const CohortFeatures& CohortFeatures::Of(CohortName cohort) {
  const int i = static_cast<int>(cohort);
  // A value outside the enumeration plays as Control.
  if (i < 0 || i >= kCohortCount) return kFeatures[0];
  return kFeatures[static_cast<std::size_t>(i)];
}

}  // namespace pitfolk
