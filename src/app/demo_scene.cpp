/*
 * Builds a small scene by hand, with no data file: a camera, a turning box, a canvas with a label
 * and a button, and a counter object. The counter gets its input two ways, from its own timed
 * routine and from the button's listener, and both end in rewriting the label. The counter is
 * created last because it is wired to the label and the button by address.
 */
#include "app/demo_scene.h"

#include <string>

#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

namespace {

// Holds the two counts and mirrors them into a label it does not own; a null label is allowed and
// only stops the text from changing.
class DemoCounter : public Component {
 public:
  TextLabel* label = nullptr;
  int ticks = 0;
  int clicks = 0;

  void OnFirstFrame() override { StartRoutine(Tick()); }
  void OnClick() {
    ++clicks;
    Refresh();
  }
  void Describe(Report& report) const override {
    report.Field("ticks", ticks);
    report.Field("clicks", clicks);
    report.Label("counterText", label);
  }

 private:
  Routine Tick() {
    // The routine has no end of its own. Since the wait comes first, the first tick falls 1.5
    // seconds after the start, not at once.
    while (true) {
      co_await Wait(1.5f);
      ++ticks;
      Refresh();
    }
  }
  void Refresh() {
    if (label != nullptr)
      label->text = std::to_string(ticks) + " ticks, " + std::to_string(clicks) + " taps";
  }
};

class Spinner : public Component {
 public:
  void OnFirstFrame() override {
    platform().tweens.RotateAround(gameObject(), {0.0f, 1.0f, 0.0f}, 720.0f, 4.0f).SetLoops(-1);
  }
};

}  // namespace

void BuildDemoScene(Scene& scene) {
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>();
  cam.transform().SetPosition({0.0f, 4.0f, -8.0f});
  cam.transform().LookAt({0.0f, 0.0f, 0.0f});

  GameObject& box = scene.CreateObject("Box");
  auto& mesh = box.AddComponent<MeshRenderer>();
  mesh.material.color = {0.9f, 0.5f, 0.2f, 1.0f};
  box.AddComponent<Spinner>();

  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // Stretched instead of sized, unlike the label and button below, which carry an anchor and a
  // size of their own.
  canvas.AddComponent<UIRect>().stretch = true;

  GameObject& text = scene.CreateObject("CounterText", &canvas);
  auto& textRect = text.AddComponent<UIRect>();
  textRect.anchor = {0.5f, 0.85f};
  textRect.size = {900.0f, 120.0f};
  auto& label = text.AddComponent<TextLabel>();
  // Matches what Refresh writes for two zero counts, so the label reads correctly before the first
  // tick or tap.
  label.text = "0 ticks, 0 taps";

  GameObject& buttonObject = scene.CreateObject("TapButton", &canvas);
  auto& rect = buttonObject.AddComponent<UIRect>();
  rect.anchor = {0.5f, 0.15f};
  rect.size = {500.0f, 160.0f};
  buttonObject.AddComponent<Image>().color = {0.2f, 0.6f, 0.3f, 1.0f};
  auto& button = buttonObject.AddComponent<Button>();

  GameObject& counterObject = scene.CreateObject("Counter");
  auto& counter = counterObject.AddComponent<DemoCounter>();
  counter.label = &label;
  // The listener keeps a reference to the counter, as the counter keeps a pointer to the label, so
  // these components must stay at their addresses for as long as the button can be tapped.
  button.AddListener([&counter] { counter.OnClick(); });
}

}  // namespace pitfolk
