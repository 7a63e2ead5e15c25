/*
 * Sells three kinds of building and keeps each kind's count, price and rate in step with the save
 * and the labels. Kind-specific fields are reached mainly through the rows of kKinds, so the logic
 * is written once. A purchase passes through Buy, which settles the payment, to Acquire, which
 * raises count and rate, works out the next price and handles the kind's first acquisition; grants
 * enter at Acquire. OnFirstFrame has to load counts and productivities before the prices mean
 * anything; from then on OnUpdate sets buttons, marks and hints by the currency in GameState.
 */
#include "game/economy/shop_manager.h"

#include <algorithm>
#include <limits>

#include <glm/vec3.hpp>

#include "game/economy/price_formula.h"
#include "game/economy/production_rate.h"
#include "game/state/current_scene.h"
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

constexpr glm::vec4 kSelectedTabColor{1.0f};

void SetColor(TextLabel* label, const glm::vec4& color) {
  if (label != nullptr) label->color = color;
}

// The scene's plural names made singular: "factories" a "factory", "labs" a "lab".
std::string SingularOf(const std::string& plural) {
  // The "ies" rule must come before the plain "s" rule, which would turn "nurseries" into
  // "nurserie". A word that ends in neither is returned unchanged.
  if (plural.size() > 3 && plural.compare(plural.size() - 3, 3, "ies") == 0) {
    return plural.substr(0, plural.size() - 3) + "y";
  }
  if (!plural.empty() && plural.back() == 's') return plural.substr(0, plural.size() - 1);
  return plural;
}

// The price of the next unit when `owned` are held, so the count serves as the exponent: with
// start 100 and base 2, the first unit costs 100 and the one after three owned costs 800. Some
// families take their base from the shop's priceAugmentation instead of their own constant.
uint64_t BuildingPrice(const PriceConstant& c, float priceAugmentation, int32_t owned) {
  return PriceFormula::Price(c.start, c.baseIsPriceAugmentation ? priceAugmentation : c.base,
                             owned);
}

// Appends without clearing, so callers can build a line piece by piece. For -5 it writes the sign,
// then the digits of 0 - (2^64 - 5), which wraps round to 5.
void AppendSigned(int64_t value, std::string& out) {
  if (value < 0) out.push_back('-');
  // The magnitude in unsigned arithmetic, so the most negative value has one too.
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  CountDisplay::AppendDigits(magnitude, out);
}

}  // namespace

// Pointers to members, so one loop can serve all kinds through `this->*row.field`. A row joins a
// kind's fields, save keys and price family, and a mismatch inside a row would compile yet mix two
// kinds' data. The table is not the only place that knows there are three: the price array in
// OnUpdate, NameOf and the range checks in Quote and BuyUnits spell it out too.
const std::array<ShopManager::KindRow, 3> ShopManager::kKinds = {{
    {
        .kind = Kind::Couple,
        .owned = &ShopManager::couplesOwned,
        .productivity = &ShopManager::coupleProductivity,
        .price = &ShopManager::couplePrice,
        .priceLN = &ShopManager::couplePriceLN,
        .priceText = &ShopManager::couplePriceText,
        .infoText = &ShopManager::infoTextCouplesOwned,
        .buyButton = &ShopManager::buyCoupleButton,
        .name = &ShopManager::building1,
        .justWatchAd = &ShopManager::justWatchAdCouple,
        .justBought = &ShopManager::justBoughtCouple,
        .buy = &ShopManager::BuyCoupleButton,
        .grant = &ShopManager::AddCouple,
        .ownedKey = save_keys::kCouplesOwned,
        .firstKey = save_keys::kCoupleBought,
        .justBoughtKey = save_keys::kJustBoughtCouple,
        .productivityKey = save_keys::kCoupleProductivity,
        .cohortPrice = nullptr,
        .countBeforeRate = true,
    },
    {
        .kind = Kind::Laboratory,
        .owned = &ShopManager::laboratoriesOwned,
        .productivity = &ShopManager::laboratoryProductivity,
        .price = &ShopManager::laboratoryPrice,
        .priceLN = &ShopManager::laboratoryPriceLN,
        .priceText = &ShopManager::laboratoryPriceText,
        .infoText = &ShopManager::infoTextLaboratoriesOwned,
        .buyButton = &ShopManager::buyLaboratoryButton,
        .name = &ShopManager::building2,
        .justWatchAd = &ShopManager::justWatchAdLabo,
        .justBought = &ShopManager::justBoughtLabo,
        .buy = &ShopManager::BuyLaboratoryButton,
        .grant = &ShopManager::AddLaboratory,
        .ownedKey = save_keys::kLaboratoriesOwned,
        .firstKey = save_keys::kLaboratoryBought,
        .justBoughtKey = save_keys::kJustBoughtLabo,
        .productivityKey = save_keys::kLaboratoryProductivity,
        .cohortPrice = &CohortPrices::laboratoryBuilding,
        .countBeforeRate = false,
    },
    {
        .kind = Kind::Factory,
        .owned = &ShopManager::factoriesOwned,
        .productivity = &ShopManager::factoryProductivity,
        .price = &ShopManager::factoryPrice,
        .priceLN = &ShopManager::factoryPriceLN,
        .priceText = &ShopManager::factoryPriceText,
        .infoText = &ShopManager::infoTextFactoriesOwned,
        .buyButton = &ShopManager::buyFactoryButton,
        .name = &ShopManager::building3,
        .justWatchAd = &ShopManager::justWatchAdFactory,
        .justBought = &ShopManager::justBoughtFactory,
        .buy = &ShopManager::BuyFactoryButton,
        .grant = &ShopManager::AddFactory,
        .ownedKey = save_keys::kFactoriesOwned,
        .firstKey = save_keys::kFactoryBought,
        .justBoughtKey = save_keys::kJustBoughtFactory,
        .productivityKey = save_keys::kFactoryProductivity,
        .cohortPrice = &CohortPrices::factoryBuilding,
        .countBeforeRate = false,
    },
}};

