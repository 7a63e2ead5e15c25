#include "game/boosts/fever_timer.h"

#include <algorithm>

#include "game/ads/ad_manager.h"
#include "game/boosts/boost_particles.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"

namespace pitfolk {

void FeverTimer::Tick(float dt) {
  if (!m_.isFeverActivated) return;
  if (m_.feverTimeLeft < 0.0f) {
    EndFever();
    return;
  }
  if (m_._adManager != nullptr) m_._adManager->timerPaused = true;
  // Asked on every step, so a fever started by any path (button, prize, restore) has its beat.
  m_.platform().audio.SetLoop(SoundCue::FeverLoop, true);
  m_.feverTimeLeft -= dt;
  if (m_.feverImageButton != nullptr) {
    m_.feverImageButton->fillAmount = std::clamp(m_.feverTimeLeft / kFeverSeconds, 0.0f, 1.0f);
  }
  m_.productionBonusMultiplier = kMultiplier;
}

void FeverTimer::EndFever() {
  if (m_._adManager != nullptr) m_._adManager->timerPaused = false;
  if (m_.feverButton != nullptr) m_.feverButton->SetActive(false);
  // The double-up is offered after every other fever.
  if (!m_.alreadyShown) {
    m_.StartRoutine(ShowFeverPopUp(m_));
    m_.alreadyShown = true;
  } else {
    m_.alreadyShown = false;
  }
  m_.isFeverActivated = false;
  m_.platform().audio.SetLoop(SoundCue::FeverLoop, false);
  m_.feverTimeLeft = kFeverSeconds;
  if (m_.feverImageButton != nullptr) m_.feverImageButton->fillAmount = 1.0f;
  m_.productionBonusMultiplier = 1.0f;
  m_.clickedColor = m_.selectedColor;
  BoostParticles::Stop(m_.sizeBoostParticlesParent);
}

Routine FeverTimer::ShowFeverPopUp(MainSceneManager& main) {
  UIManager* ui = main.uiManager;
  if (ui == nullptr) co_return;
  if (ui->noThanksButton != nullptr) ui->noThanksButton->SetActive(false);
  co_await Wait(kPopUpDelaySeconds);
  if (GameObject* popUp = ui->FeverPopUp) {
    popUp->transform().SetLocalScale(glm::vec3(0.0f));
    popUp->SetActive(true);
    main.platform().tweens.Scale(*popUp, glm::vec3(1.0f), kPopUpOpenSeconds).SetEase(Ease::Linear);
  }
  co_await Wait(kDeclineDelaySeconds);
  if (ui->noThanksButton != nullptr) ui->noThanksButton->SetActive(true);
}

}  // namespace pitfolk
