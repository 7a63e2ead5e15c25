// The reward wheel in the shipped play scenes: the weighted draw and its log lines, the turn that
// stops on the drawn prize, the four prizes paid through the shops' grant operations, the
// objectives' fever and the currency, the respin video watched and skipped, the interstitial on
// a first result, and closing. The wheel played by the headless app from script files is in
// wheel_script_test.cpp.
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "game/boosts/boosts_fixture.h"
#include "game/economy/shop_manager.h"
#include "game/economy/upgrades_manager.h"
#include "game/state/game_state.h"
#include "game/wheel/reward_wheel_controller.h"
#include "platform/particle_effect.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk::test {
namespace {

namespace fs = std::filesystem;

// The whole turn: opening, two halves, the pause.
constexpr double kSpinSeconds = 0.3 + 2.0 + 2.0 + 0.5;

struct Range {
  int from, to;  // r in [from, to)
};
// The weights 75, 12, 10 and 3 laid end to end cover 0 to 99. The upper bound is excluded, so a
// draw of 86 is still Build and 87 is Fever.
const std::map<std::string, Range> kDrawRanges{
    {"Money", {0, 75}}, {"Build", {75, 87}}, {"Fever", {87, 97}}, {"Upgrade", {97, 100}}};

// Follows the wheel from outside: draws through the log, ads through the events file, and the rest
// through named objects and texts of the scene.
class RewardWheel : public BoostsTest {
 protected:
  // Looks the controller up on each call, so a test that opens the scene several times does not
  // hold on to the one from an earlier scene.
  RewardWheelController& wheel() {
    return *platform->scenes.FindFirstComponent<RewardWheelController>();
  }

  // The kind and draw of the last "Reward : KIND R" line.
  bool LastDraw(std::string& kind, int& r) const {
    // Goes from the newest line back and stops at the first match. The width 15 leaves room for
    // the closing zero in k. With no match both outputs stay as they were.
    for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it) {
      char k[16] = {};
      if (std::sscanf(it->c_str(), "Reward : %15s %d", k, &r) == 2) {
        kind = k;
        return true;
      }
    }
    return false;
  }
  int LinesStartingWith(const std::string& prefix) const {
    int n = 0;
    // A search that may only match at position 0 tests for a prefix, so a line holding the text
    // further in is not counted.
    for (const auto& l : log.lines()) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  // The publisher services' events of a kind, from their events file.
  std::vector<nlohmann::json> Events(const std::string& name) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(fs::path(dataDir) / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      // Parsing without exceptions turns a broken line into a discarded value, which is skipped. A
      // file that cannot be opened gives an empty list.
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (!e.is_discarded() && e.value("event", "") == name) out.push_back(e);
    }
    return out;
  }
  [[nodiscard]] static float TurnDegrees(const GameObject& o) {
    const glm::quat q = o.transform().localRotation();
    // For a turn about z, w is the cosine and z the sine of half the angle: both at 0.7071 give 90
    // degrees. The result can lie anywhere from -360 to 360, which a caller has to allow for when
    // it looks for whole turns.
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
  }
  // Uses at(), so a selected object that has no kind throws instead of adding an empty entry.
  std::string SelectedKind() { return wheel().wheelElementType.at(wheel().selectedObject); }
  bool ButtonShown(Button* b) { return b != nullptr && b->gameObject().activeInHierarchy(); }
};

