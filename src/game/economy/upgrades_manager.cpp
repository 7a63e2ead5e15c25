/*
 * Runs the upgrades that multiply what couples, laboratories, factories and the finger produce,
 * plus the auto jump, which is bought once. One table row per kind ties together its level, price,
 * widgets, save keys and factors, so a single set of routines handles all four. OnFirstFrame loads
 * the saved levels and derives prices from them; OnUpdate then matches the buttons to the currency
 * each frame. A press goes through Buy, which asks for a video, uses up a watched one or takes
 * payment, and then Raise changes productivity, level and next price. A grant enters at Raise
 * directly. Productivity and level are saved at once, the paid flags only on quit or loss of
 * focus.
 */
#include "game/economy/upgrades_manager.h"

#include <algorithm>
#include <limits>

#include "game/economy/price_formula.h"
#include "game/economy/shop_manager.h"
#include "game/state/cohort_features.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "large_number/count_display.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {

// Accepts a null label, so callers can pass widgets the scene has not connected.
void SetColor(TextLabel* label, const glm::vec4& color) {
  if (label != nullptr) label->color = color;
}

}  // namespace

// The rows hold pointers to members, not to values, so one constant table serves any instance:
// fields are reached with this->*, building productivities with _ShopManager->*. The finger row
// differs in two ways. Its shopProductivity is null, which sends Productivity to
// fingerProductivity and makes Raise skip the shop refresh, and it names separate factors for a
// bought and a granted level.
const std::array<UpgradesManager::KindRow, 4> UpgradesManager::kKinds = {{
    {
        .kind = Kind::Couple,
        .level = &UpgradesManager::couplesUpgradesOwned,
        .price = &UpgradesManager::productivityCouplePrice,
        .priceLN = &UpgradesManager::productivityCouplePriceLN,
        .priceText = &UpgradesManager::productivityCouplePriceText,
        .freeItem = &UpgradesManager::FreePurchaseUpgradeCouple,
        .button = &UpgradesManager::productivityCoupleButton,
        .justWatchAd = &UpgradesManager::justWatchAdCouple,
        .justBought = &UpgradesManager::justBoughtCouple,
        .buy = &UpgradesManager::BuyUpgradeCouple,
        .grant = &UpgradesManager::AddUpgradeCouple,
        .levelKey = save_keys::kCouplesUpgradesOwned,
        .paidKey = save_keys::kJustBoughtCoupleSpeedUp,
        .category = kCategoryCouple,
        .shopProductivity = &ShopManager::coupleProductivity,
        .productivityKey = save_keys::kCoupleProductivity,
        .cohortPrice = &CohortPrices::coupleUpgrade,
        .boughtFactor = kCoupleFactor,
        .grantedFactor = kCoupleFactor,
    },
    {
        .kind = Kind::Laboratory,
        .level = &UpgradesManager::laboratoriesUpgradesOwned,
        .price = &UpgradesManager::productivityLaboratoryPrice,
        .priceLN = &UpgradesManager::productivityLaboratoryPriceLN,
        .priceText = &UpgradesManager::productivityLaboratoryPriceText,
        .freeItem = &UpgradesManager::FreePurchaseUpgradeLaboratory,
        .button = &UpgradesManager::productivityLaboratoryButton,
        .justWatchAd = &UpgradesManager::justWatchAdLabo,
        .justBought = &UpgradesManager::justBoughtLabo,
        .buy = &UpgradesManager::BuyUpgradeLaboratory,
        .grant = &UpgradesManager::AddUpgradeLaboratory,
        .levelKey = save_keys::kLaboratoriesUpgradesOwned,
        .paidKey = save_keys::kJustBoughtLaboSpeedUp,
        .category = kCategoryLaboratory,
        .shopProductivity = &ShopManager::laboratoryProductivity,
        .productivityKey = save_keys::kLaboratoryProductivity,
        .cohortPrice = &CohortPrices::laboratoryUpgrade,
        .boughtFactor = kLaboratoryFactor,
        .grantedFactor = kLaboratoryFactor,
    },
    {
        .kind = Kind::Factory,
        .level = &UpgradesManager::factoriesUpgradesOwned,
        .price = &UpgradesManager::productivityFactoryPrice,
        .priceLN = &UpgradesManager::productivityFactoryPriceLN,
        .priceText = &UpgradesManager::productivityFactoryPriceText,
        .freeItem = &UpgradesManager::FreePurchaseUpgradeFactory,
        .button = &UpgradesManager::productivityFactoryButton,
        .justWatchAd = &UpgradesManager::justWatchAdFactory,
        .justBought = &UpgradesManager::justBoughtFactory,
        .buy = &UpgradesManager::BuyUpgradeFactory,
        .grant = &UpgradesManager::AddUpgradeFactory,
        .levelKey = save_keys::kFactoriesUpgradesOwned,
        .paidKey = save_keys::kJustBoughtFactorySpeedUp,
        .category = kCategoryFactory,
        .shopProductivity = &ShopManager::factoryProductivity,
        .productivityKey = save_keys::kFactoryProductivity,
        .cohortPrice = &CohortPrices::factoryUpgrade,
        .boughtFactor = kFactoryFactor,
        .grantedFactor = kFactoryFactor,
    },
    {
        .kind = Kind::Finger,
        .level = &UpgradesManager::fingerUpgradesOwned,
        .price = &UpgradesManager::productivityFingerPrice,
        .priceLN = &UpgradesManager::productivityFingerPriceLN,
        .priceText = &UpgradesManager::productivityFingerPriceText,
        .freeItem = &UpgradesManager::FreePurchaseUpgradeFinger,
        .button = &UpgradesManager::productivityFingerButton,
        .justWatchAd = &UpgradesManager::justWatchAdFinger,
        .justBought = &UpgradesManager::justBoughtFinger,
        .buy = &UpgradesManager::BuyUpgradeFinger,
        .grant = &UpgradesManager::AddUpgradeFinger,
        .levelKey = save_keys::kFingerUpgradesOwned,
        .paidKey = save_keys::kJustBoughtFingerSpeedUp,
        .category = kCategoryFinger,
        .shopProductivity = nullptr,
        .productivityKey = save_keys::kFingerProductivity,
        .cohortPrice = &CohortPrices::fingerUpgrade,
        .boughtFactor = kFingerFactor,
        .grantedFactor = kFingerGrantFactor,
    },
}};