KeyValueStore& ShopManager::store() const {
  return platform().store();
}

// Answers Control until OnFirstFrame has located the game state, so a price worked out before then
// is the control group's.
CohortName ShopManager::Cohort() const {
  return _gameState != nullptr ? asks.playerCohort() : CohortName::Control;
}

// A row without a cohortPrice, which is the couple's, costs the same in every cohort; the others
// pick their family from the current cohort's prices.
const PriceConstant& ShopManager::Family(const KindRow& row) const {
  return row.cohortPrice != nullptr ? Prices().*row.cohortPrice : kCouplePrice;
}

const CohortPrices& ShopManager::Prices() const {
  return CohortFeatures::Of(Cohort()).prices();
}

void ShopManager::OnFirstFrame() {
  // Comes first because the prices computed further down depend on the cohort, and Cohort() does
  // not ask for it without a game state.
  _gameState = GameState::Locate(gameObject().scene());

  const KeyValueStore& s = store();
  // The names have to be set before the loop that writes the owned lines, since each line contains
  // its building's name.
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
  // Loaded ahead of the counts because WriteOwnedLine multiplies the two; in the other order the
  // lines would show a product with the old productivity.
  for (const KindRow& row : kKinds) this->*row.productivity = ReadKey(s, row.productivityKey);

  for (const KindRow& row : kKinds) {
    this->*row.owned = ReadKey(s, row.ownedKey);
    WriteOwnedLine(row);
  }

  // Only after the counts are loaded: ComputePrice uses the number owned as its exponent.
  for (const KindRow& row : kKinds) {
    ComputePrice(row.kind);
    ConvertToLargeNumberPrice(this->*row.price, this->*row.priceText, this->*row.priceLN);
  }

  for (const KindRow& row : kKinds) this->*row.justBought = ReadKey(s, row.justBoughtKey);
}