TEST_F(RewardWheel, DrawsAreWeightedAndEveryLoggedDrawLiesInItsKindsRange) {
  Open();
  // Every draw's line is counted below: memory keeps them all for this test.
  log.SetKeptLines(3 * 4000);
  // A fixed seed makes the counts below the same on each run, so the tolerances cannot fail by
  // chance now and then.
  platform->random.Seed(11);
  std::map<std::string, int> counts;
  std::set<int> seen;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    // The returned kind, the logged kind and the logged number must agree: the number has to lie
    // in the range of the kind that was returned.
    const std::string kind = wheel().GetRandomReward();
    std::string logged;
    int r = -1;
    ASSERT_TRUE(LastDraw(logged, r));
    ASSERT_EQ(logged, kind);
    const Range range = kDrawRanges.at(kind);
    ASSERT_GE(r, range.from) << kind;
    ASSERT_LT(r, range.to) << kind;
    ++counts[kind];
    seen.insert(r);
  }
  EXPECT_EQ(Logged("totalRange : 100"), kDraws);
  // With 4000 draws each of the 100 values is expected about 40 times, enough for all of them to
  // turn up, 0 and 99 included.
  EXPECT_EQ(seen.size(), 100u) << "every draw from 0 to 99 comes up, the ranges' edges included";
  const std::pair<const char*, double> shares[] = {
      {"Money", 0.75}, {"Build", 0.12}, {"Fever", 0.10}, {"Upgrade", 0.03}};
  for (const auto& [kind, share] : shares) {
    // The tolerance of 0.02 is 80 draws. For Upgrade, expected 120 times, anything from 40 to 200
    // passes.
    EXPECT_NEAR(counts[kind] / static_cast<double>(kDraws), share, 0.02) << kind;
  }
  // The same source gives the same draws.
  platform->random.Seed(11);
  std::string first = wheel().GetRandomReward();
  platform->random.Seed(11);
  EXPECT_EQ(wheel().GetRandomReward(), first);
}

TEST_F(RewardWheel, TheWheelStopsWithTheDrawnKindUnderThePointer) {
  MainSceneManager& m = Open();
  // The position under the pointer is taken before the first spin, from the object selected at the
  // start. Each later stop is compared with it.
  const glm::vec2 top = wheel().selectedObject->GetComponent<UIRect>()->anchoredPosition;
  // Several spins in a row, each from where the last stopped.
  for (int spin = 0; spin < 6; ++spin) {
    // Only the first spin offers a respin; the drawing and turning have to be the same either way.
    wheel().StartWheel(spin == 0);
    EXPECT_TRUE(Shown("RewardWheel"));
    EXPECT_FALSE(Shown("rewardPopup"));
    // The checks follow the timeline of one spin: at 0.2 s it is still opening, at 0.4 s the prize
    // is drawn, at 2.4 s it turns, at 4.6 s it rests in the pause, and at 4.9 s the result is up,
    // just past the full 4.8 s.
    Seconds(0.2);
    EXPECT_EQ(LinesStartingWith("Reward : "), spin) << "drawn once the wheel has opened";
    Seconds(0.2);
    EXPECT_EQ(LinesStartingWith("Reward : "), spin + 1);
    Seconds(2.0);
    EXPECT_GT(std::abs(TurnDegrees(*wheel().wheelParent)), 1.0f) << "still turning";
    EXPECT_GT(glm::distance(wheel().selectedObject->GetComponent<UIRect>()->anchoredPosition, top),
              1.0f)
        << "the segments are drawn where the turn carries them";
    Seconds(kSpinSeconds - 0.4 - 2.0 - 0.2);
    EXPECT_FALSE(Shown("rewardPopup")) << "the pause before the result";
    Seconds(0.3);
    ASSERT_TRUE(Shown("rewardPopup"));
    std::string kind;
    int r = 0;
    ASSERT_TRUE(LastDraw(kind, r));
    EXPECT_EQ(SelectedKind(), kind);
    const glm::vec2 drawnAt = wheel().selectedObject->GetComponent<UIRect>()->anchoredPosition;
    EXPECT_LT(glm::distance(drawnAt, top), 0.5f) << "drawn under the pointer";
    // The object's own position has to agree with the drawn one, so that what is shown and what
    // the transform says do not drift apart over several spins.
    EXPECT_NEAR(wheel().selectedObject->transform().localPosition().y, top.y, 0.01f);
    // Whole turns only: the wheel stands as it started.
    const float turn = TurnDegrees(*wheel().wheelParent);
    // An angle just short of a full circle counts as close to zero: 359.8 gives 0.2.
    EXPECT_LT(std::min(std::abs(turn), 360.0f - std::abs(turn)), 0.5f) << turn;
    EXPECT_EQ(Text("rewardDescriptionText"), "You won :");
  }
  (void)m;
}