// Returns the address of the live value, so Raise multiplies the very number the shop or the
// finger uses. The result is null when that owner is not connected, and callers must test it.
float* UpgradesManager::Productivity(const KindRow& row) const {
  if (row.shopProductivity == nullptr) return fingerProductivity;
  return _ShopManager != nullptr ? &(_ShopManager->*row.shopProductivity) : nullptr;
}

KeyValueStore& UpgradesManager::store() const {
  return platform().store();
}

// Ownership is read from the button being hidden, not from autoJumpBought. Anything that
// deactivates this button for another reason would therefore count as a purchase; without a button
// the answer is no.
bool UpgradesManager::AutoJumpOwned() const {
  return AutoJumpButton != nullptr && !AutoJumpButton->gameObject().activeSelf();
}

// Before OnFirstFrame has found the game state this answers Control, so prices computed earlier
// would use Control's constants.
CohortName UpgradesManager::Cohort() const {
  return _gameState != nullptr ? asks.playerCohort() : CohortName::Control;
}

void UpgradesManager::OnFirstFrame() {
  // Must come first: ComputePrice goes through Cohort, which falls back to Control while
  // _gameState is null.
  _gameState = GameState::Locate(gameObject().scene());

  const KeyValueStore& s = store();
  // Levels are loaded before the next loop because each price is computed from its level; the
  // price itself is not read from the store.
  for (const KindRow& row : kKinds) this->*row.level = ReadKey(s, row.levelKey);
  for (const KindRow& row : kKinds) {
    ComputePrice(row.kind);
    ConvertToLargeNumberPrice(this->*row.price, this->*row.priceText, this->*row.priceLN);
  }

  autoJumpBought = ReadKey(s, save_keys::kAutoJumpBought);
  autoJumpPrice = ReadKey(s, save_keys::kAutoJumpPrice);
  if (autoJumpText != nullptr) autoJumpText->text = kAutoJumpLabel;

  // Restores the offers earned in an earlier session: a kind whose last level was paid can show
  // its free marker again as soon as the currency falls short.
  for (const KindRow& row : kKinds) this->*row.justBought = ReadKey(s, row.paidKey);
}

