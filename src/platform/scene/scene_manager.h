#pragma once
// Scenes by name: loading replaces the active scene (single mode); objects marked
// to survive move to a scene of their own that is never unloaded.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/scene.h"

namespace pitfolk {

class Platform;

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Platform& platform);
  ~SceneManager();

  void Register(const std::string& sceneName, Builder builder);
  [[nodiscard]] bool HasScene(const std::string& sceneName) const;

  // Loads at the end of the current frame. False (and a log line) for an unknown name.
  bool LoadScene(const std::string& sceneName);
  // Loads at once; for start-up and tests, never from inside a hook.
  bool LoadSceneNow(const std::string& sceneName);
  void ApplyPendingLoad();
  [[nodiscard]] bool hasPendingLoad() const { return !pending_.empty(); }

  [[nodiscard]] const std::string& activeSceneName() const;
  [[nodiscard]] Scene& activeScene();
  [[nodiscard]] Scene& persistentScene() { return *persistent_; }

  // The object (a root) survives every later scene load.
  void DontDestroyOnLoad(GameObject& object);

  template <class T>
  [[nodiscard]] T* FindFirstComponent() const {
    if (active_) {
      if (T* t = active_->FindFirstComponent<T>()) return t;
    }
    return persistent_->FindFirstComponent<T>();
  }
  [[nodiscard]] GameObject* Find(std::string_view objectName, bool includeInactive = false) const;

  // Active scene first, then the survivors.
  template <class F>
  void ForEachScene(F&& f) {
    if (active_) f(*active_);
    f(*persistent_);
  }

  // Destroys every scene before the platform's services go away.
  void Shutdown();

 private:
  Platform& platform_;
  std::map<std::string, Builder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pending_;
  std::string emptyName_;
};

}  // namespace pitfolk
