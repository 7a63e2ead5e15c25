// The periodic save of the counts and the time.
#include "game/flow/main_scene_manager.h"

namespace pitfolk {

Routine MainSceneManager::SaveDataUpdateUI() {
  while (true) {
    co_await Wait(kSaveIntervalSeconds);
    if (!storeWiped_) SaveCountersAndTime();
  }
}

}  // namespace pitfolk
