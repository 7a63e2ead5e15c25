/*
 * Sells levels of four upgrades that multiply production, plus a one-time auto jump. Refs turns a
 * kind into references to its fields, so Buy, Raise and ComputePrice share one path for all four.
 * Buy settles the payment or starts a free-offer video, then Raise applies the factor, saves the
 * level and reprices. A watched video returns through OnFreeUpgradeWatched, which calls Buy again.
 * OnFirstFrame has to load the levels before prices mean anything, and OnUpdate then sets the
 * buttons from the current currency.
 */
#include "economy/upgrades_manager.h"

#include <algorithm>
#include <limits>

#include "boosts/ad_manager.h"
#include "boosts/cohort_features.h"
#include "economy/price_formula.h"
#include "economy/shop_manager.h"
#include "game_flow/main_scene_manager.h"
#include "game_flow/save_keys.h"
#include "large_number/count_display.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "population/stickman.h"

namespace pitfolk {

namespace {

// A scene may leave a label unset, so callers pass the pointer on without checking it.
void SetColor(TextLabel* label, const glm::vec4& color) {
  if (label != nullptr) label->color = color;
}

}  // namespace

// Everything that differs between the four upgrades.
struct UpgradesManager::KindRefs {
  // The reference members alias the manager's own fields: writing k.level changes the manager, and
  // a KindRefs must not outlive it.
  int32_t& level;
  uint64_t& price;
  LargeNumber& priceLN;
  TextLabel* priceText;
  // More than decoration: Buy reads this object's active state to decide whether a press starts a
  // video.
  GameObject* freeItem;
  Button* button;
  // Set once a video has been watched and cleared by Buy, which then lets one level through
  // without enough currency.
  bool& justWatchAd;
  // 1 after a paid level and 0 after a free one; the free offer appears only while it is 1.
  int32_t& justBought;
  // The level is written at every raise, while the paid flag below is written only in OnQuit.
  const IntKey& levelKey;
  const IntKey& paidKey;
  // Travels to the ad manager with the request and comes back with the reward, where it is matched
  // to find the kind again.
  const char* category;
  // The productivity the upgrade multiplies, and its key; null while the scene has no shop.
  float* productivity;
  const FloatKey& productivityKey;
  // Buy applies boughtFactor, even for a level earned by video; the AddUpgrade methods apply
  // grantedFactor. The two differ only for the finger, 1.1 against 1.01.
  float boughtFactor;
  float grantedFactor;
  // The building shop's lines and production follow a building productivity.
  bool refreshesShop;
};

// The braces fill KindRefs by position, so the values here must keep the order of its fields. The
// result is built anew on each call and therefore follows the current shop pointer.
UpgradesManager::KindRefs UpgradesManager::Refs(Kind kind) {
  ShopManager* shop = _ShopManager;
  switch (kind) {
    case Kind::Laboratory:
      return {laboratoriesUpgradesOwned,
              productivityLaboratoryPrice,
              productivityLaboratoryPriceLN,
              productivityLaboratoryPriceText,
              FreePurchaseUpgradeLaboratory,
              productivityLaboratoryButton,
              justWatchAdLabo,
              justBoughtLabo,
              save_keys::kLaboratoriesUpgradesOwned,
              save_keys::kJustBoughtLaboSpeedUp,
              kCategoryLaboratory,
              shop != nullptr ? &shop->laboratoryProductivity : nullptr,
              save_keys::kLaboratoryProductivity,
              1.4f,
              1.4f,
              true};
    case Kind::Factory:
      return {factoriesUpgradesOwned,
              productivityFactoryPrice,
              productivityFactoryPriceLN,
              productivityFactoryPriceText,
              FreePurchaseUpgradeFactory,
              productivityFactoryButton,
              justWatchAdFactory,
              justBoughtFactory,
              save_keys::kFactoriesUpgradesOwned,
              save_keys::kJustBoughtFactorySpeedUp,
              kCategoryFactory,
              shop != nullptr ? &shop->factoryProductivity : nullptr,
              save_keys::kFactoryProductivity,
              1.1f,
              1.1f,
              true};
    // Finger productivity is a static of Stickman, so this upgrade works without a shop and has no
    // shop figures to refresh.
    case Kind::Finger:
      return {fingerUpgradesOwned,
              productivityFingerPrice,
              productivityFingerPriceLN,
              productivityFingerPriceText,
              FreePurchaseUpgradeFinger,
              productivityFingerButton,
              justWatchAdFinger,
              justBoughtFinger,
              save_keys::kFingerUpgradesOwned,
              save_keys::kJustBoughtFingerSpeedUp,
              kCategoryFinger,
              &Stickman::fingerProductivity,
              save_keys::kFingerProductivity,
              1.1f,
              1.01f,
              false};
    // Couple leaves the switch and uses the return below it, which gives every path a value.
    case Kind::Couple:
      break;
  }
  return {couplesUpgradesOwned,
          productivityCouplePrice,
          productivityCouplePriceLN,
          productivityCouplePriceText,
          FreePurchaseUpgradeCouple,
          productivityCoupleButton,
          justWatchAdCouple,
          justBoughtCouple,
          save_keys::kCouplesUpgradesOwned,
          save_keys::kJustBoughtCoupleSpeedUp,
          kCategoryCouple,
          shop != nullptr ? &shop->coupleProductivity : nullptr,
          save_keys::kCoupleProductivity,
          2.0f,
          2.0f,
          true};
}

KeyValueStore& UpgradesManager::store() const {
  return platform().store();
}

// Falls back to Control while no main scene manager is known, so prices can still be computed.
CohortName UpgradesManager::Cohort() const {
  return _mainSceneManager != nullptr ? _mainSceneManager->PlayerCohort() : CohortName::Control;
}

// The order matters: the scene manager supplies the cohort, the cohort and the levels supply the
// prices, and the prices supply the labels.
void UpgradesManager::OnFirstFrame() {
  _mainSceneManager = MainSceneManager::Locate(gameObject().scene());

  const KeyValueStore& s = store();
  // All levels are read before the next loop, because ComputePrice works from k.level.
  for (Kind kind : {Kind::Couple, Kind::Laboratory, Kind::Factory, Kind::Finger}) {
    KindRefs k = Refs(kind);
    k.level = ReadKey(s, k.levelKey);
  }
  for (Kind kind : {Kind::Couple, Kind::Laboratory, Kind::Factory, Kind::Finger}) {
    ComputePrice(kind);
    KindRefs k = Refs(kind);
    ConvertToLargeNumberPrice(k.price, k.priceText, k.priceLN);
  }

  autoJumpBought = ReadKey(s, save_keys::kAutoJumpBought);
  autoJumpPrice = ReadKey(s, save_keys::kAutoJumpPrice);
  if (autoJumpText != nullptr) autoJumpText->text = kAutoJumpLabel;

  // Restores what OnQuit saved, so a free offer earned by a paid level survives a restart.
  for (Kind kind : {Kind::Couple, Kind::Laboratory, Kind::Factory, Kind::Finger}) {
    KindRefs k = Refs(kind);
    k.justBought = ReadKey(s, k.paidKey);
  }
}

// Polls the currency on every update, so no other code has to announce a change in it. Without a
// main scene manager the buttons keep their last state.
void UpgradesManager::OnUpdate() {
  if (_mainSceneManager == nullptr) return;
  for (Kind kind : {Kind::Couple, Kind::Laboratory, Kind::Factory, Kind::Finger}) {
    KindRefs k = Refs(kind);
    CheckButtonsInteractable(k.price, k.priceText, k.freeItem, k.button, k.justBought,
                             k.justWatchAd);
  }
  if (AutoJumpButton == nullptr) return;
  if (autoJumpBought == 1) {
    AutoJumpButton->gameObject().SetActive(false);
  } else if (_mainSceneManager->currency < AutoJumpCost()) {
    // Currency equal to the cost is enough here, matching the test in BuyAutoJumpButton; the
    // upgrade buttons ask for more than the price.
    AutoJumpButton->interactable = false;
    SetColor(autoJumpText, priceColorInactive);
  } else {
    AutoJumpButton->interactable = true;
    SetColor(autoJumpText, priceColorActive);
  }
}

// Chooses one of three button states. With a price of 100 and no video pending, 60 currency shows
// the free marker and enables the button if the last level was paid, and disables it otherwise. At
// exactly 100 no case applies and the button stays disabled; at 101 it is enabled with the active
// colour.
void UpgradesManager::CheckButtonsInteractable(uint64_t price, TextLabel* priceText,
                                               GameObject* freeItem, Button* buttonUpgrade,
                                               int32_t justBoughtUpgrade, bool justWatchAd) {
  const uint64_t c = _mainSceneManager != nullptr ? _mainSceneManager->currency : 0;
  bool markerShown = false;
  bool interactable = false;
  // Tested first so that a pending free level hides the offer even while justBoughtUpgrade is
  // still 1.
  if (c < price && justWatchAd) {
    // A free level is on its way.
  } else if (justBoughtUpgrade == 1 && c < price) {
    // The press starts the free-offer video.
    markerShown = true;
    interactable = true;
  } else if (c > price) {
    // Upgrades need strictly more than their price.
    interactable = true;
  }
  // During a free offer the button works but the price keeps its inactive colour, since the player
  // cannot pay it.
  SetColor(priceText, interactable && !markerShown ? priceColorActive : priceColorInactive);
  // This has to match the button state, because Buy takes an active marker to mean that the press
  // asks for a video.
  if (freeItem != nullptr) freeItem->SetActive(markerShown);
  if (buttonUpgrade != nullptr) buttonUpgrade->interactable = interactable;
}

// The four BuyUpgrade methods take no arguments so that RunOperation can call them by name through
// one pointer type.
void UpgradesManager::BuyUpgradeCouple() {
  Buy(Kind::Couple);
}
void UpgradesManager::BuyUpgradeLaboratory() {
  Buy(Kind::Laboratory);
}
void UpgradesManager::BuyUpgradeFactory() {
  Buy(Kind::Factory);
}
void UpgradesManager::BuyUpgradeFinger() {
  Buy(Kind::Finger);
}
// The AddUpgrade methods raise a level with no currency check and leave the paid and video flags
// as they are.
void UpgradesManager::AddUpgradeCouple() {
  Raise(Kind::Couple, true);
}
void UpgradesManager::AddUpgradeLaboratory() {
  Raise(Kind::Laboratory, true);
}
void UpgradesManager::AddUpgradeFactory() {
  Raise(Kind::Factory, true);
}
void UpgradesManager::AddUpgradeFinger() {
  Raise(Kind::Finger, true);
}

// Handles a press in one of three ways: start a video, take a paid level, or take a level granted
// by a video. It does nothing when the currency is short and no video was watched.
void UpgradesManager::Buy(Kind kind) {
  if (_mainSceneManager == nullptr) return;
  MainSceneManager& msm = *_mainSceneManager;
  KindRefs k = Refs(kind);
  // With the marker showing, the press only asks for the video. The level follows in a second
  // call, made by OnFreeUpgradeWatched.
  if (k.freeItem != nullptr && k.freeItem->activeSelf()) {
    if (msm._adManager == nullptr) return;
    AdManager& ads = *msm._adManager;
    // The video's reward comes back here: this shop owns the flags and markers it changes.
    ads.freeUpgradeReward = [this, alive = std::weak_ptr<char>(alive_)](const std::string& c) {
      // The answer can arrive after this manager is gone; the weak pointer then fails to lock and
      // the raw this is not touched.
      if (alive.lock()) OnFreeUpgradeWatched(c);
    };
    // Handler and category are both in place before the request, since the ad manager reads them
    // when the answer arrives.
    ads.categoryFreeUpgrade = k.category;
    ads.OnFreeUpgradeClicked();
    return;
  }
  if (msm.currency < k.price && !k.justWatchAd) return;
  // Cleared before the level is given, so one watched video cannot let a second press through.
  k.justWatchAd = false;
  if (msm.currency < k.price) {
    // Granted after a watched video: nothing is taken, and no new offer until a paid level.
    k.justBought = 0;
  } else {
    k.justBought = 1;
    // Must come before Raise: k.price refers to the live field, which Raise overwrites with the
    // next level's price.
    msm.SpendCurrency(k.price);
  }
  Raise(kind, false);
}

// Adds one level and brings everything that depends on it up to date: productivity, shop figures,
// saved values, price and label. It takes no payment and checks none.
void UpgradesManager::Raise(Kind kind, bool granted) {
  KindRefs k = Refs(kind);
  KeyValueStore& s = store();
  // Without a shop the productivity step is skipped, but the level and the price still advance.
  if (k.productivity != nullptr) {
    *k.productivity *= granted ? k.grantedFactor : k.boughtFactor;
    WriteKey(s, k.productivityKey, *k.productivity);
  }
  // Runs after the multiplication so that the shop works from the new productivity.
  if (k.refreshesShop && _ShopManager != nullptr) {
    _ShopManager->UpdateStats();
    _ShopManager->UpdateStickmanPerSec();
  }
  // Stops at the largest int32_t, as a further increment would be signed overflow.
  if (k.level < std::numeric_limits<int32_t>::max()) ++k.level;
  WriteKey(s, k.levelKey, k.level);
  // The price derives from the level, so it is computed after the increment.
  ComputePrice(kind);
  ConvertToLargeNumberPrice(k.price, k.priceText, k.priceLN);
}

// Sets the price of the next level from the cohort's start and base values and the levels already
// owned. The label is left alone; callers that show the price convert it afterwards.
void UpgradesManager::ComputePrice(Kind kind) {
  const CohortPrices& prices = CohortFeatures::Of(Cohort()).prices();
  KindRefs k = Refs(kind);
  // Starts at the couple's constants so that c is never null; the other three kinds replace it.
  const PriceConstant* c = &prices.coupleUpgrade;
  switch (kind) {
    case Kind::Laboratory:
      c = &prices.laboratoryUpgrade;
      break;
    case Kind::Factory:
      c = &prices.factoryUpgrade;
      break;
    case Kind::Finger:
      c = &prices.fingerUpgrade;
      break;
    case Kind::Couple:
      break;
  }
  k.price = PriceFormula::Price(c->start, c->base, k.level);
}

// The GetTotalPrice methods return nothing: they refresh the price field, and the label keeps its
// text until the next conversion.
void UpgradesManager::GetTotalPriceUpgradeCouple() {
  ComputePrice(Kind::Couple);
}
void UpgradesManager::GetTotalPriceUpgradeLaboratory() {
  ComputePrice(Kind::Laboratory);
}
void UpgradesManager::GetTotalPriceUpgradeFactory() {
  ComputePrice(Kind::Factory);
}
void UpgradesManager::GetTotalPriceUpgradeFinger() {
  ComputePrice(Kind::Finger);
}

void UpgradesManager::ConvertToLargeNumberPrice(uint64_t number, TextLabel* numberText,
                                                LargeNumber& numberLN) {
  // Stands in for the label's text when there is no label, so numberLN can still be filled.
  std::string scratch;
  CountDisplay::Show(number, numberText != nullptr ? numberText->text : scratch, numberLN,
                     kPricePlainMax, kPriceDecimals);
}

// Clamps before converting: cast directly, -5 would become 18446744073709551611.
uint64_t UpgradesManager::AutoJumpCost() const {
  // The key is never written by the game; a negative value from an edited store costs nothing
  // rather than adding currency.
  return autoJumpPrice > 0 ? static_cast<uint64_t>(autoJumpPrice) : 0;
}

// Does nothing when the currency is below the cost; a cost of 0 always passes.
void UpgradesManager::BuyAutoJumpButton() {
  if (_mainSceneManager == nullptr) return;
  MainSceneManager& msm = *_mainSceneManager;
  const uint64_t cost = AutoJumpCost();
  if (msm.currency < cost) return;
  // OnFirstFrame reads this key into autoJumpBought, which keeps the button hidden in later
  // sessions.
  WriteKey(store(), save_keys::kAutoJumpBought, 1);
  if (AutoJumpButton != nullptr) AutoJumpButton->gameObject().SetActive(false);
  msm.SpendCurrency(cost);
}

// Turns a watched video into a level of the kind whose category matches; an unknown category
// changes nothing.
void UpgradesManager::OnFreeUpgradeWatched(const std::string& category) {
  for (Kind kind : {Kind::Couple, Kind::Laboratory, Kind::Factory, Kind::Finger}) {
    KindRefs k = Refs(kind);
    if (category != k.category) continue;
    // Lets the Buy call below pass its currency check.
    k.justWatchAd = true;
    // The marker must be off before Buy runs, or Buy would see the offer as open and ask for
    // another video.
    if (k.freeItem != nullptr) k.freeItem->SetActive(false);
    Buy(kind);
    return;
  }
}

// The paid flags reach the store only here; levels and productivities are saved as they change.
void UpgradesManager::OnQuit() {
  KeyValueStore& s = store();
  for (Kind kind : {Kind::Couple, Kind::Laboratory, Kind::Factory, Kind::Finger}) {
    KindRefs k = Refs(kind);
    WriteKey(s, k.paidKey, k.justBought == 1 ? 1 : 0);
  }
}

// Runs a parameterless method by its exact, case-sensitive name. True means the name was found,
// not that a purchase went through; an unknown name gives false.
bool UpgradesManager::RunOperation(std::string_view operation) {
  struct Op {
    std::string_view name;
    void (UpgradesManager::*run)();
  };
  // A new operation needs a row here, and its method must return void and take no arguments.
  static constexpr Op kOps[] = {
      {"BuyUpgradeCouple", &UpgradesManager::BuyUpgradeCouple},
      {"BuyUpgradeLaboratory", &UpgradesManager::BuyUpgradeLaboratory},
      {"BuyUpgradeFactory", &UpgradesManager::BuyUpgradeFactory},
      {"BuyUpgradeFinger", &UpgradesManager::BuyUpgradeFinger},
      {"AddUpgradeCouple", &UpgradesManager::AddUpgradeCouple},
      {"AddUpgradeLaboratory", &UpgradesManager::AddUpgradeLaboratory},
      {"AddUpgradeFactory", &UpgradesManager::AddUpgradeFactory},
      {"AddUpgradeFinger", &UpgradesManager::AddUpgradeFinger},
      {"GetTotalPriceUpgradeCouple", &UpgradesManager::GetTotalPriceUpgradeCouple},
      {"GetTotalPriceUpgradeLaboratory", &UpgradesManager::GetTotalPriceUpgradeLaboratory},
      {"GetTotalPriceUpgradeFactory", &UpgradesManager::GetTotalPriceUpgradeFactory},
      {"GetTotalPriceUpgradeFinger", &UpgradesManager::GetTotalPriceUpgradeFinger},
      {"BuyAutoJumpButton", &UpgradesManager::BuyAutoJumpButton},
  };
  for (const Op& op : kOps) {
    if (op.name == operation) {
      (this->*op.run)();
      return true;
    }
  }
  return false;
}

// Reports the state without changing it; the string names are separate from the members, so
// renaming a member does not rename its entry.
void UpgradesManager::Describe(Report& report) const {
  report.Field("productivityCouplePrice", productivityCouplePrice);
  report.Field("productivityLaboratoryPrice", productivityLaboratoryPrice);
  report.Field("productivityFactoryPrice", productivityFactoryPrice);
  report.Field("productivityFingerPrice", productivityFingerPrice);
  report.Field("couplesUpgradesOwned", couplesUpgradesOwned);
  report.Field("laboratoriesUpgradesOwned", laboratoriesUpgradesOwned);
  report.Field("factoriesUpgradesOwned", factoriesUpgradesOwned);
  report.Field("fingerUpgradesOwned", fingerUpgradesOwned);
  report.Field("autoJumpPrice", autoJumpPrice);
  report.Field("autoJumpBought", autoJumpBought);
  // Shared by all stickmen rather than held by this manager.
  report.Field("fingerProductivity", Stickman::fingerProductivity);
  // The building shop has flags of the same names.
  report.Field("UpgradesManager.justWatchAdCouple", justWatchAdCouple);
  report.Field("UpgradesManager.justBoughtCouple", justBoughtCouple);
  report.Field("UpgradesManager.justWatchAdLabo", justWatchAdLabo);
  report.Field("UpgradesManager.justBoughtLabo", justBoughtLabo);
  report.Field("UpgradesManager.justWatchAdFactory", justWatchAdFactory);
  report.Field("UpgradesManager.justBoughtFactory", justBoughtFactory);
  report.Field("UpgradesManager.justWatchAdFinger", justWatchAdFinger);
  report.Field("UpgradesManager.justBoughtFinger", justBoughtFinger);
  // A missing button is reported as not interactable instead of being dereferenced.
  const auto interactable = [](const Button* b) { return b != nullptr && b->interactable; };
  report.Field("productivityCoupleButton.interactable", interactable(productivityCoupleButton));
  report.Field("productivityLaboratoryButton.interactable",
               interactable(productivityLaboratoryButton));
  report.Field("productivityFactoryButton.interactable", interactable(productivityFactoryButton));
  report.Field("productivityFingerButton.interactable", interactable(productivityFingerButton));
  report.Field("AutoJumpButton.interactable", interactable(AutoJumpButton));

  report.Label("productivityCouplePriceText", productivityCouplePriceText);
  report.Label("productivityLaboratoryPriceText", productivityLaboratoryPriceText);
  report.Label("productivityFactoryPriceText", productivityFactoryPriceText);
  report.Label("productivityFingerPriceText", productivityFingerPriceText);
  report.Label("autoJumpText", autoJumpText);

  report.Active("productivityCoupleButton", ObjectOf(productivityCoupleButton));
  report.Active("productivityLaboratoryButton", ObjectOf(productivityLaboratoryButton));
  report.Active("productivityFactoryButton", ObjectOf(productivityFactoryButton));
  report.Active("productivityFingerButton", ObjectOf(productivityFingerButton));
  report.Active("FreePurchaseUpgradeCouple", FreePurchaseUpgradeCouple);
  report.Active("FreePurchaseUpgradeLaboratory", FreePurchaseUpgradeLaboratory);
  report.Active("FreePurchaseUpgradeFactory", FreePurchaseUpgradeFactory);
  report.Active("FreePurchaseUpgradeFinger", FreePurchaseUpgradeFinger);
  report.Active("AutoJumpButton", ObjectOf(AutoJumpButton));
}

}  // namespace pitfolk
