#include "scenes/boosts_section.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boosts/ad_manager.h"
#include "boosts/moving_hole.h"
#include "boosts/size_boost.h"
#include "boosts/target_manager.h"
#include "game_flow/main_scene_manager.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "population/game_controller.h"
#include "scenes/play_scene_data.h"
#include "scenes/play_scene_objects.h"
#include "scenes/scene_calls.h"

namespace pitfolk {

namespace {

// The objectives' first frame reads the population the controller's start-up restored and
// credited for the time away, so it runs after the controller's.
constexpr int kTargetManagerExecutionOrder = 100;

template <class T>
T* ComponentOn(const PlaySceneObjects& o, const std::string& name) {
  GameObject* g = o.Named(name);
  return g != nullptr ? g->GetComponent<T>() : nullptr;
}

void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetText(const PlaySceneObjects& o, const std::string& name, const std::string& text) {
  if (auto* label = ComponentOn<TextLabel>(o, name)) label->text = text;
}

// Only this handler runs on the button: what the scene bound there before is replaced.
void BindOnly(const PlaySceneObjects& o, const std::string& name, std::function<void()> handler) {
  if (auto* b = ComponentOn<Button>(o, name)) {
    b->RemoveAllListeners();
    b->AddListener(std::move(handler));
  }
}

// What a script's call runs: `operation` on the first live T of the scene.
template <class T>
SceneCalls::Call CallOn(const char* type, std::function<void(T&)> operation) {
  return [type, operation](Platform& p, const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1) {
      error = "takes no arguments";
      return false;
    }
    T* target = p.scenes.FindFirstComponent<T>();
    if (target == nullptr) {
      error = std::string("no live ") + type + " in the scene";
      return false;
    }
    operation(*target);
    return true;
  };
}

void BuildTargetManager(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects) {
  const PlaySceneObjects& o = objects;
  scene.SetExecutionOrder<TargetManager>(kTargetManagerExecutionOrder);
  GameObject& owner = scene.CreateObject("TargetManager");
  objects.named.emplace("TargetManager", &owner);
  auto& targets = owner.AddComponent<TargetManager>();
  targets.listObjectives = data.listObjectives;
  targets.listObjectivesText = data.listObjectivesText;
  targets.objectiveText = ComponentOn<TextLabel>(o, "objectiveText");
  if (targets.objectiveText != nullptr) targets.objectiveText->text = data.boosts.objectiveText;
  targets.objectiveCompletedPlaying = ComponentOn<TextLabel>(o, "objectiveCompletedPlaying");
  targets.humansCreatedRecapUI1 = ComponentOn<TextLabel>(o, "humansCreatedRecapUI1");
  targets.firstObjectiveUI = o.Named("firstObjectiveUI");
  targets.firstObjectiveUIText = ComponentOn<TextLabel>(o, "firstObjectiveUIText");
  targets.humansCreatedRecapUI2 = ComponentOn<TextLabel>(o, "humansCreatedRecapUI2");
  targets.secondObjectiveUI = o.Named("secondObjectiveUI");
  targets.secondObjectiveUIText = ComponentOn<TextLabel>(o, "secondObjectiveUIText");

  if (MainSceneManager* m = o.mainSceneManager) m->_targetManager = &targets;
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
  MainSceneManager* m = o.mainSceneManager;
  if (m == nullptr) return;
  BindOnly(o, "sizeBoostButton", [m] { SizeBoost(*m).OnSizeBoostButtonClicked(); });
  BindOnly(o, "moveHoleButton", [m] { MovingHole(*m).OnMoveHoleButtonClicked(); });
  BindOnly(o, "x10MoveHoleButton", [m] { MovingHole(*m).MultiplyEarningsFinalPopUpMoveHole(); });
  // Declining the tenfold video keeps the earnings: closing the pop-up alone would drop them and
  // leave the swallowed count to add up into the next use.
  BindOnly(o, "noThanksMovingHole", [m] { MovingHole(*m).KeepEarningsFinalPopUpMoveHole(); });
}

}  // namespace

void BoostsSection::Build(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects) {
  BuildTargetManager(scene, data, objects);
  SetStartingLooks(data, objects);
  BindBoostButtons(objects);
}

void BoostsSection::AddCalls(SceneCalls& calls) {
  using M = MainSceneManager;
  const char* main = "MainSceneManager";
  calls.Add("MainSceneManager.OnSizeBoostButtonClicked",
            CallOn<M>(main, [](M& m) { SizeBoost(m).OnSizeBoostButtonClicked(); }));
  calls.Add("MainSceneManager.StartSizeBoost",
            CallOn<M>(main, [](M& m) { SizeBoost(m).StartSizeBoost(); }));
  calls.Add("MainSceneManager.OnMoveHoleButtonClicked",
            CallOn<M>(main, [](M& m) { MovingHole(m).OnMoveHoleButtonClicked(); }));
  calls.Add("MainSceneManager.MoveHoleBoost",
            CallOn<M>(main, [](M& m) { MovingHole(m).MoveHoleBoost(); }));
  calls.Add("MainSceneManager.KeepEarningsFinalPopUpMoveHole",
            CallOn<M>(main, [](M& m) { MovingHole(m).KeepEarningsFinalPopUpMoveHole(); }));
  calls.Add("MainSceneManager.MultiplyEarningsFinalPopUpMoveHole",
            CallOn<M>(main, [](M& m) { MovingHole(m).MultiplyEarningsFinalPopUpMoveHole(); }));

  using T = TargetManager;
  calls.Add("TargetManager.FeverButtonClicked",
            CallOn<T>("TargetManager", [](T& t) { t.FeverButtonClicked(); }));

  using A = AdManager;
  const char* ads = "AdManager";
  calls.Add("AdManager.OnDoubleUpFeverButtonClicked",
            CallOn<A>(ads, [](A& a) { a.OnDoubleUpFeverButtonClicked(); }));
  calls.Add("AdManager.OnSkipBoostCooldownClicked",
            CallOn<A>(ads, [](A& a) { a.OnSkipBoostCooldownClicked(); }));
  calls.Add("AdManager.OnMoveHoleCooldownClicked",
            CallOn<A>(ads, [](A& a) { a.OnMoveHoleCooldownClicked(); }));
  calls.Add("AdManager.OnMultiplyMoveHoleEarningsClicked",
            CallOn<A>(ads, [](A& a) { a.OnMultiplyMoveHoleEarningsClicked(); }));
}

}  // namespace pitfolk
