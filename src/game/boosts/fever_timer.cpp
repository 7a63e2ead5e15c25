/*
 * Carries a fever from start to end around one flag, isFeverActivated. StartFever sets the flag,
 * the multiplier and the colour, Tick spends feverTimeLeft, and EndFever puts everything back and
 * refills the time, which is why a start never sets it. The pop-up runs as a routine of its own
 * once the fever is over.
 */
#include "game/boosts/fever_timer.h"

#include <algorithm>

#include "game/boosts/boost_button.h"
#include "game/boosts/boost_particles.h"
#include "game/events/game_events.h"
#include "game/state/game_state.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"

namespace pitfolk {

void FeverTimer::Describe(Report& report) const {
  report.Field("feverTimeLeft", feverTimeLeft);
  report.Field("isFeverActivated", isFeverActivated);
  report.Field("alreadyShown", alreadyShown);
  report.Active("feverButton", feverButton);
  if (feverImageButton != nullptr) {
    report.Field("feverImageButton.fillAmount", feverImageButton->fillAmount);
  }
}

// A start during a running fever does not lengthen it, as feverTimeLeft is left alone, but
// feverStarted is raised again.
void FeverTimer::StartFever() {
  if (_gameState == nullptr) return;
  isFeverActivated = true;
  _gameState->productionBonusMultiplier = kMultiplier;
  _gameState->clickedColor = feverColor;
  BoostParticles::Play(sizeBoostParticlesParent);
  if (events != nullptr) events->feverStarted.Raise();
}

void FeverTimer::Tick(float dt) {
  if (!isFeverActivated || _gameState == nullptr) return;
  // Tested before the time is spent: with 0.01 s left, a step of 0.02 s leaves -0.01 and still
  // counts as fever, and the next step ends it.
  if (feverTimeLeft < 0.0f) {
    EndFever();
    return;
  }
  // Asked on every step, so a fever started by any path (button, prize, restore) has its beat.
  platform().audio.SetLoop(SoundCue::FeverLoop, true);
  feverTimeLeft -= dt;
  if (feverImageButton != nullptr) {
    feverImageButton->fillAmount = FillLeft(feverTimeLeft, feverSeconds);
  }
  _gameState->productionBonusMultiplier = kMultiplier;
}

void FeverTimer::EndFever() {
  if (feverButton != nullptr) feverButton->SetActive(false);
  // The double-up is offered after every other fever.
  if (!alreadyShown) {
    StartRoutine(ShowFeverPopUp(*this));
    alreadyShown = true;
  } else {
    alreadyShown = false;
  }
  isFeverActivated = false;
  platform().audio.SetLoop(SoundCue::FeverLoop, false);
  feverTimeLeft = feverSeconds;
  if (feverImageButton != nullptr) feverImageButton->fillAmount = 1.0f;
  _gameState->productionBonusMultiplier = 1.0f;
  // Read at the end, so a selection changed during the fever is the one that comes back.
  _gameState->clickedColor = _gameState->selectedColor;
  BoostParticles::Stop(sizeBoostParticlesParent);
  if (events != nullptr) events->feverEnded.Raise();
}

void FeverTimer::OnDoubleUpWatched() {
  if (feverButton != nullptr) feverButton->SetActive(true);
}

// The decline button is hidden before the first wait, so the pop-up cannot open with it still
// showing from an earlier offer. Its 2 s include the 0.2 s the pop-up takes to open.
Routine FeverTimer::ShowFeverPopUp(FeverTimer& fever) {
  if (fever.noThanksButton != nullptr) fever.noThanksButton->SetActive(false);
  co_await Wait(kPopUpDelaySeconds);
  if (GameObject* popUp = fever.FeverPopUp) {
    popUp->transform().SetLocalScale(glm::vec3(0.0f));
    popUp->SetActive(true);
    fever.platform().tweens.Scale(*popUp, glm::vec3(1.0f), kPopUpOpenSeconds).SetEase(Ease::Linear);
  }
  co_await Wait(kDeclineDelaySeconds);
  if (fever.noThanksButton != nullptr) fever.noThanksButton->SetActive(true);
}

}  // namespace pitfolk
