#pragma once
// The moving hole: a second hole the player drags over the crowd for 15 seconds, counting every
// agent it swallows; then a pop-up offers the earnings, or ten times as much for a video. Its
// button is on the HUD once the first objective is reached in the cohorts that have it; its
// cooldown and video skip work as the size boost's. The state is the controller's; this is its
// logic.
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/routine/routine.h"

namespace pitfolk {

class MainSceneManager;
struct BoostButton;

class MovingHole {
 public:
  static constexpr float kUseSeconds = 15.0f;
  // Where the hole comes out: in the crowd, where it has something to swallow.
  static constexpr glm::vec3 kStartPosition{0.05f, 0.73f, 0.85f};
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
  // A hole out this long and never touched shows its hint again: a player who has not found
  // it would otherwise wait forever, since nothing spawns meanwhile.
  static constexpr float kHintAgainSeconds = 5.0f;

  explicit MovingHole(MainSceneManager& main) : m_(main) {}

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

  static Routine ShowFinalMoveHolePopUp(MainSceneManager& main);
  static Routine ShowHandMoveHole(MainSceneManager& main);

  // What a use pays: swallowed × (1 + (rate + 1) × 10 / 100) in single precision, truncated;
  // held at the int range.
  [[nodiscard]] static int32_t Earnings(int32_t swallowed, int32_t perSecond);

 private:
  [[nodiscard]] BoostButton Button() const;
  void EndUse();

  MainSceneManager& m_;
};

}  // namespace pitfolk
