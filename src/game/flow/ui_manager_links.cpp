// The screens' calls into the ad pacing built on the game flow; each does nothing while the scene
// has no ad manager.
#include "game/flow/ui_manager.h"

#include "game/ads/ad_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace pitfolk {

void UIManager::FindAdManager() {
  _adManager = gameObject().scene().FindFirstComponent<AdManager>();
}

void UIManager::YesButtonDoubleUpFever() {
  if (_adManager != nullptr) _adManager->OnDoubleUpFeverButtonClicked();
}

}  // namespace pitfolk
