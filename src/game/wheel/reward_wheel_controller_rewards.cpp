// The four prizes of the wheel: a building, an upgrade level, a fever, or ten seconds of
// production in DNA. Buildings and upgrades go to the shops as events, which they grant (no
// payment, no paid flag); the higher kinds can be won once the player owns the kind below them.

#include "game/events/game_events.h"
#include "game/state/current_scene.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/wheel/reward_wheel_controller.h"
#include "platform/particle_effect.h"
#include "platform/platform.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {

constexpr const char* kYouWon = "You won :";

// Draw limits: the draw runs over [0, limit), so a kind is reachable once the limit passes the
// start of its range.
constexpr int kBuildLimitWithFactory = 100;
constexpr int kBuildLimitWithLaboratory = 83;
constexpr int kFactoryFrom = 84;
constexpr int kLaboratoryFrom = 56;
constexpr int kUpgradeLimitWithFactory = 100;
constexpr int kUpgradeLimitWithLaboratory = 90;
constexpr int kUpgradeLimitWithCouple = 65;
constexpr int kFactoryUpgradeFrom = 91;
constexpr int kLaboratoryUpgradeFrom = 66;
constexpr int kCoupleUpgradeFrom = 41;
// With nothing owned the draw is always 0: the lowest kind.
constexpr int kNothingOwnedLimit = 1;

}  // namespace

int32_t RewardWheelController::Stored(const IntKey& key) const {
  const Platform& p = platform();
  return p.hasStore() ? ReadKey(p.store(), key) : key.def;
}

void RewardWheelController::SetTexts(const std::string& description, const std::string& name) {
  if (rewardDescriptionText != nullptr) rewardDescriptionText->text = description;
  if (rewardnameText != nullptr) rewardnameText->text = name;
}

void RewardWheelController::GiveReward(const std::string& kind) {
  if (State() != nullptr && particleReward != nullptr) particleReward->Play();
  platform().audio.Play(SoundCue::Reward);
  if (kind == kBuild) {
    BuildReward();
  } else if (kind == kUpgrade) {
    UpgradeReward();
  } else if (kind == kFever) {
    FeverReward();
  } else {
    MoneyReward();
  }
}

void RewardWheelController::WinBuilding(BuildingKind building) {
  if (State() != nullptr && events != nullptr) events->buildingPrizeWon.Raise({building});
}

void RewardWheelController::WinUpgrade(UpgradeKind upgrade) {
  if (State() != nullptr && events != nullptr) events->upgradePrizeWon.Raise({upgrade});
}

void RewardWheelController::BuildReward() {
  if (rewardDescriptionText != nullptr) rewardDescriptionText->text = kYouWon;
  int limit = kNothingOwnedLimit;
  if (Stored(save_keys::kFactoriesOwned) > 0) {
    limit = kBuildLimitWithFactory;
  } else if (Stored(save_keys::kLaboratoriesOwned) > 0) {
    limit = kBuildLimitWithLaboratory;
  }
  const int r = platform().random.Range(0, limit);
  const bool main = StoredSceneIsMain(platform());
  if (r >= kFactoryFrom) {
    WinBuilding(BuildingKind::Factory);
    SetTexts(kYouWon, main ? "1 Factory!!" : "1 Mill!!");
  } else if (r >= kLaboratoryFrom) {
    WinBuilding(BuildingKind::Laboratory);
    SetTexts(kYouWon, main ? "1 Laboratory!!" : "1 Incubator!!");
  } else {
    WinBuilding(BuildingKind::Couple);
    SetTexts(kYouWon, main ? "1 Couple!!" : "1 Nursery!!");
  }
}

void RewardWheelController::UpgradeReward() {
  int limit = kNothingOwnedLimit;
  if (Stored(save_keys::kFactoriesUpgradesOwned) > 0) {
    limit = kUpgradeLimitWithFactory;
  } else if (Stored(save_keys::kLaboratoriesUpgradesOwned) > 0) {
    limit = kUpgradeLimitWithLaboratory;
  } else if (Stored(save_keys::kCouplesUpgradesOwned) > 0) {
    limit = kUpgradeLimitWithCouple;
  }
  const int r = platform().random.Range(0, limit);
  const bool main = StoredSceneIsMain(platform());
  if (r >= kFactoryUpgradeFrom) {
    WinUpgrade(UpgradeKind::Factory);
    SetTexts(kYouWon, main ? "1 Factory speed up!!" : "1 Mill speed up!!");
  } else if (r >= kLaboratoryUpgradeFrom) {
    WinUpgrade(UpgradeKind::Laboratory);
    SetTexts(kYouWon, main ? "1 Laboratory speed up!!" : "1 Incubator speed up!!");
  } else if (r >= kCoupleUpgradeFrom) {
    WinUpgrade(UpgradeKind::Couple);
    SetTexts(kYouWon, main ? "1 Couple speed up!!" : "1 Nursery speed up!!");
  } else {
    WinUpgrade(UpgradeKind::Finger);
    SetTexts(kYouWon, "1 Finger speed up!!");
  }
}

void RewardWheelController::FeverReward() {
  if (events != nullptr) events->feverPrizeWon.Raise();
  SetTexts(kYouWon, "1 Fever!");
}

uint64_t RewardWheelController::MoneyAmount() {
  const GameState* s = State();
  // A damaged negative rate pays nothing rather than wrapping around.
  const int64_t rate = s != nullptr ? s->numStickmanInstantiatedPerSec : 0;
  return rate > 0 ? static_cast<uint64_t>(rate * kMoneyProductionFactor) : 0;
}

void RewardWheelController::MoneyReward() {
  const uint64_t amount = MoneyAmount();
  if (State() != nullptr) {
    // Only the currency grows; held at the top of its range.
    _gameState->currency = GameState::SaturatingAdd(_gameState->currency, amount);
    GameState::ConvertToLargeNumberCurrency(_gameState->currency, _gameState->currencyText,
                                            _gameState->currencyLN);
    // Stored at once, as a purchase is, so a prize is not lost to a stop before the next save.
    if (platform().hasStore()) _gameState->StoreCurrencyCount();
  }
  if (rewardDescriptionText != nullptr) rewardDescriptionText->text = kYouWon;
  if (rewardnameText != nullptr) {
    GameState::ConvertToLargeNumberCurrency(amount, rewardnameText, rewardQuantityLN);
    rewardnameText->text += " DNA";
  }
}

}  // namespace pitfolk
