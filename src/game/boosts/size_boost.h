#pragma once
// The size boost: for four minutes every agent credits twice. Its button is on the HUD once the
// population exceeds 1000 in the cohorts that have it; after a boost it cools down, and during
// the cooldown a video may start the next boost at once, every other time only. A hand and a
// text teach the button the first time. The state is the controller's; this is its logic.
#include "platform/routine/routine.h"

namespace pitfolk {

class MainSceneManager;
struct BoostButton;

class SizeBoost {
 public:
  // Every boost after the scene's first lasts this long.
  static constexpr float kBoostSeconds = 240.0f;
  static constexpr float kMultiplier = 2.0f;
  static constexpr float kHandDelaySeconds = 1.0f;

  explicit SizeBoost(MainSceneManager& main) : m_(main) {}

  // One physics step of `dt` seconds: the button's look, then the boost or its cooldown.
  void SizeBoostBehaviour(float dt);
  // The HUD button: a free boost when cooled down, else the cooldown-skip video.
  void OnSizeBoostButtonClicked();
  // Starts a boost (the button, or a watched cooldown-skip video).
  void StartSizeBoost();
  // The hand hint over the button, a second after the button is first ready.
  static Routine ShowHandSizeBoost(MainSceneManager& main);

 private:
  [[nodiscard]] BoostButton Button() const;
  void EndSizeBoost();

  MainSceneManager& m_;
};

}  // namespace pitfolk
