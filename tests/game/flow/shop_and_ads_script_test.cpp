// The shop, the ads and the consent panel as the headless app plays them with the local
// services, on a returning player's save: each scenario is a script file in scripts/ (presses,
// the cards the window would show, and `expect` lines for what the report then shows). This
// runner seeds the save, plays each file in its cohort and fails when an expect does not hold;
// what a report does not hold (the services' events, the log, a countdown to a frame's
// rounding) is checked here.
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/state/save_keys.h"
#include "platform/store/key_value_store.h"
#include "support/headless_run.h"
#include "support/script_scenario.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;
using test::LogLine;
using test::NearField;
using test::ServiceEvent;

struct Scenario {
  const char* file;
  const char* cohort;
  std::vector<ServiceEvent> events;
  // A refused action is logged with its line in the file, comments counted.
  std::vector<LogLine> logged;
  std::vector<NearField> near;
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.file << " in '" << s.cohort << "'";
}

class ShopAndAdsScript : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override { dir = test::FreshTestDir("game_flow"); }
  // Plays the scenario's file on a returning player's save: no tutorial in the way.
  nlohmann::json Play(const Scenario& s) {
    run = test::FreshScenarioRun("game/flow", s.file, dir);
    test::SeedSave(run.dataDir,
                   [](KeyValueStore& store) { WriteKey(store, save_keys::kAtLeastOneKilled, 1); });
    run.seed = 5;
    run.cohort = s.cohort;
    return test::PlayHeadless(run);
  }
  fs::path dir;
  test::HeadlessRun run;
};

constexpr const char* kSixtySecondCohort = "AB14 All AB New - iOS";
constexpr const char* kShopsInterstitial =
    R"({"type": "Interstitial_Ad", "ignoreConditions": true})";

const Scenario kScenarios[] = {
    // Once one has completed, the first countdown stands where it was: 1.5 s into the game for
    // the shop's.
    {"closing_the_shop.script",
     "",
     {{"interstitial_requested", {1.5}, kShopsInterstitial}, {"interstitial_shown", {-1}}},
     {{"Interstitial successfully played."}},
     {{"timeSinceStartedGame", 88.47, 0.01}}},
    {"closing_the_shop.script",
     "AB14 All AB 8 - Android",
     {{"interstitial_requested", {1.5}, kShopsInterstitial}, {"interstitial_shown", {-1}}},
     {{"Interstitial successfully played."}},
     {{"timeSinceStartedGame", 88.47, 0.01}}},
    {"closing_the_shop.script",
     kSixtySecondCohort,
     {{"interstitial_requested", {0.067}, kShopsInterstitial}, {"interstitial_shown", {-1}}},
     {{"Interstitial successfully played."}},
     {{"timeSinceStartedGame", -0.03, 0.01}}},
    {"banner_per_scene_load.script",
     kSixtySecondCohort,
     {{"banner_requested", {0.0, 3.033}}, {"interstitial_requested", {0.067}}},
     {},
     {{"timeLeftSinceLastAd", 60.0 - 5.0, 0.1}}},
    {"first_timed_interstitial.script",
     "",
     {{"interstitial_requested", {90.067}}, {"interstitial_shown", {-1}}},
     {},
     {}},
    {"double_up_card_early.script",
     "",
     {{"rewarded_finished", {16.0}, R"({"placement": "DoubleUpFeverButtonRV", "watched": false})"}},
     {{"script line 7: press: shopButton is covered by an ad or a panel over the game"},
      {"Ad watched", 0},
      {"Ad skipped or unavailable"}},
     {}},
    {"double_up_card_watched.script",
     "",
     {{"rewarded_finished", {19.0}, R"({"placement": "DoubleUpFeverButtonRV", "watched": true})"}},
     {{"script line 7: press: shopButton is covered by an ad or a panel over the game"},
      {"Ad watched"},
      {"Ad skipped or unavailable", 0}},
     {}},
    {"interstitial_card_countdown.script",
     kSixtySecondCohort,
     {{"interstitial_requested", {-1}}, {"interstitial_shown", {6.0}, "{}", "refusedWhileOpen"}},
     {{"script line 5: press: no active button named InterstitialCloseButton"},
      {"Interstitial successfully played."}},
     {}},
    {"consent_and_badge.script",
     "",
     {{"consent_screen_opened", {-1}},
      {"consent_changed", {-1}, R"({"personalisedAds": false})"},
      {"consent_screen_closed", {-1}},
      {"cross_promo_hidden", {-1}}},
     {{"script line 5: press: shopButton is covered by an ad or a panel over the game"}},
     {}},
};

TEST_P(ShopAndAdsScript, PlaysAndEveryExpectHolds) {
  const Scenario& s = GetParam();
  const auto r = Play(s);
  test::ExpectServiceEvents(run.dataDir, s.events);
  test::ExpectLogLines(r, s.logged);
  test::ExpectNearFields(r, s.near);
}

// The file's name, and the cohort's letters and digits where one file plays in several.
std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& p) {
  std::string name = p.param.file;
  name = name.substr(0, name.find('.'));
  if (*p.param.cohort != '\0') name += "_";
  for (const char* c = p.param.cohort; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ShopAndAdsScript, ::testing::ValuesIn(kScenarios),
                         ScenarioName);

}  // namespace
}  // namespace pitfolk
