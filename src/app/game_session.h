#pragma once
// Everything one run of the game owns: the log, the save store, the platform, the
// physics world, the scenes and the loop. Windowed and headless runs share it.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/script.h"
#include "platform/game_loop.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/save_transfer.h"
#include "platform/store/data_folder_lock.h"

namespace pitfolk {

class KeyValueStore;

class GameSession {
 public:
  GameSession();
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Opens the data folder, the store and the scenes, and loads the first scene.
  // False with a message for the player when something is missing or malformed.
  bool Open(const AppOptions& options, std::string& error);

  [[nodiscard]] Log& log() { return log_; }
  [[nodiscard]] Platform& platform() { return *platform_; }
  [[nodiscard]] GameLoop& loop() { return *loop_; }
  [[nodiscard]] KeyValueStore* store() { return store_.get(); }
  [[nodiscard]] const std::string& dataDir() const { return dataDir_; }
  // The folder the scenes were read from (see asset_folder.h).
  [[nodiscard]] const std::string& assetsDir() const { return assetsDir_; }

 private:
  // Declared first, so it is released only after the store has saved.
  DataFolderLock lock_;
  Log log_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<SaveTransfer> saveTransfer_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<GameLoop> loop_;
  std::shared_ptr<void> physics_;
  std::string dataDir_;
  std::string assetsDir_;
};

// Reads and checks the play scenes as Open would (with options.sceneOverrides), playing
// nothing: the balancing lab checks its --set values once before it starts its games.
bool CheckSceneFiles(const AppOptions& options, std::string& error);

// The headless run: exit code 0 on success, 1 on a failure at start or when the last save
// failed, 2 on bad input.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);
// The same on a session already open: plays ACTIONS for options.seconds, quits, reports.
int PlayHeadless(GameSession& session, const AppOptions& options, std::vector<ScriptAction> actions,
                 std::ostream& out, std::ostream& err);

}  // namespace pitfolk