// Runs every frame because currency also changes outside this tab, and a button has to follow it
// in both directions.
void UpgradesManager::OnUpdate() {
  if (_gameState == nullptr) return;
  for (const KindRow& row : kKinds) {
    CheckButtonsInteractable(this->*row.price, this->*row.priceText, this->*row.freeItem,
                             this->*row.button, this->*row.justBought, this->*row.justWatchAd);
  }
  if (AutoJumpButton == nullptr) return;
  // Neither of the other branches reactivates the object, so a button hidden by BuyAutoJumpButton
  // stays hidden whatever the currency does afterwards.
  if (autoJumpBought == 1) {
    AutoJumpButton->gameObject().SetActive(false);
  } else if (_gameState->currency < AutoJumpCost()) {
    // Auto jump can be bought with exactly its cost, unlike the levels above, whose buttons need
    // more than the price.
    AutoJumpButton->interactable = false;
    SetColor(autoJumpText, priceColorInactive);
  } else {
    AutoJumpButton->interactable = true;
    SetColor(autoJumpText, priceColorActive);
  }
}

// Picks one of four states. Take a price of 500: with 501 the button is on and the price bright;
// with 300 after a paid level the button is on, the marker shows and the price is dim; with 300
// after a free level all is off; with exactly 500 no branch matches and the button stays off.
void UpgradesManager::CheckButtonsInteractable(uint64_t price, TextLabel* priceText,
                                               GameObject* freeItem, Button* buttonUpgrade,
                                               int32_t justBoughtUpgrade, bool justWatchAd) {
  const uint64_t c = _gameState != nullptr ? _gameState->currency : 0;
  bool markerShown = false;
  bool interactable = false;
  // Tested before the offer branch, so a kind with a watched video pending does not offer a second
  // one.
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
  // The price stays dim under the marker although the button is on, since that press costs no
  // currency.
  SetColor(priceText, interactable && !markerShown ? priceColorActive : priceColorInactive);
  // More than decoration: Buy reads whether this object is active to decide between asking for a
  // video and selling.
  if (freeItem != nullptr) freeItem->SetActive(markerShown);
  if (buttonUpgrade != nullptr) buttonUpgrade->interactable = interactable;
}

// These wrappers take no argument so that the kKinds rows and the operation table can hold them as
// plain member pointers.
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
// The grants skip Buy: no payment, no sound, and the paid flag keeps its value, so a grant neither
// earns nor uses up a free offer.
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

