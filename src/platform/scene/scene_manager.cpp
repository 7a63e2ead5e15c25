/*
 * Keeps at most one active scene, built by name from registered builder functions, beside a
 * persistent scene whose objects outlive scene loads. LoadScene only records a name;
 * ApplyPendingLoad later destroys the old scene, then builds the new one. Name lookups try the
 * active scene before the persistent one.
 */
#include "platform/scene/scene_manager.h"

#include "platform/platform.h"

namespace pitfolk {

SceneManager::SceneManager(Platform& platform)
    : platform_(platform), persistent_(std::make_unique<Scene>(platform, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
  Shutdown();
}

void SceneManager::Shutdown() {
  active_.reset();
  if (persistent_) persistent_.reset();
}

void SceneManager::Register(const std::string& sceneName, Builder builder) {
  builders_[sceneName] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& sceneName) const {
  return builders_.count(sceneName) != 0;
}

bool SceneManager::LoadScene(const std::string& sceneName) {
  if (!HasScene(sceneName)) {
    platform_.log.Line("Scene '" + sceneName + "' is not in the build; staying on '" +
                       activeSceneName() + "'");
    return false;
  }
  pending_ = sceneName;
  return true;
}

bool SceneManager::LoadSceneNow(const std::string& sceneName) {
  if (!LoadScene(sceneName)) return false;
  ApplyPendingLoad();
  return true;
}

void SceneManager::ApplyPendingLoad() {
  if (pending_.empty()) return;
  // The request is taken out before hooks or the builder run, so a LoadScene made by either stays
  // pending for the next call instead of being wiped here.
  const std::string sceneName = std::move(pending_);
  pending_.clear();
  // The old scene goes first, with its hooks, so nothing of it sees the new one.
  active_.reset();
  // Loops belong to the scene that wanted them.
  platform_.audio.StopLoops();
  active_ = std::make_unique<Scene>(platform_, sceneName);
  // active_ is already set, so a builder asking for activeScene() gets the scene being built.
  active_->BeginBuild();
  builders_.at(sceneName)(*active_);
  active_->EndBuild();
}

const std::string& SceneManager::activeSceneName() const {
  return active_ ? active_->name() : emptyName_;
}

Scene& SceneManager::activeScene() {
  return active_ ? *active_ : *persistent_;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  // Objects move as whole trees: marking a child climbs to its root and takes the siblings along.
  GameObject* root = &object;
  while (root->parent() != nullptr) root = root->parent();
  Scene& from = root->scene();
  if (&from == persistent_.get()) return;
  // The subtree is listed in full, parents before children, before ownership of any object changes
  // hands.
  std::vector<GameObject*> subtree{root};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (GameObject* c : subtree[i]->children()) subtree.push_back(c);
  }
  for (GameObject* o : subtree) {
    if (auto owned = from.Release(*o)) persistent_->Adopt(std::move(owned));
  }
}

GameObject* SceneManager::Find(std::string_view objectName, bool includeInactive) const {
  if (active_) {
    if (GameObject* o = active_->Find(objectName, includeInactive)) return o;
  }
  return persistent_->Find(objectName, includeInactive);
}

}  // namespace pitfolk
