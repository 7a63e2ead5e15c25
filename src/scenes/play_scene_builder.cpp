/*
 * Builds a play scene from its scene file's data: camera, field, buildings, particles and screens
 * first, then the controller with its boosts, then the sections for population, economy, wheel,
 * boosts and settings. objects_ is the shared state that ties the steps together: objects are
 * entered in it by name once the screens stand, later steps look them up there, and
 * BuildController adds pointers to the components it makes. The order of the steps therefore
 * matters. Names reported as missing are logged at the end and do not stop the build.
 */
#include "scenes/play_scene_builder.h"

#include "game/boosts/boost_tick.h"
#include "game/boosts/fever_timer.h"
#include "game/boosts/moving_hole.h"
#include "game/boosts/size_boost.h"
#include "game/camera/camera_controller.h"
#include "game/events/game_events.h"
#include "game/flow/check_internet.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/hud/hud_feedback.h"
#include "game/population/fleeing_schedule.h"
#include "game/state/game_state.h"
#include "platform/camera.h"
#include "platform/particle_effect.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/boosts_section.h"
#include "scenes/economy_section.h"
#include "scenes/play_scene_events.h"
#include "scenes/population_section.h"
#include "scenes/settings_section.h"
#include "scenes/wheel_section.h"

namespace pitfolk {

GameObject& PlaySceneBuilder::Make(const std::string& name, GameObject* parent) {
  return scene_.CreateObject(name, parent);
}

PlaySceneObjects PlaySceneBuilder::Build() {
  // A play scene opened without the preload scene (tests, --scene) still has its survivor.
  if (GameManager::Instance() == nullptr) Make("GameManager").AddComponent<GameManager>();
  objects_.file = data_.fileName;
  BuildCamera();
  BuildField();
  BuildBuildings();
  BuildParticles();
  BuildScreens();
  // Indexes what exists so far, so it has to follow the screens and precede the lookups in
  // BuildController. emplace keeps the first object when two share a name. Objects made later are
  // not covered and have to be entered by the step that makes them.
  for (const auto& o : scene_.objects()) objects_.named.emplace(o->name, o.get());
  // Ahead of the sections, because they take the events and the boosts from objects_, which this
  // step fills.
  BuildController();
  BuildPopulationSection(scene_, data_, data_.population, objects_);
  EconomySection::Build(scene_, data_, objects_);
  WheelSection::Build(scene_, data_, objects_);
  // Has to come before BoostsSection::Build, which clears the noThanksMovingHole button and binds
  // its own handler. In the opposite order the plain hide bound here would arrive after the
  // clearing and stay on the button.
  BindButtons();
  BoostsSection::Build(scene_, data_, objects_);
  SettingsSection::Build(scene_, data_, objects_);
  // Left until the controller and the sections have put their parts into objects_, which is what
  // the connections are made from.
  ConnectPlaySceneEvents(objects_);
  for (const std::string& line : objects_.MissingNames()) scene_.platform().log.Line(line);
  return objects_;
}

void PlaySceneBuilder::BuildCamera() {
  GameObject& o = Make("Main Camera");
  // Tagged, so finger events find it at once instead of looking through every object.
  o.tag = "MainCamera";
  o.transform().SetPosition(data_.camera.position);
  // Aimed after it is placed, since the direction to a point depends on where the camera stands.
  o.transform().LookAt(data_.camera.lookAt);
  auto& camera = o.AddComponent<Camera>();
  camera.orthographic = data_.camera.orthographic;
  camera.backgroundColor = data_.camera.background;
  auto& fit = o.AddComponent<CameraController>();
  // Both the perspective and the orthographic setting are handed over, whichever projection the
  // file chose.
  fit.persHorizontalFoV = data_.camera.persHorizontalFoV;
  fit.orthoSceneWidth = data_.camera.orthoSceneWidth;
  objects_.camera = &camera;
  objects_.cameraController = &fit;
}

// Makes the UI manager and the controller object, wires their components to one another and to the
// named screen objects, and publishes them in objects_. A lookup that finds nothing leaves a null
// field. Starting times, cooldowns and colours come from the scene file's controller values.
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
  // The events and the boosts live beside the controller; the boosts' clock comes before it,
  // so on every physics step the boosts tick just ahead of the controller's own step.
  auto& events = controller.AddComponent<GameEvents>();
  auto& fever = controller.AddComponent<FeverTimer>();
  auto& sizeBoost = controller.AddComponent<SizeBoost>();
  auto& hole = controller.AddComponent<MovingHole>();
  auto& tick = controller.AddComponent<BoostTick>();
  auto& fleeing = controller.AddComponent<FleeingSchedule>();
  auto& state = controller.AddComponent<GameState>();
  auto& m = controller.AddComponent<MainSceneManager>();
  m.state = &state;
  m.uiManager = &ui;
  m.stickmanCreated = o.ComponentOn<TextLabel>("stickmanCreated");
  m.recapAwayText = o.ComponentOn<TextLabel>("recapAwayText");
  m.particleReward = o.ComponentOn<ParticleEffect>("particleReward");
  state.stickmanKilledText = o.ComponentOn<TextLabel>("stickmanKilledText");
  state.numStickmanInstantiatedPerSecText =
      o.ComponentOn<TextLabel>("numStickmanInstantiatedPerSecText");
  m.shopButton = o.Named("shopButton");
  m.numStickmenVisibleInGame = c.numStickmenVisibleInGame;
  m.stickmanKilledAfterReduction = c.stickmanKilledAfterReduction;
  m.hoursBeforeReduction = c.hoursBeforeReduction;
  state.selectedColor = c.selectedColor;
  state.currencyText = o.ComponentOn<TextLabel>("currencyText");
  m.events = &events;
  // The UI manager was made before the events existed, so it receives them here. The boosts below
  // get the same GameEvents, so they share one set of events with the controller.
  ui.events = &events;

