/*
 * Carries out the play scene's button taps: each handler switches screens, flips a setting or
 * loads the scene. The scene context is looked up on the first frame, so haptics taps do nothing
 * before then, while the game manager is looked up on demand. Sound and haptics choices go both to
 * the live state and, where there is a store, to the saved keys, so the two must change together.
 */
#include "game/flow/ui_manager.h"

#include "game/events/game_events.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/save_manager.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/scene_names.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_theme.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {

void UIManager::YesButtonDoubleUpFever() {
  if (events != nullptr) events->feverDoubleUpAsked.Raise();
}

void UIManager::HideFeverPopUp() {
  if (FeverPopUp != nullptr) FeverPopUp->SetActive(false);
}

// Looks the manager up again on each call while the cached pointer is null, so one that appears
// later is still found.
GameManager* UIManager::gameManager() {
  if (_gameManager == nullptr) _gameManager = GameManager::Instance();
  return _gameManager;
}

// The saved choice is applied before the mark is set, because the mark reads the audio's actual
// state. Without a store the audio keeps its current setting and the mark follows that.
void UIManager::OnFirstFrame() {
  sceneContext = MainSceneManager::Locate(gameObject().scene());
  Platform& p = platform();
  if (p.hasStore()) p.audio.SetEnabled(ReadKey(p.store(), save_keys::kSoundOn) != 0);
  if (soundOffMark != nullptr) soundOffMark->SetActive(!p.audio.enabled());
}

void UIManager::OnUpdate() {
  if (!platform().input.GetKeyDown(Key::H) || GameUI == nullptr) return;
  if (GameUI->children().empty()) return;
  GameObject* part = GameUI->children().front();
  part->SetActive(!part->activeSelf());
}

void UIManager::OnStartButtonClicked() {
  if (GameUI != nullptr) GameUI->SetActive(true);
  TarvikPlexa::OnGameStarted();
}

// Both counters move on by one and are saved before the scene is loaded. Without a game manager
// nothing advances and the scene is loaded again.
void UIManager::OnNextLevelButtonClicked() {
  if (GameManager* gm = gameManager()) {
    ++gm->_currentLevel;
    SaveManager::SetCurrentLevel(platform().store(), gm->_currentLevel);
    ++gm->levelToPlay;
    SaveManager::SetLevelToPlay(platform().store(), gm->levelToPlay);
  }
  platform().scenes.LoadScene(scene_names::kMain);
}

void UIManager::OnRetryButtonClicked() {
  platform().scenes.LoadScene(scene_names::kMain);
}

void UIManager::OnStatsButtonClicked() {
  if (ShopUI != nullptr) ShopUI->SetActive(false);
}

void UIManager::OnHapticsButtonClicked(GameObject* DisableButton) {
  if (sceneContext == nullptr) return;
  // The new value comes from the live state, not the store, and must be taken before SetHaptics
  // overwrites that state.
  const bool on = !sceneContext->state->hapticsActivated;
  if (platform().hasStore()) WriteKey(platform().store(), save_keys::kHapticsOn, on ? 1 : 0);
  SetHaptics(on, DisableButton, true);
}

// Changes the live state and the button but not the store, so a caller that wants the choice kept
// must write it, as OnHapticsButtonClicked does. Passing buzz as false applies a setting without
// vibrating.
void UIManager::SetHaptics(bool on, GameObject* DisableButton, bool buzz) {
  if (sceneContext == nullptr) return;
  sceneContext->state->hapticsActivated = on;
  if (DisableButton != nullptr) {
    DisableButton->SetActive(!sceneContext->state->hapticsActivated);
    // The button behind the mark turns green while vibration is on.
    GameObject* button = DisableButton->parent();
    if (Image* back = button != nullptr ? button->GetComponent<Image>() : nullptr) {
      back->color =
          sceneContext->state->hapticsActivated ? ui_theme::kPanelReady : ui_theme::kIconButton;
    }
  }
  // A short buzz says it is on, where a player can feel it.
  if (buzz && sceneContext->state->hapticsActivated) platform().haptics.Play(HapticPreset::Success);
}

void UIManager::OnSoundButtonClicked() {
  Platform& p = platform();
  const bool on = !p.audio.enabled();
  // Sound is enabled before the click at the end is played; the other way round the click would be
  // asked of a muted player.
  p.audio.SetEnabled(on);
  if (p.hasStore()) WriteKey(p.store(), save_keys::kSoundOn, on ? 1 : 0);
  if (soundOffMark != nullptr) soundOffMark->SetActive(!on);
  // The button's own click is off: turning sound on answers with one, turning it off with none.
  if (on) p.audio.Play(SoundCue::Click);
}

void UIManager::Describe(Report& report) const {
  report.Active("handUI", handUI);
  report.Active("RecapUI", RecapUI);
  report.Active("TutoUI", TutoUI);
  report.Active("ShopUI", ShopUI);
  report.Active("GameUI", GameUI);
  report.Active("SuccesUI", SuccesUI);
  report.Active("ObjectiveAchievedUI", ObjectiveAchievedUI);
  report.Active("FeverPopUp", FeverPopUp);
  report.Active("InternetErrorPopUp", InternetErrorPopUp);
  report.Active("noThanksButton", noThanksButton);
  report.Active("soundOffMark", soundOffMark);
}

}  // namespace pitfolk
