#pragma once
// The prize wheel shown when the player catches a fleeing human. The prize is drawn by weight
// first; the wheel then turns four times in two halves and, between them, a segment of the drawn
// kind is swapped under the pointer, so it always stops on the prize. The prize is paid when the
// result pop-up opens; a first spin may be spun again once for a rewarded video.
//
// Operations by concern: reward_wheel_controller.cpp (opening, drawing, turning, closing),
// reward_wheel_controller_rewards.cpp (the four prizes).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "large_number/large_number.h"
#include "platform/scene/component.h"

namespace pitfolk {

class GameEvents;
enum class BuildingKind : std::uint8_t;
enum class UpgradeKind : std::uint8_t;
class Button;
class GameObject;
class Image;
class KeyValueStore;
class GameState;
class ParticleEffect;
class TextLabel;
struct IntKey;

class RewardWheelController : public Component {
 public:
  // Prize kinds.
  static constexpr const char* kMoney = "Money";
  static constexpr const char* kBuild = "Build";
  static constexpr const char* kFever = "Fever";
  static constexpr const char* kUpgrade = "Upgrade";
  // The money prize and the amounts on the money segments: this many seconds of production.
  static constexpr int64_t kMoneyProductionFactor = 10;
  static constexpr float kOpenSeconds = 0.3f;
  static constexpr float kSpinSeconds = 2.0f;
  // Each half ends at four full turns.
  static constexpr float kSpinToDegrees = 1440.0f;
  static constexpr float kPauseSeconds = 0.5f;
  static constexpr float kNoThanksDelaySeconds = 1.5f;
  static constexpr float kCloseSeconds = 0.2f;

  // Prize kinds and weights, in drawing order.
  std::vector<std::pair<std::string, int>> rewardWeight;
  // The wheel's segments, and the prize kind of each, same order.
  std::vector<GameObject*> wheelElement;
  std::vector<std::string> elementType;
  // One icon per entry of elementType.
  std::vector<Image*> elementIcons;
  // Amount labels on the money segments.
  std::vector<TextLabel*> rewardQuantityText;
  // Segment to prize kind, built once from the two lists.
  std::map<const GameObject*, std::string> wheelElementType;
  // The segment under the pointer while the wheel stands at 0 degrees.
  GameObject* selectedObject = nullptr;
  // The turning part that carries the segments.
  GameObject* wheelParent = nullptr;
  GameObject* rewardPopup = nullptr;
  Button* respinButton = nullptr;
  Button* continueButton = nullptr;
  Button* noThanksButton = nullptr;
  TextLabel* rewardnameText = nullptr;
  TextLabel* rewardDescriptionText = nullptr;
  Image* rewardIcon = nullptr;
  // The wheel's screen. The controller lives beside it, not on it, so it answers (and reports)
  // while the wheel is closed.
  GameObject* wheelScreen = nullptr;

 private:
  bool initDone = false;
  bool respinAvailable = false;
  LargeNumber rewardQuantityLN;
  GameState* _gameState = nullptr;

 public:
  // Editor-set: the result shown, the respin asked and the prizes the shops grant go out as
  // events.
  GameEvents* events = nullptr;
  // Editor-set: the burst played as a prize is paid.
  ParticleEffect* particleReward = nullptr;

  void OnFirstFrame() override;
  void Describe(Report& report) const override;

  // Opens the wheel and spins it; `respin`: the result offers one more spin for a video.
  void StartWheel(bool respin);
  // The respin button: asks the ad manager for the respin video.
  void RespinWheel();
  // The closing controls.
  void CloseWheel();

  void Init();
  [[nodiscard]] std::string GetRandomReward();
  void TurnWheelToElement(const std::string& kind);
  void GiveReward(const std::string& kind);
  void BuildReward();
  void UpgradeReward();
  void FeverReward();
  void MoneyReward();
  [[nodiscard]] Image* GetElementIcon(std::string_view kind) const;

  // What a script's "call RewardWheelController.<operation>" runs; false for another name.
  bool RunOperation(std::string_view operation);

  [[nodiscard]] bool GetInitDone() const { return initDone; }
  [[nodiscard]] bool GetRespinAvailable() const { return respinAvailable; }
  // Between StartWheel and the result pop-up.
  [[nodiscard]] bool isSpinning() const { return spinning_; }

 private:
  // The play scene's counts; null in a scene without them, where the wheel pays nothing.
  [[nodiscard]] GameState* State();
  // The second half of the turn, the pause and the result.
  void SwapUnderPointer(const std::string& kind);
  void ShowResult(const std::string& kind);
  void SpinForAWaitingCatch();
  // A building or an upgrade level won: the shops grant it.
  void WinBuilding(BuildingKind building);
  void WinUpgrade(UpgradeKind upgrade);
  void SetTexts(const std::string& description, const std::string& name);
  [[nodiscard]] int32_t Stored(const IntKey& key) const;
  [[nodiscard]] uint64_t MoneyAmount();

  bool spinning_ = false;
  // Catches made while the wheel turned, each a spin of its own after the result is closed.
  int waitingCatches_ = 0;
};

}  // namespace pitfolk
