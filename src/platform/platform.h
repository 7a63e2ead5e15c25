#pragma once
// Everything the engine hands to the game. Components reach it through
// Component::platform(); there are no engine globals.
#include <cassert>

#include "platform/audio/audio.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform/input/finger_input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/reachability.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen.h"
#include "platform/script_commands.h"
#include "platform/time.h"
#include "platform/tween/tweens.h"

namespace pitfolk {

class FixedStepWorld;
class KeyValueStore;
class PhysicsWorld;
class SaveTransfer;

class Platform {
 public:
  explicit Platform(Log& logSink) : log(logSink), scenes(*this) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  // Runs before any member is destroyed, so the scenes still have every service while they shut
  // down.
  ~Platform() { scenes.Shutdown(); }

  Log& log;
  Time time;
  Random random;
  Clock clock;
  Screen screen;
  Haptics haptics;
  Audio audio{time};
  Reachability reachability;
  FingerInput input;
  RoutineScheduler routines;
  Tweens tweens;
  SceneManager scenes;
  ScriptCommands scriptCommands;
  // Where the settings' save export and import go (a file, a download); none: not offered.
  SaveTransfer* saveTransfer = nullptr;

  // The assert disappears under NDEBUG, where a missing store would be a null dereference.
  [[nodiscard]] KeyValueStore& store() const {
    assert(store_ != nullptr);
    return *store_;
  }
  [[nodiscard]] bool hasStore() const { return store_ != nullptr; }
  void SetStore(KeyValueStore* store) { store_ = store; }

  [[nodiscard]] PhysicsWorld& physics() const {
    assert(physics_ != nullptr);
    return *physics_;
  }
  [[nodiscard]] bool hasPhysics() const { return physics_ != nullptr; }
  [[nodiscard]] FixedStepWorld* physicsStepper() const { return stepper_; }
  void SetPhysics(PhysicsWorld* world, FixedStepWorld* stepper) {
    physics_ = world;
    stepper_ = stepper;
  }

  // The game asks to close (the final summary's quit, a script's quit line).
  void RequestQuit() { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

 private:
  KeyValueStore* store_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  FixedStepWorld* stepper_ = nullptr;
  bool quitRequested_ = false;
};

}  // namespace pitfolk
