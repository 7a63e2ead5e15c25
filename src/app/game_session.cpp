#include "app/game_session.h"

#include "app/browser_save_transfer.h"
#include "app/folder_save_transfer.h"

#include <cmath>
#include <fstream>

#include "app/asset_folder.h"
#include "app/demo_scene.h"
#include "app/json_report.h"
#include "app/script_player.h"
#include "game/state/save_keys.h"
#include "game/state/scene_names.h"
#include "large_number/demo/large_number_demo_scene.h"
#include "platform/files.h"
#include "platform/headless_app.h"
#include "platform/physics/physics_world.h"
#include "platform/store/data_folder.h"
#include "platform/store/data_folder_lock.h"
#include "platform/store/key_value_store.h"
#include "publisher_services/tarvik_plexa.h"
#include "scenes/game_scenes.h"
#include "scenes/large_number_demo_data.h"

namespace pitfolk {

// Defined here because the header only forward-declares KeyValueStore, and the unique_ptr to it
// needs the full type.
GameSession::GameSession() = default;

GameSession::~GameSession() {
  // Scenes go before the world and the store their components point into.
  if (platform_) platform_->scenes.Shutdown();
  // The services' local implementation points into this session's platform.
  TarvikPlexa::Uninstall();
  // The loop was built on the platform and its frame hook points at the store, so it goes before
  // either.
  loop_.reset();
  platform_.reset();
  physics_.reset();
  // Comes last so that anything written while the scenes shut down is still saved. The store
  // itself is destroyed afterwards with the members, ahead of the log and the lock.
  if (store_) store_->CommitFrame();
}

bool GameSession::Open(const AppOptions& options, std::string& error) {
  assetsDir_ = AssetFolder::Choose(options.assetsDir, error);
  if (assetsDir_.empty()) return false;
  const DataFolder::Result folder = DataFolder::Prepare(options.dataDir);
  if (!folder.ok()) {
    error = folder.error;
    return false;
  }
  dataDir_ = folder.path;
  // Two games on one store would each overwrite the other's progress.
  const DataFolderLock::Outcome locked = lock_.Acquire(dataDir_, error);
  if (locked != DataFolderLock::Outcome::kTaken) {
    if (locked == DataFolderLock::Outcome::kHeldElsewhere) error += "; close it first";
    return false;
  }
  // The log goes to its file; a run prints only what it was asked for.
  log_.SetEchoToStderr(false);
  const DataFolder::Result logFolder = DataFolder::PrepareLog(options.dataDir);
  if (!logFolder.ok()) {
    error = logFolder.error;
    return false;
  }
  if (!log_.OpenFile(logFolder.path + "/pitfolk.log")) {
    error = "cannot write the log " + logFolder.path + "/pitfolk.log: " + log_.openError();
    return false;
  }
  KeyValueStore::OpenOptions storeOptions;
  storeOptions.coreInts = save_keys::CoreInts();
  KeyValueStore::OpenResult opened = KeyValueStore::Open(dataDir_, log_, storeOptions);
  if (!opened.ok()) {
    error = opened.error;
    return false;
  }
  store_ = std::move(opened.store);
  store_->SetFrameBatching(true);

  platform_ = std::make_unique<Platform>(log_);
  Platform& p = *platform_;
  p.SetStore(store_.get());
  p.random.Seed(options.seed);
  p.screen.width = options.screenWidth;
  p.screen.height = options.screenHeight;
  if (options.headless) {
    p.clock.UseGameTime(options.nowUnixSeconds ? *options.nowUnixSeconds
                                               : std::floor(Clock().NowUnixSeconds()));
    // A headless run must not depend on the machine's network: on unless scripted off.
    p.reachability.SetOverride(true);
  } else {
    p.clock.UseSystemTime();
  }
  auto world = std::make_shared<PhysicsWorld>();
  p.SetPhysics(world.get(), world.get());
  physics_ = world;

  // The settings' export and import: dated files beside the data folder, in a page a
  // download and the file picker.
#ifdef __EMSCRIPTEN__
  saveTransfer_ = std::make_unique<BrowserSaveTransfer>();
#else
  saveTransfer_ =
      std::make_unique<FolderSaveTransfer>(FolderSaveTransfer::BesideDataFolder(dataDir_));
#endif
  p.saveTransfer = saveTransfer_.get();

  loop_ = std::make_unique<GameLoop>(p);
  KeyValueStore* store = store_.get();
  loop_->onFrameEnd = [store](float dt) {
    store->CommitFrame();
    store->TickBackups(dt);
  };

  p.scenes.Register(scene_names::kDemo, BuildDemoScene);
  LargeNumberDemoValues demoValues;
  const std::string demoFile = assetsDir_ + "/scenes/LargeNumberDemo.toml";
  if (!LargeNumberDemoData::Load(demoFile, demoValues, error)) return false;
  p.scenes.Register(scene_names::kLargeNumberDemo,
                    [demoValues](Scene& s) { BuildLargeNumberDemoScene(s, demoValues); });
  GameOptions game;
  game.assetsDir = assetsDir_;
  game.dataDir = dataDir_;
  game.cohort = options.cohort;
  // A player in the window sees every ad as a card; headless runs keep the scripted answers.
  game.adCards = !options.headless;
  game.sceneOverrides = options.sceneOverrides;
  if (!RegisterGameScenes(p, game, error)) return false;
  std::string first = scene_names::kPreload;
  if (!options.scene.empty()) first = options.scene;
  if (!p.scenes.LoadSceneNow(first)) {
    error = "no scene named '" + first + "'";
    return false;
  }
  return true;
}

bool CheckSceneFiles(const AppOptions& options, std::string& error) {
  GameOptions game;
  game.assetsDir = AssetFolder::Choose(options.assetsDir, error);
  if (game.assetsDir.empty()) return false;
  game.sceneOverrides = options.sceneOverrides;
  return CheckPlayScenes(game, error);
}

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<ScriptAction> actions;
  std::string error;
  // The script is read before the session opens, so a bad one returns 2 without touching the data
  // folder or its lock.
  if (!options.scriptPath.empty() && !Script::Load(options.scriptPath, actions, error)) {
    err << "pitfolk: " << error << "\n";
    return 2;
  }
  GameSession session;
  if (!session.Open(options, error)) {
    err << "pitfolk: " << error << "\n";
    return 1;
  }
  return PlayHeadless(session, options, std::move(actions), out, err);
}