  // The three boosts and their clock point at the one GameState the controller uses, so they work
  // on the same numbers.
  fever._gameState = &state;
  fever.events = &events;
  fever.feverButton = o.Named("feverButton");
  fever.feverImageButton = o.ComponentOn<Image>("feverButton");
  fever.FeverPopUp = o.Named("FeverPopUp");
  fever.noThanksButton = o.Named("noThanksButton");
  fever.sizeBoostParticlesParent = o.Named("sizeBoostParticlesParent");
  fever.feverColor = c.feverColor;
  fever.feverTimeLeft = c.feverTimeLeft;
  fever.feverSeconds = c.feverSeconds;

  sizeBoost._gameState = &state;
  sizeBoost.events = &events;
  sizeBoost.sizeBoostButton = o.ComponentOn<Button>("sizeBoostButton");
  sizeBoost.sizeBoostTimeLeft = c.sizeBoostTimeLeft;
  sizeBoost.sizeBoostSeconds = c.sizeBoostSeconds;
  sizeBoost.sizeBoostCooldown = c.sizeBoostCooldown;
  sizeBoost.sizeBoostLogo = o.ComponentOn<Image>("sizeBoostLogo");
  sizeBoost.sizeBoostRVIcon = o.ComponentOn<Image>("sizeBoostRVIcon");
  sizeBoost.sizeBoostTimer = o.ComponentOn<TextLabel>("sizeBoostTimer");
  sizeBoost.sizeBoostTimer4mins = o.ComponentOn<TextLabel>("sizeBoostTimer4mins");
  sizeBoost.sizeBoostParticlesParent = o.Named("sizeBoostParticlesParent");
  sizeBoost.originalColorSizeBoosteButton = c.originalColorSizeBoosteButton;
  sizeBoost.sizeBoostColor = c.sizeBoostColor;
  sizeBoost.sizeBoostSelectedColor = c.sizeBoostSelectedColor;
  sizeBoost.fingerTutoSizeBoost = o.Named("fingerTutoSizeBoost");
  sizeBoost.textTutoSizeBoost = o.Named("textTutoSizeBoost");

  hole._gameState = &state;
  hole.events = &events;
  hole.moveHoleButton = o.ComponentOn<Button>("moveHoleButton");
  hole.moveHoleTimeLeft = c.moveHoleTimeLeft;
  hole.moveHoleSeconds = c.moveHoleSeconds;
  // Comes from the scene file's placement of the hole, not from the live object, so it does not
  // depend on where that object is at this moment.
  hole.startPosition = data_.movingHole.position;
  hole.moveHoleCooldown = c.moveHoleCooldown;
  hole.moveHoleRemainingCooldown = c.moveHoleRemainingCooldown;
  hole.moveHoleLogo = o.ComponentOn<Image>("moveHoleLogo");
  hole.moveHoleRVIcon = o.ComponentOn<Image>("moveHoleRVIcon");
  hole.movingHole = o.Named("movingHole");
  hole.holeCover = o.Named("holeCover");
  hole.MovingHoleFinalPopUp = o.Named("MovingHoleFinalPopUp");
  hole.x10MoveHolePopUp = o.Named("x10MoveHolePopUp");
  hole.amountEarnedText = o.ComponentOn<TextLabel>("amountEarnedText");
  hole.humans10xText = o.ComponentOn<TextLabel>("humans10xText");
  hole.humans10xConfirmedText = o.ComponentOn<TextLabel>("humans10xConfirmedText");
  hole.moveHoleTimer = o.ComponentOn<TextLabel>("moveHoleTimer");
  hole.originalColorMoveHoleButton = c.originalColorMoveHoleButton;
  hole.noThanksMovingHole = o.Named("noThanksMovingHole");
  hole.fingerTutoMoveHole = o.Named("fingerTutoMoveHole");
  hole.textTutoMoveHole = o.Named("textTutoMoveHole");

