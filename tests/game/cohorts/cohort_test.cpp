/*
 * Checks how a cohort text from the publisher services turns into a CohortName, and that name into
 * feature switches and prices. The first tests call the lookups directly. The ABTest fixture then
 * loads a small scene in which an ABTestManager runs against fake services, whose text and
 * question counter the tests set and read. The manager asks while its text is empty, keeps the
 * first text it gets and maps that text anew on every GetPlayerCohort call. So a test can change
 * the services' answer before a text is kept, or the kept text afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/cohorts/ab_test_manager.h"
#include "game/state/cohort_features.h"
#include "game/state/cohort_name.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "support/fake_publisher_services.h"

namespace pitfolk {
namespace {

struct TextCase {
  const char* text;
  CohortName cohort;
};

// The texts cannot be derived from the enumerator names: "AB14 All AB 8" gives
// AB14AllADFrequencyAB8, and "All Except Fast Level" gives AB15AllExceptFasterLevel. Both platform
// endings must lead to the same cohort.
TEST(CohortText, EveryPlatformTextGivesItsCohort) {
  const TextCase cases[] = {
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
  };
  for (const TextCase& c : cases) EXPECT_EQ(CohortFromText(c.text), c.cohort) << c.text;
}

// Matching is exact, with no trimming and no case folding. The rows are mostly near misses of one
// known text. "AB15 All Except Faster Level - iOS" uses the enumerator's word "Faster" where the
// known text says "Fast", so it falls back to Control too.
TEST(CohortText, OtherCaseSpacingOrTextIsControl) {
  const char* texts[] = {
      "",
      "ab13 moving hole - ios",
      "AB13 Moving Hole - IOS",
      "AB13 moving Hole - iOS",
      "AB13  Moving Hole - iOS",
      "AB13 Moving Hole -iOS",
      " AB13 Moving Hole - iOS",
      "AB13 Moving Hole - iOS ",
      "AB13 Moving Hole",
      "AB13MovingHole",
      "AB15 All Except Faster Level - iOS",
      "AB13 Moving Hole - Windows",
      "Control",
  };
  // The quotes in the message make an empty text and outer spaces visible when a row fails.
  for (const char* t : texts) EXPECT_EQ(CohortFromText(t), CohortName::Control) << '"' << t << '"';
}

TEST(CohortText, EnumerationNamesAndValues) {
  const std::pair<CohortName, const char*> names[] = {
      {CohortName::Control, "Control"},
      {CohortName::AB9FasterLevel, "AB9FasterLevel"},
      {CohortName::AB11FeverX2, "AB11FeverX2"},
      {CohortName::AB12SpecialGuy, "AB12SpecialGuy"},
      {CohortName::AB13MovingHole, "AB13MovingHole"},
      {CohortName::AB14AllADFrequencyAB8, "AB14AllADFrequencyAB8"},
      {CohortName::AB14AllADFrequencyABNew, "AB14AllADFrequencyABNew"},
      {CohortName::AB15AllExceptFasterLevel, "AB15AllExceptFasterLevel"},
  };
  int value = 0;
  for (const auto& [cohort, name] : names) {
    // The counter ties a row's position to the enumerator's number, from Control at 0 to
    // AB15AllExceptFasterLevel at 7. Rows must therefore stay in the order of the enumeration.
    EXPECT_EQ(static_cast<int>(cohort), value++);
    EXPECT_EQ(CohortNameText(cohort), name);
  }
}

// A feature built without a cohort source beside it plays the Control cohort.
TEST(CohortAsk, UnansweredIsControlAndAnsweredIsTheAnswer) {
  const CohortAsk unanswered;
  EXPECT_EQ(unanswered(), CohortName::Control);
  int asked = 0;
  // The lambda captures the counter by reference, so asked shows how often the wrapper really ran
  // it. A remembered answer would leave it at 1 after two calls.
  const CohortAsk answered = [&asked] {
    ++asked;
    return CohortName::AB13MovingHole;
  };
  EXPECT_EQ(answered(), CohortName::AB13MovingHole);
  EXPECT_EQ(answered(), CohortName::AB13MovingHole);
  // Asked every time, so a cohort the services send late is seen.
  EXPECT_EQ(asked, 2);
}

// The rows below fill these fields by position. Swapping two of the bools still compiles but
// silently shifts the table's columns.
struct SwitchRow {
  CohortName cohort;
  bool fasterLevel, sizeBoost, fleeing, movingHole, sixtySeconds;
};

// AB9 to AB13 switch on one feature each. Both AB14 cohorts switch on those four together, and
// only the "New" one adds the sixty-second interstitials. AB15 is the AB8 row without the
// faster-level prices.
TEST(CohortFeatures, SwitchTable) {
  const SwitchRow rows[] = {
      {CohortName::Control, false, false, false, false, false},
      {CohortName::AB9FasterLevel, true, false, false, false, false},
      {CohortName::AB11FeverX2, false, true, false, false, false},
      {CohortName::AB12SpecialGuy, false, false, true, false, false},
      {CohortName::AB13MovingHole, false, false, false, true, false},
      {CohortName::AB14AllADFrequencyAB8, true, true, true, true, false},
      {CohortName::AB14AllADFrequencyABNew, true, true, true, true, true},
      {CohortName::AB15AllExceptFasterLevel, false, true, true, true, false},
  };
  for (const SwitchRow& r : rows) {
    const CohortFeatures& f = CohortFeatures::Of(r.cohort);
    SCOPED_TRACE(std::string(CohortNameText(r.cohort)));
    EXPECT_EQ(f.fasterLevelPrices, r.fasterLevel);
    EXPECT_EQ(f.sizeBoost, r.sizeBoost);
    EXPECT_EQ(f.fleeingHuman, r.fleeing);
    EXPECT_EQ(f.movingHole, r.movingHole);
    EXPECT_EQ(f.sixtySecondInterstitials, r.sixtySeconds);
  }
}

TEST(CohortFeatures, PriceConstantsOfBothFamilies) {
  const CohortPrices& fast = CohortFeatures::Of(CohortName::AB9FasterLevel).prices();
  const CohortPrices& other = CohortFeatures::Of(CohortName::Control).prices();
  // Compares floats without a tolerance, because the constants are expected to be the very same
  // literals. For an augmented constant the base is not compared, since the shop supplies its own,
  // so the 0 passed for those rows has no meaning.
  auto same = [](const PriceConstant& c, float start, float base, bool augmented) {
    return c.start == start &&
           (augmented ? c.baseIsPriceAugmentation : (!c.baseIsPriceAugmentation && c.base == base));
  };
  EXPECT_TRUE(same(fast.laboratoryBuilding, 800, 1.1f, false));
  EXPECT_TRUE(same(fast.factoryBuilding, 8000, 1.1f, false));
  EXPECT_TRUE(same(fast.coupleUpgrade, 10000, 3, false));
  EXPECT_TRUE(same(fast.laboratoryUpgrade, 100000, 2.5f, false));
  EXPECT_TRUE(same(fast.factoryUpgrade, 1000000, 2, false));
  EXPECT_TRUE(same(fast.fingerUpgrade, 5000, 1.3f, false));
  EXPECT_TRUE(same(other.laboratoryBuilding, 1600, 0, true));
  EXPECT_TRUE(same(other.factoryBuilding, 30000, 0, true));
  EXPECT_TRUE(same(other.coupleUpgrade, 50000, 4, false));
  EXPECT_TRUE(same(other.laboratoryUpgrade, 500000, 3, false));
  EXPECT_TRUE(same(other.factoryUpgrade, 5000000, 1.5f, false));
  EXPECT_TRUE(same(other.fingerUpgrade, 50000, 1.5f, false));
  // All-but-faster-level plays every feature with the ordinary prices.
  EXPECT_EQ(&CohortFeatures::Of(CohortName::AB15AllExceptFasterLevel).prices(), &other);
  // Addresses are compared, not values: cohorts of one price family must share a single price
  // object.
  EXPECT_EQ(&CohortFeatures::Of(CohortName::AB14AllADFrequencyAB8).prices(), &fast);
  EXPECT_EQ(&CohortFeatures::Of(CohortName::AB14AllADFrequencyABNew).prices(), &fast);
}

class ABTest : public ::testing::Test {
 protected:
  // Registering a scene only stores its builder. The manager is created when the scene loads, and
  // the builder sets the pointer again on each load.
  ABTest() : platform(log), loop(platform) {
    log.SetEchoToStderr(false);
    platform.scenes.Register("Test", [this](Scene& s) {
      manager = &s.CreateObject("ABTestManager").AddComponent<ABTestManager>();
    });
    // An empty scene whose loading replaces the test scene and so destroys its manager.
    platform.scenes.Register("Other", [](Scene&) {});
  }
  // Kept out of the constructor so that a test can set services.cohort before the manager exists.
  void Load() { platform.scenes.LoadSceneNow("Test"); }

  // Member order matters. The log must exist before the platform that takes it, and the platform
  // before the loop. The services come first, so they are destroyed last and outlive the manager
  // that subscribed to them.
  testing::FakePublisherServices services;
  Log log;
  Platform platform;
  GameLoop loop;
  // Not owned: the scene owns the component, and the pointer is null until Load.
  ABTestManager* manager = nullptr;
};

TEST_F(ABTest, NoTextYetPlaysControlAndAsksAgainEachTime) {
  Load();
  EXPECT_EQ(manager->GetPlayerCohort(), CohortName::Control);
  EXPECT_EQ(manager->GetPlayerCohort(), CohortName::Control);
  // An empty answer is not kept, so two calls put two questions.
  EXPECT_EQ(services.cohortAsked, 2);
  EXPECT_TRUE(manager->playerCohort.empty());
  EXPECT_FALSE(manager->features().sizeBoost);

  // The text arrives late: the very next call follows it, and then the services are left alone.
  services.cohort = "AB13 Moving Hole - iOS";
  // The features() call above may have asked as well, so the count is taken afresh here instead of
  // assuming 2.
  const int asked = services.cohortAsked;
  EXPECT_EQ(manager->GetPlayerCohort(), CohortName::AB13MovingHole);
  EXPECT_EQ(manager->playerCohort, "AB13 Moving Hole - iOS");
  EXPECT_TRUE(manager->features().movingHole);
  // Both GetPlayerCohort and features() needed the cohort since the count was taken, but only the
  // first had to ask.
  EXPECT_EQ(services.cohortAsked, asked + 1);
}

TEST_F(ABTest, InitFinishedFetchesTheText) {
  services.cohort = "AB11 Fever X2 - Android";
  Load();
  // The services already have a text, yet loading the scene does not fetch it. Creation only
  // subscribes, and the fetch waits for the end of init.
  EXPECT_TRUE(manager->playerCohort.empty());
  ASSERT_EQ(services.initSubscribers.size(), 1u) << "subscribed on creation";
  services.FinishInit();
  EXPECT_EQ(manager->playerCohort, "AB11 Fever X2 - Android");
  const int asked = services.cohortAsked;
  EXPECT_EQ(manager->GetPlayerCohort(), CohortName::AB11FeverX2);
  EXPECT_EQ(services.cohortAsked, asked) << "a kept text needs no new question";
}

TEST_F(ABTest, MappingFollowsAChangedText) {
  Load();
  manager->playerCohort = "AB9 Faster Level - iOS";
  EXPECT_EQ(manager->GetPlayerCohort(), CohortName::AB9FasterLevel);
  manager->playerCohort = "AB12 Special Guy - Android";
  EXPECT_EQ(manager->GetPlayerCohort(), CohortName::AB12SpecialGuy);
  // Falling back to Control here shows that the AB12 result of the previous step was not
  // remembered.
  manager->playerCohort = "AB12 special guy - Android";
  EXPECT_EQ(manager->GetPlayerCohort(), CohortName::Control);
}

TEST_F(ABTest, InitFinishingAfterTheSceneIsGoneIsHarmless) {
  services.cohort = "AB11 Fever X2 - iOS";
  Load();
  // The fixture's manager pointer dangles from here on, so the rest of the test must not use it.
  platform.scenes.LoadSceneNow("Other");
  services.FinishInit();  // must not reach the destroyed manager
  // Nothing to check here: reaching the gone manager is a use after free, which the sanitizer
  // run (make test-asan, in CI) reports.
  SUCCEED();
}

// A text that names no cohort still plays Control, but says so once, with the texts it could
// have been; the empty text (no cohort yet) and a known text say nothing.
TEST_F(ABTest, AnUnknownTextIsSaidOnceWithTheKnownTexts) {
  Load();
  for (const char* text : {"", "AB13 Moving Hole - iOS", "AB12SpecialGuy"}) {
    SCOPED_TRACE(text);
    manager->playerCohort = text;
    const std::size_t before = log.lines().size();
    EXPECT_EQ(manager->GetPlayerCohort(), CohortFromText(text));
    // The second call with the same text must stay silent; a repeated message would break the
    // exact line count below.
    EXPECT_EQ(manager->GetPlayerCohort(), CohortFromText(text));
    // The std::string makes this a comparison of contents; two const char pointers would compare
    // addresses.
    if (std::string(text) != "AB12SpecialGuy") {
      EXPECT_EQ(log.lines().size(), before);
      continue;
    }
    ASSERT_EQ(log.lines().size(), before + 1);
    const std::string& line = log.lines().back();
    // rfind with position 0 can match only at the start of the line, so a result of 0 means the
    // line begins with this text.
    EXPECT_EQ(line.rfind("Cohort text \"AB12SpecialGuy\" matches no cohort; playing Control. "
                         "Known texts: \"AB9 Faster Level - Android\", ",
                         0),
              0u)
        << line;
    EXPECT_NE(line.find("\"AB12 Special Guy - iOS\""), std::string::npos) << line;
    EXPECT_NE(line.find(", \"AB15 All Except Fast Level - iOS\""), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace pitfolk
