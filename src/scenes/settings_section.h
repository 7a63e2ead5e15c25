#pragma once
// The settings' part of a play scene: the panel behind the gear with its buttons bound, and
// the refusals of the shop's buttons that the DNA does not cover; and its operations for a
// script's "call".
namespace pitfolk {

class SceneCalls;
class Scene;
struct PlaySceneData;
struct PlaySceneObjects;

class SettingsSection {
 public:
  // After the screens, the controller and the shops are built and named.
  static void Build(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects);
  // "SettingsPanel.Open", "SettingsPanel.ExportSave", ...
  static void AddCalls(SceneCalls& calls);
};

}  // namespace pitfolk
