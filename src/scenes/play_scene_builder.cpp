#include "scenes/play_scene_builder.h"

#include "game/camera/camera_controller.h"
#include "game/flow/check_internet.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/hud/hud_feedback.h"
#include "platform/camera.h"
#include "platform/particle_effect.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/boosts_section.h"
#include "scenes/economy_section.h"
#include "scenes/population_section.h"
#include "scenes/wheel_section.h"

namespace pitfolk {

GameObject& PlaySceneBuilder::Make(const std::string& name, GameObject* parent) {
  return scene_.CreateObject(name, parent);
}

PlaySceneObjects PlaySceneBuilder::Build() {
  // A play scene opened without the preload scene (tests, --scene) still has its survivor.
  if (GameManager::Instance() == nullptr) Make("GameManager").AddComponent<GameManager>();
  BuildCamera();
  BuildField();
  BuildBuildings();
  BuildParticles();
  BuildScreens();
  for (const auto& o : scene_.objects()) objects_.named.emplace(o->name, o.get());
  BuildController();
  BuildPopulationSection(scene_, data_, data_.population, objects_);
  EconomySection::Build(scene_, data_, objects_);
  WheelSection::Build(scene_, data_, objects_);
  BindButtons();
  BoostsSection::Build(scene_, data_, objects_);
  return objects_;
}

void PlaySceneBuilder::BuildCamera() {
  GameObject& o = Make("Main Camera");
  // Tagged, so finger events find it at once instead of looking through every object.
  o.tag = "MainCamera";
  o.transform().SetPosition(data_.camera.position);
  o.transform().LookAt(data_.camera.lookAt);
  auto& camera = o.AddComponent<Camera>();
  camera.orthographic = data_.camera.orthographic;
  camera.backgroundColor = data_.camera.background;
  auto& fit = o.AddComponent<CameraController>();
  fit.persHorizontalFoV = data_.camera.persHorizontalFoV;
  fit.orthoSceneWidth = data_.camera.orthoSceneWidth;
  objects_.camera = &camera;
  objects_.cameraController = &fit;
}

void PlaySceneBuilder::BuildController() {
  const PlaySceneObjects& o = objects_;
  const PlaySceneData::Controller& c = data_.controller;

  GameObject& uiObject = Make("UIManager");
  auto& ui = uiObject.AddComponent<UIManager>();
  ui.handUI = o.Named("handUI");
  ui.RecapUI = o.Named("RecapUI");
  ui.TutoUI = o.Named("TutoUI");
  ui.ShopUI = o.Named("ShopUI");
  ui.GameUI = o.Named("GameUI");
  ui.SuccesUI = o.Named("SuccesUI");
  ui.ObjectiveAchievedUI = o.Named("ObjectiveAchievedUI");
  ui.FeverPopUp = o.Named("FeverPopUp");
  ui.InternetErrorPopUp = o.Named("InternetErrorPopUp");
  ui.successCloseButton = o.ComponentOn<Button>("SuccesCloseButton");
  ui.noThanksButton = o.Named("noThanksButton");
  ui.soundOffMark = o.Named("soundOffMark");
  objects_.uiManager = &ui;

  GameObject& controller = Make("MainSceneManager");
  auto& m = controller.AddComponent<MainSceneManager>();
  m.uiManager = &ui;
  m.stickmanParent = o.Named("stickmanParent");
  m.hole = o.Named("hole");
  m.stickmanCreated = o.ComponentOn<TextLabel>("stickmanCreated");
  m.recapAwayText = o.ComponentOn<TextLabel>("recapAwayText");
  m.particleReward = o.ComponentOn<ParticleEffect>("particleReward");
  m.stickmanKilledText = o.ComponentOn<TextLabel>("stickmanKilledText");
  m.numStickmanInstantiatedPerSecText =
      o.ComponentOn<TextLabel>("numStickmanInstantiatedPerSecText");
  m.shopButton = o.Named("shopButton");
  m.numStickmenVisibleInGame = c.numStickmenVisibleInGame;
  m.stickmanKilledAfterReduction = c.stickmanKilledAfterReduction;
  m.hoursBeforeReduction = c.hoursBeforeReduction;
  m.selectedColor = c.selectedColor;
  m.feverColor = c.feverColor;
  m.sizeBoostColor = c.sizeBoostColor;
  m.sizeBoostSelectedColor = c.sizeBoostSelectedColor;
  m.currencyText = o.ComponentOn<TextLabel>("currencyText");
  m.ADNParticles = o.ComponentOn<ParticleEffect>("ADNParticles");
  m.FeverParticles = o.ComponentOn<ParticleEffect>("FeverParticles");
  m.x2Particles = o.ComponentOn<ParticleEffect>("x2Particles");
  m.feverButton = o.Named("feverButton");
  m.feverTimeLeft = c.feverTimeLeft;
  m.feverImageButton = o.ComponentOn<Image>("feverButton");
  m.sizeBoostButton = o.ComponentOn<Button>("sizeBoostButton");
  m.sizeBoostTimeLeft = c.sizeBoostTimeLeft;
  m.sizeBoostCooldown = c.sizeBoostCooldown;
  m.sizeBoostLogo = o.ComponentOn<Image>("sizeBoostLogo");
  m.sizeBoostRVIcon = o.ComponentOn<Image>("sizeBoostRVIcon");
  m.sizeBoostTimer = o.ComponentOn<TextLabel>("sizeBoostTimer");
  m.sizeBoostTimer4mins = o.ComponentOn<TextLabel>("sizeBoostTimer4mins");
  m.sizeBoostParticlesParent = o.Named("sizeBoostParticlesParent");
  m.originalColorSizeBoosteButton = c.originalColorSizeBoosteButton;
  m.fingerTutoSizeBoost = o.Named("fingerTutoSizeBoost");
  m.textTutoSizeBoost = o.Named("textTutoSizeBoost");
  m.moveHoleButton = o.ComponentOn<Button>("moveHoleButton");
  m.moveHoleTimeLeft = c.moveHoleTimeLeft;
  m.moveHoleCooldown = c.moveHoleCooldown;
  m.moveHoleRemainingCooldown = c.moveHoleRemainingCooldown;
  m.moveHoleLogo = o.ComponentOn<Image>("moveHoleLogo");
  m.moveHoleRVIcon = o.ComponentOn<Image>("moveHoleRVIcon");
  m.movingHole = o.Named("movingHole");
  m.holeCover = o.Named("holeCover");
  m.holeSpeed = c.holeSpeed;
  m.MovingHoleFinalPopUp = o.Named("MovingHoleFinalPopUp");
  m.x10MoveHolePopUp = o.Named("x10MoveHolePopUp");
  m.amountEarnedText = o.ComponentOn<TextLabel>("amountEarnedText");
  m.humans10xText = o.ComponentOn<TextLabel>("humans10xText");
  m.humans10xConfirmedText = o.ComponentOn<TextLabel>("humans10xConfirmedText");
  m.moveHoleTimer = o.ComponentOn<TextLabel>("moveHoleTimer");
  m.originalColorMoveHoleButton = c.originalColorMoveHoleButton;
  m.noThanksMovingHole = o.Named("noThanksMovingHole");
  m.fingerTutoMoveHole = o.Named("fingerTutoMoveHole");
  m.textTutoMoveHole = o.Named("textTutoMoveHole");
  m.fleeingStickmanCooldown = c.fleeingStickmanCooldown;
  m.fleeingAlertUI = o.Named("fleeingAlertUI");
  m.humansCreated = o.ComponentOn<TextLabel>("humansCreated");
  for (std::size_t i = 0; i < data_.listObjectives.size(); ++i) {
    m.listObjectivesAchieved.push_back(o.Named("ObjectiveMark" + std::to_string(i)));
  }
  m.hudFeedback = o.ComponentOn<HudFeedback>("HudFeedback");
  objects_.mainSceneManager = &m;

  objects_.checkInternet = &Make("CheckInternet").AddComponent<CheckInternet>();
  objects_.named.emplace("UIManager", &uiObject);
  objects_.named.emplace("MainSceneManager", &controller);
}

void PlaySceneBuilder::BindButtons() {
  const PlaySceneObjects& o = objects_;
  MainSceneManager* m = o.mainSceneManager;
  UIManager* ui = o.uiManager;
  auto hide = [&o](const std::string& name) {
    GameObject* g = o.Named(name);
    return [g] {
      if (g != nullptr) g->SetActive(false);
    };
  };
  o.OnClick("shopButton", [m] { m->OnShopButtonClicked(); });
  o.OnClick("ShopCloseButton", [m] { m->OnShopButtonClicked(); });
  o.OnClick("statsButton", [ui] { ui->OnStatsButtonClicked(); });
  o.OnClick("TutoNextButton", [m] { m->OnNextButtonTutoClicked(); });
  o.OnClick("settingsButton", [m] { m->OnSettingsButtonClicked(); });
  o.OnClick("GDPRButton", [m] { m->OnGDPRComplianceClicked(); });
  GameObject* offMark = o.Named("hapticsOffMark");
  o.OnClick("hapticsButton", [ui, offMark] { ui->OnHapticsButtonClicked(offMark); });
  if (auto* sound = o.ComponentOn<Button>("soundButton")) {
    // The toggle makes its own click, once sound is on.
    sound->clickSound = false;
    sound->AddListener([ui] { ui->OnSoundButtonClicked(); });
  }
  o.OnClick("SuccesCloseButton", [m] { m->OnCloseButtonFinalSummaryClicked(); });
  o.OnClick("YesButtonDoubleUpFever", [ui] { ui->YesButtonDoubleUpFever(); });
  // Closing controls bound in the scene: they only hide their screen.
  o.OnClick("RecapCloseButton", hide("RecapUI"));
  o.OnClick("ObjectiveAchievedCloseButton", hide("ObjectiveAchievedUI"));
  o.OnClick("noThanksButton", hide("FeverPopUp"));
  o.OnClick("noThanksMovingHole", hide("MovingHoleFinalPopUp"));
  o.OnClick("x10MoveHoleCloseButton", hide("x10MoveHolePopUp"));
}

}  // namespace pitfolk
