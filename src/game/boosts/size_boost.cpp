/*
 * Runs a timed boost as a small state machine that SizeBoostBehaviour steps: boosting, cooling
 * down or ready. StartSizeBoost enters the boost after a free press or a watched video, and
 * EndSizeBoost leaves it for the cooldown. The effect itself lives in the shared GameState, whose
 * colours and production multiplier are changed here and put back at the end. The cooldown left,
 * the video flag and the first-use flag go through the key-value store, so they outlast the scene.
 */
#include "game/boosts/size_boost.h"

#include "game/boosts/boost_button.h"
#include "game/boosts/boost_particles.h"
#include "game/events/game_events.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {
constexpr glm::vec4 kWhite{1.0f};

void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
}  // namespace

void SizeBoost::Describe(Report& report) const {
  report.Field("sizeBoostTimeLeft", sizeBoostTimeLeft);
  report.Field("sizeBoostCooldown", sizeBoostCooldown);
  report.Field("sizeBoostRemainingCooldown", sizeBoostRemainingCooldown);
  report.Field("isSizeBoostActivated", isSizeBoostActivated);
  report.Field("watchedAdSizeBoost", watchedAdSizeBoost);
  report.Field("alreadyDone", alreadyDone);
  report.Label("sizeBoostTimer", sizeBoostTimer);
  report.Label("sizeBoostTimer4mins", sizeBoostTimer4mins);
  report.Active("sizeBoostButton", ObjectOf(sizeBoostButton));
  report.Active("sizeBoostParticlesParent", sizeBoostParticlesParent);
  report.Active("fingerTutoSizeBoost", fingerTutoSizeBoost);
  report.Active("textTutoSizeBoost", textTutoSizeBoost);
  // The button's parts: which of icon, video badge and countdowns show.
  report.Active("sizeBoostLogo", ObjectOf(sizeBoostLogo));
  report.Active("sizeBoostRVIcon", ObjectOf(sizeBoostRVIcon));
  report.Active("sizeBoostTimer", ObjectOf(sizeBoostTimer));
  report.Active("sizeBoostTimer4mins", ObjectOf(sizeBoostTimer4mins));
  if (sizeBoostButton != nullptr) {
    report.Field("sizeBoostButton.interactable", sizeBoostButton->interactable);
  }
}

BoostButton SizeBoost::ButtonLook() const {
  return BoostButton{sizeBoostButton, sizeBoostLogo, sizeBoostRVIcon, sizeBoostTimer,
                     originalColorSizeBoosteButton};
}

void SizeBoost::HideButton() {
  if (sizeBoostButton != nullptr) sizeBoostButton->gameObject().SetActive(false);
}

// The three branches exclude each other, so the cooldown does not run down during a boost and the
// hint is considered only when the button is ready.
void SizeBoost::SizeBoostBehaviour(float dt) {
  const BoostButton button = ButtonLook();
  button.Show(isSizeBoostActivated, sizeBoostRemainingCooldown, watchedAdSizeBoost);

  if (isSizeBoostActivated) {
    // Strictly below zero, and tested before the subtraction: with 0.01 left and a step of 0.02
    // this step still boosts at -0.01, and the next one ends the boost.
    if (sizeBoostTimeLeft < 0.0f) {
      EndSizeBoost();
      return;
    }
    sizeBoostTimeLeft -= dt;
    // No null check is needed here, because StartSizeBoost refuses to set isSizeBoostActivated
    // without a game state.
    _gameState->productionBonusMultiplier = kMultiplier;
    if (sizeBoostTimer4mins != nullptr) {
      sizeBoostTimer4mins->text = BoostButton::CountdownText(sizeBoostTimeLeft);
    }
    // Rewritten every step, so it also covers the fever's colour while both run.
    _gameState->clickedColor = sizeBoostSelectedColor;
    return;
  }
  if (sizeBoostRemainingCooldown > 0.0f) {
    sizeBoostRemainingCooldown -= dt;
    button.Activate();
    return;
  }
  button.Activate();
  Platform& p = platform();
  // Without a store the first use cannot be remembered, so no hint is given at all.
  const bool firstTime =
      p.hasStore() && ReadKey(p.store(), save_keys::kFirstTimeButtonSizeBoost) == 0;
  if (firstTime && !alreadyDone) {
    // Set before the routine starts: this branch runs again on each step of the routine's wait and
    // would otherwise start one hand after another.
    alreadyDone = true;
    StartRoutine(ShowHandSizeBoost(*this));
  }
}