// Has three outcomes: an active marker only asks for a video, a pending watched video gives the
// level for nothing, and otherwise the price is paid. The currency is checked again here because
// RunOperation can call this without going through the button.
void UpgradesManager::Buy(Kind kind) {
  if (_gameState == nullptr) return;
  const KindRow& row = Row(kind);
  GameObject* freeItem = this->*row.freeItem;
  if (freeItem != nullptr && freeItem->activeSelf()) {
    // One video at a time: further presses before its answer would each grant a level.
    if (events == nullptr || events->freeUpgradeAsked.size() == 0 || freeOfferAsked_) return;
    // Set before Raise so that an answer arriving during the call can clear it; set afterwards, it
    // would stay true and block later offers. The one flag covers all four kinds.
    freeOfferAsked_ = true;
    // The video's reward comes back to OnFreeUpgradeWatched: this shop owns the flags and
    // markers it changes.
    events->freeUpgradeAsked.Raise({row.category});
    return;
  }
  // Copied before Raise works out the next level's price, so the charge is for the level being
  // bought.
  const uint64_t price = this->*row.price;
  bool& justWatchAd = this->*row.justWatchAd;
  if (_gameState->currency < price && !justWatchAd) return;
  if (justWatchAd) {
    // Granted after a watched video, whatever the currency has come to meanwhile: nothing is
    // taken, and no new offer until a paid level.
    justWatchAd = false;
    // Zero closes the offer, since CheckButtonsInteractable shows the marker only for 1. Paying
    // for a level sets 1 again, so a free level cannot lead straight to another.
    this->*row.justBought = 0;
  } else {
    this->*row.justBought = 1;
    _gameState->SpendCurrency(price);
  }
  platform().audio.Play(SoundCue::Purchase);
  // A level earned by video also passes false and so gets the bought factor; granted is true only
  // for the AddUpgrade operations.
  Raise(kind, false);
}

// The shared end of buying and granting. Productivity is multiplied in place and saved, not
// rebuilt from the level, so the two keys must advance together: with a factor of 1.5, a
// laboratory rate of 20 would become 30, then 45. The level and price still advance when no
// productivity is connected.
void UpgradesManager::Raise(Kind kind, bool granted) {
  const KindRow& row = Row(kind);
  KeyValueStore& s = store();
  if (float* productivity = Productivity(row)) {
    *productivity *= granted ? row.grantedFactor : row.boughtFactor;
    WriteKey(s, row.productivityKey, *productivity);
  }
  // The building shop's lines and production follow a building productivity.
  if (row.shopProductivity != nullptr && _ShopManager != nullptr) {
    // Called after the multiplication, so that the shop works from the new value.
    _ShopManager->UpdateStats();
    _ShopManager->UpdateStickmanPerSec();
  }
  int32_t& level = this->*row.level;
  // Stops at the largest int32_t, because overflowing a signed integer is undefined behaviour.
  if (level < std::numeric_limits<int32_t>::max()) ++level;
  WriteKey(s, row.levelKey, level);
  // Has to follow the level increase, or the label would go on showing the price just paid.
  ComputePrice(kind);
  ConvertToLargeNumberPrice(this->*row.price, this->*row.priceText, this->*row.priceLN);
}

// Works from the cohort's start and base and the current level, not from the previous price, so
// calling it again changes nothing. It updates the number only; the label needs
// ConvertToLargeNumberPrice afterwards.
void UpgradesManager::ComputePrice(Kind kind) {
  const KindRow& row = Row(kind);
  const PriceConstant& c = CohortFeatures::Of(Cohort()).prices().*row.cohortPrice;
  this->*row.price = PriceFormula::Price(c.start, c.base, this->*row.level);
}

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
  std::string scratch;
  // Both choices are existing strings, so Show gets the label's own text to work on, not a copy.
  // Without a label the scratch string takes its place and numberLN is still passed.
  CountDisplay::Show(number, numberText != nullptr ? numberText->text : scratch, numberLN,
                     kPricePlainMax, kPriceDecimals);
}

uint64_t UpgradesManager::AutoJumpCost() const {
  // The key is never written by the game; a negative value from an edited store costs nothing
  // rather than adding currency.
  return autoJumpPrice > 0 ? static_cast<uint64_t>(autoJumpPrice) : 0;
}

