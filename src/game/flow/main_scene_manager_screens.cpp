// Buttons of the play scene that change game state, and the end of a game.
#include <glm/vec3.hpp>

#include "game/events/game_events.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/state/current_scene.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/scene_names.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {

namespace {
constexpr float kShopButtonResetSeconds = 0.1f;
}  // namespace

void MainSceneManager::OnShopButtonClicked() {
  if (uiManager == nullptr || uiManager->ShopUI == nullptr) return;
  GameObject& shop = *uiManager->ShopUI;
  if (shop.activeSelf()) {
    shop.SetActive(false);
    // The ads show an interstitial on the first close before a timed one.
    if (events != nullptr) events->screenClosed.Raise({GameScreen::Shop});
    return;
  }
  shop.SetActive(true);
  // The shop lands on its build page.
  if (events != nullptr) events->screenOpened.Raise({GameScreen::Shop});
  if (shopButton != nullptr) {
    // Stops the pulsing hint and settles the button back to its size.
    platform().tweens.Kill(*shopButton);
    platform().tweens.Scale(*shopButton, glm::vec3(1.0f), kShopButtonResetSeconds);
  }
}

void MainSceneManager::OnNextButtonTutoClicked() {
  if (uiManager == nullptr || uiManager->TutoUI == nullptr || !uiManager->TutoUI->activeSelf()) {
    return;
  }
  uiManager->TutoUI->SetActive(false);
  gameHasStarted = true;
  if (uiManager->handUI != nullptr) uiManager->handUI->SetActive(true);
}

void MainSceneManager::OnSettingsButtonClicked() {
  TarvikPlexa::HideCrossPromo();
}

void MainSceneManager::OnGDPRComplianceClicked() {
  TarvikPlexa::ShowGDPRSettings(nullptr);
}

void MainSceneManager::ShowFinalSummary() {
  isVictory = true;
  if (uiManager == nullptr) return;
  // The summary's button must not sit where another screen's button was a moment ago.
  for (GameObject* other : {uiManager->ShopUI, uiManager->RecapUI, uiManager->TutoUI,
                            uiManager->ObjectiveAchievedUI, uiManager->FeverPopUp}) {
    if (other != nullptr) other->SetActive(false);
  }
  if (uiManager->SuccesUI != nullptr) uiManager->SuccesUI->SetActive(true);
  if (uiManager->successCloseButton != nullptr) {
    uiManager->successCloseButton->interactable = false;
    StopRoutine(summaryCloseRoutine_);
    summaryCloseRoutine_ = StartRoutine(ReleaseSummaryCloseButton());
  }
}

Routine MainSceneManager::ReleaseSummaryCloseButton() {
  co_await Wait(kSummaryCloseDelaySeconds);
  if (uiManager != nullptr && uiManager->successCloseButton != nullptr) {
    uiManager->successCloseButton->interactable = true;
  }
}

void MainSceneManager::OnSuccess() {
  ShowFinalSummary();
  if (state->hapticsActivated) platform().haptics.Play(HapticPreset::Success);
  SceneContextManager::OnSuccess();
}

void MainSceneManager::OnCloseButtonFinalSummaryClicked() {
  if (uiManager != nullptr && uiManager->SuccesUI != nullptr) {
    uiManager->SuccesUI->SetActive(false);
  }
  KeyValueStore& s = store();
  const std::string next =
      StoredSceneIsMain(platform()) ? scene_names::kMainCats : scene_names::kMain;
  s.DeleteAll();
  // The boost tutorials and the first fleeing human are not repeated in the next game.
  WriteKey(s, save_keys::kFirstTimeButtonSizeBoost, 1);
  WriteKey(s, save_keys::kFirstTimeButtonMoveHole, 1);
  WriteKey(s, save_keys::kFirstFleeingStickmanSpawned, 1);
  WriteKey(s, save_keys::kSceneName, next);
  // Until the scene switches at the end of the frame, the finished game saves nothing more.
  storeWiped_ = true;
  StopRoutine(saveRoutine_);
  platform().scenes.LoadScene(next);
}

}  // namespace pitfolk
