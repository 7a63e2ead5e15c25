#include "game/boosts/moving_hole.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/ads/ad_manager.h"
#include "game/boosts/boost_button.h"
#include "game/flow/main_scene_manager.h"
#include "game/state/save_keys.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/image.h"

namespace pitfolk {

namespace {
void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

bool FirstTimeButton(Platform& p) {
  return p.hasStore() && ReadKey(p.store(), save_keys::kFirstTimeButtonMoveHole) == 0;
}
}  // namespace

int32_t MovingHole::Earnings(int32_t swallowed, int32_t perSecond) {
  const float factor = 1.0f + (static_cast<float>(perSecond) + 1.0f) * 10.0f / 100.0f;
  const float gift = static_cast<float>(swallowed) * factor;
  // A gift past the int range (or below 0) would wrap once credited.
  if (!(gift > 0.0f)) return 0;
  if (gift >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(gift);
}

BoostButton MovingHole::Button() const {
  return BoostButton{m_.moveHoleButton, m_.moveHoleLogo, m_.moveHoleRVIcon, m_.moveHoleTimer,
                     m_.originalColorMoveHoleButton};
}

void MovingHole::MoveHoleBehaviour(float dt) {
  const BoostButton button = Button();
  button.Show(m_.isMovingHoleActivated, m_.moveHoleRemainingCooldown, m_.watchedAdMoveHole);

  if (m_.isMovingHoleActivated) {
    if (m_.moveHoleTimeLeft < 0.0f) {
      EndUse();
      return;
    }
    // Out but not touched yet: it waits, however long, reminding the player now and then.
    if (!m_.startTimerMoveHole) {
      m_.moveHoleUntouchedSeconds += dt;
      if (m_.moveHoleUntouchedSeconds >= kHintAgainSeconds) {
        m_.moveHoleUntouchedSeconds = 0.0f;
        SetShown(m_.textTutoMoveHole, true);
      }
      return;
    }
    m_.moveHoleTimeLeft -= dt;
    if (m_.moveHoleLogo != nullptr) {
      m_.moveHoleLogo->fillAmount = std::clamp(m_.moveHoleTimeLeft / kUseSeconds, 0.0f, 1.0f);
    }
    // Nothing left to swallow: the use ends on the next step.
    if (m_.listStickmanInGame.empty()) m_.moveHoleTimeLeft = -1.0f;
    return;
  }
  if (m_.moveHoleRemainingCooldown > 0.0f) {
    m_.moveHoleRemainingCooldown -= dt;
    button.Activate();
    return;
  }
  button.Activate();
  if (FirstTimeButton(m_.platform()) && !m_.alreadyDone2) {
    m_.alreadyDone2 = true;
    m_.StartRoutine(ShowHandMoveHole(m_));
  }
}

void MovingHole::EndUse() {
  m_.isMovingHoleActivated = false;
  m_.moveHoleTimeLeft = kUseSeconds;
  m_.moveHoleRemainingCooldown = m_.moveHoleCooldown;
  if (m_.moveHoleLogo != nullptr) m_.moveHoleLogo->fillAmount = 1.0f;
  SetShown(m_.movingHole, false);
  SetShown(m_.holeCover, false);
  m_.startTimerMoveHole = false;
  m_.totalGift = Earnings(m_.numStickmanInHole, m_.numStickmanInstantiatedPerSec);
  const uint64_t gift = static_cast<uint64_t>(m_.totalGift);
  MainSceneManager::ConvertToLargeNumberCurrency(gift, m_.amountEarnedText, m_.amountEarnedLN);
  MainSceneManager::ConvertToLargeNumberCurrency(10 * gift, m_.humans10xText, m_.humans10xLN);
  MainSceneManager::ConvertToLargeNumberCurrency(10 * gift, m_.humans10xConfirmedText,
                                                 m_.humans10xLN);
  m_.StartRoutine(ShowFinalMoveHolePopUp(m_));
}

void MovingHole::OnMoveHoleButtonClicked() {
  if (m_.moveHoleRemainingCooldown <= 0.0f) {
    MoveHoleBoost();
    SetShown(m_.fingerTutoMoveHole, false);
    m_.watchedAdMoveHole = 0;
    Platform& p = m_.platform();
    if (p.hasStore()) WriteKey(p.store(), save_keys::kWatchedAdMoveHole, 0);
    if (AdManager* ads = m_._adManager) {
      ads->timeLeftSinceLastAd += kFreeStartAdDelaySeconds;
      ads->timeSinceStartedGame += kFreeStartAdDelaySeconds;
    }
    return;
  }
  if (m_._adManager != nullptr) m_._adManager->OnMoveHoleCooldownClicked();
}

void MovingHole::MoveHoleBoost() {
  Platform& p = m_.platform();
  if (GameObject* hole = m_.movingHole) {
    hole->transform().SetPosition(kStartPosition);
    SetShown(m_.holeCover, true);
    hole->SetActive(true);
    // A pulse left from a use whose hole was never dragged would fight the new one.
    p.tweens.Kill(*hole);
    p.tweens.Scale(*hole, hole->transform().localScale() * kPulseScale, kPulseSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
  } else {
    SetShown(m_.holeCover, true);
  }
  m_.isMovingHoleActivated = true;
  m_.moveHoleUntouchedSeconds = 0.0f;
  // Quitting during a use saves a full cooldown.
  m_.moveHoleRemainingCooldown = m_.moveHoleCooldown;
  if (FirstTimeButton(p)) {
    SetShown(m_.textTutoMoveHole, true);
    WriteKey(p.store(), save_keys::kFirstTimeButtonMoveHole, 1);
  }
}

void MovingHole::KeepEarningsFinalPopUpMoveHole() {
  m_.UpdateUI(static_cast<uint64_t>(std::max(m_.totalGift, 0)));
  SetShown(m_.MovingHoleFinalPopUp, false);
  m_.totalGift = 0;
  m_.numStickmanInHole = 0;
}

void MovingHole::MultiplyEarningsFinalPopUpMoveHole() {
  if (m_._adManager != nullptr) m_._adManager->OnMultiplyMoveHoleEarningsClicked();
}

void MovingHole::GrantTenfoldEarnings() {
  m_.UpdateUI(10 * static_cast<uint64_t>(std::max(m_.totalGift, 0)));
  SetShown(m_.MovingHoleFinalPopUp, false);
  SetShown(m_.x10MoveHolePopUp, true);
  m_.totalGift = 0;
  m_.numStickmanInHole = 0;
}

Routine MovingHole::ShowFinalMoveHolePopUp(MainSceneManager& main) {
  SetShown(main.noThanksMovingHole, false);
  co_await Wait(kPopUpDelaySeconds);
  if (GameObject* popUp = main.MovingHoleFinalPopUp) {
    popUp->transform().SetLocalScale(glm::vec3(0.0f));
    popUp->SetActive(true);
    main.platform().tweens.Scale(*popUp, glm::vec3(1.0f), kPopUpOpenSeconds).SetEase(Ease::Linear);
    main.platform().audio.Play(SoundCue::Reward);
  }
  co_await Wait(kDeclineDelaySeconds);
  SetShown(main.noThanksMovingHole, true);
}

Routine MovingHole::ShowHandMoveHole(MainSceneManager& main) {
  co_await Wait(kHandDelaySeconds);
  // A use started during the wait has taught the button already.
  if (!FirstTimeButton(main.platform())) co_return;
  SetShown(main.fingerTutoMoveHole, true);
}

}  // namespace pitfolk
