/*
 * Sells three kinds of building and keeps their counts, prices and labels and the production rate
 * in step with the store. OnFirstFrame loads the saved state and works out the prices; OnUpdate
 * then compares the prices with the currency to set the buttons and the shop hint. A purchase goes
 * through Buy, which takes the currency, and Acquire, which adds the building and sets the next
 * price; the Add methods enter at Acquire. Refs lets one piece of code serve all three kinds.
 * Currency and the total rate live in MainSceneManager, so most steps do nothing without it.
 */
#include "economy/shop_manager.h"

#include <algorithm>
#include <limits>

#include <glm/vec3.hpp>

#include "boosts/cohort_features.h"
#include "economy/price_formula.h"
#include "economy/production_rate.h"
#include "game_flow/current_scene.h"
#include "game_flow/main_scene_manager.h"
#include "game_flow/save_keys.h"
#include "game_flow/ui_manager.h"
#include "large_number/count_display.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "population/spawn_stickman.h"

namespace pitfolk {

namespace {

constexpr glm::vec4 kSelectedTabColor{1.0f};

void SetColor(TextLabel* label, const glm::vec4& color) {
  if (label != nullptr) label->color = color;
}

// The growth base is either the cohort's own constant or the shop's shared priceAugmentation, as
// the flag in the constants decides.
uint64_t BuildingPrice(const PriceConstant& c, float priceAugmentation, int32_t owned) {
  return PriceFormula::Price(c.start, c.baseIsPriceAugmentation ? priceAugmentation : c.base,
                             owned);
}

// For -5 the cast gives 2^64 - 5, and zero minus that wraps round to 5, so the text is "-5".
void AppendSigned(int64_t value, std::string& out) {
  if (value < 0) out.push_back('-');
  // The magnitude in unsigned arithmetic, so the most negative value has one too.
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  CountDisplay::AppendDigits(magnitude, out);
}

}  // namespace

// Everything that differs between the three kinds of building.
struct ShopManager::KindRefs {
  // The numbers are references into the shop, so a KindRefs taken before ComputePrice sees the new
  // price afterwards. The labels are pointers copied when Refs is called.
  int32_t& owned;
  float& productivity;
  uint64_t& price;
  LargeNumber& priceLN;
  TextLabel* priceText;
  TextLabel* infoText;
  const std::string& name;
  // Lets Buy go through without enough currency, for one press.
  bool& justWatchAd;
  // 1 after a paid purchase, 0 after one granted free.
  int32_t& justBought;
  const IntKey& ownedKey;
  // "coupleBought", "laboratoryBought", "factoryBought".
  const IntKey& firstKey;
  // Couples count first, then rate; the others the other way round.
  bool countBeforeRate;
};

// The values must follow the field order of KindRefs. The two labels share a type, as do the two
// keys, so swapping a pair would still compile and would write to the wrong place. Couple is
// handled after the switch, which gives every path a return value.
ShopManager::KindRefs ShopManager::Refs(Kind kind) {
  switch (kind) {
    case Kind::Laboratory:
      return {laboratoriesOwned,
              laboratoryProductivity,
              laboratoryPrice,
              laboratoryPriceLN,
              laboratoryPriceText,
              infoTextLaboratoriesOwned,
              building2,
              justWatchAdLabo,
              justBoughtLabo,
              save_keys::kLaboratoriesOwned,
              save_keys::kLaboratoryBought,
              false};
    case Kind::Factory:
      return {factoriesOwned,
              factoryProductivity,
              factoryPrice,
              factoryPriceLN,
              factoryPriceText,
              infoTextFactoriesOwned,
              building3,
              justWatchAdFactory,
              justBoughtFactory,
              save_keys::kFactoriesOwned,
              save_keys::kFactoryBought,
              false};
    case Kind::Couple:
      break;
  }
  return {couplesOwned,
          coupleProductivity,
          couplePrice,
          couplePriceLN,
          couplePriceText,
          infoTextCouplesOwned,
          building1,
          justWatchAdCouple,
          justBoughtCouple,
          save_keys::kCouplesOwned,
          save_keys::kCoupleBought,
          true};
}

KeyValueStore& ShopManager::store() const {
  return platform().store();
}

// Counts as Control until OnFirstFrame has found the main scene manager, so prices worked out
// before that would use Control's constants.
CohortName ShopManager::Cohort() const {
  return _mainSceneManager != nullptr ? _mainSceneManager->PlayerCohort() : CohortName::Control;
}

const CohortPrices& ShopManager::Prices() const {
  return CohortFeatures::Of(Cohort()).prices();
}

// The order matters: the manager comes first because the laboratory and factory prices depend on
// the cohort, then names and productivities, which the owned lines print, then the counts, and
// last the prices that are based on those counts.
void ShopManager::OnFirstFrame() {
  _mainSceneManager = MainSceneManager::Locate(gameObject().scene());
  if (_SpawnStickman == nullptr) {
    _SpawnStickman = gameObject().scene().FindFirstComponent<SpawnStickman>();
  }

  const KeyValueStore& s = store();
  // The same three kinds go by other names outside the main scene; only the text of the owned
  // lines depends on them.
  if (StoredSceneIsMain(platform())) {
    building1 = "couples";
    building2 = "labs";
    building3 = "factories";
  } else {
    building1 = "nurseries";
    building2 = "incubators";
    building3 = "mills";
  }

  alreadyBoughtItem = ReadKey(s, save_keys::kAlreadyBoughtItem);
  coupleProductivity = ReadKey(s, save_keys::kCoupleProductivity);
  laboratoryProductivity = ReadKey(s, save_keys::kLaboratoryProductivity);
  factoryProductivity = ReadKey(s, save_keys::kFactoryProductivity);

  for (Kind kind : {Kind::Couple, Kind::Laboratory, Kind::Factory}) {
    Refs(kind).owned = ReadKey(s, Refs(kind).ownedKey);
    WriteOwnedLine(kind);
  }

  // A second loop, after all counts are loaded. ComputePrice only sets the number, so the label
  // has to be written separately.
  for (Kind kind : {Kind::Couple, Kind::Laboratory, Kind::Factory}) {
    ComputePrice(kind);
    KindRefs k = Refs(kind);
    ConvertToLargeNumberPrice(k.price, k.priceText, k.priceLN);
  }

  justBoughtCouple = ReadKey(s, save_keys::kJustBoughtCouple);
  justBoughtLabo = ReadKey(s, save_keys::kJustBoughtLabo);
  justBoughtFactory = ReadKey(s, save_keys::kJustBoughtFactory);
}

// Prices are compared anew each frame because the currency can change without any call to the
// shop.
void ShopManager::OnUpdate() {
  if (_mainSceneManager == nullptr) return;
  const uint64_t currency = _mainSceneManager->currency;
  RefreshBuyButton(buyCoupleButton, couplePriceText, couplePrice, currency);
  RefreshBuyButton(buyLaboratoryButton, laboratoryPriceText, laboratoryPrice, currency);
  RefreshBuyButton(buyFactoryButton, factoryPriceText, factoryPrice, currency);

  // The rows are refreshed only while they can be seen; the first frame after the tab opens brings
  // them up to date.
  if (buildContent != nullptr && buildContent->activeInHierarchy()) RefreshRowInfo();

  GameObject* shopButton = _mainSceneManager->shopButton;
  if (shopButton == nullptr) return;
  // Nothing on the field, nothing produced, never bought and a couple affordable: buying is all
  // a new player can do, though the human count may be far from where the pulse starts.
  const bool onlyBuyingLeft = alreadyBoughtItem == 0 && _mainSceneManager->listStickmanInGame.empty() &&
                              _mainSceneManager->numStickmanInstantiatedPerSec == 0 &&
                              currency >= couplePrice;
  if (shopHint != nullptr) {
    const UIManager* ui = _mainSceneManager->uiManager;
    const bool shopOpen = ui != nullptr && ui->ShopUI != nullptr && ui->ShopUI->activeInHierarchy();
    // SetActive is called only when the wanted state differs, not on every frame. The hint gives
    // way while the shop is open.
    if (shopHint->activeSelf() != (onlyBuyingLeft && !shopOpen)) {
      shopHint->SetActive(onlyBuyingLeft && !shopOpen);
    }
  }
  // alreadyDone lets the pulse start once; without it each frame that meets the condition would
  // add another looping tween.
  if ((_mainSceneManager->numStickmanKilled >= kPulseFromHumans || onlyBuyingLeft) &&
      alreadyBoughtItem == 0 && !alreadyDone) {
    alreadyDone = true;
    platform()
        .tweens.Scale(*shopButton, glm::vec3(kPulseScale), kPulseSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
  }
  // Holds the button at its size once something was bought: one short tween whenever it is off
  // its size and nothing moves it. (A new tween every frame would chase the size forever, each
  // one overriding the last a third of the way there.)
  Tweens& tweens = platform().tweens;
  if (alreadyBoughtItem == 1 && tweens.countOn(*shopButton) == 0 &&
      shopButton->transform().localScale() != glm::vec3(1.0f)) {
    tweens.Scale(*shopButton, glm::vec3(1.0f), kSettleSeconds);
  }
}

// Remembers the count and rate last shown for each row and rebuilds the text only when one of them
// changed. The index is cast to Kind, so rowInfo must follow the order of that enum. Five
// buildings at 39.2 read "5 owned  +39 HMN/SEC", the rate being cut to a whole number for each
// building.
void ShopManager::RefreshRowInfo() {
  for (int i = 0; i < 3; ++i) {
    if (rowInfo[i] == nullptr) continue;
    KindRefs k = Refs(static_cast<Kind>(i));
    const int32_t per = ProductionRate::PerBuilding(k.productivity);
    if (shownOwned_[i] == k.owned && shownPerBuilding_[i] == per) continue;
    shownOwned_[i] = k.owned;
    shownPerBuilding_[i] = per;
    rowInfo[i]->text = std::to_string(k.owned) + " owned  +" + std::to_string(per) + " HMN/SEC";
  }
}

void ShopManager::RefreshBuyButton(Button* button, TextLabel* priceText, uint64_t price,
                                   uint64_t currency) {
  // Buildings can be bought with exactly their price.
  const bool affordable = currency >= price;
  if (button != nullptr) {
    button->interactable = affordable;
    // The row's bulk buys go with it.
    for (GameObject* child : button->gameObject().children()) {
      if (auto* bulk = child->GetComponent<Button>()) bulk->interactable = affordable;
    }
  }
  SetColor(priceText, affordable ? priceColorActive : priceColorInactive);
}

// The just-bought flags change in memory during play and are stored here, reduced to 0 or 1.
// Counts, rate and the first-purchase mark are stored as they change and need nothing at this
// point.
void ShopManager::OnQuit() {
  KeyValueStore& s = store();
  WriteKey(s, save_keys::kJustBoughtCouple, justBoughtCouple == 1 ? 1 : 0);
  WriteKey(s, save_keys::kJustBoughtLabo, justBoughtLabo == 1 ? 1 : 0);
  WriteKey(s, save_keys::kJustBoughtFactory, justBoughtFactory == 1 ? 1 : 0);
}

void ShopManager::BuyCoupleButton() {
  Buy(Kind::Couple);
}
void ShopManager::BuyLaboratoryButton() {
  Buy(Kind::Laboratory);
}
void ShopManager::BuyFactoryButton() {
  Buy(Kind::Factory);
}
// The Add methods skip Buy: no price check, nothing taken, and alreadyBoughtItem stays as it was.
// Count, rate and next price change just as after a purchase.
void ShopManager::AddCouple() {
  Acquire(Kind::Couple, false);
}
void ShopManager::AddLaboratory() {
  Acquire(Kind::Laboratory, false);
}
void ShopManager::AddFactory() {
  Acquire(Kind::Factory, false);
}

// Returns how many units were paid for, at most `most`, and 0 for an index outside 0 to 2. Each
// purchase raises the count and sets a new price, so the loop reads the price again every time:
// with 100 to spend and prices of 30, 40 and 50 it buys two and stops at 30 left.
int ShopManager::BuyUnits(int building, int most) {
  if (_mainSceneManager == nullptr || building < 0 || building > 2) return 0;
  const Kind kind = static_cast<Kind>(building);
  int bought = 0;
  // Only paid units: a free grant stays a single press of the row.
  while (bought < most && _mainSceneManager->currency >= Refs(kind).price) {
    const uint64_t before = _mainSceneManager->currency;
    Buy(kind);
    // Unchanged currency means nothing was paid, so the unit is not counted and the loop ends. A
    // price of zero would otherwise keep it going up to `most`.
    if (_mainSceneManager->currency == before) break;
    ++bought;
  }
  return bought;
}

// Goes ahead when the currency covers the price or a grant is waiting; otherwise nothing changes.
void ShopManager::Buy(Kind kind) {
  if (_mainSceneManager == nullptr) return;
  MainSceneManager& msm = *_mainSceneManager;
  KindRefs k = Refs(kind);
  if (msm.currency < k.price && !k.justWatchAd) return;
  // A grant serves a single press, so it is cleared whichever branch follows.
  k.justWatchAd = false;
  if (msm.currency < k.price) {
    // Granted free: nothing is taken.
    k.justBought = 0;
  } else {
    k.justBought = 1;
    // Has to come before Acquire: k.price is a reference, and Acquire replaces it with the price
    // of the next building.
    msm.SpendCurrency(k.price);
  }
  // Set for free grants as well. It ends the hint and lets OnUpdate bring the shop button back to
  // its normal size.
  alreadyBoughtItem = 1;
  WriteKey(store(), save_keys::kAlreadyBoughtItem, 1);
  Acquire(kind, true);
}

// The shared path for bought and granted buildings. `bought` matters only for the subscribers of
// the first laboratory.
void ShopManager::Acquire(Kind kind, bool bought) {
  if (_mainSceneManager == nullptr) return;
  KindRefs k = Refs(kind);
  if (k.countBeforeRate) {
    AddToCount(kind);
    AddToRate(kind);
  } else {
    AddToRate(kind);
    AddToCount(kind);
  }

  // Must follow AddToCount, since the price is worked out from the number owned.
  ComputePrice(kind);
  ConvertToLargeNumberPrice(k.price, k.priceText, k.priceLN);

  KeyValueStore& s = store();
  // From here on the steps run once per kind, for as long as its key is still 0 in the store.
  if (ReadKey(s, k.firstKey) != 0) return;
  // Despite its name the event belongs to the first laboratory, and only to a paid one. If the
  // first laboratory came through AddLaboratory, the key is set without calling the subscribers,
  // and a later purchase returns above.
  if (kind == Kind::Laboratory && bought) {
    // A copy: a subscriber may subscribe or unsubscribe while it runs.
    const auto subscribers = firstFactoryBoughtEvent;
    for (const auto& subscriber : subscribers) {
      if (subscriber) subscriber();
    }
  }
  StartRoutine(CloseAndOpenShop());
  // The couple's key takes the count, which is 1 on a first couple.
  WriteKey(s, k.firstKey, kind == Kind::Couple ? couplesOwned : 1);
  // Called last, when count, rate, price and the first-time key are all up to date.
  if (_SpawnStickman != nullptr) _SpawnStickman->CheckNewBuildingAvailable();
}

// The count stops at 2147483647 instead of overflowing. It is stored at once, and the owned line
// is rewritten from the new value.
void ShopManager::AddToCount(Kind kind) {
  KindRefs k = Refs(kind);
  if (k.owned < std::numeric_limits<int32_t>::max()) ++k.owned;
  WriteKey(store(), k.ownedKey, k.owned);
  WriteOwnedLine(kind);
}

// Adds one building at the current productivity to the running total and leaves the share of
// earlier buildings alone. Needs the manager, which Acquire has checked.
void ShopManager::AddToRate(Kind kind) {
  MainSceneManager& msm = *_mainSceneManager;
  msm.numStickmanInstantiatedPerSec = ProductionRate::Add(
      msm.numStickmanInstantiatedPerSec, ProductionRate::PerBuilding(Refs(kind).productivity));
  WriteKey(store(), save_keys::kNumStickmanInstantiatedPerSec, msm.numStickmanInstantiatedPerSec);
  ShowRate();
}

// Clears and refills the label's own string, because AppendSigned only appends; without the clear,
// 12 after 7 would read "712".
void ShopManager::ShowRate() {
  MainSceneManager& msm = *_mainSceneManager;
  if (msm.numStickmanInstantiatedPerSecText == nullptr) return;
  std::string& text = msm.numStickmanInstantiatedPerSecText->text;
  text.clear();
  AppendSigned(msm.numStickmanInstantiatedPerSec, text);
}

void ShopManager::ComputePrice(Kind kind) {
  switch (kind) {
    case Kind::Couple:
      GetTotalPriceCouple();
      break;
    case Kind::Laboratory:
      GetTotalPriceLaboratory();
      break;
    case Kind::Factory:
      GetTotalPriceFactory();
      break;
  }
}

// Couples use a fixed start and the shared growth base in every cohort; laboratories and factories
// take their constants from the cohort. These three methods change only the stored number, so the
// price label keeps its old text until ConvertToLargeNumberPrice runs.
void ShopManager::GetTotalPriceCouple() {
  couplePrice = PriceFormula::Price(kCouplePriceStart, priceAugmentation, couplesOwned);
}

void ShopManager::GetTotalPriceLaboratory() {
  laboratoryPrice =
      BuildingPrice(Prices().laboratoryBuilding, priceAugmentation, laboratoriesOwned);
}

void ShopManager::GetTotalPriceFactory() {
  factoryPrice = BuildingPrice(Prices().factoryBuilding, priceAugmentation, factoriesOwned);
}

void ShopManager::ConvertToLargeNumberPrice(uint64_t number, TextLabel* numberText,
                                            LargeNumber& numberLN) {
  // Show needs a string to write to. Without a label the text goes into this one and is dropped,
  // while numberLN is still filled.
  std::string scratch;
  CountDisplay::Show(number, numberText != nullptr ? numberText->text : scratch, numberLN,
                     kPricePlainMax, kPriceDecimals);
}

// Five labs at 39.2 give "5 labs = 196 HMN/SEC". The figure can be higher than what those labs add
// to the rate, because here the fraction is cut after multiplying and there before it.
std::string ShopManager::OwnedCountLine(int32_t count, std::string_view name, float productivity) {
  std::string line;
  AppendSigned(count, line);
  line.push_back(' ');
  line.append(name);
  line.append(" = ");
  // The product is rounded to single precision, then truncated: 5 × 39.2 shows 196.
  const float product = productivity * static_cast<float>(count);
  AppendSigned(ProductionRate::TruncateProduct(product), line);
  line.append(" HMN/SEC");
  return line;
}

void ShopManager::WriteOwnedLine(Kind kind) {
  KindRefs k = Refs(kind);
  if (k.infoText != nullptr) k.infoText->text = OwnedCountLine(k.owned, k.name, k.productivity);
}

// Rewrites the three lines from the fields in memory. It reads nothing from the store and leaves
// the production rate alone.
void ShopManager::UpdateStats() {
  WriteOwnedLine(Kind::Couple);
  WriteOwnedLine(Kind::Laboratory);
  WriteOwnedLine(Kind::Factory);
}

// Rebuilds the total from counts and productivities and replaces the running one. This matters
// after a productivity change: three buildings added at 10 stand at 30 in the running total, and
// with productivity now 20 this makes it 60.
void ShopManager::UpdateStickmanPerSec() {
  if (_mainSceneManager == nullptr) return;
  MainSceneManager& msm = *_mainSceneManager;
  // Each building's rate is truncated before the count multiplies it: 5 × 39.2 counts 195.
  int32_t rate = 0;
  for (Kind kind : {Kind::Couple, Kind::Laboratory, Kind::Factory}) {
    KindRefs k = Refs(kind);
    rate = ProductionRate::Add(
        rate, ProductionRate::Times(k.owned, ProductionRate::PerBuilding(k.productivity)));
  }
  msm.numStickmanInstantiatedPerSec = rate;
  WriteKey(store(), save_keys::kNumStickmanInstantiatedPerSec, rate);
  ShowRate();
}

// Works by comparing pointers: the matching content is shown, the others are hidden, and the
// matching tab gets the selected colour. Missing objects are skipped, so a scene may leave some
// out.
void ShopManager::ShowTab(GameObject* tab, GameObject* content) {
  for (GameObject* c : {buildContent, speedUpContent, statsContent}) {
    if (c != nullptr) c->SetActive(c == content);
  }
  for (GameObject* t : {buildTab, speedUpTab, statsTab}) {
    if (t == nullptr) continue;
    if (Button* b = t->GetComponent<Button>())
      b->colors.normal = t == tab ? kSelectedTabColor : normalColorTab;
  }
}

void ShopManager::OnBuildTabClicked() {
  ShowTab(buildTab, buildContent);
}
void ShopManager::OnUpgradesTabClicked() {
  ShowTab(speedUpTab, speedUpContent);
}
void ShopManager::OnStatsTabClicked() {
  ShowTab(statsTab, statsContent);
}

// The shop object is looked up once, before the wait. The shop ends up open even if it was closed
// when the routine began, and without a shop the routine only waits.
Routine ShopManager::CloseAndOpenShop() {
  GameObject* shop = _mainSceneManager != nullptr && _mainSceneManager->uiManager != nullptr
                         ? _mainSceneManager->uiManager->ShopUI
                         : nullptr;
  if (shop != nullptr) shop->SetActive(false);
  co_await Wait(kCloseShopSeconds);
  if (shop != nullptr) shop->SetActive(true);
}

// Runs a method by its exact name and returns false for a name it does not know.
bool ShopManager::RunOperation(std::string_view operation) {
  struct Op {
    std::string_view name;
    void (ShopManager::*run)();
  };
  static constexpr Op kOps[] = {
      {"BuyCoupleButton", &ShopManager::BuyCoupleButton},
      {"BuyLaboratoryButton", &ShopManager::BuyLaboratoryButton},
      {"BuyFactoryButton", &ShopManager::BuyFactoryButton},
      {"AddCouple", &ShopManager::AddCouple},
      {"AddLaboratory", &ShopManager::AddLaboratory},
      {"AddFactory", &ShopManager::AddFactory},
      {"GetTotalPriceCouple", &ShopManager::GetTotalPriceCouple},
      {"GetTotalPriceLaboratory", &ShopManager::GetTotalPriceLaboratory},
      {"GetTotalPriceFactory", &ShopManager::GetTotalPriceFactory},
      {"OnBuildTabClicked", &ShopManager::OnBuildTabClicked},
      {"OnUpgradesTabClicked", &ShopManager::OnUpgradesTabClicked},
      {"OnStatsTabClicked", &ShopManager::OnStatsTabClicked},
      {"UpdateStats", &ShopManager::UpdateStats},
      {"UpdateStickmanPerSec", &ShopManager::UpdateStickmanPerSec},
  };
  // Kept out of the table because it returns a Routine, which has to be handed to StartRoutine;
  // the table holds plain void methods.
  if (operation == "CloseAndOpenShop") {
    StartRoutine(CloseAndOpenShop());
    return true;
  }
  for (const Op& op : kOps) {
    if (op.name == operation) {
      (this->*op.run)();
      return true;
    }
  }
  return false;
}

void ShopManager::Describe(Report& report) const {
  report.Field("priceAugmentation", priceAugmentation);
  report.Field("alreadyBoughtItem", alreadyBoughtItem);
  report.Field("couplePrice", couplePrice);
  report.Field("laboratoryPrice", laboratoryPrice);
  report.Field("factoryPrice", factoryPrice);
  report.Field("couplesOwned", couplesOwned);
  report.Field("laboratoriesOwned", laboratoriesOwned);
  report.Field("factoriesOwned", factoriesOwned);
  report.Field("coupleProductivity", coupleProductivity);
  report.Field("laboratoryProductivity", laboratoryProductivity);
  report.Field("factoryProductivity", factoryProductivity);
  report.Field("building1", building1);
  report.Field("building2", building2);
  report.Field("building3", building3);
  // The upgrade shop and the controller have fields of the same names.
  report.Field("ShopManager.alreadyDone", alreadyDone);
  report.Field("ShopManager.justWatchAdCouple", justWatchAdCouple);
  report.Field("ShopManager.justWatchAdLabo", justWatchAdLabo);
  report.Field("ShopManager.justWatchAdFactory", justWatchAdFactory);
  report.Field("ShopManager.justBoughtCouple", justBoughtCouple);
  report.Field("ShopManager.justBoughtLabo", justBoughtLabo);
  report.Field("ShopManager.justBoughtFactory", justBoughtFactory);
  // A missing button is reported as not interactable, the same as one that cannot be afforded.
  report.Field("buyCoupleButton.interactable",
               buyCoupleButton != nullptr && buyCoupleButton->interactable);
  report.Field("buyLaboratoryButton.interactable",
               buyLaboratoryButton != nullptr && buyLaboratoryButton->interactable);
  report.Field("buyFactoryButton.interactable",
               buyFactoryButton != nullptr && buyFactoryButton->interactable);

  report.Label("couplePriceText", couplePriceText);
  report.Label("laboratoryPriceText", laboratoryPriceText);
  report.Label("factoryPriceText", factoryPriceText);
  report.Label("infoTextCouplesOwned", infoTextCouplesOwned);
  report.Label("infoTextLaboratoriesOwned", infoTextLaboratoriesOwned);
  report.Label("infoTextFactoriesOwned", infoTextFactoriesOwned);

  report.Active("buyCoupleButton", ObjectOf(buyCoupleButton));
  report.Active("buyLaboratoryButton", ObjectOf(buyLaboratoryButton));
  report.Active("buyFactoryButton", ObjectOf(buyFactoryButton));
  report.Active("buildTab", buildTab);
  report.Active("speedUpTab", speedUpTab);
  report.Active("statsTab", statsTab);
  report.Active("buildContent", buildContent);
  report.Active("speedUpContent", speedUpContent);
  report.Active("statsContent", statsContent);
}

}  // namespace pitfolk