TEST_F(RewardWheel, AFirstSpinOffersTheRespinAndShowsNoThanksLater) {
  Open();
  wheel().StartWheel(true);
  Seconds(kSpinSeconds + 0.1);
  EXPECT_TRUE(wheel().GetRespinAvailable());
  EXPECT_TRUE(ButtonShown(wheel().respinButton));
  EXPECT_FALSE(ButtonShown(wheel().continueButton));
  EXPECT_FALSE(ButtonShown(wheel().noThanksButton));
  // The no-thanks button is still hidden about 1.4 s after the result and visible at about 1.7 s,
  // so its delay lies between the two.
  Seconds(1.3);
  EXPECT_FALSE(ButtonShown(wheel().noThanksButton));
  Seconds(0.3);
  EXPECT_TRUE(ButtonShown(wheel().noThanksButton));

  // A spin with no respin: the continue button at once, no no-thanks.
  wheel().StartWheel(false);
  Seconds(kSpinSeconds + 0.1);
  EXPECT_FALSE(ButtonShown(wheel().respinButton));
  EXPECT_TRUE(ButtonShown(wheel().continueButton));
  // Longer than the delay seen above, so a no-thanks button wrongly started by this spin would
  // have appeared.
  Seconds(2.0);
  EXPECT_FALSE(ButtonShown(wheel().noThanksButton));
}

TEST_F(RewardWheel, TheRespinVideoWatchedSpinsOnceMoreSkippedLeavesTheResult) {
  for (const bool watched : {true, false}) {
    Open();
    Ads(watched ? "watch" : "skip");
    wheel().StartWheel(true);
    Seconds(kSpinSeconds + 0.1);
    // Log lines and events of the first round can still be there in the second, so both are
    // counted before the press and only the growth is checked.
    const int draws = LinesStartingWith("Reward : ");
    const int respinsAsked = static_cast<int>(Events("rewarded_requested").size());
    ASSERT_TRUE(Press("respinButton"));
    Frames(2);
    const auto asked = Events("rewarded_requested");
    ASSERT_EQ(static_cast<int>(asked.size()), respinsAsked + 1);
    EXPECT_EQ(asked.back()["placement"], "RespinWheelRV");
    if (watched) {
      EXPECT_GE(Logged("Ad watched"), 1);
      EXPECT_FALSE(Shown("rewardPopup")) << "spinning again";
      Seconds(kSpinSeconds + 0.1);
      EXPECT_EQ(LinesStartingWith("Reward : "), draws + 1);
      EXPECT_TRUE(Shown("rewardPopup"));
      EXPECT_FALSE(wheel().GetRespinAvailable());
      EXPECT_FALSE(ButtonShown(wheel().respinButton)) << "one respin only";
      EXPECT_TRUE(ButtonShown(wheel().continueButton));
    } else {
      EXPECT_GE(Logged("Ad skipped or unavailable"), 1);
      // Waits as long as a whole spin would take, to show that no new draw follows a skipped video
      // and that the respin stays on offer.
      Seconds(kSpinSeconds + 0.1);
      EXPECT_EQ(LinesStartingWith("Reward : "), draws);
      EXPECT_TRUE(Shown("rewardPopup"));
      EXPECT_TRUE(ButtonShown(wheel().respinButton));
    }
  }
}

