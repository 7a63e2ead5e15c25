#pragma once
// The build tab of the shop screen: couples, laboratories and factories, their counts,
// productivities and prices; the owned-count lines of the stats tab; the three tabs; the shop
// button's pulse until a first building is bought. The speed-up tab (UpgradesManager)
// multiplies the productivities kept here; the reward wheel grants buildings through here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "game/events/game_events.h"
#include "game/state/cohort_features.h"
#include "game/state/cohort_name.h"
#include "game/state/save_keys.h"
#include "large_number/large_number.h"
#include "platform/scene/component.h"

namespace pitfolk {

class Button;
class GameObject;
class KeyValueStore;
class GameState;
class TextLabel;

class ShopManager : public Component {
 public:
  static constexpr float kCouplePriceStart = 80.0f;
  // The couple's price family: the fixed start, then the scene's priceAugmentation (never the
  // cohort's).
  static constexpr PriceConstant kCouplePrice{kCouplePriceStart, 0.0f, true};
  // The human count from which the shop button pulses while nothing has been bought.
  static constexpr uint64_t kPulseFromHumans = 400;
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseSeconds = 0.5f;
  static constexpr float kSettleSeconds = 0.1f;
  static constexpr float kCloseShopSeconds = 1.0f;
  // Prices up to this are shown in plain digits, above it in the short form with one decimal.
  static constexpr uint64_t kPricePlainMax = 9999;
  static constexpr int kPriceDecimals = 1;

  GameState* _gameState = nullptr;
  // Editor-set: a purchase and a first building go out as events (BuildingBought,
  // FirstBuildingAcquired).
  GameEvents* events = nullptr;
  // Editor-set: the shop button on the HUD (it pulses) and the shop screen.
  GameObject* shopButton = nullptr;
  GameObject* ShopUI = nullptr;
  // What the shop asks of the features built beside it; scenes/play_scene_events.cpp connects
  // each, and one left empty answers as if its feature were absent.
  struct Asks {
    // The player's cohort; Control without a cohort source.
    CohortAsk playerCohort;
  } asks;
  float priceAugmentation = 1.15f;
  int32_t alreadyBoughtItem = 0;
  Button* buyCoupleButton = nullptr;
  Button* buyLaboratoryButton = nullptr;
  Button* buyFactoryButton = nullptr;
  GameObject* buildTab = nullptr;
  GameObject* speedUpTab = nullptr;
  GameObject* statsTab = nullptr;
  GameObject* buildContent = nullptr;
  GameObject* speedUpContent = nullptr;
  GameObject* statsContent = nullptr;
  uint64_t couplePrice = 0;
  uint64_t laboratoryPrice = 0;
  uint64_t factoryPrice = 0;
  LargeNumber couplePriceLN;
  LargeNumber laboratoryPriceLN;
  LargeNumber factoryPriceLN;
  TextLabel* couplePriceText = nullptr;
  TextLabel* laboratoryPriceText = nullptr;
  TextLabel* factoryPriceText = nullptr;
  int32_t couplesOwned = 0;
  int32_t laboratoriesOwned = 0;
  int32_t factoriesOwned = 0;
  TextLabel* infoTextCouplesOwned = nullptr;
  TextLabel* infoTextLaboratoriesOwned = nullptr;
  TextLabel* infoTextFactoriesOwned = nullptr;
  float coupleProductivity = 1.0f;
  float laboratoryProductivity = 20.0f;
  float factoryProductivity = 100.0f;
  glm::vec4 priceColorActive{1.0f};
  glm::vec4 priceColorInactive{0.5f, 0.5f, 0.5f, 1.0f};
  std::string building1 = "couples";
  std::string building2 = "labs";
  std::string building3 = "factories";
  // Raised when the first laboratory is bought with its button (never for a granted one).
  std::vector<std::function<void()>> firstFactoryBoughtEvent;
  bool alreadyDone = false;
  // Under each building's name on the build tab: "3 owned  +20 HMN/SEC" (what one more gives).
  TextLabel* rowInfo[3] = {nullptr, nullptr, nullptr};
  // A bright edge on each build row, shown while the row can be bought: it stands out.
  GameObject* readyMark[3] = {nullptr, nullptr, nullptr};
  // The hand that points at the shop button when buying is all that is left to do.
  GameObject* shopHint = nullptr;
  // Free-grant flags: the next press of the kind's buy button grants it if the currency is short.
  // Nothing in the game sets them; they are settings for whoever offers a free building.
  bool justWatchAdCouple = false;
  bool justWatchAdLabo = false;
  bool justWatchAdFactory = false;
  // 1 when the kind's last acquisition through its button was paid, 0 when it was free.
  int32_t justBoughtCouple = 0;
  int32_t justBoughtLabo = 0;
  int32_t justBoughtFactory = 0;
  glm::vec4 normalColorTab{0.7f, 0.7f, 0.7f, 1.0f};

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnQuit() override;
  void OnFocusChange(bool focus) override;
  void Describe(Report& report) const override;

