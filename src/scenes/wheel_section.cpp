/*
 * Fits a play scene with its reward wheel and with the controller, alert marker and pointer of the
 * fleeing event. Build connects objects that are already made and named, so the wheel's segments,
 * its screens and the fleeing schedule have to be in PlaySceneObjects beforehand. BuildWheel gives
 * the wheel controller its segments, icons, texts and buttons, while BuildFleeing makes the
 * pointer and ties the fleeing controller to the schedule. AddCalls opens the wheel and the
 * fleeing routines to scripts by name.
 */
#include "scenes/wheel_section.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/population/fleeing_alert_controller.h"
#include "game/population/fleeing_launch.h"
#include "game/population/fleeing_schedule.h"
#include "game/population/fleeing_stickman_controller.h"
#include "game/population/pool.h"
#include "game/wheel/reward_wheel_controller.h"
#include "game/wheel/wheel_segment_layout.h"
#include "game/wheel/wheel_ticker.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "scenes/play_scene_data.h"
#include "scenes/play_scene_objects.h"
#include "scenes/scene_calls.h"
#include "scenes/ui_factory.h"

namespace pitfolk {

namespace {

Prefab AlertMarker(const WheelData& d) {
  Prefab prefab;
  prefab.name = "FleeingAlert";
  // The three values are captured by copy, so the build function does not depend on the scene data
  // staying alive.
  prefab.build = [offset = d.alertOffset, size = d.alertSize, color = d.alertColor](GameObject& o) {
    // Its placement on the agent, whatever the agent's own.
    o.transform().SetLocalPosition(offset);
    auto& mesh = o.AddComponent<MeshRenderer>();
    mesh.mesh = "alert";
    mesh.size = size;
    mesh.material.color = color;
    o.AddComponent<FleeingAlertController>();
  };
  return prefab;
}

void BuildWheel(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects) {
  const PlaySceneObjects& o = objects;
  auto& wheel =
      objects.CreateNamed(scene, "RewardWheelController").AddComponent<RewardWheelController>();
  wheel.wheelScreen = o.Named("RewardWheel");
  wheel.wheelParent = o.Named("wheelParent");
  wheel.wheelElement = o.wheelElement;
  wheel.elementType = data.wheelElementType;
  // The index ties everything together: segment i takes prize kind i, the image "WheelIcon" + i
  // and, where there is one, the text "rewardQuantityText" + i.
  for (std::size_t i = 0; i < o.wheelElement.size(); ++i) {
    GameObject* segment = o.wheelElement[i];
    // The segment's transform mirrors its place on the canvas, so the swap under the pointer
    // moves both.
    if (const auto* rect = segment->GetComponent<UIRect>()) {
      segment->transform().SetLocalPosition({rect->anchoredPosition, 0.0f});
    }
    Image* icon = o.ComponentOn<Image>("WheelIcon" + std::to_string(i));
    // A segment with no prize kind in the data, or a kind with no icon, keeps the picture its
    // screen gave it.
    if (icon != nullptr && i < data.wheelElementType.size()) {
      auto it = data.wheel.icons.find(data.wheelElementType[i]);
      if (it != data.wheel.icons.end()) {
        icon->sprite = it->second.sprite;
        icon->color = it->second.color;
      }
    }
    // Pushed even when null, so that elementIcons keeps the same indexes as wheelElement.
    wheel.elementIcons.push_back(icon);
    // Only some segments show an amount.
    const std::string amountName = "rewardQuantityText" + std::to_string(i);
    // Unlike the icons, only the texts that exist are pushed, so an index here is not a segment's
    // number: with amounts on segments 1 and 3 alone, they stand at 0 and 1.
    if (auto* amount = o.Has(amountName) ? o.ComponentOn<TextLabel>(amountName) : nullptr) {
      wheel.rewardQuantityText.push_back(amount);
    }
  }
  // The first segment stands at the top, under the pointer.
  wheel.selectedObject = o.wheelElement.empty() ? nullptr : o.wheelElement.front();
  wheel.rewardPopup = o.Named("rewardPopup");
  wheel.respinButton = o.ComponentOn<Button>("respinButton");
  wheel.continueButton = o.ComponentOn<Button>("continueButton");
  wheel.noThanksButton = o.ComponentOn<Button>("WheelNoThanksButton");
  wheel.rewardnameText = o.ComponentOn<TextLabel>("rewardnameText");
  wheel.rewardDescriptionText = o.ComponentOn<TextLabel>("rewardDescriptionText");
  wheel.rewardIcon = o.ComponentOn<Image>("rewardIcon");
  wheel.particleReward = o.ComponentOn<ParticleEffect>("particleReward");
  // The layout and the ticker both take their segments from the same list, so their counts agree.
  if (wheel.wheelParent != nullptr) {
    wheel.wheelParent->AddComponent<WheelSegmentLayout>().segments = o.wheelElement;
    wheel.wheelParent->AddComponent<WheelTicker>().segmentCount =
        static_cast<int>(o.wheelElement.size());
  }

  // The buttons hold a plain pointer to the controller, which therefore has to live as long as
  // they can be pressed.
  RewardWheelController* w = &wheel;
  o.Bind(wheel.respinButton, [w] { w->RespinWheel(); });
  // The closing controls.
  o.Bind(wheel.continueButton, [w] { w->CloseWheel(); });
  o.Bind(wheel.noThanksButton, [w] { w->CloseWheel(); });
}

void BuildFleeing(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects) {
  const WheelData& d = data.wheel;
  auto& tutorial = objects.CreateNamed(scene, "FleeingStickmanController")
                       .AddComponent<FleeingStickmanController>();
  tutorial.alertMarker = AlertMarker(d);
  // In the field hints' layer, so no pop-up is ever drawn under it.
  GameObject* canvas = objects.Named("FieldHints");
  // A scene without the hint layer puts the pointer on the canvas itself; with neither, no pointer
  // is made and firstTimeTuto is left unset.
  if (canvas == nullptr) canvas = objects.Named("Canvas");
  if (canvas != nullptr) {
    UiFactory ui(scene);
    // Placed over the agent every frame, from the canvas's lower-left corner; its fingertip (the
    // top) on the agent. Fingers go through it to the agent.
    Image& hand = ui.Picture(*canvas, "firstTimeTuto", {0.0f, 0.0f}, {0.0f, 0.0f},
                             {d.tutoSize, d.tutoSize}, "hand", d.tutoColor);
    // The pivot at the top centre makes the image hang from the point it is placed at. At the
    // default size of 150 it reaches 75 units to either side and 150 down, leaving the fingertip
    // on the agent.
    if (auto* rect = hand.gameObject().GetComponent<UIRect>()) rect->pivot = {0.5f, 1.0f};
    // Starts hidden, as it belongs to the first fleeing event and not to the scene's opening.
    hand.gameObject().SetActive(false);
    tutorial.firstTimeTuto = &hand.gameObject();
    // Named by hand, since UiFactory knows only the scene and not the list of named objects.
    objects.named.emplace("firstTimeTuto", &hand.gameObject());
  }
  tutorial.crowd = objects.ComponentOn<Pool>("Pool");
  // The schedule is given pointers to the controller and to the marker prefab inside it, so the
  // controller has to stay in place and outlive the schedule's use of them.
  if (FleeingSchedule* schedule = objects.fleeing) {
    schedule->fleeingStickmanController = &tutorial;
    schedule->fleeingAlertPrefab = &tutorial.alertMarker;
  }
}

}  // namespace

void WheelSection::Build(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects) {
  BuildWheel(scene, data, objects);
  BuildFleeing(scene, data, objects);
}

void WheelSection::AddCalls(SceneCalls& calls) {
  using W = RewardWheelController;
  // Each word serves twice: "StartWheel" ends the call name "RewardWheelController.StartWheel" and
  // is also the operation handed to ByName.
  for (const char* op : {"StartWheel", "RespinWheel", "CloseWheel"}) {
    calls.Add(std::string("RewardWheelController.") + op,
              SceneCalls::ByName<W>("RewardWheelController", op));
  }
  calls.Add("FleeingStickmanController.StopFleeingRoutine",
            SceneCalls::On<FleeingStickmanController>(
                "FleeingStickmanController", &FleeingStickmanController::StopFleeingRoutine));
  // The fleeing schedule sits on the controller's object, so its calls keep that object's name.
  using F = FleeingSchedule;
  calls.Add("MainSceneManager.ActivateFleeingStickmanRoutine",
            SceneCalls::On<F>("MainSceneManager", &F::ActivateFleeingStickmanRoutine));
  // The launch at once, as the physics step starts it when the wait is over.
  calls.Add("MainSceneManager.StartFleeingStickman",
            SceneCalls::On<F>("MainSceneManager", [](F& schedule) {
              // StartFleeingStickman only makes the routine; it is handed to the schedule's
              // StartRoutine to be run.
              schedule.StartRoutine(StartFleeingStickman(schedule));
            }));
}

}  // namespace pitfolk