TEST_F(RewardWheel, AFirstResultShowsTheInterstitialWhileTheCountdownIsNotArmed) {
  Open();
  ASSERT_FALSE(ads().canCountDown);
  // A spin without a respin offer does not ask.
  wheel().StartWheel(false);
  // The result has to be up before the check, as it is the result and not the start of the spin
  // that may ask for the interstitial.
  Seconds(kSpinSeconds + 0.1);
  Frames(1);
  EXPECT_EQ(Events("interstitial_requested").size(), 0u);
  EXPECT_FALSE(ads().canCountDown);
  wheel().StartWheel(true);
  Seconds(kSpinSeconds + 0.1);
  Frames(1);
  // This first result asked for the ad and armed the countdown, which is what keeps the next one
  // from asking again.
  EXPECT_EQ(Events("interstitial_requested").size(), 1u);
  EXPECT_TRUE(ads().canCountDown);
  // Armed now: the next first result asks for none.
  wheel().StartWheel(true);
  Seconds(kSpinSeconds + 0.1);
  Frames(1);
  EXPECT_EQ(Events("interstitial_requested").size(), 1u);
}

TEST_F(RewardWheel, TheClosingControlsHideTheWheel) {
  for (const char* control : {"continueButton", "WheelNoThanksButton"}) {
    Open();
    // The two controls belong to different results: the continue button appears after a spin
    // without a respin, the no-thanks button after one that offers it.
    wheel().StartWheel(std::string(control) != "continueButton");
    // The no-thanks button comes only after its delay, so the wait runs 1.8 s beyond the spin
    // before pressing.
    Seconds(kSpinSeconds + 1.8);
    ASSERT_TRUE(Press(control)) << control;
    Seconds(0.1);
    EXPECT_TRUE(Shown("RewardWheel")) << "the pop-up shrinks first";
    Seconds(0.2);
    EXPECT_FALSE(Shown("RewardWheel")) << control;
    EXPECT_FALSE(Named("rewardPopup").activeSelf()) << control;
  }
}

// A spin asked for during a turn is put off until the result is closed. It neither disturbs the
// running turn nor gets lost, and it keeps its own respin offer.
TEST_F(RewardWheel, ACatchWhileTheWheelTurnsSpinsAgainOnceTheResultIsClosed) {
  Open();
  wheel().StartWheel(true);
  Seconds(1.0);
  wheel().StartWheel(true);
  // The first turn ends 4.8 s after its start and this wait reaches 6.3 s, so its result is up
  // while the second request is still waiting.
  Seconds(kSpinSeconds + 0.5);
  EXPECT_EQ(LinesStartingWith("Reward : "), 1) << "no second turn on the same wheel";
  std::string kind;
  int r = 0;
  ASSERT_TRUE(LastDraw(kind, r));
  EXPECT_EQ(SelectedKind(), kind);
  EXPECT_TRUE(Shown("rewardPopup"));
  Seconds(1.5);
  ASSERT_TRUE(Press("WheelNoThanksButton"));
  // Long enough for the pop-up to close, after which the waiting spin starts without another call.
  Seconds(0.3);
  EXPECT_TRUE(Shown("RewardWheel")) << "the second catch has its own spin";
  EXPECT_TRUE(wheel().isSpinning());
  Seconds(kSpinSeconds + 0.1);
  EXPECT_EQ(LinesStartingWith("Reward : "), 2);
  EXPECT_TRUE(wheel().GetRespinAvailable()) << "a catch, with its respin";
  // Once the result is up, a new catch spins again at once.
  wheel().StartWheel(true);
  Seconds(kSpinSeconds + 0.1);
  EXPECT_EQ(LinesStartingWith("Reward : "), 3);
  // Closed with nothing waiting, the wheel stays closed.
  Seconds(1.5);
  ASSERT_TRUE(Press("WheelNoThanksButton"));
  Seconds(0.5);
  EXPECT_FALSE(Shown("RewardWheel"));
}

