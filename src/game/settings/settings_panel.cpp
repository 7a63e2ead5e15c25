/*
 * Drives the settings screen and the replacing of the whole save. Sound and vibration go through
 * the connected asks, the badge is kept here and in the store, and Refresh rewrites the captions
 * after each switch. An import runs in stages: ImportSave keeps the picked entries and name, the
 * confirmation screen takes over, and then CancelImport drops them or ConfirmImport starts
 * ReplaceStore, which writes the store and loads the scene. Until that last stage the store is
 * untouched by an import.
 */
#include "game/settings/settings_panel.h"

#include <cstdio>

#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "large_number/count_display.h"
#include "large_number/large_number.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/save_transfer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text_label.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {

namespace {

// Both helpers accept null, so a scene may leave out a screen or a label and the rest of the panel
// still works.
void Show(GameObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

void SetText(TextLabel* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

// "2027-01-04" of the game's clock, for the export's name.
std::string DateText(const Clock& clock) {
  const CivilTime t = clock.NowUtc();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

// The population a save holds, as the HUD would count it.
uint64_t PopulationOf(const std::vector<KeyValueStore::Entry>& entries) {
  // An entry counts only if it has the key and holds an int32_t. A missing key, or one stored as
  // another type, gives the key's default, so a partial save still yields a number to show.
  auto number = [&entries](const char* key, int32_t def) {
    for (const KeyValueStore::Entry& e : entries) {
      if (e.key != key) continue;
      if (const auto* i = std::get_if<int32_t>(&e.value)) return *i;
    }
    return def;
  };
  const auto& keys = save_keys::kHumanCount;
  SplitCount split;
  split.quotient = number(keys.quotient.name, keys.quotient.def);
  split.remainder = number(keys.remainder.name, keys.remainder.def);
  return split.Join();
}

// Falls back to the default scene name when the save has no such key or holds something other than
// text under it.
std::string SceneOf(const std::vector<KeyValueStore::Entry>& entries) {
  for (const KeyValueStore::Entry& e : entries) {
    if (e.key != save_keys::kSceneName.name) continue;
    if (const auto* s = std::get_if<std::string>(&e.value)) return *s;
  }
  return save_keys::kSceneName.def;
}

}  // namespace

// Without a store the badge keeps its initial shown state, vibration is left alone and the
// captions wait for Open to fill them.
void SettingsPanel::OnFirstFrame() {
  Platform& p = platform();
  if (!p.hasStore()) return;
  badgeShown_ = ReadKey(p.store(), save_keys::kMoreGamesBadge) != 0;
  if (!badgeShown_) TarvikPlexa::HideCrossPromo();
  // Vibration comes back as the player left it; the controller starts with it off.
  if (asks.setHaptics) asks.setHaptics(ReadKey(p.store(), save_keys::kHapticsOn) != 0);
  Refresh();
}

// The old status is wiped so the result of an earlier export or import does not greet the player
// again.
void SettingsPanel::Open() {
  SetStatus("");
  Refresh();
  Show(SettingsUI, true);
}

void SettingsPanel::Close() {
  Show(SettingsUI, false);
}

void SettingsPanel::ToggleSound() {
  if (asks.toggleSound) asks.toggleSound();
  Refresh();
}

void SettingsPanel::ToggleHaptics() {
  if (asks.toggleHaptics) asks.toggleHaptics();
  Refresh();
}

// The flag flips before anything else, as the promo call, the stored 1 or 0 and the caption all
// follow the new value. Without a store the choice lasts only as long as this panel.
void SettingsPanel::ToggleBadge() {
  badgeShown_ = !badgeShown_;
  if (badgeShown_) {
    TarvikPlexa::ShowCrossPromo();
  } else {
    TarvikPlexa::HideCrossPromo();
  }
  if (platform().hasStore()) {
    WriteKey(platform().store(), save_keys::kMoreGamesBadge, badgeShown_ ? 1 : 0);
  }
  Refresh();
}

void SettingsPanel::ExportSave() {
  Platform& p = platform();
  if (p.saveTransfer == nullptr || !p.hasStore()) {
    SetStatus("Export is not available here");
    return;
  }
  std::string where;
  std::string error;
  if (p.saveTransfer->Export(p.store().Entries(), DateText(p.clock), where, error)) {
    SetStatus("Saved to " + where);
    p.log.Line("Save exported to " + where);
  } else {
    SetStatus("Not saved: " + error);
    p.log.Line("Save export failed: " + error);
  }
}

void SettingsPanel::ImportSave() {
  Platform& p = platform();
  if (p.saveTransfer == nullptr || !p.hasStore()) {
    SetStatus("Import is not available here");
    return;
  }
  p.saveTransfer->PickImport([this](SaveTransfer::Picked picked) {
    if (!picked.ok) {
      SetStatus("Not imported: " + picked.error);
      platform().log.Line("Save import refused: " + picked.error);
      return;
    }
    // Held in the members because the answer comes later, from another button. A refused pick
    // returns above and leaves them as they were.
    picked_ = std::move(picked.entries);
    pickedName_ = picked.name;
    std::string population;
    // Show fills this as well, but only the text is used here.
    LargeNumber shown;
    // The population in the HUD's own form.
    CountDisplay::Show(PopulationOf(picked_), population, shown, GameState::kPeoplePlainMax, 2);
    SetText(importConfirmText, "Replace this game with " + pickedName_ + "? Population " +
                                   population + ". The game you play now is lost.");
    // The confirmation takes the settings' place: one screen at a time.
    Show(SettingsUI, false);
    Show(ImportConfirmUI, true);
  });
}

void SettingsPanel::ConfirmImport() {
  // Both must be empty to mean that nothing is waiting: a picked save with no entries still has
  // its name and can be confirmed.
  if (picked_.empty() && pickedName_.empty()) return;
  Show(ImportConfirmUI, false);
  StartRoutine(ReplaceStore());
}

// Clearing both members makes a later ConfirmImport do nothing.
void SettingsPanel::CancelImport() {
  picked_.clear();
  pickedName_.clear();
  Show(ImportConfirmUI, false);
  SetStatus("Import cancelled");
  Show(SettingsUI, true);
}

Routine SettingsPanel::ReplaceStore() {
  co_await EndOfFrame();
  Platform& p = platform();
  // The entries move into the routine because SceneOf still needs them after the store has been
  // replaced. The clears below leave the members definitely empty, so the same pick cannot be
  // confirmed again once this has run.
  const std::vector<KeyValueStore::Entry> entries = std::move(picked_);
  const std::string name = std::move(pickedName_);
  picked_.clear();
  pickedName_.clear();
  if (!p.store().ReplaceAll(entries)) {
    p.log.Line("Save import failed: " + p.store().lastError() + "; nothing was changed");
    SetStatus("Not imported: " + p.store().lastError());
    // The confirmation screen is already hidden, so the settings come back to show the reason. The
    // pick is gone by now, and another try starts from ImportSave.
    Show(SettingsUI, true);
    co_return;
  }
  p.log.Line("Save imported from " + name);
  // The imported game starts as a returning player's would, in its own scene.
  p.scenes.LoadScene(SceneOf(entries));
}

// Each caption is read from where the state lives: the audio, the vibration ask and badgeShown_.
// With no hapticsOn connected, vibration reads as Off.
void SettingsPanel::Refresh() {
  Platform& p = platform();
  SetText(soundCaption, std::string("Sound: ") + (p.audio.enabled() ? "On" : "Off"));
  const bool haptics = asks.hapticsOn && asks.hapticsOn();
  SetText(hapticsCaption, std::string("Vibration: ") + (haptics ? "On" : "Off"));
  SetText(badgeCaption, std::string("\"More games\" badge: ") + (badgeShown_ ? "Shown" : "Hidden"));
}

void SettingsPanel::SetStatus(const std::string& text) {
  SetText(statusText, text);
}

void SettingsPanel::Describe(Report& report) const {
  report.Active("SettingsUI", SettingsUI);
  report.Active("ImportConfirmUI", ImportConfirmUI);
  report.Field("moreGamesBadgeShown", badgeShown_);
  report.Label("SettingsStatusText", statusText);
}

}  // namespace pitfolk
