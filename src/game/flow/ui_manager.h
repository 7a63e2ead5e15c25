#pragma once
// The play scene's screens and its simple buttons.
#include "platform/scene/component.h"

namespace pitfolk {

class AdManager;
class Button;
class GameManager;
class GameObject;
class MainSceneManager;

class UIManager : public Component {
 private:
  AdManager* _adManager = nullptr;

 public:
  GameObject* handUI = nullptr;
  GameObject* RecapUI = nullptr;
  GameObject* TutoUI = nullptr;
  GameObject* ShopUI = nullptr;
  // The HUD; its first child is the part the development key "h" hides.
  GameObject* GameUI = nullptr;
  GameObject* SuccesUI = nullptr;
  GameObject* ObjectiveAchievedUI = nullptr;
  GameObject* FeverPopUp = nullptr;
  GameObject* InternetErrorPopUp = nullptr;
  // The final summary's close button, held back for a moment when the summary opens.
  Button* successCloseButton = nullptr;

 private:
  GameManager* _gameManager = nullptr;
  MainSceneManager* sceneContext = nullptr;

 public:
  GameObject* noThanksButton = nullptr;
  // Shown while sound is off.
  GameObject* soundOffMark = nullptr;

  void OnFirstFrame() override;
  void OnUpdate() override;
  void Describe(Report& report) const override;

  void OnStartButtonClicked();
  void OnNextLevelButtonClicked();
  void OnRetryButtonClicked();
  void OnStatsButtonClicked();
  // The fever pop-up's yes button: asks the ad manager for the double-up video.
  void YesButtonDoubleUpFever();
  // DisableButton: the haptics-off mark bound with the button.
  void OnHapticsButtonClicked(GameObject* DisableButton);
  // Sound on or off; the choice is stored and comes back with the next start.
  void OnSoundButtonClicked();

  [[nodiscard]] MainSceneManager* GetSceneContext() const { return sceneContext; }

 private:
  GameManager* gameManager();
  // The scene's ad manager (ui_manager_links.cpp).
  void FindAdManager();
};

}  // namespace pitfolk
