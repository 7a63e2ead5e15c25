#pragma once
// The moving hole: a second hole the player drags over the crowd for 15 seconds, counting every
// agent it swallows; then a pop-up offers the earnings, or ten times as much for a video. Its
// button is on the HUD once the first objective is reached in the cohorts that have it; its
// cooldown and video skip work as the size boost's. It raises MovingHoleOut and MovingHoleBack,
// hears MovingHoleTouched and AgentSwallowed from the crowd, and asks for its videos with
// BoostVideoAsked.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "large_number/large_number.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace pitfolk {

class Button;
class GameEvents;
class GameObject;
class Image;
class GameState;
class TextLabel;
struct BoostButton;

class MovingHole : public Component {
 public:
  // The hole pulses to this scale of its own and back until it is first dragged.
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseSeconds = 0.5f;
  static constexpr float kTenfold = 10.0f;
  // A free start puts the next interstitial off by this much.
  static constexpr float kFreeStartAdDelaySeconds = 20.0f;
  static constexpr float kHandDelaySeconds = 1.0f;
  static constexpr float kPopUpDelaySeconds = 0.5f;
  static constexpr float kPopUpOpenSeconds = 0.2f;
  static constexpr float kDeclineDelaySeconds = 2.0f;

  // Editor-set.
  GameState* _gameState = nullptr;
  GameEvents* events = nullptr;
  Button* moveHoleButton = nullptr;
  Image* moveHoleLogo = nullptr;
  Image* moveHoleRVIcon = nullptr;
  TextLabel* moveHoleTimer = nullptr;
  GameObject* movingHole = nullptr;
  GameObject* holeCover = nullptr;
  GameObject* MovingHoleFinalPopUp = nullptr;
  GameObject* x10MoveHolePopUp = nullptr;
  TextLabel* amountEarnedText = nullptr;
  TextLabel* humans10xText = nullptr;
  TextLabel* humans10xConfirmedText = nullptr;
  GameObject* noThanksMovingHole = nullptr;
  GameObject* fingerTutoMoveHole = nullptr;
  GameObject* textTutoMoveHole = nullptr;
  glm::vec4 originalColorMoveHoleButton{1.0f};

  // Where every use puts the hole out (the scene file's hole position).
  glm::vec3 startPosition{0.0f};
  // The scene's first use's length; every later use lasts moveHoleSeconds, and the icon's fill
  // shows the share of moveHoleSeconds left. Both are the scene file's.
  float moveHoleTimeLeft = 0.0f;
  float moveHoleSeconds = 0.0f;
  float moveHoleCooldown = 0.0f;
  float moveHoleRemainingCooldown = 0.0f;
  int32_t numStickmanInHole = 0;
  int32_t totalGift = 0;
  // 1 while the use or cooldown under way followed a video skip.
  int32_t watchedAdMoveHole = 0;
  // The player has dragged the hole out: its time runs.
  bool startTimerMoveHole = false;
  bool isMovingHoleActivated = false;
  // The hand hint was started in this scene.
  bool alreadyDone2 = false;

  void Describe(Report& report) const override;

  // One physics step of `dt` seconds: the button's look, then the use or its cooldown.
  void MoveHoleBehaviour(float dt);
  // The HUD button: a free use when cooled down, else the cooldown-skip video.
  void OnMoveHoleButtonClicked();
  // Puts the hole out (the button, or a watched cooldown-skip video).
  void MoveHoleBoost();
  // The final pop-up's keep control: the earnings as they are.
  void KeepEarningsFinalPopUpMoveHole();
  // The final pop-up's tenfold control: asks for the video.
  void MultiplyEarningsFinalPopUpMoveHole();
  // The tenfold reward of a watched video.
  void GrantTenfoldEarnings();
  // A watched video: the cooldown skipped (a use at once) or the tenfold reward.
  void OnVideoWatched(bool tenfold);
  // The crowd: the player first dragged the hole; an agent fell in.
  void OnTouched();
  void OnAgentSwallowed();

  static Routine ShowFinalMoveHolePopUp(MovingHole& hole);
  static Routine ShowHandMoveHole(MovingHole& hole);

  // What a use pays: swallowed × (1 + (rate + 1) × 10 / 100) in single precision, truncated;
  // held at the int range.
  [[nodiscard]] static int32_t Earnings(int32_t swallowed, int32_t perSecond);

  // The store: the cooldown left is saved on the way out and read back on restore, shortened by
  // the absence.
  void StoreCooldown();
  void RestoreCooldown(float absence);
  void RestoreWatchedAd();
  // Earnings the app closed on before they were claimed come back on the result.
  void RestoreUnclaimedEarnings();
  void HideButton();

 private:
  [[nodiscard]] BoostButton ButtonLook() const;
  void EndUse();
  // The earnings on the result's labels, and the result opened.
  void ShowEarnings();
  // Credits a claim and takes the earnings out of the save.
  void Claim(uint64_t amount);

  LargeNumber amountEarnedLN;
  LargeNumber humans10xLN;
};

}  // namespace pitfolk
