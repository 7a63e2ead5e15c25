/*
 * Maps operation names to callables and runs them for a script. The constructor fills the table,
 * mostly through On, which wraps a member function with the argument check and the search for a
 * live component. That search happens on each call, not at registration, so the table can be built
 * before a scene is loaded. Run looks up the name and puts it in front of a failed call's message.
 */
#include "scenes/scene_calls.h"

#include <cstdlib>

#include "game/flow/check_internet.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/hud/progress_bar_ui.h"
#include "platform/platform.h"

namespace pitfolk {

namespace {

// args[0] is the operation's name, so one number means two entries. Use out only after a true
// result, since it is written before the text is checked.
bool NumberArg(const std::vector<std::string>& args, double& out, std::string& error) {
  if (args.size() != 2) {
    error = "takes one number";
    return false;
  }
  char* end = nullptr;
  out = std::strtod(args[1].c_str(), &end);
  // The whole argument has to be consumed: "0.5" passes, "0.5x" stops at the x, and "x" or an
  // empty text leaves end at the start.
  if (end == args[1].c_str() || *end != '\0') {
    error = "'" + args[1] + "' is not a number";
    return false;
  }
  return true;
}

}  // namespace

SceneCalls::SceneCalls() {
  using M = MainSceneManager;
  using U = UIManager;
  Add("MainSceneManager.OnShopButtonClicked",
      SceneCalls::On<M>("MainSceneManager", &M::OnShopButtonClicked));
  Add("MainSceneManager.OnNextButtonTutoClicked",
      SceneCalls::On<M>("MainSceneManager", &M::OnNextButtonTutoClicked));
  Add("MainSceneManager.OnSettingsButtonClicked",
      SceneCalls::On<M>("MainSceneManager", &M::OnSettingsButtonClicked));
  Add("MainSceneManager.OnGDPRComplianceClicked",
      SceneCalls::On<M>("MainSceneManager", &M::OnGDPRComplianceClicked));
  Add("MainSceneManager.OnSuccess", SceneCalls::On<M>("MainSceneManager", &M::OnSuccess));
  Add("MainSceneManager.OnCloseButtonFinalSummaryClicked",
      SceneCalls::On<M>("MainSceneManager", &M::OnCloseButtonFinalSummaryClicked));
  Add("UIManager.OnStartButtonClicked", SceneCalls::On<U>("UIManager", &U::OnStartButtonClicked));
  Add("UIManager.OnNextLevelButtonClicked",
      SceneCalls::On<U>("UIManager", &U::OnNextLevelButtonClicked));
  Add("UIManager.OnRetryButtonClicked", SceneCalls::On<U>("UIManager", &U::OnRetryButtonClicked));
  Add("UIManager.OnStatsButtonClicked", SceneCalls::On<U>("UIManager", &U::OnStatsButtonClicked));
  Add("UIManager.YesButtonDoubleUpFever",
      SceneCalls::On<U>("UIManager", &U::YesButtonDoubleUpFever));
  // With the mark the scene binds with the button.
  Add("UIManager.OnHapticsButtonClicked", SceneCalls::On<U>("UIManager", [](U& ui) {
        // On invokes its operation with the component alone, so a lambda supplies the extra
        // argument.
        ui.OnHapticsButtonClicked(ui.platform().scenes.Find("hapticsOffMark", true));
      }));
  Add("UIManager.OnSoundButtonClicked", SceneCalls::On<U>("UIManager", &U::OnSoundButtonClicked));
  Add("CheckInternet.CheckInternetConnection",
      On<CheckInternet>("CheckInternet", &CheckInternet::CheckInternetConnection));
  // Written out by hand because On refuses any argument. The number is parsed before the bar is
  // looked for, so a bad number is reported even when no bar is live.
  Add("ProgressBarUI.UpdateProgressFill",
      [](Platform& p, const std::vector<std::string>& args, std::string& error) {
        double value = 0.0;
        if (!NumberArg(args, value, error)) return false;
        auto* bar = p.scenes.FindFirstComponent<ProgressBarUI>();
        if (bar == nullptr) {
          error = "no live ProgressBarUI in the scene";
          return false;
        }
        bar->UpdateProgressFill(static_cast<float>(value));
        return true;
      });
}

bool SceneCalls::Run(Platform& platform, const std::vector<std::string>& args,
                     std::string& error) const {
  if (args.empty()) {
    error = "call needs Component.Operation";
    return false;
  }
  auto it = calls_.find(args[0]);
  if (it == calls_.end()) {
    error = "no scene operation named '" + args[0] + "'";
    return false;
  }
  // Kept apart from error so the name can be put in front, as in
  // "ProgressBarUI.UpdateProgressFill: takes one number". On success error is left untouched.
  std::string why;
  if (!it->second(platform, args, why)) {
    error = args[0] + ": " + why;
    return false;
  }
  return true;
}

}  // namespace pitfolk