// The kinds owned choose the weights. With a factory they are 56, 28 and 16 for couple, laboratory
// and factory; with only laboratories 56 and 27 out of 83; with neither, the prize is a couple.
// Prizes won on the way do not move a case to other weights, because a kind not yet possible has a
// share of 0.
TEST_F(RewardWheel, TheBuildingPrizeIsGrantedByWhatIsOwned) {
  struct Case {
    const char* scene;
    int factories, laboratories;
    // Shares of couple, laboratory, factory.
    double couple, laboratory, factory;
  };
  const Case cases[] = {
      {"Main", 0, 0, 1.0, 0.0, 0.0},
      {"Main", 0, 2, 56.0 / 83, 27.0 / 83, 0.0},
      {"Main", 1, 0, 0.56, 0.28, 0.16},
      {"Main_Cats", 3, 3, 0.56, 0.28, 0.16},
  };
  for (const Case& c : cases) {
    // The store is emptied and filled before opening, so that the shop loads exactly the owned
    // numbers of this case.
    store->DeleteAll();
    WriteKey(*store, save_keys::kSceneName, std::string(c.scene));
    WriteKey(*store, save_keys::kFactoriesOwned, c.factories);
    WriteKey(*store, save_keys::kLaboratoriesOwned, c.laboratories);
    MainSceneManager& m = OpenWithPopulation(600, kEveryBoostCohort);
    ShopManager& shop = *platform->scenes.FindFirstComponent<ShopManager>();
    // The shop may already own buildings, so shares are worked out from the growth since this
    // point.
    const int couples0 = shop.couplesOwned, labs0 = shop.laboratoriesOwned,
              factories0 = shop.factoriesOwned;
    const uint64_t currency = m.state->currency;
    const int paidCouple = shop.justBoughtCouple;
    std::set<std::string> names;
    constexpr int kDraws = 600;
    for (int i = 0; i < kDraws; ++i) {
      wheel().BuildReward();
      names.insert(Text("rewardnameText"));
    }
    const std::string what = std::string(c.scene) + " " + std::to_string(c.factories) + "/" +
                             std::to_string(c.laboratories);
    // The tolerance of 0.05 is 30 of the 600 draws.
    EXPECT_NEAR((shop.couplesOwned - couples0) / double(kDraws), c.couple, 0.05) << what;
    EXPECT_NEAR((shop.laboratoriesOwned - labs0) / double(kDraws), c.laboratory, 0.05) << what;
    EXPECT_NEAR((shop.factoriesOwned - factories0) / double(kDraws), c.factory, 0.05) << what;
    // Each draw grants exactly one building, so the three numbers together grow by the number of
    // draws.
    EXPECT_EQ(shop.couplesOwned + shop.laboratoriesOwned + shop.factoriesOwned,
              couples0 + labs0 + factories0 + kDraws)
        << what;
    EXPECT_EQ(m.state->currency, currency) << "granted, not bought: " << what;
    EXPECT_EQ(shop.justBoughtCouple, paidCouple) << what;
    EXPECT_EQ(Text("rewardDescriptionText"), "You won :");
    const bool main = std::string(c.scene) == "Main";
    EXPECT_TRUE(names.count(main ? "1 Couple!!" : "1 Nursery!!")) << what;
    if (c.factory > 0) {
      EXPECT_TRUE(names.count(main ? "1 Factory!!" : "1 Mill!!")) << what;
    }
    if (c.laboratory > 0) {
      EXPECT_TRUE(names.count(main ? "1 Laboratory!!" : "1 Incubator!!")) << what;
    }
    // A couple can be won in each case; the other two names may appear only where their share is
    // above 0. The comparisons add 1 or 0, so the second case expects two names.
    EXPECT_EQ(names.size(), size_t{1} + (c.laboratory > 0) + (c.factory > 0)) << what;
  }
}

TEST_F(RewardWheel, AGrantedLaboratoryIsNotTheFirstLaboratoryBought) {
  // The fleeing event switches on with the first laboratory bought, not with one won.
  store->DeleteAll();
  // Owning a factory makes laboratories possible as a prize. With a share of 0.28, a hundred draws
  // give about 28 of them.
  WriteKey(*store, save_keys::kFactoriesOwned, 1);
  OpenWithPopulation(600, kEveryBoostCohort);
  ASSERT_FALSE(schedule().GetIsFleeingStickmanActivated());
  for (int i = 0; i < 100; ++i) wheel().BuildReward();
  ASSERT_GT(platform->scenes.FindFirstComponent<ShopManager>()->laboratoriesOwned, 0);
  EXPECT_FALSE(schedule().GetIsFleeingStickmanActivated());
}

