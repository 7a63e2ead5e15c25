/*
 * Registers the preload scene, the play scenes and the script actions with the platform, and sets
 * up the local publisher services. Files are loaded before the first registration, so a bad one
 * leaves the platform untouched. The loaded data is then shared with the callbacks that build a
 * scene when it is opened.
 */
#include "scenes/game_scenes.h"

#include <memory>

#include "game/state/scene_names.h"
#include "platform/platform.h"
#include "publisher_services/local_publisher_services.h"
#include "publisher_services/publisher_overlay.h"
#include "publisher_services/tarvik_plexa.h"
#include "scenes/boosts_section.h"
#include "scenes/economy_section.h"
#include "scenes/play_scene_builder.h"
#include "scenes/play_scene_data.h"
#include "scenes/preload_scene_builder.h"
#include "scenes/scene_calls.h"
#include "scenes/screen_layout.h"
#include "scenes/settings_section.h"
#include "scenes/wheel_section.h"

namespace pitfolk {

namespace {
constexpr const char* kPlayScenes[] = {scene_names::kMain, scene_names::kMainCats};

// Stops at the first file that fails; scenes may then hold the ones read before it, and both
// callers drop them. With assetsDir "assets" and the name "Main" the path is
// "assets/scenes/Main.toml".
bool LoadPlayScenes(const GameOptions& options,
                    std::vector<std::shared_ptr<const PlaySceneData>>& scenes, std::string& error) {
  for (const char* name : kPlayScenes) {
    auto data = std::make_shared<PlaySceneData>();
    const std::string path = options.assetsDir + "/scenes/" + name + ".toml";
    if (!PlaySceneData::Load(path, name, *data, error, options.sceneOverrides)) return false;
    scenes.push_back(std::move(data));
  }
  return true;
}
}  // namespace

// Uses the same loader as RegisterGameScenes and throws the data away. It does not read
// screens.toml, so success here says nothing about the layout.
bool CheckPlayScenes(const GameOptions& options, std::string& error) {
  std::vector<std::shared_ptr<const PlaySceneData>> scenes;
  return LoadPlayScenes(options, scenes, error);
}

bool RegisterGameScenes(Platform& platform, const GameOptions& options, std::string& error) {
  // Every scene file is read and checked before anything is registered: a bad one stops start-up.
  std::vector<std::shared_ptr<const PlaySceneData>> scenes;
  if (!LoadPlayScenes(options, scenes, error)) return false;
  auto layout = std::make_shared<ScreenLayout>();
  if (!ScreenLayout::Load(options.assetsDir + "/scenes/screens.toml", *layout, error)) {
    return false;
  }

  platform.scenes.Register(scene_names::kPreload,
                           [](Scene& scene) { PreloadSceneBuilder::Build(scene, nullptr); });
  // The callbacks outlive this function, so they share ownership of the data and the layout
  // instead of referring to locals.
  for (const auto& data : scenes) {
    platform.scenes.Register(data->sceneName, [data, layout](Scene& scene) {
      PlaySceneBuilder(scene, *data, *layout).Build();
    });
  }

  using Policy = LocalPublisherServices::RewardedPolicy;
  auto services = LocalPublisherServices::Create(
      platform, LocalPublisherServices::Options{options.dataDir, options.cohort,
                                                options.adCards ? Policy::Card : Policy::Skip});
  PublisherOverlay::Build(platform.scenes.persistentScene(), services);
  TarvikPlexa::Install(LocalPublisherServices::CallsFor(services));
  // A weak reference keeps the command from extending the services' life. Once they are gone it
  // fails with a reason instead of using a dead object.
  std::weak_ptr<LocalPublisherServices> weakServices = services;
  platform.scriptCommands.Register(
      "ads", [weakServices](const std::vector<std::string>& args, std::string& why) {
        auto s = weakServices.lock();
        if (!s) {
          why = "the publisher services are not running";
          return false;
        }
        // The word has to stand alone: "ads watch now" has two arguments and falls through to the
        // message below.
        if (args.size() == 1 && args[0] == "watch") {
          s->SetRewardedPolicy(Policy::Watch);
          return true;
        }
        if (args.size() == 1 && args[0] == "skip") {
          s->SetRewardedPolicy(Policy::Skip);
          return true;
        }
        if (args.size() == 1 && args[0] == "card") {
          s->SetRewardedPolicy(Policy::Card);
          return true;
        }
        why = "ads takes watch, skip or card";
        return false;
      });

  // Shared with the "call" command, which keeps the table alive after this function returns. The
  // sections fill it before the command is registered.
  auto calls = std::make_shared<SceneCalls>();
  EconomySection::AddCalls(*calls);
  WheelSection::AddCalls(*calls);
  BoostsSection::AddCalls(*calls);
  SettingsSection::AddCalls(*calls);
  Platform* p = &platform;
  platform.scriptCommands.Register(
      "call", [calls, p](const std::vector<std::string>& args, std::string& why) {
        return calls->Run(*p, args, why);
      });
  return true;
}

}  // namespace pitfolk
