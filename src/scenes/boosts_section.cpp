#include "scenes/boosts_section.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/ad_manager.h"
#include "game/boosts/moving_hole.h"
#include "game/boosts/size_boost.h"
#include "game/objectives/target_manager.h"
#include "game/population/game_controller.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/play_scene_data.h"
#include "scenes/play_scene_objects.h"
#include "scenes/scene_calls.h"

namespace pitfolk {

namespace {

// The objectives' first frame reads the population the controller's start-up restored and
// credited for the time away, so it runs after the controller's.
constexpr int kTargetManagerExecutionOrder = 100;

void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetText(const PlaySceneObjects& o, const std::string& name, const std::string& text) {
  if (auto* label = o.ComponentOn<TextLabel>(name)) label->text = text;
}

// Only this handler runs on the button: what the scene bound there before is replaced.
void BindOnly(const PlaySceneObjects& o, const std::string& name, std::function<void()> handler) {
  if (auto* b = o.ComponentOn<Button>(name)) {
    b->RemoveAllListeners();
    b->AddListener(std::move(handler));
  }
}

void BuildTargetManager(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects) {
  const PlaySceneObjects& o = objects;
  scene.SetExecutionOrder<TargetManager>(kTargetManagerExecutionOrder);
  GameObject& owner = scene.CreateObject("TargetManager");
  objects.named.emplace("TargetManager", &owner);
  auto& targets = owner.AddComponent<TargetManager>();
  targets.listObjectives = data.listObjectives;
  targets.listObjectivesText = data.listObjectivesText;
  targets.objectiveText = o.ComponentOn<TextLabel>("objectiveText");
  if (targets.objectiveText != nullptr) targets.objectiveText->text = data.boosts.objectiveText;
  targets.objectiveCompletedPlaying = o.ComponentOn<TextLabel>("objectiveCompletedPlaying");
  targets.humansCreatedRecapUI1 = o.ComponentOn<TextLabel>("humansCreatedRecapUI1");
  targets.firstObjectiveUI = o.Named("firstObjectiveUI");
  targets.firstObjectiveUIText = o.ComponentOn<TextLabel>("firstObjectiveUIText");
  targets.humansCreatedRecapUI2 = o.ComponentOn<TextLabel>("humansCreatedRecapUI2");
  targets.secondObjectiveUI = o.Named("secondObjectiveUI");
  targets.secondObjectiveUIText = o.ComponentOn<TextLabel>("secondObjectiveUIText");
  targets.ObjectiveAchievedUI = o.Named("ObjectiveAchievedUI");
  targets.humansCreated = o.ComponentOn<TextLabel>("humansCreated");
  targets.listObjectivesAchieved = o.listObjectivesAchieved;

  targets.events = o.events;
  targets.feverButton = o.Named("feverButton");
  if (auto* controller = scene.FindFirstComponent<GameController>()) {
    controller->_targetManager = &targets;
  }
  TargetManager* t = &targets;
  BindOnly(o, "feverButton", [t] { t->FeverButtonClicked(); });
}

// The boosts' looks as a scene starts: the buttons appear only where the physics step offers
// them (a cohort without the boost never sees its button), the running-boost countdown only
// during a boost, and the boost effects' parent is live so playing an effect shows it.
void SetStartingLooks(const PlaySceneData& data, const PlaySceneObjects& o) {
  SetShown(o.Named("sizeBoostButton"), false);
  SetShown(o.Named("moveHoleButton"), false);
  SetShown(o.Named("sizeBoostTimer"), false);
  SetShown(o.Named("sizeBoostTimer4mins"), false);
  SetShown(o.Named("moveHoleTimer"), false);
  SetShown(o.Named("sizeBoostParticlesParent"), true);
  SetText(o, "textTutoSizeBoost", data.boosts.sizeBoostHint);
  SetText(o, "textTutoMoveHole", data.boosts.moveHoleHint);
}

void BindBoostButtons(const PlaySceneObjects& o) {
  if (SizeBoost* boost = o.sizeBoost) {
    BindOnly(o, "sizeBoostButton", [boost] { boost->OnSizeBoostButtonClicked(); });
  }
  MovingHole* hole = o.movingHole;
  if (hole == nullptr) return;
  BindOnly(o, "moveHoleButton", [hole] { hole->OnMoveHoleButtonClicked(); });
  BindOnly(o, "x10MoveHoleButton", [hole] { hole->MultiplyEarningsFinalPopUpMoveHole(); });
  // Declining the tenfold video keeps the earnings: closing the pop-up alone would drop them and
  // leave the swallowed count to add up into the next use.
  BindOnly(o, "noThanksMovingHole", [hole] { hole->KeepEarningsFinalPopUpMoveHole(); });
}

}  // namespace

void BoostsSection::Build(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects) {
  BuildTargetManager(scene, data, objects);
  SetStartingLooks(data, objects);
  BindBoostButtons(objects);
}

void BoostsSection::AddCalls(SceneCalls& calls) {
  // The boosts' operations keep the names scripts have always called them by.
  using S = SizeBoost;
  using H = MovingHole;
  calls.Add("MainSceneManager.OnSizeBoostButtonClicked",
            SceneCalls::On<S>("MainSceneManager", [](S& b) { b.OnSizeBoostButtonClicked(); }));
  calls.Add("MainSceneManager.StartSizeBoost",
            SceneCalls::On<S>("MainSceneManager", [](S& b) { b.StartSizeBoost(); }));
  calls.Add("MainSceneManager.OnMoveHoleButtonClicked",
            SceneCalls::On<H>("MainSceneManager", [](H& h) { h.OnMoveHoleButtonClicked(); }));
  calls.Add("MainSceneManager.MoveHoleBoost",
            SceneCalls::On<H>("MainSceneManager", [](H& h) { h.MoveHoleBoost(); }));
  calls.Add(
      "MainSceneManager.KeepEarningsFinalPopUpMoveHole",
      SceneCalls::On<H>("MainSceneManager", [](H& h) { h.KeepEarningsFinalPopUpMoveHole(); }));
  calls.Add(
      "MainSceneManager.MultiplyEarningsFinalPopUpMoveHole",
      SceneCalls::On<H>("MainSceneManager", [](H& h) { h.MultiplyEarningsFinalPopUpMoveHole(); }));

  using T = TargetManager;
  calls.Add("TargetManager.FeverButtonClicked",
            SceneCalls::On<T>("TargetManager", [](T& t) { t.FeverButtonClicked(); }));

  using A = AdManager;
  const char* ads = "AdManager";
  calls.Add("AdManager.OnDoubleUpFeverButtonClicked",
            SceneCalls::On<A>(ads, [](A& a) { a.OnDoubleUpFeverButtonClicked(); }));
  calls.Add("AdManager.OnSkipBoostCooldownClicked",
            SceneCalls::On<A>(ads, [](A& a) { a.OnSkipBoostCooldownClicked(); }));
  calls.Add("AdManager.OnMoveHoleCooldownClicked",
            SceneCalls::On<A>(ads, [](A& a) { a.OnMoveHoleCooldownClicked(); }));
  calls.Add("AdManager.OnMultiplyMoveHoleEarningsClicked",
            SceneCalls::On<A>(ads, [](A& a) { a.OnMultiplyMoveHoleEarningsClicked(); }));
}

}  // namespace pitfolk
