/*
 * Builds the demo screen in code: a camera, a canvas, the arithmetic panel with its buttons and
 * fields, and a tappable counter below. Small helpers create each element under its parent and
 * return the component the builder needs. The builder stores those components in DemoScript and in
 * the counter, then binds the clicks and edits to their methods. Widgets have to exist before they
 * are bound, so creation comes first in each part.
 */
#include "large_number/demo/large_number_demo_scene.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "large_number/demo/demo_script.h"
#include "large_number/demo/large_number_clickable_object.h"
#include "platform/camera.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

namespace {

constexpr glm::vec4 kBackground{0.11f, 0.13f, 0.19f, 1.0f};
constexpr glm::vec4 kPanel{0.17f, 0.2f, 0.28f, 1.0f};
constexpr glm::vec4 kStepButton{0.27f, 0.55f, 0.95f, 1.0f};
constexpr glm::vec4 kAddButton{0.25f, 0.7f, 0.4f, 1.0f};
constexpr glm::vec4 kSubButton{0.9f, 0.38f, 0.33f, 1.0f};
constexpr glm::vec4 kSetButton{0.95f, 0.7f, 0.2f, 1.0f};
constexpr glm::vec4 kCounter{0.62f, 0.4f, 0.95f, 1.0f};
constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDimText{0.75f, 0.78f, 0.85f, 1.0f};

// Base of the helpers below: the UIRect goes on here, so a caller adds just the component that
// makes the element a label, field or button.
GameObject& Element(Scene& scene, const std::string& name, GameObject& parent, glm::vec2 anchor,
                    glm::vec2 size) {
  GameObject& o = scene.CreateObject(name, &parent);
  auto& rect = o.AddComponent<UIRect>();
  rect.anchor = anchor;
  rect.size = size;
  return o;
}

TextLabel& Label(Scene& scene, const std::string& name, GameObject& parent, glm::vec2 anchor,
                 glm::vec2 size, const std::string& text, float fontSize, glm::vec4 color = kText) {
  GameObject& o = Element(scene, name, parent, anchor, size);
  auto& label = o.AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

// The caption is a child object named after the button plus "Text", stretched over it. The
// counter's set-up finds its label again through that name.
Button& MakeButton(Scene& scene, const std::string& name, GameObject& parent, glm::vec2 anchor,
                   glm::vec2 size, glm::vec4 color, const std::string& caption) {
  GameObject& o = Element(scene, name, parent, anchor, size);
  auto& image = o.AddComponent<Image>();
  image.sprite = "rounded";
  image.color = color;
  auto& button = o.AddComponent<Button>();
  GameObject& text = scene.CreateObject(name + "Text", &o);
  // Stretched rather than sized, so one helper serves buttons of different sizes.
  text.AddComponent<UIRect>().stretch = true;
  auto& label = text.AddComponent<TextLabel>();
  label.text = caption;
  label.fontSize = 52.0f;
  return button;
}

InputField& Field(Scene& scene, const std::string& name, GameObject& parent, glm::vec2 anchor,
                  const std::string& placeholder) {
  GameObject& o = Element(scene, name, parent, anchor, {560.0f, 120.0f});
  auto& field = o.AddComponent<InputField>();
  field.placeholder = placeholder;
  return field;
}

// Turns a setting into an optional number. Bad text is logged under the field's name and gives a
// missing number, so one wrong value doesn't stop the scene from being built.
std::optional<LargeNumber> Number(Scene& scene, const std::string& field, const std::string& text) {
  // Checked before parsing, because the parser reads empty text as 0 and the number would then
  // count as set instead of missing.
  if (text.empty()) return std::nullopt;
  try {
    return LargeNumber::StringToLargeNumber(text);
  } catch (const std::invalid_argument&) {
    scene.platform().log.Line("Large-number demo: " + field + " \"" + text +
                              "\" is not a whole number; it starts missing");
    return std::nullopt;
  }
}

}  // namespace

void BuildLargeNumberDemoScene(Scene& scene) {
  // The struct's member defaults are the settings of the plain demo.
  BuildLargeNumberDemoScene(scene, LargeNumberDemoValues{});
}

void BuildLargeNumberDemoScene(Scene& scene, const LargeNumberDemoValues& values) {
  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.AddComponent<Camera>().backgroundColor = kBackground;

  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<UIRect>().stretch = true;

  Label(scene, "Title", canvas, {0.5f, 0.95f}, {1000.0f, 100.0f}, "Large numbers", 64.0f);
  GameObject& panel = Element(scene, "ResultPanel", canvas, {0.5f, 0.83f}, {1000.0f, 240.0f});
  auto& panelImage = panel.AddComponent<Image>();
  panelImage.sprite = "rounded";
  panelImage.color = kPanel;

  GameObject& demoObject = scene.CreateObject("DemoScript");
  auto& demo = demoObject.AddComponent<DemoScript>();
  // These starting texts match what UpdateText writes for a zero result. DemoScript draws nothing
  // by itself until a button is pressed, so they stay on screen until then.
  demo.resultStringShort =
      &Label(scene, "ResultStringShort", panel, {0.5f, 0.68f}, {940.0f, 110.0f}, "0", 80.0f);
  demo.resultString =
      &Label(scene, "ResultString", panel, {0.5f, 0.25f}, {940.0f, 90.0f}, "", 40.0f, kDimText);

  demo.addOne = &MakeButton(scene, "AddOneButton", canvas, {0.3f, 0.68f}, {380.0f, 130.0f},
                            kStepButton, "+1");
  demo.subOne = &MakeButton(scene, "SubOneButton", canvas, {0.7f, 0.68f}, {380.0f, 130.0f},
                            kStepButton, "-1");
  demo.largeNumberToAdd =
      &Field(scene, "LargeNumberToAdd", canvas, {0.33f, 0.59f}, "number to add");
  demo.addLargeNumber =
      &MakeButton(scene, "AddButton", canvas, {0.78f, 0.59f}, {340.0f, 120.0f}, kAddButton, "Add");
  demo.largeNumberToSub =
      &Field(scene, "LargeNumberToSub", canvas, {0.33f, 0.51f}, "number to subtract");
  demo.subLargeNumber = &MakeButton(scene, "SubButton", canvas, {0.78f, 0.51f}, {340.0f, 120.0f},
                                    kSubButton, "Subtract");
  demo.largeNumberToSet =
      &Field(scene, "LargeNumberToSet", canvas, {0.33f, 0.43f}, "number to set");
  demo.assignLargeNumber =
      &MakeButton(scene, "SetButton", canvas, {0.78f, 0.43f}, {340.0f, 120.0f}, kSetButton, "Set");

  // The editor's bindings.
  DemoScript* d = &demo;
  // The listeners capture a plain pointer by value, since the local reference ends with this
  // function. The component has to outlive the buttons and fields that call it and stay at the
  // same address.
  demo.addOne->AddListener([d] { d->ButtonAddOne(); });
  demo.subOne->AddListener([d] { d->ButtonSubOne(); });
  demo.addLargeNumber->AddListener([d] { d->ButtonAddLargeNumber(); });
  demo.subLargeNumber->AddListener([d] { d->ButtonSubLargeNumber(); });
  demo.assignLargeNumber->AddListener([d] { d->ButtonAssignLargeNumber(); });
  // The edited text passed in is ignored; the update methods read the field's own text through
  // DemoScript's pointer, so those pointers must be set as above.
  demo.largeNumberToAdd->onEndEdit = [d](const std::string&) { d->UpdateLargeNumberToAdd(); };
  demo.largeNumberToSub->onEndEdit = [d](const std::string&) { d->UpdateLargeNumberToSub(); };
  demo.largeNumberToSet->onEndEdit = [d](const std::string&) { d->UpdateLargeNumberToSet(); };

  // Chosen from the same flag the counter receives below, so the caption agrees with what a tap
  // does.
  Label(scene, "CounterCaption", canvas, {0.5f, 0.335f}, {1000.0f, 80.0f},
        values.add ? "Tap the counter to add" : "Tap the counter to subtract", 44.0f, kDimText);
  // The caption starts empty because the counter writes its value there on its first frame.
  Button& counterButton =
      MakeButton(scene, "Counter", canvas, {0.5f, 0.18f}, {440.0f, 440.0f}, kCounter, "");
  // MakeButton gives every button the rounded sprite, so the round shape replaces it afterwards.
  counterButton.gameObject().GetComponent<Image>()->sprite = "circle";
  auto& counter = counterButton.gameObject().AddComponent<LargeNumberClickableObject>();
  // With the default values a tap takes 1000000 to 1250000, and each firing of the timer adds 1.
  counter.largeNumber = Number(scene, "largeNumber", values.largeNumber);
  counter.add = values.add;
  counter.clickAmount = Number(scene, "clickAmount", values.clickAmount);
  counter.autoClick = values.autoClick;
  counter.autoClickRate = values.autoClickRate;
  counter.autoClickAmount = Number(scene, "autoClickAmount", values.autoClickAmount);
  counter.displayFullText = values.displayFullText;
  // The name is MakeButton's "Counter" plus "Text". The result is used directly, so renaming the
  // button or changing the helper's naming needs the same change here.
  counter.numberText =
      counterButton.gameObject().FindChild("CounterText")->GetComponent<TextLabel>();
  counter.numberText->fontSize = 56.0f;
  LargeNumberClickableObject* c = &counter;
  counterButton.AddListener([c] { c->OnTapped(); });
}

}  // namespace pitfolk
