// The shops in the shipped play scenes, driven by a headless script as a player would: presses on
// the shop's buttons by their object names and calls of the operations scene buttons run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "support/headless_run.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

class HeadlessShop : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::FreshTestDir("economy"); }
  // A returning player with this much currency (no tutorial in the way).
  void Seed(uint64_t currency, const std::string& sceneName = "Main") {
    Log log;
    log.SetEchoToStderr(false);
    auto opened = KeyValueStore::Open(dir.string(), log);
    ASSERT_TRUE(opened.ok()) << opened.error;
    KeyValueStore& s = *opened.store;
    SplitCount::Save(s, save_keys::kCurrency, currency);
    WriteKey(s, save_keys::kAtLeastOneKilled, 1);
    WriteKey(s, save_keys::kSceneName, sceneName);
  }
  nlohmann::json Run(const std::string& script, const std::string& scene, double seconds,
                     const char* cohort = nullptr) {
    test::HeadlessRun run;
    run.script = script;
    run.seconds = seconds;
    run.workDir = run.dataDir = dir;
    run.scene = scene;
    run.seed = 3;
    if (cohort != nullptr) run.cohort = cohort;
    return test::PlayHeadless(run);
  }
  fs::path dir;
};

TEST_F(HeadlessShop, PressesBuyAndTheReportShowsIt) {
  Seed(200000);
  const auto r =
      Run("1 press shopButton\n"
          "1.5 press buyCoupleButton\n"
          "3 press speedUpTab\n"
          "3.2 press productivityFingerButton\n"
          "3.4 press productivityCoupleButton\n"
          "3.6 press statsTab\n",
          "Main", 4.0);
  const auto& f = r["fields"];
  const auto& l = r["labels"];
  const auto& a = r["active"];
  EXPECT_EQ(f["couplesOwned"], 1);
  EXPECT_EQ(f["fingerUpgradesOwned"], 1);
  EXPECT_EQ(f["couplesUpgradesOwned"], 1);
  EXPECT_EQ(f["coupleProductivity"], 2.0);
  EXPECT_EQ(f["couplePrice"], 92);
  EXPECT_EQ(f["productivityCouplePrice"], 200000);
  EXPECT_EQ(f["alreadyBoughtItem"], 1);
  EXPECT_EQ(f["UpgradesManager.justBoughtFinger"], 1);
  EXPECT_EQ(l["couplePriceText"], "92");
  EXPECT_EQ(l["productivityCouplePriceText"], "200.0K");
  EXPECT_EQ(l["productivityFingerPriceText"], "75.0K");
  EXPECT_EQ(l["infoTextCouplesOwned"], "1 couple = 2 HMN/SEC");
  EXPECT_EQ(l["autoJumpText"], "30.0K");
  EXPECT_EQ(a["ShopUI"], true) << "back after the first couple's second";
  EXPECT_EQ(a["statsContent"], true);
  EXPECT_EQ(a["buildContent"], false);
  EXPECT_EQ(r["store"]["coupleBought"], 1);
  EXPECT_EQ(r["store"]["couplesUpgradesOwned"], 1);
  for (const auto& line : r["log"]) {
    EXPECT_EQ(line.get<std::string>().find("script line"), std::string::npos) << line;
  }
}

TEST_F(HeadlessShop, CallsRunTheShopsOperations) {
  Seed(0, "Main_Cats");
  const auto r =
      Run("1 call ShopManager.AddCouple\n"
          "1.1 call ShopManager.AddLaboratory\n"
          "1.2 call UpgradesManager.AddUpgradeFinger\n"
          "1.3 call ShopManager.OnStatsTabClicked\n",
          "Main_Cats", 2.0);
  const auto& f = r["fields"];
  EXPECT_EQ(f["couplesOwned"], 1);
  EXPECT_EQ(f["laboratoriesOwned"], 1);
  EXPECT_EQ(f["alreadyBoughtItem"], 0) << "grants are not purchases";
  EXPECT_NEAR(f["fingerProductivity"].get<double>(), 1.01, 1e-6);
  EXPECT_EQ(r["labels"]["infoTextCouplesOwned"], "1 nursery = 1 HMN/SEC");
  EXPECT_EQ(r["labels"]["infoTextLaboratoriesOwned"], "1 incubator = 20 HMN/SEC");
  EXPECT_EQ(r["labels"]["infoTextFactoriesOwned"], "0 mills = 0 HMN/SEC");
}

TEST_F(HeadlessShop, FreeUpgradeOfferThroughTheLocalServices) {
  Seed(50001);
  const auto r =
      Run("0.5 ads watch\n"
          "1 press shopButton\n"
          "1.2 press speedUpTab\n"
          "1.4 press productivityCoupleButton\n"
          "1.6 press productivityCoupleButton\n",
          "Main", 3.0);
  const auto& f = r["fields"];
  EXPECT_EQ(f["couplesUpgradesOwned"], 2) << "one paid, one for the watched video";
  EXPECT_EQ(f["UpgradesManager.justBoughtCouple"], 0);
  EXPECT_EQ(r["active"]["FreePurchaseUpgradeCouple"], false);
  bool watched = false;
  for (const auto& line : r["log"]) watched = watched || line == "Ad watched";
  EXPECT_TRUE(watched);
}

TEST_F(HeadlessShop, FasterLevelCohortFromTheCommandLine) {
  Seed(0);
  const auto r = Run("", "Main", 0.5, "AB9 Faster Level - iOS");
  EXPECT_EQ(r["fields"]["laboratoryPrice"], 800);
  EXPECT_EQ(r["fields"]["factoryPrice"], 8000);
  EXPECT_EQ(r["fields"]["productivityFingerPrice"], 5000);
  EXPECT_EQ(r["fields"]["playerCohortName"], "AB9FasterLevel");
}

}  // namespace
}  // namespace pitfolk
