/*
 * Takes the moving hole from the button press to the payout. A free press or a watched video
 * starts a use; MoveHoleBehaviour, called on each step, waits for the first touch, spends the
 * time, ends the use and then runs the cooldown down. Agents swallowed meanwhile are counted,
 * priced into totalGift when the use ends, and kept in the store until Claim pays them, plain or
 * tenfold. The button's look is derived from this state on each step.
 */
#include "game/boosts/moving_hole.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/boosts/boost_button.h"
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
void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// False without a store, so no first-use hints are given then, and a caller that gets true may
// write to the store without testing for it again.
bool FirstTimeButton(Platform& p) {
  return p.hasStore() && ReadKey(p.store(), save_keys::kFirstTimeButtonMoveHole) == 0;
}
}  // namespace

// Every swallowed agent pays 1 plus a tenth for each unit of perSecond + 1. With 20 swallowed at 4
// per second the factor is 1 + 5 * 10 / 100 = 1.5 and the gift 30; a fraction is cut off.
int32_t MovingHole::Earnings(int32_t swallowed, int32_t perSecond) {
  const float factor = 1.0f + (static_cast<float>(perSecond) + 1.0f) * 10.0f / 100.0f;
  const float gift = static_cast<float>(swallowed) * factor;
  // A gift past the int range (or below 0) would wrap once credited.
  if (!(gift > 0.0f)) return 0;
  // As a float the int32_t maximum rounds up to 2147483648, so the test must be >= to keep that
  // value from the cast below.
  if (gift >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(gift);
}

void MovingHole::Describe(Report& report) const {
  report.Field("moveHoleTimeLeft", moveHoleTimeLeft);
  report.Field("moveHoleCooldown", moveHoleCooldown);
  report.Field("moveHoleRemainingCooldown", moveHoleRemainingCooldown);
  report.Field("numStickmanInHole", numStickmanInHole);
  report.Field("totalGift", totalGift);
  report.Field("watchedAdMoveHole", watchedAdMoveHole);
  report.Field("startTimerMoveHole", startTimerMoveHole);
  report.Field("isMovingHoleActivated", isMovingHoleActivated);
  report.Field("alreadyDone2", alreadyDone2);
  report.Label("amountEarnedText", amountEarnedText);
  report.Label("humans10xText", humans10xText);
  report.Label("humans10xConfirmedText", humans10xConfirmedText);
  report.Label("moveHoleTimer", moveHoleTimer);
  report.Active("moveHoleButton", ObjectOf(moveHoleButton));
  report.Active("movingHole", movingHole);
  report.Active("holeCover", holeCover);
  report.Active("MovingHoleFinalPopUp", MovingHoleFinalPopUp);
  report.Active("x10MoveHolePopUp", x10MoveHolePopUp);
  report.Active("noThanksMovingHole", noThanksMovingHole);
  report.Active("fingerTutoMoveHole", fingerTutoMoveHole);
  report.Active("textTutoMoveHole", textTutoMoveHole);
  // The button's parts: which of icon, video badge and countdown show, and the fill.
  report.Active("moveHoleLogo", ObjectOf(moveHoleLogo));
  report.Active("moveHoleRVIcon", ObjectOf(moveHoleRVIcon));
  report.Active("moveHoleTimer", ObjectOf(moveHoleTimer));
  if (moveHoleButton != nullptr) {
    report.Field("moveHoleButton.interactable", moveHoleButton->interactable);
  }
  if (moveHoleLogo != nullptr) report.Field("moveHoleLogo.fillAmount", moveHoleLogo->fillAmount);
}

void MovingHole::HideButton() {
  if (moveHoleButton != nullptr) moveHoleButton->gameObject().SetActive(false);
}

void MovingHole::StoreCooldown() {
  WriteKey(platform().store(), save_keys::kMoveHoleCooldown, moveHoleRemainingCooldown);
}

// Time away counts towards the cooldown: 120 s stored and 50 s away leave 70 s, and an absence
// longer than the stored time leaves the hole ready.
void MovingHole::RestoreCooldown(float absence) {
  moveHoleRemainingCooldown =
      CooldownAfter(ReadKey(platform().store(), save_keys::kMoveHoleCooldown), absence);
}

// Brings back whether a video was already used, so closing the app does not make a cooldown
// skippable again.
void MovingHole::RestoreWatchedAd() {
  watchedAdMoveHole = ReadKey(platform().store(), save_keys::kWatchedAdMoveHole);
}

BoostButton MovingHole::ButtonLook() const {
  return BoostButton{moveHoleButton, moveHoleLogo, moveHoleRVIcon, moveHoleTimer,
                     originalColorMoveHoleButton};
}

void MovingHole::MoveHoleBehaviour(float dt) {
  const BoostButton button = ButtonLook();
  // Drawn from the state the previous step left; a use or cooldown that ends below changes the
  // button on the next step.
  button.Show(isMovingHoleActivated, moveHoleRemainingCooldown, watchedAdMoveHole);

  // This branch always returns before the cooldown code, so the cooldown stands still while the
  // hole is out.
  if (isMovingHoleActivated) {
    // Tested before the time is spent, so the step that goes below 0 is still part of the use. The
    // -1 set below when no agents are left relies on this to end the use.
    if (moveHoleTimeLeft < 0.0f) {
      EndUse();
      return;
    }
    // Out but not touched yet: it waits, however long. Its text hint taught the first use only.
    if (!startTimerMoveHole) return;
    moveHoleTimeLeft -= dt;
    if (moveHoleLogo != nullptr) {
      moveHoleLogo->fillAmount = FillLeft(moveHoleTimeLeft, moveHoleSeconds);
    }
    // Nothing left to swallow: the use ends on the next step.
    if (_gameState != nullptr && _gameState->listStickmanInGame.empty()) moveHoleTimeLeft = -1.0f;
    return;
  }
  if (moveHoleRemainingCooldown > 0.0f) {
    moveHoleRemainingCooldown -= dt;
    // HideButton may have switched the button off before the first objective was reached, so it is
    // switched on again here and in the ready state.
    button.Activate();
    return;
  }
  button.Activate();
  // The stored flag stays 0 until the first use, so without alreadyDone2 each ready step would
  // start another hand routine.
  if (FirstTimeButton(platform()) && !alreadyDone2) {
    alreadyDone2 = true;
    StartRoutine(ShowHandMoveHole(*this));
  }
}

void MovingHole::EndUse() {
  isMovingHoleActivated = false;
  moveHoleTimeLeft = moveHoleSeconds;
  moveHoleRemainingCooldown = moveHoleCooldown;
  if (moveHoleLogo != nullptr) moveHoleLogo->fillAmount = 1.0f;
  SetShown(movingHole, false);
  SetShown(holeCover, false);
  startTimerMoveHole = false;
  // The rate is read as the use ends, so the whole count is paid at the final rate, whatever it
  // was when the hole came out.
  totalGift = Earnings(numStickmanInHole, _gameState->numStickmanInstantiatedPerSec);
  // Kept until claimed, as a pending fever is: the app may close with the result open.
  Platform& p = platform();
  if (p.hasStore()) WriteKey(p.store(), save_keys::kUnclaimedMoveHoleEarnings, totalGift);
  if (events != nullptr) events->movingHoleBack.Raise();
  ShowEarnings();
}

void MovingHole::ShowEarnings() {
  // Widened to 64 bits before the tenfold is taken: a gift of 300,000,000 makes 3,000,000,000,
  // which an int32_t cannot hold.
  const uint64_t gift = static_cast<uint64_t>(std::max(totalGift, 0));
  GameState::ConvertToLargeNumberCurrency(gift, amountEarnedText, amountEarnedLN);
  GameState::ConvertToLargeNumberCurrency(10 * gift, humans10xText, humans10xLN);
  // Filled in together with the offer, because GrantTenfoldEarnings only shows its pop-up and
  // writes no label.
  GameState::ConvertToLargeNumberCurrency(10 * gift, humans10xConfirmedText, humans10xLN);
  StartRoutine(ShowFinalMoveHolePopUp(*this));
}

void MovingHole::RestoreUnclaimedEarnings() {
  // Earnings in memory are the ones on the result now; none there and some in the store means
  // the app closed before they were claimed.
  Platform& p = platform();
  if (totalGift != 0 || isMovingHoleActivated || !p.hasStore()) return;
  const int32_t unclaimed = ReadKey(p.store(), save_keys::kUnclaimedMoveHoleEarnings);
  if (unclaimed <= 0) return;
  totalGift = unclaimed;
  ShowEarnings();
}

// Both payouts end here. With totalGift cleared, a second claim comes to 0 even in a scene without
// a store, and the next use counts its agents from 0.
void MovingHole::Claim(uint64_t amount) {
  _gameState->UpdateUI(amount);
  totalGift = 0;
  numStickmanInHole = 0;
  Platform& p = platform();
  if (!p.hasStore()) return;
  // The counts are saved in the frame the earnings leave the save: credited once, whenever the
  // app closes.
  WriteKey(p.store(), save_keys::kUnclaimedMoveHoleEarnings, 0);
  _gameState->StoreStickmanCount();
  _gameState->StoreCurrencyCount();
}

// A ready hole starts at once and clears the video mark, so the cooldown that follows may be
// skipped. During a cooldown the press only asks for the video; the use starts in OnVideoWatched.
void MovingHole::OnMoveHoleButtonClicked() {
  if (moveHoleRemainingCooldown <= 0.0f) {
    MoveHoleBoost();
    SetShown(fingerTutoMoveHole, false);
    watchedAdMoveHole = 0;
    Platform& p = platform();
    if (p.hasStore()) WriteKey(p.store(), save_keys::kWatchedAdMoveHole, 0);
    if (events != nullptr) events->interstitialPutOff.Raise({kFreeStartAdDelaySeconds});
    return;
  }
  if (events != nullptr) events->boostVideoAsked.Raise({BoostVideo::MoveHoleSkip});
}

void MovingHole::MoveHoleBoost() {
  Platform& p = platform();
  if (GameObject* hole = movingHole) {
    hole->transform().SetPosition(startPosition);
    SetShown(holeCover, true);
    hole->SetActive(true);
    // A pulse left from a use whose hole was never dragged would fight the new one.
    p.tweens.Kill(*hole);
    p.tweens.Scale(*hole, hole->transform().localScale() * kPulseScale, kPulseSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
  } else {
    SetShown(holeCover, true);
  }
  isMovingHoleActivated = true;
  // Quitting during a use saves a full cooldown.
  moveHoleRemainingCooldown = moveHoleCooldown;
  // The key is written as the first use starts, not when it ends, so the hints do not return if
  // the app closes while the hole is out.
  if (FirstTimeButton(p)) {
    SetShown(textTutoMoveHole, true);
    WriteKey(p.store(), save_keys::kFirstTimeButtonMoveHole, 1);
  }
  if (events != nullptr) events->movingHoleOut.Raise();
}

void MovingHole::OnTouched() {
  startTimerMoveHole = true;
  SetShown(textTutoMoveHole, false);
}

// Only counts; the pay is worked out once, in EndUse.
void MovingHole::OnAgentSwallowed() {
  ++numStickmanInHole;
}

void MovingHole::OnVideoWatched(bool tenfold) {
  if (tenfold) {
    GrantTenfoldEarnings();
    return;
  }
  // With the mark at 1, BoostButton::Show makes the button inactive for the whole of the next
  // cooldown, so one skip cannot follow another. The next free start sets it back to 0.
  watchedAdMoveHole = 1;
  if (platform().hasStore()) WriteKey(platform().store(), save_keys::kWatchedAdMoveHole, 1);
  MoveHoleBoost();
}

void MovingHole::KeepEarningsFinalPopUpMoveHole() {
  SetShown(MovingHoleFinalPopUp, false);
  Claim(static_cast<uint64_t>(std::max(totalGift, 0)));
}

// Nothing is paid and the pop-up stays open, so the plain gift can still be kept if the video is
// not watched. A watched one arrives as OnVideoWatched(true).
void MovingHole::MultiplyEarningsFinalPopUpMoveHole() {
  if (events != nullptr) events->boostVideoAsked.Raise({BoostVideo::MoveHoleTenfold});
}

void MovingHole::GrantTenfoldEarnings() {
  SetShown(MovingHoleFinalPopUp, false);
  SetShown(x10MoveHolePopUp, true);
  Claim(10 * static_cast<uint64_t>(std::max(totalGift, 0)));
}

Routine MovingHole::ShowFinalMoveHolePopUp(MovingHole& hole) {
  SetShown(hole.noThanksMovingHole, false);
  co_await Wait(kPopUpDelaySeconds);
  if (GameObject* popUp = hole.MovingHoleFinalPopUp) {
    // Scaled to 0 before it is switched on, so the pop-up is not seen at full size ahead of its
    // opening.
    popUp->transform().SetLocalScale(glm::vec3(0.0f));
    popUp->SetActive(true);
    hole.platform().tweens.Scale(*popUp, glm::vec3(1.0f), kPopUpOpenSeconds).SetEase(Ease::Linear);
    hole.platform().audio.Play(SoundCue::Reward);
  }
  co_await Wait(kDeclineDelaySeconds);
  SetShown(hole.noThanksMovingHole, true);
}

Routine MovingHole::ShowHandMoveHole(MovingHole& hole) {
  co_await Wait(kHandDelaySeconds);
  // A use started during the wait has taught the button already.
  if (!FirstTimeButton(hole.platform())) co_return;
  // Taken away again by the next free press, in OnMoveHoleButtonClicked.
  SetShown(hole.fingerTutoMoveHole, true);
}

}  // namespace pitfolk