// The saved 1 is read by the next OnFirstFrame; in the running scene, hiding the button is what
// makes AutoJumpOwned answer yes.
void UpgradesManager::BuyAutoJumpButton() {
  if (_gameState == nullptr) return;
  const uint64_t cost = AutoJumpCost();
  if (_gameState->currency < cost) return;
  WriteKey(store(), save_keys::kAutoJumpBought, 1);
  if (AutoJumpButton != nullptr) AutoJumpButton->gameObject().SetActive(false);
  _gameState->SpendCurrency(cost);
  platform().audio.Play(SoundCue::Purchase);
}

// Finds the kind by the category that Buy sent with the request. An unknown category changes
// nothing.
void UpgradesManager::OnFreeUpgradeWatched(const std::string& category) {
  for (const KindRow& row : kKinds) {
    if (category != row.category) continue;
    this->*row.justWatchAd = true;
    // The marker must be hidden before Buy runs: while it is active, Buy takes the press as a new
    // request for a video and never reaches the free level.
    if (GameObject* freeItem = this->*row.freeItem) freeItem->SetActive(false);
    Buy(row.kind);
    return;
  }
}

// Reopens offers for every kind. It is separate from the reward, so an answer without a reward can
// release the flag too.
void UpgradesManager::OnFreeUpgradeAnswered() {
  freeOfferAsked_ = false;
}

std::function<void(const std::string&)> UpgradesManager::FreeUpgradeReward() {
  // The callback may outlive this component. It holds only a weak pointer to alive_, so once that
  // is released the lock fails and the captured this is not used.
  return [this, alive = std::weak_ptr<char>(alive_)](const std::string& category) {
    if (alive.lock()) OnFreeUpgradeWatched(category);
  };
}

std::function<void()> UpgradesManager::FreeUpgradeAnswered() {
  return [this, alive = std::weak_ptr<char>(alive_)] {
    if (alive.lock()) OnFreeUpgradeAnswered();
  };
}

void UpgradesManager::OnQuit() {
  StorePaidFlags();
}

// A phone ends a backgrounded app without a quit: the earned free offers are kept on the way out.
void UpgradesManager::OnFocusChange(bool focus) {
  // The flags are loaded in OnFirstFrame; storing them before the component has started would
  // overwrite the saved offers with defaults.
  if (!focus && hasStarted()) StorePaidFlags();
}

void UpgradesManager::StorePaidFlags() {
  KeyValueStore& s = store();
  // Buy changes these flags in memory only, so this is where they reach the store. Anything other
  // than 1 is saved as 0.
  for (const KindRow& row : kKinds) WriteKey(s, row.paidKey, this->*row.justBought == 1 ? 1 : 0);
}

// Compares the name exactly, case included. True means the operation was found and called, not
// that it succeeded: a purchase refused for lack of currency also returns true.
bool UpgradesManager::RunOperation(std::string_view operation) {
  struct Op {
    std::string_view name;
    void (UpgradesManager::*run)();
  };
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
  // The finger's value lives elsewhere and may not be connected, in which case the field is left
  // out of the report.
  if (fingerProductivity != nullptr) report.Field("fingerProductivity", *fingerProductivity);
  // The building shop has flags of the same names.
  report.Field("UpgradesManager.justWatchAdCouple", justWatchAdCouple);
  report.Field("UpgradesManager.justBoughtCouple", justBoughtCouple);
  report.Field("UpgradesManager.justWatchAdLabo", justWatchAdLabo);
  report.Field("UpgradesManager.justBoughtLabo", justBoughtLabo);
  report.Field("UpgradesManager.justWatchAdFactory", justWatchAdFactory);
  report.Field("UpgradesManager.justBoughtFactory", justBoughtFactory);
  report.Field("UpgradesManager.justWatchAdFinger", justWatchAdFinger);
  report.Field("UpgradesManager.justBoughtFinger", justBoughtFinger);
  // A missing button reports false, the same as a disabled one.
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
  // This is the state AutoJumpOwned relies on, so an inactive button here means the auto jump
  // counts as owned.
  report.Active("AutoJumpButton", ObjectOf(AutoJumpButton));
}

}  // namespace pitfolk