// As with the buildings, the upgrades owned choose the weights: 41, 25, 25 and 9 once a factory
// upgrade is owned, fewer kinds below that, and the finger alone when none of the three others is
// owned.
TEST_F(RewardWheel, TheUpgradePrizeIsGrantedByTheUpgradesOwned) {
  struct Case {
    const char* scene;
    int factory, laboratory, couple;
    // Shares of finger, couple, laboratory, factory upgrades.
    std::array<double, 4> shares;
  };
  const Case cases[] = {
      {"Main", 0, 0, 0, {1.0, 0.0, 0.0, 0.0}},
      {"Main", 0, 0, 2, {41.0 / 65, 24.0 / 65, 0.0, 0.0}},
      {"Main", 0, 1, 0, {41.0 / 90, 25.0 / 90, 24.0 / 90, 0.0}},
      {"Main_Cats", 1, 0, 0, {0.41, 0.25, 0.25, 0.09}},
  };
  // The order must match the shares in the cases: finger, couple, laboratory, factory.
  const std::array<IntKey, 4> keys{
      save_keys::kFingerUpgradesOwned, save_keys::kCouplesUpgradesOwned,
      save_keys::kLaboratoriesUpgradesOwned, save_keys::kFactoriesUpgradesOwned};
  for (const Case& c : cases) {
    store->DeleteAll();
    WriteKey(*store, save_keys::kSceneName, std::string(c.scene));
    WriteKey(*store, save_keys::kFactoriesUpgradesOwned, c.factory);
    WriteKey(*store, save_keys::kLaboratoriesUpgradesOwned, c.laboratory);
    WriteKey(*store, save_keys::kCouplesUpgradesOwned, c.couple);
    MainSceneManager& m = OpenWithPopulation(600, kEveryBoostCohort);
    std::array<int, 4> before{};
    // Read from the store and not from the shop, so the shares below also show that a granted
    // upgrade is saved.
    for (std::size_t k = 0; k < keys.size(); ++k) before[k] = StoredInt(keys[k]);
    const uint64_t currency = m.state->currency;
    std::set<std::string> names;
    constexpr int kDraws = 600;
    for (int i = 0; i < kDraws; ++i) {
      wheel().UpgradeReward();
      names.insert(Text("rewardnameText"));
    }
    const std::string what = std::string(c.scene) + " " + std::to_string(c.factory) + "/" +
                             std::to_string(c.laboratory) + "/" + std::to_string(c.couple);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      EXPECT_NEAR((StoredInt(keys[k]) - before[k]) / double(kDraws), c.shares[k], 0.05)
          << what << " " << keys[k].name;
    }
    EXPECT_EQ(m.state->currency, currency) << what;
    EXPECT_EQ(Text("rewardDescriptionText"), "You won :");
    const bool main = std::string(c.scene) == "Main";
    EXPECT_TRUE(names.count("1 Finger speed up!!")) << what;
    if (c.shares[1] > 0) {
      EXPECT_TRUE(names.count(main ? "1 Couple speed up!!" : "1 Nursery speed up!!"));
    }
    if (c.shares[3] > 0) {
      EXPECT_TRUE(names.count(main ? "1 Factory speed up!!" : "1 Mill speed up!!"));
    }
  }
}

