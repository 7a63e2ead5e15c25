/*
 * Copies network reachability into the main scene's started flag and shows the error pop-up while
 * unreachable, using the scene manager looked up on the first frame.
 */
#include "game_flow/check_internet.h"

#include "game_flow/game_manager.h"
#include "game_flow/main_scene_manager.h"
#include "game_flow/ui_manager.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

void CheckInternet::OnFirstFrame() {
  GameManager* gm = GameManager::Instance();
  // Null under another kind of scene manager, which turns the check into a no-op.
  _mainSceneManager =
      gm != nullptr ? dynamic_cast<MainSceneManager*>(gm->currentSceneManager) : nullptr;
}

void CheckInternet::CheckInternetConnection() {
  if (_mainSceneManager == nullptr) return;
  Platform& p = platform();
  const bool reachable = p.reachability.IsReachable(p.time.time);
  // A failed check also clears the flag after an earlier success.
  _mainSceneManager->gameHasStarted = reachable;
  UIManager* ui = _mainSceneManager->uiManager;
  if (ui != nullptr && ui->InternetErrorPopUp != nullptr) ui->InternetErrorPopUp->SetActive(!reachable);
}

}  // namespace pitfolk
