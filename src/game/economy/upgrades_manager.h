#pragma once
// The speed-up tab of the shop screen: four repeatable upgrades that multiply the couples',
// laboratories', factories' and the finger's productivity, and the one-time auto-jump. An
// upgrade whose last level was paid, and which the player cannot afford yet, is offered free for
// a rewarded video. The reward wheel grants levels through here.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
class ShopManager;
class TextLabel;

class UpgradesManager : public Component {
 public:
  // Prices up to this are shown in plain digits, above it in the short form with one decimal,
  // as the building prices are.
  static constexpr uint64_t kPricePlainMax = 9999;
  static constexpr int kPriceDecimals = 1;
  // The auto-jump label is fixed, whatever the stored price.
  static constexpr const char* kAutoJumpLabel = "30.0K";
  static constexpr const char* kCategoryCouple = "CoupleSpeedUp";
  static constexpr const char* kCategoryLaboratory = "LaboSpeedUp";
  static constexpr const char* kCategoryFactory = "FactorySpeedUp";
  static constexpr const char* kCategoryFinger = "FingerSpeedUp";
  // What one level multiplies its productivity by; a level granted by the reward wheel
  // multiplies the finger's by kFingerGrantFactor instead.
  static constexpr float kCoupleFactor = 2.0f;
  static constexpr float kLaboratoryFactor = 1.4f;
  static constexpr float kFactoryFactor = 1.1f;
  static constexpr float kFingerFactor = 1.1f;
  static constexpr float kFingerGrantFactor = 1.01f;

  GameState* _gameState = nullptr;
  ShopManager* _ShopManager = nullptr;
  // Editor-set: the free offer asks for its video as an event (FreeUpgradeAsked).
  GameEvents* events = nullptr;
  // Editor-set: the finger's productivity, one value for every human of the crowd.
  float* fingerProductivity = nullptr;
  // What the upgrade shop asks of the features built beside it; scenes/play_scene_events.cpp
  // connects each, and one left empty answers as if its feature were absent.
  struct Asks {
    // The player's cohort; Control without a cohort source.
    CohortAsk playerCohort;
  } asks;
  Button* productivityCoupleButton = nullptr;
  Button* productivityLaboratoryButton = nullptr;
  Button* productivityFactoryButton = nullptr;
  Button* productivityFingerButton = nullptr;
  GameObject* FreePurchaseUpgradeCouple = nullptr;
  GameObject* FreePurchaseUpgradeLaboratory = nullptr;
  GameObject* FreePurchaseUpgradeFactory = nullptr;
  GameObject* FreePurchaseUpgradeFinger = nullptr;
  uint64_t productivityCouplePrice = 0;
  LargeNumber productivityCouplePriceLN;
  TextLabel* productivityCouplePriceText = nullptr;
  uint64_t productivityLaboratoryPrice = 0;
  LargeNumber productivityLaboratoryPriceLN;
  TextLabel* productivityLaboratoryPriceText = nullptr;
  uint64_t productivityFactoryPrice = 0;
  LargeNumber productivityFactoryPriceLN;
  TextLabel* productivityFactoryPriceText = nullptr;
  uint64_t productivityFingerPrice = 0;
  LargeNumber productivityFingerPriceLN;
  TextLabel* productivityFingerPriceText = nullptr;
  int32_t couplesUpgradesOwned = 0;
  int32_t laboratoriesUpgradesOwned = 0;
  int32_t factoriesUpgradesOwned = 0;
  int32_t fingerUpgradesOwned = 0;
  Button* AutoJumpButton = nullptr;
  // Auto-jump is owned while its purchase control is hidden.
  [[nodiscard]] bool AutoJumpOwned() const;
  int32_t autoJumpPrice = 30000;
  int32_t autoJumpBought = 0;
  TextLabel* autoJumpText = nullptr;
  glm::vec4 priceColorActive{1.0f};
  glm::vec4 priceColorInactive{0.5f, 0.5f, 0.5f, 1.0f};
  // Per upgrade: the free-grant flag (set by the ad manager's reward just before it buys again)
  // and the paid flag (1 if the last level was paid, 0 if it was free).
  bool justWatchAdCouple = false;
  int32_t justBoughtCouple = 0;
  bool justWatchAdLabo = false;
  int32_t justBoughtLabo = 0;
  bool justWatchAdFactory = false;
  int32_t justBoughtFactory = 0;
  bool justWatchAdFinger = false;
  int32_t justBoughtFinger = 0;

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnQuit() override;
  void OnFocusChange(bool focus) override;
  void Describe(Report& report) const override;