  using Kind = BuildingKind;
  // Everything that differs between the kinds of building: a row of kKinds, in Kind's order.
  struct KindRow {
    Kind kind;
    int32_t ShopManager::*owned;
    float ShopManager::*productivity;
    uint64_t ShopManager::*price;
    LargeNumber ShopManager::*priceLN;
    TextLabel* ShopManager::*priceText;
    TextLabel* ShopManager::*infoText;
    Button* ShopManager::*buyButton;
    // building1, building2, building3: the kind's name in the scene's labels.
    std::string ShopManager::*name;
    bool ShopManager::*justWatchAd;
    int32_t ShopManager::*justBought;
    // The buy button's operation, and the reward wheel's grant.
    void (ShopManager::*buy)();
    void (ShopManager::*grant)();
    IntKey ownedKey;
    // "coupleBought", "laboratoryBought", "factoryBought".
    IntKey firstKey;
    IntKey justBoughtKey;
    FloatKey productivityKey;
    // The price family: the cohort's constant, or null for the couple's kCouplePrice.
    PriceConstant CohortPrices::*cohortPrice;
    // Couples count first, then rate; the others the other way round.
    bool countBeforeRate;
  };
  static const std::array<KindRow, 3> kKinds;
  [[nodiscard]] static const KindRow& Row(Kind kind) { return kKinds[static_cast<int>(kind)]; }

  // Buy buttons.
  // Bulk buys of the build tab ("x10", "Max"): the kind's buy operation once per unit while
  // the currency covers the price, so every rule of a single purchase holds for each unit.
  // `building` 0 couple, 1 laboratory, 2 factory; returns how many were bought.
  static constexpr int kBulkTen = 10;
  static constexpr int kBulkMax = 1000;
  int BuyUnits(int building, int most);
  // What a bulk buy of up to `most` of a kind would buy now, and what it would cost.
  struct BulkQuote {
    int count = 0;
    uint64_t cost = 0;
  };
  [[nodiscard]] BulkQuote Quote(int building, int most) const;
  // Editor-set, per kind: the bulk buttons, their captions and the lines under them with the
  // total cost. "×10" can be pressed only when all ten are covered; "Max" says how many it buys.
  Button* bulkTenButton[3] = {};
  Button* bulkMaxButton[3] = {};
  TextLabel* bulkTenCost[3] = {};
  TextLabel* bulkMaxCaption[3] = {};
  TextLabel* bulkMaxCost[3] = {};
  // "couple" or "couples" of the scene for `count` of a kind.
  [[nodiscard]] std::string NameOf(int building, int count) const;
  void BuyCoupleButton();
  void BuyLaboratoryButton();
  void BuyFactoryButton();
  // Grants from the reward wheel: no payment, no paid flag, no event.
  void AddCouple();
  void AddLaboratory();
  void AddFactory();

  void GetTotalPriceCouple();
  void GetTotalPriceLaboratory();
  void GetTotalPriceFactory();
  // Shows a price by the count display rule: plain up to 9999, else the short form, one decimal.
  static void ConvertToLargeNumberPrice(uint64_t number, TextLabel* numberText,
                                        LargeNumber& numberLN);

  // Tab headers.
  void OnBuildTabClicked();
  void OnUpgradesTabClicked();
  void OnStatsTabClicked();

  // After a productivity change (the speed-up tab).
  void UpdateStats();
  void UpdateStickmanPerSec();

  // Hides the shop screen for one second; it comes back only if it was open.
  Routine CloseAndOpenShop();

  // What a scene-bound button or a script's "call ShopManager.<operation>" runs; false for a
  // name that is not one of the operations above.
  bool RunOperation(std::string_view operation);

  // The owned-count line of a kind: "3 couples = 3 HMN/SEC".
  [[nodiscard]] static std::string OwnedCountLine(int32_t count, std::string_view name,
                                                  float productivity);
  // The player's cohort (Control while the scene has no cohort source).
  [[nodiscard]] CohortName Cohort() const;

 private:
  // Redraws the build tab's row lines when a count or a productivity changed.
  void RefreshRowInfo();
  void RefreshBulkButtons(const KindRow& row);
  // The shop hint's pulse has been started (once a scene; alreadyDone is the pulse from 400).
  bool hintPulseStarted_ = false;
  int32_t shownOwned_[3] = {-1, -1, -1};
  int32_t shownPerBuilding_[3] = {-1, -1, -1};

  [[nodiscard]] KeyValueStore& store() const;
  [[nodiscard]] const CohortPrices& Prices() const;
  // The price family of a kind's row: the cohort's, or the couple's for a row without one.
  [[nodiscard]] const PriceConstant& Family(const KindRow& row) const;

  void Buy(Kind kind);
  void StorePaidFlags();
  // The acquisition itself, shared by buying and granting (count, rate, price, first one).
  void Acquire(Kind kind, bool bought);
  void AddToRate(Kind kind);
  void AddToCount(Kind kind);
  // The kind's GetTotalPrice... operation.
  void ComputePrice(Kind kind);
  void RefreshBuyButton(const KindRow& row, uint64_t currency);
  void ShowTab(GameObject* tab, GameObject* content);
  void WriteOwnedLine(const KindRow& row);
  void ShowRate();
};

}  // namespace pitfolk
