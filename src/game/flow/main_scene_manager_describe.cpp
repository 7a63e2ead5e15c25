// The controller's fields, labels and screens for the headless report, by their names.
#include <string>

#include "game/flow/main_scene_manager.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

void MainSceneManager::Describe(Report& report) const {
  SceneContextManager::Describe(report);
  report.Field("fingerTouching", fingerTouching);
  report.Field("atLeastOneKilled", atLeastOneKilled);
  report.Field("listStickmanInGame", static_cast<int64_t>(listStickmanInGame.size()));
  report.Field("numStickmanKilled", numStickmanKilled);
  report.Field("numStickmanInstantiatedPerSec", numStickmanInstantiatedPerSec);
  report.Field("numStickmanOnScreen", numStickmanOnScreen);
  report.Field("productionBonusMultiplier", productionBonusMultiplier);
  report.Field("numStickmenVisibleInGame", numStickmenVisibleInGame);
  report.Field("stickmanKilledAfterReduction", stickmanKilledAfterReduction);
  report.Field("hoursBeforeReduction", hoursBeforeReduction);
  report.Field("currency", currency);
  report.Field("timeInSeconds", timeInSeconds);
  report.Field("feverTimeLeft", feverTimeLeft);
  report.Field("isFeverActivated", isFeverActivated);
  report.Field("sizeBoostTimeLeft", sizeBoostTimeLeft);
  report.Field("sizeBoostCooldown", sizeBoostCooldown);
  report.Field("sizeBoostRemainingCooldown", sizeBoostRemainingCooldown);
  report.Field("isSizeBoostActivated", isSizeBoostActivated);
  report.Field("watchedAdSizeBoost", watchedAdSizeBoost);
  report.Field("moveHoleTimeLeft", moveHoleTimeLeft);
  report.Field("moveHoleCooldown", moveHoleCooldown);
  report.Field("moveHoleRemainingCooldown", moveHoleRemainingCooldown);
  report.Field("holeSpeed", holeSpeed);
  report.Field("numStickmanInHole", numStickmanInHole);
  report.Field("totalGift", totalGift);
  report.Field("watchedAdMoveHole", watchedAdMoveHole);
  report.Field("startTimerMoveHole", startTimerMoveHole);
  report.Field("isMovingHoleActivated", isMovingHoleActivated);
  report.Field("isFleeingStickmanActivated", isFleeingStickmanActivated);
  report.Field("fleeingStickmanCooldown", fleeingStickmanCooldown);
  report.Field("fleeingStickmanCurrentCooldown", fleeingStickmanCurrentCooldown);
  report.Field("numObjectivesCompleted", numObjectivesCompleted);
  report.Field("idUpdate", idUpdate);
  report.Field("hapticsActivated", hapticsActivated);
  report.Field("alreadyShown", alreadyShown);
  report.Field("hasPausedTheGame", hasPausedTheGame);
  report.Field("alreadyDone", alreadyDone);
  report.Field("alreadyDone2", alreadyDone2);

  report.Label("stickmanCreated", stickmanCreated);
  report.Label("stickmanKilledText", stickmanKilledText);
  report.Label("numStickmanInstantiatedPerSecText", numStickmanInstantiatedPerSecText);
  report.Label("currencyText", currencyText);
  report.Label("sizeBoostTimer", sizeBoostTimer);
  report.Label("sizeBoostTimer4mins", sizeBoostTimer4mins);
  report.Label("amountEarnedText", amountEarnedText);
  report.Label("humans10xText", humans10xText);
  report.Label("humans10xConfirmedText", humans10xConfirmedText);
  report.Label("moveHoleTimer", moveHoleTimer);
  report.Label("humansCreated", humansCreated);

  report.Active("shopButton", shopButton);
  report.Active("feverButton", feverButton);
  report.Active("sizeBoostButton", ObjectOf(sizeBoostButton));
  report.Active("moveHoleButton", ObjectOf(moveHoleButton));
  report.Active("sizeBoostParticlesParent", sizeBoostParticlesParent);
  report.Active("fingerTutoSizeBoost", fingerTutoSizeBoost);
  report.Active("textTutoSizeBoost", textTutoSizeBoost);
  report.Active("movingHole", movingHole);
  report.Active("holeCover", holeCover);
  report.Active("MovingHoleFinalPopUp", MovingHoleFinalPopUp);
  report.Active("x10MoveHolePopUp", x10MoveHolePopUp);
  report.Active("noThanksMovingHole", noThanksMovingHole);
  report.Active("fingerTutoMoveHole", fingerTutoMoveHole);
  report.Active("textTutoMoveHole", textTutoMoveHole);
  report.Active("fleeingAlertUI", fleeingAlertUI);
  // The boost buttons' parts: which of icon, video badge and countdowns show, and the fills.
  report.Active("sizeBoostLogo", ObjectOf(sizeBoostLogo));
  report.Active("sizeBoostRVIcon", ObjectOf(sizeBoostRVIcon));
  report.Active("sizeBoostTimer", ObjectOf(sizeBoostTimer));
  report.Active("sizeBoostTimer4mins", ObjectOf(sizeBoostTimer4mins));
  report.Active("moveHoleLogo", ObjectOf(moveHoleLogo));
  report.Active("moveHoleRVIcon", ObjectOf(moveHoleRVIcon));
  report.Active("moveHoleTimer", ObjectOf(moveHoleTimer));
  if (sizeBoostButton != nullptr) {
    report.Field("sizeBoostButton.interactable", sizeBoostButton->interactable);
  }
  if (moveHoleButton != nullptr) {
    report.Field("moveHoleButton.interactable", moveHoleButton->interactable);
  }
  if (feverImageButton != nullptr) {
    report.Field("feverImageButton.fillAmount", feverImageButton->fillAmount);
  }
  if (moveHoleLogo != nullptr) report.Field("moveHoleLogo.fillAmount", moveHoleLogo->fillAmount);
  for (std::size_t i = 0; i < listObjectivesAchieved.size(); ++i) {
    report.Active("listObjectivesAchieved[" + std::to_string(i) + "]", listObjectivesAchieved[i]);
  }
}

}  // namespace pitfolk
