#pragma once
// The play scene's screens and its simple buttons.
#include "platform/scene/component.h"

namespace pitfolk {

class Button;
class GameEvents;
class GameManager;
class GameObject;
class MainSceneManager;

class UIManager : public Component {
 public:
  // Editor-set: the yes button's ask goes out as FeverDoubleUpAsked.
  GameEvents* events = nullptr;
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
  // The fever pop-up's yes button: asks for the double-up video (FeverDoubleUpAsked).
  void YesButtonDoubleUpFever();
  // The double-up video was watched: its pop-up goes.
  void HideFeverPopUp();
  // DisableButton: the haptics-off mark bound with the button. The choice is stored and comes
  // back with the next start.
  void OnHapticsButtonClicked(GameObject* DisableButton);
  // Vibration on or off, with the button's mark and colour; `buzz` answers a turn on.
  void SetHaptics(bool on, GameObject* DisableButton, bool buzz);
  // Sound on or off; the choice is stored and comes back with the next start.
  void OnSoundButtonClicked();

  [[nodiscard]] MainSceneManager* GetSceneContext() const { return sceneContext; }

 private:
  GameManager* gameManager();
};

}  // namespace pitfolk