void ShopManager::OnUpdate() {
  if (_gameState == nullptr) return;
  const uint64_t currency = _gameState->currency;
  for (const KindRow& row : kKinds) {
    RefreshBuyButton(row, currency);
    RefreshBulkButtons(row);
  }
  // The order must match readyMark's: couple, laboratory, factory.
  const uint64_t prices[3] = {couplePrice, laboratoryPrice, factoryPrice};
  for (int i = 0; i < 3; ++i) {
    // The mark follows the same rule as the buy button, so a balance equal to the price lights it.
    // SetActive is called only on a change, not every frame.
    if (readyMark[i] != nullptr && readyMark[i]->activeSelf() != (currency >= prices[i])) {
      readyMark[i]->SetActive(currency >= prices[i]);
    }
  }

  // The texts are refreshed only while the build page can be seen; the first frame it is shown
  // brings them up to date.
  if (buildContent != nullptr && buildContent->activeInHierarchy()) RefreshRowInfo();

  if (shopButton == nullptr) return;
  // Nothing on the field, nothing produced, never bought and a couple affordable: buying is all
  // a new player can do, though the human count may be far from where the pulse starts.
  const bool onlyBuyingLeft = alreadyBoughtItem == 0 && _gameState->listStickmanInGame.empty() &&
                              _gameState->numStickmanInstantiatedPerSec == 0 &&
                              currency >= couplePrice;
  if (shopHint != nullptr) {
    const bool shopOpen = ShopUI != nullptr && ShopUI->activeInHierarchy();
    // The hint gives way as soon as the shop is open and returns if the player closes it without
    // buying.
    if (shopHint->activeSelf() != (onlyBuyingLeft && !shopOpen)) {
      shopHint->SetActive(onlyBuyingLeft && !shopOpen);
    }
  }
  // The pulse from 400 humans and the hint's pulse start once each, on flags of their own: the
  // hint must not use up the pulse a player who opened the shop and bought nothing gets at 400.
  const bool pulseDue =
      _gameState->numStickmanKilled >= kPulseFromHumans && alreadyBoughtItem == 0 && !alreadyDone;
  const bool hintPulseDue = onlyBuyingLeft && !hintPulseStarted_;
  // If both fall due in the same frame, both flags are used up and a single pulse starts.
  if (pulseDue) alreadyDone = true;
  if (hintPulseDue) hintPulseStarted_ = true;
  if (pulseDue || hintPulseDue) {
    // One pulse at a time: a new one takes over from the scale it finds.
    platform().tweens.Kill(*shopButton);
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

// Compares the count and the truncated rate with what was last shown and rebuilds the string only
// when one differs, because this runs every frame while the page is open. The rate shown is that
// of one building, not of all owned.
void ShopManager::RefreshRowInfo() {
  for (const KindRow& row : kKinds) {
    const auto i = static_cast<std::size_t>(row.kind);
    if (rowInfo[i] == nullptr) continue;
    const int32_t owned = this->*row.owned;
    const int32_t per = ProductionRate::PerBuilding(this->*row.productivity);
    if (shownOwned_[i] == owned && shownPerBuilding_[i] == per) continue;
    shownOwned_[i] = owned;
    shownPerBuilding_[i] = per;
    rowInfo[i]->text = std::to_string(owned) + " owned  +" + std::to_string(per) + " HMN/SEC";
  }
}

void ShopManager::RefreshBuyButton(const KindRow& row, uint64_t currency) {
  Button* button = this->*row.buyButton;
  // Buildings can be bought with exactly their price.
  const bool affordable = currency >= this->*row.price;
  if (button != nullptr) button->interactable = affordable;
  SetColor(this->*row.priceText, affordable ? priceColorActive : priceColorInactive);
}

void ShopManager::OnQuit() {
  StorePaidFlags();
}

// A phone ends a backgrounded app without a quit: the earned free offers are kept on the way out.
void ShopManager::OnFocusChange(bool focus) {
  // A focus loss before the start must not store anything: the flags have not been read yet, and
  // the save would be overwritten with the fields' starting values.
  if (!focus && hasStarted()) StorePaidFlags();
}

// Anything other than 1 is stored as 0, so the save holds just these two values.
void ShopManager::StorePaidFlags() {
  KeyValueStore& s = store();
  for (const KindRow& row : kKinds)
    WriteKey(s, row.justBoughtKey, this->*row.justBought == 1 ? 1 : 0);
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
// The grants skip Buy altogether: no price is checked or taken, alreadyBoughtItem and the
// justBought flags stay as they are, no sound plays and buildingBought is not raised. Count, rate,
// next price and the first-acquisition steps happen as for a purchase.
void ShopManager::AddCouple() {
  Acquire(Kind::Couple, false);
}
void ShopManager::AddLaboratory() {
  Acquire(Kind::Laboratory, false);
}
void ShopManager::AddFactory() {
  Acquire(Kind::Factory, false);
}

// Counts how many units in a row the currency covers, up to `most`, and what they cost together;
// nothing is bought. With start 100, base 2, one owned and a currency of 700, the prices run 200,
// 400, 800: the first two fit, 800 exceeds the 100 left, and the quote is 2 units for 600. A bad
// index or a missing game state returns the quote untouched.
ShopManager::BulkQuote ShopManager::Quote(int building, int most) const {
  BulkQuote quote;
  if (_gameState == nullptr || building < 0 || building > 2) return quote;
  const KindRow& row = Row(static_cast<Kind>(building));
  const PriceConstant& family = Family(row);
  const uint64_t currency = _gameState->currency;
  const int32_t owned = this->*row.owned;
  // The second condition keeps the owned count, and with it the exponent, from overflowing the
  // 32-bit range.
  while (quote.count < most && owned + quote.count < std::numeric_limits<int32_t>::max()) {
    const uint64_t price = BuildingPrice(family, priceAugmentation, owned + quote.count);
    // The cost never exceeds the currency, because a unit is added only if it fits in the
    // remainder. That is why this unsigned subtraction cannot wrap, whereas comparing cost + price
    // with the currency could overflow.
    if (price > currency - quote.cost) break;
    quote.cost += price;
    ++quote.count;
  }
  return quote;
}

// Gives the singular for a count of exactly 1 and the plural otherwise, 0 included. An index other
// than 0 or 1 gets the third name.
std::string ShopManager::NameOf(int building, int count) const {
  const std::string& plural = building == 0 ? building1 : building == 1 ? building2 : building3;
  return count == 1 ? SingularOf(plural) : plural;
}

void ShopManager::RefreshBulkButtons(const KindRow& row) {
  const auto i = static_cast<std::size_t>(row.kind);
  if (bulkTenButton[i] == nullptr && bulkMaxButton[i] == nullptr) return;
  // Only what the covered prices add up to is walked, and only while the page is shown.
  if (buildContent == nullptr || !buildContent->activeInHierarchy()) return;
  // The quote walks the cheapest units first, so ten are covered exactly when "Max" reaches ten.
  const BulkQuote max = Quote(static_cast<int>(i), kBulkMax);
  // Only there because ConvertToLargeNumberPrice needs somewhere to put the large number; the bulk
  // labels use just the text.
  LargeNumber ln;
  if (bulkTenButton[i] != nullptr) bulkTenButton[i]->interactable = max.count >= kBulkTen;
  if (bulkTenCost[i] != nullptr) {
    // The cost of ten whether or not they are covered: what there is to save for.
    const PriceConstant& family = Family(row);
    uint64_t cost = 0;
    for (int k = 0; k < kBulkTen; ++k) {
      // Late prices can sit at the 64-bit ceiling, so the sum has to saturate; a wrapped sum would
      // show a small cost for ten very expensive units.
      cost = GameState::SaturatingAdd(
          cost, BuildingPrice(family, priceAugmentation, this->*row.owned + k));
    }
    ConvertToLargeNumberPrice(cost, bulkTenCost[i], ln);
  }
  if (bulkMaxButton[i] != nullptr) bulkMaxButton[i]->interactable = max.count > 0;
  if (bulkMaxCaption[i] != nullptr) {
    bulkMaxCaption[i]->text =
        max.count > 0 ? "\xC3\x97" + std::to_string(max.count) : std::string("Max");
  }
  if (bulkMaxCost[i] != nullptr) {
    // With nothing affordable there is no total to show, so the label gets a dash and the caption
    // falls back to its plain word.
    if (max.count > 0) {
      ConvertToLargeNumberPrice(max.cost, bulkMaxCost[i], ln);
    } else {
      bulkMaxCost[i]->text = "-";
    }
  }
}

// Repeats the single purchase, so each unit gets its own payment, save and events. Acquire sets
// the next price after every unit and the loop condition reads it afresh, so the run stops by
// itself when the currency falls short. Returns the number of units paid for, which may be less
// than `most`.
int ShopManager::BuyUnits(int building, int most) {
  if (_gameState == nullptr || building < 0 || building > 2) return 0;
  const Kind kind = static_cast<Kind>(building);
  int bought = 0;
  // Only paid units: a free grant stays a single press of the row.
  while (bought < most && _gameState->currency >= this->*Row(kind).price) {
    const uint64_t before = _gameState->currency;
    Buy(kind);
    // A press that took nothing ends the run and is not counted, so the loop cannot go on without
    // the balance falling.
    if (_gameState->currency == before) break;
    ++bought;
  }
  return bought;
}

// Settles one press of a row. Enough currency means a normal payment; too little is accepted only
// while the kind's justWatchAd flag is set, and then the unit is free. For a price of 100, a
// balance of 100 pays and leaves 0, while a balance of 99 needs the flag and stays at 99.
void ShopManager::Buy(Kind kind) {
  if (_gameState == nullptr) return;
  const KindRow& row = Row(kind);
  const uint64_t price = this->*row.price;
  bool& justWatchAd = this->*row.justWatchAd;
  if (_gameState->currency < price && !justWatchAd) return;
  // Cleared by any accepted press, a paid one included, so a grant does not wait for a later
  // moment when the currency is short.
  justWatchAd = false;
  if (_gameState->currency < price) {
    // Granted free: nothing is taken.
    this->*row.justBought = 0;
  } else {
    // Remembers that the kind's latest unit was paid for; the free branch resets it, and
    // StorePaidFlags carries it over to the next session.
    this->*row.justBought = 1;
    // Has to happen before Acquire, which replaces the row's price with that of the following
    // unit.
    _gameState->SpendCurrency(price);
  }
  alreadyBoughtItem = 1;
  WriteKey(store(), save_keys::kAlreadyBoughtItem, 1);
  platform().audio.Play(SoundCue::Purchase);
  Acquire(kind, true);
}

// The common end of purchases and grants; `bought` tells them apart. Count and rate write separate
// save keys, and countBeforeRate only decides which is written first. The price must come after
// both, since it depends on the new count.
void ShopManager::Acquire(Kind kind, bool bought) {
  if (_gameState == nullptr) return;
  const KindRow& row = Row(kind);
  if (row.countBeforeRate) {
    AddToCount(kind);
    AddToRate(kind);
  } else {
    AddToRate(kind);
    AddToCount(kind);
  }

  ComputePrice(kind);
  ConvertToLargeNumberPrice(this->*row.price, this->*row.priceText, this->*row.priceLN);
  if (bought && events != nullptr) {
    Button* rowButton = this->*row.buyButton;
    events->buildingBought.Raise({kind, rowButton != nullptr ? &rowButton->gameObject() : nullptr});
  }

  KeyValueStore& s = store();
  // A kind's first key stays 0 until its first unit, paid or granted, so everything below runs for
  // that unit alone. The key is written only after the subscribers have run, so they can still
  // read it as 0.
  if (ReadKey(s, row.firstKey) != 0) return;
  if (kind == Kind::Laboratory && bought) {
    // A copy: a subscriber may subscribe or unsubscribe while it runs.
    const auto subscribers = firstFactoryBoughtEvent;
    for (const auto& subscriber : subscribers) {
      if (subscriber) subscriber();
    }
  }
  StartRoutine(CloseAndOpenShop());
  // The couple's key takes the count, which is 1 on a first couple.
  WriteKey(s, row.firstKey, kind == Kind::Couple ? couplesOwned : 1);
  if (events != nullptr) events->firstBuildingAcquired.Raise({kind});
}

void ShopManager::AddToCount(Kind kind) {
  const KindRow& row = Row(kind);
  int32_t& owned = this->*row.owned;
  // At the 32-bit limit the count stays where it is, so it never wraps to a negative exponent in
  // the price.
  if (owned < std::numeric_limits<int32_t>::max()) ++owned;
  WriteKey(store(), row.ownedKey, owned);
  WriteOwnedLine(row);
}

// Adds one building's truncated rate to the running total instead of recomputing it. This agrees
// with UpdateStickmanPerSec, which truncates per building as well: three buildings at 2.5 add 2
// each and make 6, not 7.
void ShopManager::AddToRate(Kind kind) {
  _gameState->numStickmanInstantiatedPerSec =
      ProductionRate::Add(_gameState->numStickmanInstantiatedPerSec,
                          ProductionRate::PerBuilding(this->*Row(kind).productivity));
  WriteKey(store(), save_keys::kNumStickmanInstantiatedPerSec,
           _gameState->numStickmanInstantiatedPerSec);
  ShowRate();
}

void ShopManager::ShowRate() {
  if (_gameState->numStickmanInstantiatedPerSecText == nullptr) return;
  std::string& text = _gameState->numStickmanInstantiatedPerSecText->text;
  // Needed because AppendSigned adds to what is there; without it each new rate would be written
  // behind the old one.
  text.clear();
  AppendSigned(_gameState->numStickmanInstantiatedPerSec, text);
}

// The price field is a cached value that the buy button, the ready mark and Buy all rely on, so it
// has to be recomputed whenever the owned count changes. The label is not touched;
// ConvertToLargeNumberPrice does that.
void ShopManager::ComputePrice(Kind kind) {
  const KindRow& row = Row(kind);
  this->*row.price = BuildingPrice(Family(row), priceAugmentation, this->*row.owned);
}

void ShopManager::GetTotalPriceCouple() {
  ComputePrice(Kind::Couple);
}
void ShopManager::GetTotalPriceLaboratory() {
  ComputePrice(Kind::Laboratory);
}
void ShopManager::GetTotalPriceFactory() {
  ComputePrice(Kind::Factory);
}

void ShopManager::ConvertToLargeNumberPrice(uint64_t number, TextLabel* numberText,
                                            LargeNumber& numberLN) {
  std::string scratch;
  // Without a label the text goes to a scratch string, so the large number is still passed through
  // the same conversion.
  CountDisplay::Show(number, numberText != nullptr ? numberText->text : scratch, numberLN,
                     kPricePlainMax, kPriceDecimals);
}

// For 3 labs at 2.5 the product is 7.5 and the line reads "3 labs = 7 HMN/SEC". This is a display
// figure only: the rate that counts truncates before multiplying and would be 6.
std::string ShopManager::OwnedCountLine(int32_t count, std::string_view name, float productivity) {
  std::string line;
  AppendSigned(count, line);
  line.push_back(' ');
  // "1 couple", not "1 couples".
  line.append(count == 1 ? SingularOf(std::string(name)) : std::string(name));
  line.append(" = ");
  // The product is rounded to single precision, then truncated: 5 × 39.2 shows 196.
  const float product = productivity * static_cast<float>(count);
  AppendSigned(ProductionRate::TruncateProduct(product), line);
  line.append(" HMN/SEC");
  return line;
}

void ShopManager::WriteOwnedLine(const KindRow& row) {
  TextLabel* info = this->*row.infoText;
  if (info != nullptr) {
    info->text = OwnedCountLine(this->*row.owned, this->*row.name, this->*row.productivity);
  }
}

void ShopManager::UpdateStats() {
  for (const KindRow& row : kKinds) WriteOwnedLine(row);
}

// Rebuilds the whole rate from counts and productivities, replacing the stored total. This is what
// a changed productivity needs, since AddToRate only adds the new unit and leaves the share of
// earlier ones as it was. Sums and products stop at the 32-bit limits.
void ShopManager::UpdateStickmanPerSec() {
  if (_gameState == nullptr) return;
  // Each building's rate is truncated before the count multiplies it: 5 × 39.2 counts 195.
  int32_t rate = 0;
  for (const KindRow& row : kKinds) {
    rate = ProductionRate::Add(
        rate, ProductionRate::Times(this->*row.owned,
                                    ProductionRate::PerBuilding(this->*row.productivity)));
  }
  _gameState->numStickmanInstantiatedPerSec = rate;
  WriteKey(store(), save_keys::kNumStickmanInstantiatedPerSec, rate);
  ShowRate();
}

// Exactly the given page is switched on and the other two off, so pages cannot overlap. A tab or
// page missing from the scene is skipped, and a tab object without a Button keeps its colours.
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

// Hides the shop for a moment and brings it back. If a second run starts during the wait it finds
// the shop hidden and does not reopen it; the first run still does, after its own wait.
Routine ShopManager::CloseAndOpenShop() {
  GameObject* shop = _gameState != nullptr ? ShopUI : nullptr;
  // Only a shop the player had open comes back: a building won on the wheel must not open the
  // shop over the wheel's result.
  const bool wasOpen = shop != nullptr && shop->activeSelf();
  if (shop != nullptr) shop->SetActive(false);
  co_await Wait(kCloseShopSeconds);
  // wasOpen can be true only for a shop that exists, so no further null check is needed.
  if (wasOpen) shop->SetActive(true);
}

// Runs a shop operation by its method name and returns false for a name it does not know. A new
// operation has to be added to the table to be reachable here.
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
  // Kept out of the table because it returns a Routine that has to be started, while the table
  // holds plain void methods.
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
  report.Field("ShopManager.hintPulseStarted", hintPulseStarted_);
  report.Field("ShopManager.justWatchAdCouple", justWatchAdCouple);
  report.Field("ShopManager.justWatchAdLabo", justWatchAdLabo);
  report.Field("ShopManager.justWatchAdFactory", justWatchAdFactory);
  report.Field("ShopManager.justBoughtCouple", justBoughtCouple);
  report.Field("ShopManager.justBoughtLabo", justBoughtLabo);
  report.Field("ShopManager.justBoughtFactory", justBoughtFactory);
  // A missing button is reported as not interactable, so the field is present in every report.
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