void SizeBoost::EndSizeBoost() {
  isSizeBoostActivated = false;
  // The next boost's length is set here, not in StartSizeBoost, which is how the first boost can
  // have a length of its own.
  sizeBoostTimeLeft = sizeBoostSeconds;
  sizeBoostRemainingCooldown = sizeBoostCooldown;
  if (sizeBoostLogo != nullptr) sizeBoostLogo->fillAmount = 1.0f;
  _gameState->idleColor = kWhite;
  _gameState->clickedColor = _gameState->selectedColor;
  _gameState->productionBonusMultiplier = 1.0f;
  if (sizeBoostTimer4mins != nullptr) sizeBoostTimer4mins->gameObject().SetActive(false);
  BoostParticles::Stop(sizeBoostParticlesParent);
  // Raised last, so subscribers find the colours, multiplier and cooldown already in their
  // after-boost state.
  if (events != nullptr) events->sizeBoostEnded.Raise();
}

void SizeBoost::OnSizeBoostButtonClicked() {
  if (sizeBoostRemainingCooldown <= 0.0f) {
    StartSizeBoost();
    watchedAdSizeBoost = 0;
    SetShown(fingerTutoSizeBoost, false);
    Platform& p = platform();
    if (p.hasStore()) WriteKey(p.store(), save_keys::kWatchedAdSizeBoost, 0);
    return;
  }
  if (events != nullptr) events->boostVideoAsked.Raise({BoostVideo::SizeBoostSkip});
}

void SizeBoost::OnHintDone() {
  SetShown(textTutoSizeBoost, false);
}

void SizeBoost::OnSkipVideoWatched() {
  // Stored as well as set, so that after a restart RestoreWatchedAd still knows that the cooldown
  // being restored followed a video.
  watchedAdSizeBoost = 1;
  if (platform().hasStore()) WriteKey(platform().store(), save_keys::kWatchedAdSizeBoost, 1);
  StartSizeBoost();
}

void SizeBoost::StartSizeBoost() {
  if (_gameState == nullptr) return;
  isSizeBoostActivated = true;
  _gameState->idleColor = sizeBoostColor;
  // Quitting during a boost saves a full cooldown.
  sizeBoostRemainingCooldown = sizeBoostCooldown;
  BoostParticles::Play(sizeBoostParticlesParent);
  if (sizeBoostTimer4mins != nullptr) sizeBoostTimer4mins->gameObject().SetActive(true);
  Platform& p = platform();
  // One key serves both hints: the text shows on the first boost, and writing 1 here also stops a
  // hand that is still waiting in ShowHandSizeBoost.
  if (p.hasStore() && ReadKey(p.store(), save_keys::kFirstTimeButtonSizeBoost) == 0) {
    SetShown(textTutoSizeBoost, true);
    WriteKey(p.store(), save_keys::kFirstTimeButtonSizeBoost, 1);
  }
  if (events != nullptr) events->sizeBoostStarted.Raise();
}

Routine SizeBoost::ShowHandSizeBoost(SizeBoost& boost) {
  co_await Wait(kHandDelaySeconds);
  // A boost started during the wait has taught the button already.
  Platform& p = boost.platform();
  if (p.hasStore() && ReadKey(p.store(), save_keys::kFirstTimeButtonSizeBoost) != 0) co_return;
  SetShown(boost.fingerTutoSizeBoost, true);
}

// Needs a platform with a store; the hasStore() test is left to the caller, here and in the two
// restores.
void SizeBoost::StoreCooldown() {
  WriteKey(platform().store(), save_keys::kSizeBoostCooldown, sizeBoostRemainingCooldown);
}

void SizeBoost::RestoreCooldown(float absence) {
  sizeBoostRemainingCooldown =
      CooldownAfter(ReadKey(platform().store(), save_keys::kSizeBoostCooldown), absence);
}

void SizeBoost::RestoreWatchedAd() {
  watchedAdSizeBoost = ReadKey(platform().store(), save_keys::kWatchedAdSizeBoost);
}

}  // namespace pitfolk
