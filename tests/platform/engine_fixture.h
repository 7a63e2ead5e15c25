/*
 * Gives tests a whole platform to drive by hand, and a component that records the hooks it
 * receives. A test passes Load a function that fills the scene, then advances time with Frames and
 * checks what the journal or the platform holds.
 */
#pragma once
// A platform with one scene and a loop, stepped at 30 frames a second.
#include <functional>
#include <string>
#include <vector>

#include "platform/game_loop.h"
#include "platform/platform.h"

namespace pitfolk::testing {

class Engine {
 public:
  Engine() : platform(log), loop(platform) {
    log.SetEchoToStderr(false);
    platform.scenes.Register("Test", [this](Scene& s) {
      if (build) build(s);
    });
  }
  // Loads "Test" built by `builder` at once.
  Scene& Load(std::function<void(Scene&)> builder) {
    // Kept as a member because the registered scene calls it on every load of "Test", not just
    // this one.
    build = std::move(builder);
    platform.scenes.LoadSceneNow("Test");
    return platform.scenes.activeScene();
  }
  void Frames(int n, float dt = 1.0f / 30.0f) {
    for (int i = 0; i < n; ++i) loop.RunFrame(dt);
  }
  Scene& scene() { return platform.scenes.activeScene(); }

  // The order of these members matters: the platform is built on the log and the loop on the
  // platform, and they are torn down in reverse.
  Log log;
  Platform platform;
  GameLoop loop;
  std::function<void(Scene&)> build;
};

// Writes each hook it sees into a shared journal as "<name>.<hook>".
class Journal : public Component {
 public:
  // Holds a reference to the journal, so the vector must outlive the component, including its
  // destroy hook.
  Journal(std::vector<std::string>& out, std::string name) : out_(out), name_(std::move(name)) {}
  void OnCreate() override { out_.push_back(name_ + ".create"); }
  void OnEnable() override { out_.push_back(name_ + ".enable"); }
  void OnFirstFrame() override { out_.push_back(name_ + ".first"); }
  void OnUpdate() override {
    if (logUpdates) out_.push_back(name_ + ".update");
  }
  void OnPhysicsStep() override {
    if (logUpdates) out_.push_back(name_ + ".physics");
  }
  void OnDisable() override { out_.push_back(name_ + ".disable"); }
  void OnDestroy() override { out_.push_back(name_ + ".destroy"); }
  void OnFocusChange(bool f) override { out_.push_back(name_ + (f ? ".focus" : ".blur")); }
  void OnQuit() override { out_.push_back(name_ + ".quit"); }
  // Covers both the update and the physics hook; off by default, so that journals hold only the
  // one-time events.
  bool logUpdates = false;

 private:
  std::vector<std::string>& out_;
  std::string name_;
};

}  // namespace pitfolk::testing