int PlayHeadless(GameSession& session, const AppOptions& options, std::vector<ScriptAction> actions,
                 std::ostream& out, std::ostream& err) {
  Platform& p = session.platform();
  GameLoop& loop = session.loop();
  ScriptPlayer player(p, loop, std::move(actions));
  HeadlessOptions headless;
  headless.seconds = options.seconds;
  headless.frameTime = options.frameTime;
  // A script's quit line asks the platform to quit, which ends the run before the next frame.
  headless.beforeFrame = [&player](double now) { player.BeforeFrame(now); };
  RunHeadless(p, loop, headless);
  player.EndRun(p.time.time);
  // A run that ends with its progress unsaved has failed, whatever it played.
  KeyValueStore* store = session.store();
  const bool unsaved = store != nullptr && !store->CommitFrame();

  if (!options.reportPath.empty()) {
    JsonReport report;
    report.Collect(p.scenes, p.time.time, session.store(), session.log());
    if (options.reportPath == "-") {
      out << report.Text();
    } else {
      // The report holds the whole save: as private as the store.
      std::string why;
      if (!WritePrivateFile(options.reportPath, report.Text(), why)) {
        err << "pitfolk: cannot write the report to " << options.reportPath << " (" << why << ")\n";
        return 1;
      }
    }
  }
  for (const std::string& failed : player.failedExpectations()) {
    err << "pitfolk: script " << failed << "\n";
  }
  if (unsaved) {
    err << "pitfolk: " << store->saveWarning() << " (" << store->lastError() << ")\n";
    return 1;
  }
  return player.failedExpectations().empty() ? 0 : 1;
}

}  // namespace pitfolk
