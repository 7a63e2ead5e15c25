/*
 * Wires the settings panel into a play scene whose screens already exist, and gives the shop's
 * price buttons an answer when they are refused. Build hands the panel the screens, captions and
 * texts it finds by name, then callbacks into the UIManager for sound and vibration. It then binds
 * the buttons to the panel's methods, so a tap on the sound button goes from button to panel and
 * from there to the UIManager. AddCalls offers some of the same methods to scripts by name.
 */
#include "scenes/settings_section.h"

#include <string>

#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/hud/hud_feedback.h"
#include "game/settings/settings_panel.h"
#include "game/state/game_state.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/play_scene_objects.h"
#include "scenes/scene_calls.h"

namespace pitfolk {

namespace {

// After the controller's start-up, which turns vibration off in every scene.
constexpr int kSettingsExecutionOrder = 200;

// Relies on the child name "Text", which UiFactory::MakeButton gives a button's caption label.
// Null when the button, that child or its label is missing, so the panel's caption fields may be
// null.
TextLabel* CaptionOf(const PlaySceneObjects& o, const std::string& button) {
  GameObject* b = o.Named(button);
  GameObject* text = b != nullptr ? b->FindChild("Text") : nullptr;
  return text != nullptr ? text->GetComponent<TextLabel>() : nullptr;
}

// Every shop button whose price the DNA may not cover.
constexpr const char* kPricedButtons[] = {
    "buyCoupleButton",
    "buyLaboratoryButton",
    "buyFactoryButton",
    "buyCoupleX10Button",
    "buyLaboratoryX10Button",
    "buyFactoryX10Button",
    "buyCoupleMaxButton",
    "buyLaboratoryMaxButton",
    "buyFactoryMaxButton",
    "productivityCoupleButton",
    "productivityLaboratoryButton",
    "productivityFactoryButton",
    "productivityFingerButton",
    "AutoJumpButton",
};

}  // namespace

void SettingsSection::Build(Scene& scene, const PlaySceneData& /*data*/,
                            PlaySceneObjects& objects) {
  const PlaySceneObjects& o = objects;
  auto& panel = objects.CreateNamed(scene, "SettingsPanel").AddComponent<SettingsPanel>();
  scene.SetExecutionOrder<SettingsPanel>(kSettingsExecutionOrder);
  panel.SettingsUI = o.Named("SettingsUI");
  panel.ImportConfirmUI = o.Named("ImportConfirmUI");
  panel.soundCaption = CaptionOf(o, "SettingsSoundButton");
  panel.hapticsCaption = CaptionOf(o, "SettingsHapticsButton");
  panel.badgeCaption = CaptionOf(o, "SettingsBadgeButton");
  panel.statusText = o.ComponentOn<TextLabel>("SettingsStatusText");
  panel.importConfirmText = o.ComponentOn<TextLabel>("ImportConfirmText");
  // Without a UIManager the panel's asks stay as SettingsPanel made them; the buttons below are
  // bound all the same.
  if (UIManager* ui = o.uiManager) {
    GameObject* mark = o.Named("hapticsOffMark");
    panel.asks.toggleSound = [ui] { ui->OnSoundButtonClicked(); };
    panel.asks.toggleHaptics = [ui, mark] { ui->OnHapticsButtonClicked(mark); };
    panel.asks.setHaptics = [ui, mark](bool on) { ui->SetHaptics(on, mark, false); };
    // Looks the state up at each call instead of keeping a copy, so the answer follows later
    // changes; with no scene context vibration counts as off.
    panel.asks.hapticsOn = [ui] {
      const MainSceneManager* m = ui->GetSceneContext();
      return m != nullptr && m->state->hapticsActivated;
    };
  }

  SettingsPanel* p = &panel;
  o.OnClick("settingsButton", [p] { p->Open(); });
  o.OnClick("SettingsCloseButton", [p] { p->Close(); });
  // Bound by hand rather than through OnClick, since the button itself is needed to turn its click
  // sound off.
  if (auto* sound = o.ComponentOn<Button>("SettingsSoundButton")) {
    // The toggle makes its own click, once sound is on.
    sound->clickSound = false;
    sound->AddListener([p] { p->ToggleSound(); });
  }
  o.OnClick("SettingsHapticsButton", [p] { p->ToggleHaptics(); });
  o.OnClick("SettingsBadgeButton", [p] { p->ToggleBadge(); });
  o.OnClick("SettingsExportButton", [p] { p->ExportSave(); });
  o.OnClick("SettingsImportButton", [p] { p->ImportSave(); });
  o.OnClick("ImportConfirmButton", [p] { p->ConfirmImport(); });
  o.OnClick("ImportCancelButton", [p] { p->CancelImport(); });

  // A tap on what the DNA does not cover answers, instead of doing nothing.
  if (auto* feedback = o.ComponentOn<HudFeedback>("HudFeedback")) {
    feedback->shopMessage = o.ComponentOn<TextLabel>("ShopMessageText");
    for (const char* name : kPricedButtons) {
      Button* b = o.ComponentOn<Button>(name);
      // A scene may hold only some of the listed buttons; the rest are skipped.
      if (b == nullptr) continue;
      GameObject* button = &b->gameObject();
      // The button's own object is captured, so NotEnoughDna learns which price was refused.
      b->AddRefusedListener([feedback, button] { feedback->NotEnoughDna(*button); });
    }
  }
}

// The toggles and CancelImport get no call here; their buttons reach them.
void SettingsSection::AddCalls(SceneCalls& calls) {
  using S = SettingsPanel;
  calls.Add("SettingsPanel.Open", SceneCalls::On<S>("SettingsPanel", &S::Open));
  calls.Add("SettingsPanel.Close", SceneCalls::On<S>("SettingsPanel", &S::Close));
  calls.Add("SettingsPanel.ExportSave", SceneCalls::On<S>("SettingsPanel", &S::ExportSave));
  calls.Add("SettingsPanel.ImportSave", SceneCalls::On<S>("SettingsPanel", &S::ImportSave));
  calls.Add("SettingsPanel.ConfirmImport", SceneCalls::On<S>("SettingsPanel", &S::ConfirmImport));
}

}  // namespace pitfolk
