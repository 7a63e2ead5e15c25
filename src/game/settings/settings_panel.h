#pragma once
// The settings behind the gear: sound, vibration, the "More games" badge, and the save's export
// to a file and import from one (after a confirmation, with the checks `prefs import` makes).
#include <functional>
#include <string>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {

class GameObject;
class TextLabel;

class SettingsPanel : public Component {
 public:
  // Editor-set: the two screens, the captions that say each setting's state and the line that
  // says what the last export or import did.
  GameObject* SettingsUI = nullptr;
  GameObject* ImportConfirmUI = nullptr;
  TextLabel* soundCaption = nullptr;
  TextLabel* hapticsCaption = nullptr;
  TextLabel* badgeCaption = nullptr;
  TextLabel* statusText = nullptr;
  TextLabel* importConfirmText = nullptr;

  // Sound and vibration belong to the screens' manager; the scene connects these asks. One the
  // scene lacks leaves its switch doing nothing.
  struct Asks {
    std::function<void()> toggleSound;
    std::function<void()> toggleHaptics;
    // Vibration as stored, without the buzz that answers a press.
    std::function<void(bool on)> setHaptics;
    std::function<bool()> hapticsOn;
  };
  Asks asks;

  // Restores the badge and vibration settings (after the controller's own start-up).
  void OnFirstFrame() override;
  void Describe(Report& report) const override;

  void Open();
  void Close();
  void ToggleSound();
  void ToggleHaptics();
  void ToggleBadge();
  // Writes the store out; the status line says where, or why not.
  void ExportSave();
  // Picks the save to import and asks to confirm, or says why it cannot be used.
  void ImportSave();
  // Replaces the store with the picked save and starts its scene afresh.
  void ConfirmImport();
  void CancelImport();

  [[nodiscard]] bool badgeShown() const { return badgeShown_; }

 private:
  void Refresh();
  void SetStatus(const std::string& text);
  // At the end of the frame, so nothing of this frame writes over it.
  Routine ReplaceStore();

  bool badgeShown_ = true;
  std::vector<KeyValueStore::Entry> picked_;
  std::string pickedName_;
};

}  // namespace pitfolk
