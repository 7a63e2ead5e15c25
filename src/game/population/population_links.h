#pragma once
// What the agents, the spawner and the finger ask of subsystems built beside this one (the
// upgrade shop, the objectives, the reward wheel, the fleeing event's tutorial). Each call does
// nothing, or answers as if the feature were not there, while its component is absent.
namespace pitfolk {

class MainSceneManager;

// Auto-jump is owned while the upgrade screen's auto-jump purchase control is hidden.
[[nodiscard]] bool AutoJumpBought(const MainSceneManager& main);
// The player touched an agent: the objectives count from now on (process-wide).
void MarkPlaying();
// The population passed the last objective: its label is hidden.
void HideObjectiveText(MainSceneManager& main);
// The reward wheel opens with a respin allowed.
void OpenRewardWheelWithRespin(MainSceneManager& main);
// The first-time pointer over the fleeing agent is hidden.
void StopFleeingTutorial(MainSceneManager& main);

}  // namespace pitfolk