  using Kind = UpgradeKind;
  // Everything that differs between the four upgrades: a row of kKinds, in Kind's order.
  struct KindRow {
    Kind kind;
    int32_t UpgradesManager::*level;
    uint64_t UpgradesManager::*price;
    LargeNumber UpgradesManager::*priceLN;
    TextLabel* UpgradesManager::*priceText;
    GameObject* UpgradesManager::*freeItem;
    Button* UpgradesManager::*button;
    bool UpgradesManager::*justWatchAd;
    int32_t UpgradesManager::*justBought;
    // The upgrade button's operation, and the reward wheel's grant.
    void (UpgradesManager::*buy)();
    void (UpgradesManager::*grant)();
    IntKey levelKey;
    IntKey paidKey;
    const char* category;
    // The building productivity it multiplies, kept by the shop; null for the finger's, which
    // is the crowd's (fingerProductivity).
    float ShopManager::*shopProductivity;
    FloatKey productivityKey;
    // The price family: the cohort's constant.
    PriceConstant CohortPrices::*cohortPrice;
    float boughtFactor;
    float grantedFactor;
  };
  static const std::array<KindRow, 4> kKinds;
  [[nodiscard]] static const KindRow& Row(Kind kind) { return kKinds[static_cast<int>(kind)]; }

  // Upgrade buttons, and the ad manager after a watched free-upgrade video.
  void BuyUpgradeCouple();
  void BuyUpgradeLaboratory();
  void BuyUpgradeFactory();
  void BuyUpgradeFinger();
  // Grants from the reward wheel (the finger grant multiplies by 1.01, not 1.1).
  void AddUpgradeCouple();
  void AddUpgradeLaboratory();
  void AddUpgradeFactory();
  void AddUpgradeFinger();

  void GetTotalPriceUpgradeCouple();
  void GetTotalPriceUpgradeLaboratory();
  void GetTotalPriceUpgradeFactory();
  void GetTotalPriceUpgradeFinger();
  // Shows a price by the count display rule: plain up to 9999, else the short form, two decimals.
  static void ConvertToLargeNumberPrice(uint64_t number, TextLabel* numberText,
                                        LargeNumber& numberLN);
  // The button rule of one upgrade for the current currency.
  void CheckButtonsInteractable(uint64_t price, TextLabel* priceText, GameObject* freeItem,
                                Button* buttonUpgrade, int32_t justBoughtUpgrade, bool justWatchAd);

  void BuyAutoJumpButton();

  // The reward of a watched free-upgrade video for its category: sets the upgrade's free-grant
  // flag, hides its marker and buys again. Any other text pays nothing.
  void OnFreeUpgradeWatched(const std::string& category);
  // Told of every answer of the free-upgrade video, watched or not: another may be asked for.
  void OnFreeUpgradeAnswered();
  // The two above for whoever shows the video: they do nothing once this shop is gone, as the
  // video may answer after it.
  [[nodiscard]] std::function<void(const std::string& category)> FreeUpgradeReward();
  [[nodiscard]] std::function<void()> FreeUpgradeAnswered();

  // What a scene-bound button or a script's "call UpgradesManager.<operation>" runs; false for
  // a name that is not one of the operations above.
  bool RunOperation(std::string_view operation);

  [[nodiscard]] CohortName Cohort() const;

 private:
  [[nodiscard]] KeyValueStore& store() const;
  // The productivity a row multiplies; null while the scene has no building shop.
  [[nodiscard]] float* Productivity(const KindRow& row) const;
  void ComputePrice(Kind kind);
  void Buy(Kind kind);
  // One level: productivity, production, level count, price.
  void Raise(Kind kind, bool granted);
  [[nodiscard]] uint64_t AutoJumpCost() const;
  void StorePaidFlags();

  // The ad manager's reward may outlive this shop.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  // A free-upgrade video was asked for and has not answered yet.
  bool freeOfferAsked_ = false;
};

}  // namespace pitfolk
