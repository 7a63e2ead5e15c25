#pragma once
// The size boost: for four minutes every agent credits twice. Its button is on the HUD once the
// population exceeds 1000 in the cohorts that have it; after a boost it cools down, and during
// the cooldown a video may start the next boost at once, every other time only. A hand and a
// text teach the button the first time. It raises SizeBoostStarted and SizeBoostEnded, and asks
// for its cooldown-skip video with BoostVideoAsked.
#include <cstdint>

#include <glm/vec4.hpp>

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

class SizeBoost : public Component {
 public:
  static constexpr float kMultiplier = 2.0f;
  static constexpr float kHandDelaySeconds = 1.0f;

  // Editor-set.
  GameState* _gameState = nullptr;
  GameEvents* events = nullptr;
  Button* sizeBoostButton = nullptr;
  Image* sizeBoostLogo = nullptr;
  Image* sizeBoostRVIcon = nullptr;
  TextLabel* sizeBoostTimer = nullptr;
  TextLabel* sizeBoostTimer4mins = nullptr;
  GameObject* sizeBoostParticlesParent = nullptr;
  GameObject* fingerTutoSizeBoost = nullptr;
  GameObject* textTutoSizeBoost = nullptr;
  glm::vec4 originalColorSizeBoosteButton{1.0f};
  glm::vec4 sizeBoostColor{1.0f};
  glm::vec4 sizeBoostSelectedColor{1.0f};

  // The scene's first boost's length; every later boost lasts sizeBoostSeconds. Both are the
  // scene file's.
  float sizeBoostTimeLeft = 0.0f;
  float sizeBoostSeconds = 0.0f;
  float sizeBoostCooldown = 0.0f;
  bool isSizeBoostActivated = false;
  // 1 while the boost or cooldown under way followed a video skip.
  int32_t watchedAdSizeBoost = 0;
  // The hand hint was started in this scene.
  bool alreadyDone = false;

  void Describe(Report& report) const override;

  // One physics step of `dt` seconds: the button's look, then the boost or its cooldown.
  void SizeBoostBehaviour(float dt);
  // The HUD button: a free boost when cooled down, else the cooldown-skip video.
  void OnSizeBoostButtonClicked();
  // Starts a boost (the button, or a watched cooldown-skip video).
  void StartSizeBoost();
  // The player touched the crowd during a boost: the hint text goes.
  void OnHintDone();
  // The cooldown-skip video was watched: a boost at once.
  void OnSkipVideoWatched();
  // The hand hint over the button, a second after the button is first ready.
  static Routine ShowHandSizeBoost(SizeBoost& boost);

  // The store: the cooldown left is saved on the way out and read back on restore, shortened by
  // the absence.
  void StoreCooldown();
  void RestoreCooldown(float absence);
  void RestoreWatchedAd();

  [[nodiscard]] float GetSizeBoostRemainingCooldown() const { return sizeBoostRemainingCooldown; }
  void HideButton();

 private:
  [[nodiscard]] BoostButton ButtonLook() const;
  void EndSizeBoost();

  float sizeBoostRemainingCooldown = 0.0f;
};

}  // namespace pitfolk