  tick._gameState = &state;
  fleeing.fleeingStickmanCooldown = c.fleeingStickmanCooldown;
  fleeing.fleeingAlertUI = o.Named("fleeingAlertUI");
  // Reuses the object found for the UI manager, so both refer to one shop screen.
  fleeing.ShopUI = ui.ShopUI;
  // The clock reaches the boosts through these pointers; sitting on the same object does not
  // connect them by itself.
  tick.fever = &fever;
  tick.sizeBoost = &sizeBoost;
  tick.movingHole = &hole;
  // The controller and FleeingSchedule hold the same alert object, so when one shows or hides it,
  // the other is affected too.
  m.fleeingAlertUI = o.Named("fleeingAlertUI");
  m.humansCreated = o.ComponentOn<TextLabel>("humansCreated");
  // One entry per objective, numbered from 0: three objectives look up ObjectiveMark0,
  // ObjectiveMark1 and ObjectiveMark2. A missing mark still takes its place as null, so the index
  // keeps matching the objective.
  for (std::size_t i = 0; i < data_.listObjectives.size(); ++i) {
    objects_.listObjectivesAchieved.push_back(o.Named("ObjectiveMark" + std::to_string(i)));
  }
  // Needs the finished list. BoostsSection::Build later hands the list from objects_ to
  // TargetManager as well.
  m.listObjectivesAchieved = objects_.listObjectivesAchieved;
  // front() on an empty vector is undefined, so without objectives the clock's mark is left as it
  // was.
  if (!objects_.listObjectivesAchieved.empty()) {
    tick.firstObjectiveMark = objects_.listObjectivesAchieved.front();
  }
  // The HUD gets the address of the flag, not its value, so it can see the game start later on. A
  // scene without the feedback object skips this.
  if (auto* hud = o.ComponentOn<HudFeedback>("HudFeedback")) {
    hud->gameHasStarted = &m.gameHasStarted;
    hud->RecapUI = ui.RecapUI;
  }
  // Later steps rely on these: BindButtons takes the two managers, the economy section takes the
  // events, and the boosts section takes the events and two of the boosts.
  objects_.mainSceneManager = &m;
  objects_.events = &events;
  objects_.fever = &fever;
  objects_.sizeBoost = &sizeBoost;
  objects_.movingHole = &hole;
  objects_.boostTick = &tick;
  objects_.fleeing = &fleeing;

  objects_.checkInternet = &Make("CheckInternet").AddComponent<CheckInternet>();
  // The naming pass in Build has already run, so these two are entered by hand to be found by
  // name.
  objects_.named.emplace("UIManager", &uiObject);
  objects_.named.emplace("MainSceneManager", &controller);
}

// Needs mainSceneManager and uiManager from BuildController, as the handlers copy those pointers
// and use them without a null check. The shop's buy buttons and the boost buttons are bound by
// their own sections.
void PlaySceneBuilder::BindButtons() {
  const PlaySceneObjects& o = objects_;
  MainSceneManager* m = o.mainSceneManager;
  UIManager* ui = o.uiManager;
  // The screen is found once, when the button is bound, and the handler keeps that pointer; if the
  // screen is missing, a click does nothing. The reference to o is used only while binding, and
  // the returned handler does not carry it beyond this function.
  auto hide = [&o](const std::string& name) {
    GameObject* g = o.Named(name);
    return [g] {
      if (g != nullptr) g->SetActive(false);
    };
  };
  // The opening and the closing button call the same operation, so it is the operation that has to
  // tell which of the two is meant.
  o.OnClick("shopButton", [m] { m->OnShopButtonClicked(); });
  o.OnClick("ShopCloseButton", [m] { m->OnShopButtonClicked(); });
  o.OnClick("statsButton", [ui] { ui->OnStatsButtonClicked(); });
  o.OnClick("TutoNextButton", [m] { m->OnNextButtonTutoClicked(); });
  o.OnClick("GDPRButton", [m] { m->OnGDPRComplianceClicked(); });
  // Found at binding time and passed along with the click; it is null when the scene has no such
  // mark.
  GameObject* offMark = o.Named("hapticsOffMark");
  o.OnClick("hapticsButton", [ui, offMark] { ui->OnHapticsButtonClicked(offMark); });
  // Bound on the component itself rather than through OnClick, since its click sound also has to
  // be switched off.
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
  // A first binding: BoostsSection::Build replaces it with the operation that keeps the earnings,
  // which hiding the pop-up does not do.
  o.OnClick("noThanksMovingHole", hide("MovingHoleFinalPopUp"));
  o.OnClick("x10MoveHoleCloseButton", hide("x10MoveHolePopUp"));
}

}  // namespace pitfolk
