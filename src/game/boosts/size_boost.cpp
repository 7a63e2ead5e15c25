#include "game/boosts/size_boost.h"

#include "game/ads/ad_manager.h"
#include "game/boosts/boost_button.h"
#include "game/boosts/boost_particles.h"
#include "game/flow/main_scene_manager.h"
#include "game/state/save_keys.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {
constexpr glm::vec4 kWhite{1.0f};

void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
}  // namespace

BoostButton SizeBoost::Button() const {
  return BoostButton{m_.sizeBoostButton, m_.sizeBoostLogo, m_.sizeBoostRVIcon, m_.sizeBoostTimer,
                     m_.originalColorSizeBoosteButton};
}

void SizeBoost::SizeBoostBehaviour(float dt) {
  const BoostButton button = Button();
  button.Show(m_.isSizeBoostActivated, m_.sizeBoostRemainingCooldown, m_.watchedAdSizeBoost);

  if (m_.isSizeBoostActivated) {
    if (m_.sizeBoostTimeLeft < 0.0f) {
      EndSizeBoost();
      return;
    }
    m_.sizeBoostTimeLeft -= dt;
    m_.productionBonusMultiplier = kMultiplier;
    if (m_.sizeBoostTimer4mins != nullptr) {
      m_.sizeBoostTimer4mins->text = BoostButton::CountdownText(m_.sizeBoostTimeLeft);
    }
    // Rewritten every step, so it also covers the fever's colour while both run.
    m_.clickedColor = m_.sizeBoostSelectedColor;
    return;
  }
  if (m_.sizeBoostRemainingCooldown > 0.0f) {
    m_.sizeBoostRemainingCooldown -= dt;
    button.Activate();
    return;
  }
  button.Activate();
  Platform& p = m_.platform();
  const bool firstTime =
      p.hasStore() && ReadKey(p.store(), save_keys::kFirstTimeButtonSizeBoost) == 0;
  if (firstTime && !m_.alreadyDone) {
    m_.alreadyDone = true;
    m_.StartRoutine(ShowHandSizeBoost(m_));
  }
}

void SizeBoost::EndSizeBoost() {
  m_.isSizeBoostActivated = false;
  m_.sizeBoostTimeLeft = kBoostSeconds;
  m_.sizeBoostRemainingCooldown = m_.sizeBoostCooldown;
  if (m_.sizeBoostLogo != nullptr) m_.sizeBoostLogo->fillAmount = 1.0f;
  m_.idleColor = kWhite;
  m_.clickedColor = m_.selectedColor;
  m_.productionBonusMultiplier = 1.0f;
  if (m_.sizeBoostTimer4mins != nullptr) m_.sizeBoostTimer4mins->gameObject().SetActive(false);
  BoostParticles::Stop(m_.sizeBoostParticlesParent);
}

void SizeBoost::OnSizeBoostButtonClicked() {
  if (m_.sizeBoostRemainingCooldown <= 0.0f) {
    StartSizeBoost();
    m_.watchedAdSizeBoost = 0;
    SetShown(m_.fingerTutoSizeBoost, false);
    Platform& p = m_.platform();
    if (p.hasStore()) WriteKey(p.store(), save_keys::kWatchedAdSizeBoost, 0);
    return;
  }
  if (m_._adManager != nullptr) m_._adManager->OnSkipBoostCooldownClicked();
}

void SizeBoost::StartSizeBoost() {
  m_.isSizeBoostActivated = true;
  m_.idleColor = m_.sizeBoostColor;
  // Quitting during a boost saves a full cooldown.
  m_.sizeBoostRemainingCooldown = m_.sizeBoostCooldown;
  BoostParticles::Play(m_.sizeBoostParticlesParent);
  if (m_.sizeBoostTimer4mins != nullptr) m_.sizeBoostTimer4mins->gameObject().SetActive(true);
  Platform& p = m_.platform();
  if (p.hasStore() && ReadKey(p.store(), save_keys::kFirstTimeButtonSizeBoost) == 0) {
    SetShown(m_.textTutoSizeBoost, true);
    WriteKey(p.store(), save_keys::kFirstTimeButtonSizeBoost, 1);
  }
}

Routine SizeBoost::ShowHandSizeBoost(MainSceneManager& main) {
  co_await Wait(kHandDelaySeconds);
  // A boost started during the wait has taught the button already.
  Platform& p = main.platform();
  if (p.hasStore() && ReadKey(p.store(), save_keys::kFirstTimeButtonSizeBoost) != 0) co_return;
  SetShown(main.fingerTutoSizeBoost, true);
}

}  // namespace pitfolk
