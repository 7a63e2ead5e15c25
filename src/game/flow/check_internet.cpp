/*
 * Turns the platform's reachability answer into the scene manager's started flag and the error
 * pop-up's visibility, using the manager found on the first frame.
 */
#include "game/flow/check_internet.h"

#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

void CheckInternet::OnFirstFrame() {
  _mainSceneManager = MainSceneManager::Locate(gameObject().scene());
}

void CheckInternet::CheckInternetConnection() {
  if (_mainSceneManager == nullptr) return;
  Platform& p = platform();
  const bool reachable = p.reachability.IsReachable(p.time.time);
  _mainSceneManager->gameHasStarted = reachable;
  UIManager* ui = _mainSceneManager->uiManager;
  // The flag is already set, so it follows reachability even without a pop-up.
  if (ui != nullptr && ui->InternetErrorPopUp != nullptr)
    ui->InternetErrorPopUp->SetActive(!reachable);
}

}  // namespace pitfolk