TEST_F(RewardWheel, TheMoneyPrizeIsTenSecondsOfProductionInDna) {
  struct Case {
    int32_t rate;
    uint64_t added;
    const char* name;
    const char* currencyText;
  };
  // The amount is the rate times ten, added to the 1000 saved before. At rate 999 the prize of
  // 9990 is written in full, while the new total of 10990 is shortened to 10.99K.
  const Case cases[] = {{37, 370, "370 DNA", "1370"},
                        {0, 0, "0 DNA", "1000"},
                        {999, 9990, "9990 DNA", "10.99K"},
                        {1000, 10000, "10.00K DNA", "11.00K"},
                        // A damaged negative rate pays nothing; it does not wrap to a fortune.
                        {-5, 0, "0 DNA", "1000"}};
  for (const Case& c : cases) {
    store->DeleteAll();
    SplitCount::Save(*store, save_keys::kCurrency, 1000);
    MainSceneManager& m = OpenWithPopulation(600, std::nullopt);
    m.state->numStickmanInstantiatedPerSec = c.rate;
    // Kept because the rate also drives the population, and the prize must add to the currency
    // alone.
    const uint64_t people = m.state->numStickmanKilled;
    wheel().MoneyReward();
    EXPECT_EQ(m.state->currency, 1000 + c.added) << c.rate;
    EXPECT_EQ(m.state->numStickmanKilled, people) << "the population does not change";
    EXPECT_EQ(Text("rewardnameText"), c.name);
    EXPECT_EQ(Text("currencyText"), c.currencyText);
    EXPECT_EQ(SplitCount::Load(*store, save_keys::kCurrency), 1000 + c.added) << "stored at once";
  }
}

TEST_F(RewardWheel, TheMoneySegmentsShowTheAmountWhenTheWheelOpens) {
  MainSceneManager& m = OpenWithPopulation(600, std::nullopt);
  m.state->numStickmanInstantiatedPerSec = 12345;
  wheel().StartWheel(true);
  // An empty list would let the loop below pass without checking a label.
  ASSERT_FALSE(wheel().rewardQuantityText.empty());
  // Rate 12345 over ten seconds is 123450, shown in short form on each money segment.
  for (const TextLabel* label : wheel().rewardQuantityText) EXPECT_EQ(label->text, "123.45K");
}

// The flag holds only one waiting fever. When one waits already, winning another starts a fever at
// ten times the production and leaves the flag set for the remaining one; otherwise the won fever
// just sets the flag.
TEST_F(RewardWheel, AWonFeverWaitsOnTheButtonOrStartsTheOneAlreadyWaiting) {
  for (const bool waiting : {false, true}) {
    MainSceneManager& m = OpenWithPopulation(600, std::nullopt);
    // Set after opening, because the flag is static and would otherwise carry over from the round
    // before or be set by the scene's start.
    TargetManager::isFeverAvailable = waiting;
    wheel().FeverReward();
    EXPECT_TRUE(TargetManager::isFeverAvailable) << waiting;
    EXPECT_EQ(fever().isFeverActivated, waiting);
    EXPECT_FLOAT_EQ(m.state->productionBonusMultiplier, waiting ? 10.0f : 1.0f);
    EXPECT_EQ(Text("rewardnameText"), "1 Fever!");
    // The button follows the flag when a frame runs, not at the moment of the prize.
    Frames(1);
    EXPECT_TRUE(Shown("feverButton")) << "the button offers one more";
  }
}

TEST_F(RewardWheel, AResultPlaysTheRewardParticlesAndShowsThePrizesIcon) {
  Open();
  wheel().StartWheel(true);
  Seconds(kSpinSeconds + 0.1);
  std::string kind;
  int r = 0;
  ASSERT_TRUE(LastDraw(kind, r));
  // Checks the icon twice: it must be the one the controller gives for the drawn kind, and its
  // sprite must bear that kind's name, so a mix-up in the lookup itself is noticed too.
  EXPECT_EQ(wheel().rewardIcon->sprite, wheel().GetElementIcon(kind)->sprite);
  EXPECT_EQ(wheel().rewardIcon->sprite, kind) << "the scene's icons are named after their kinds";
  EXPECT_GE(msm().particleReward->playCount, 1);
}

}  // namespace
}  // namespace pitfolk::test
