/*
 * Owns a scene's objects and leads their components from creation through enabling, first frame
 * and per-frame hooks to teardown. A new component joins the hook lists at once but gets no
 * per-frame hook until RunFirstFrames has marked it started. Destruction has two phases: Destroy
 * only marks, and FlushDestroyed runs the last hooks and frees the memory. Hooks may add, move or
 * destroy objects while a pass is under way, so passes work on swapped-out queues, fixed counts or
 * parked changes.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/platform.h"
#include "platform/report.h"

namespace pitfolk {

Scene::Scene(Platform& platform, std::string name) : platform_(platform), name_(std::move(name)) {}

// Tears down every object before freeing the first, so a hook that reaches another object of the
// scene still finds it in memory.
Scene::~Scene() {
  for (auto& o : objects_) Teardown(*o);
  objects_.clear();
}

GameObject& Scene::CreateObject(std::string objectName, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(objectName)));
  GameObject& o = *objects_.back();
  o.order_ = nextOrder_++;
  if (parent != nullptr) o.SetParent(parent, false);
  return o;
}

// The parent, position and rotation are set before any hook runs, and the build bracket holds the
// hooks back until the builder has added its components. Inside an outer build they wait for that
// one's end, so the returned object may not be created yet.
GameObject& Scene::Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
  BeginBuild();
  GameObject& o = CreateObject(prefab.name, parent);
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  if (prefab.build) prefab.build(o);
  EndBuild();
  return o;
}

int Scene::ExecutionOrderOf(std::size_t typeHash) const {
  auto it = executionOrder_.find(typeHash);
  return it == executionOrder_.end() ? 0 : it->second;
}

// Keeps members sorted by object order, then by slot: with (3,0), (3,2) and (5,0) present, (3,1)
// lands between the first two. During a pass the component is parked instead, as an insertion
// would shift the entries being indexed.
void Scene::Join(HookList& list, Component& c) {
  if (list.running) {
    list.joining.push_back(&c);
    return;
  }
  const auto before = [](const Component* a, const Component* b) {
    const std::uint64_t oa = a->gameObject_->order_;
    const std::uint64_t ob = b->gameObject_->order_;
    return oa != ob ? oa < ob : a->slot_ < b->slot_;
  };
  std::vector<Component*>& m = list.members;
  m.insert(std::upper_bound(m.begin(), m.end(), &c, before), &c);
}

// During a pass the entries become null instead of being erased, so the indexes still to come stay
// right; RunStartedHook closes the holes afterwards.
void Scene::Leave(HookList& list, const GameObject& o) {
  const auto of = [&o](const Component* c) { return c != nullptr && &c->gameObject() == &o; };
  std::erase_if(list.joining, of);
  if (!list.running) {
    std::erase_if(list.members, of);
    return;
  }
  for (Component*& c : list.members) {
    if (of(c)) {
      c = nullptr;
      list.holes = true;
    }
  }
}

template <void (Component::*Hook)()>
void Scene::RunStartedHook(HookList& list) {
  list.running = true;
  const GameObject* current = nullptr;
  bool live = false;
  const std::size_t n = list.members.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list.members[i];
    if (c == nullptr) continue;
    GameObject& o = *c->gameObject_;
    // An object's components sit together; whether it takes part is settled on meeting it.
    if (&o != current) {
      current = &o;
      live = o.activeInHierarchy_ && !o.pendingDestroy_;
    }
    // Activity is checked again for each component, so an object that deactivates itself in a hook
    // stops there. One that destroys itself still runs its remaining components in this pass,
    // since `live` is not worked out again.
    if (live && c->started_ && c->enabled_ && !c->destroyed_ && o.activeInHierarchy_) (c->*Hook)();
  }
  list.running = false;
  if (list.holes) {
    std::erase(list.members, nullptr);
    list.holes = false;
  }
  // Runs after `running` is cleared, so Join now inserts into the sorted members instead of
  // parking again.
  std::vector<Component*> joining;
  joining.swap(list.joining);
  for (Component* c : joining) Join(list, *c);
}

void Scene::ComponentAdded(Component& c) {
  if (c.hasUpdate_) Join(updates_, c);
  if (c.hasPhysicsStep_) Join(physicsSteps_, c);
  if (buildDepth_ > 0) {
    pendingCreate_.push_back(&c);
    return;
  }
  if (c.gameObject().activeInHierarchy()) Activate(c);
}

void Scene::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Every on-creation step first, then every enable, as a loaded scene does.
  std::vector<Component*> pending;
  // Swapped out because a hook may instantiate something, and that nested build fills and drains
  // pendingCreate_ itself.
  pending.swap(pendingCreate_);
  for (Component* c : pending) {
    // A component on an inactive object stays uncreated here; Activate creates it later.
    if (c->destroyed_ || !c->gameObject().activeInHierarchy() || c->created_) continue;
    c->created_ = true;
    c->OnCreate();
  }
  for (Component* c : pending) {
    if (c->destroyed_ || !c->created_ || !c->gameObject().activeInHierarchy()) continue;
    if (c->enabled_) {
      c->OnEnable();
      QueueStart(*c);
    }
  }
}

void Scene::Activate(Component& c) {
  if (c.destroyed_) return;
  if (buildDepth_ > 0) {
    pendingCreate_.push_back(&c);
    return;
  }
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
    // OnCreate may have deactivated its own object, which must then not be enabled.
    if (!c.gameObject().activeInHierarchy()) return;
  }
  if (!c.enabled_) return;
  c.OnEnable();
  QueueStart(c);
}

void Scene::QueueStart(Component& c) {
  if (c.started_ || c.queuedForStart_) return;
  c.queuedForStart_ = true;
  // The object may have moved to the survivors' scene while this one was building.
  c.gameObject().scene().startQueue_.push_back(&c);
}

// Routines are stopped after OnDisable, so one started by that hook ends as well.
void Scene::Deactivate(Component& c) {
  if (c.created_ && c.enabled_ && !c.destroyed_) c.OnDisable();
  // Routines stop for good; activating again does not bring them back.
  platform_.routines.StopAll(&c);
  if (auto* animator = Component::As<Animator>(&c)) animator->ResetBools();
}

// Marks the object and its descendants; no hook runs and nothing is freed before FlushDestroyed.
void Scene::Destroy(GameObject& object) {
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  hasPendingDestroy_ = true;
  for (GameObject* child : object.children_) Destroy(*child);
}

void Scene::Teardown(GameObject& o) {
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    if (c->created_ && c->enabled_ && o.activeInHierarchy_) c->OnDisable();
    if (c->created_) c->OnDestroy();
    c->destroyed_ = true;
    platform_.routines.StopAll(c.get());
  }
  platform_.tweens.Kill(o);
  o.tornDown_ = true;
}

void Scene::FlushDestroyed() {
  // OnDestroy hooks may destroy more objects: repeat until none is left.
  while (hasPendingDestroy_) {
    // Cleared before the hooks run, so a Destroy call inside them sets it again and brings another
    // round. If A's OnDestroy destroys B, this round removes A and the next one B, because the
    // erasures below test tornDown_, not the pending mark.
    hasPendingDestroy_ = false;
    std::vector<GameObject*> doomed;
    for (auto& o : objects_) {
      if (o->pendingDestroy_) doomed.push_back(o.get());
    }
    for (GameObject* o : doomed) Teardown(*o);
    for (GameObject* o : doomed) {
      if (o->parent_ != nullptr && !o->parent_->pendingDestroy_)
        std::erase(o->parent_->children_, o);
    }
    // The queue and hook lists hold plain pointers, so they must be purged before the objects that
    // own the components are freed.
    std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
    const auto gone = [](const Component* c) { return c->gameObject_->tornDown_; };
    for (HookList* list : {&updates_, &physicsSteps_}) {
      std::erase_if(list->members, gone);
      std::erase_if(list->joining, gone);
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->tornDown_; });
  }
}

void Scene::RunFirstFrames() {
  if (startQueue_.empty()) return;
  std::vector<Component*> queue;
  // Components queued by an OnFirstFrame hook land in the emptied queue and wait for the next
  // call.
  queue.swap(startQueue_);
  // Lower execution order goes first and ties keep their queue order: 0, -5, 0 runs as -5, then
  // the two zeros as queued.
  std::stable_sort(queue.begin(), queue.end(), [](const Component* a, const Component* b) {
    return a->executionOrder_ < b->executionOrder_;
  });
  for (Component* c : queue) {
    // Cleared even when the component is skipped as inactive, so that enabling it later can queue
    // it again.
    c->queuedForStart_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->OnFirstFrame();
  }
}

void Scene::RunUpdates() {
  RunStartedHook<&Component::OnUpdate>(updates_);
}

void Scene::RunPhysicsStep() {
  RunStartedHook<&Component::OnPhysicsStep>(physicsSteps_);
}

void Scene::DeliverFocus(bool hasFocus) {
  // Objects created by a hook are not visited. Indexes are used because such a creation may
  // reallocate the vector.
  const std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n; ++i) {
    GameObject& o = *objects_[i];
    if (!o.activeInHierarchy_ || o.pendingDestroy_) continue;
    for (std::size_t j = 0; j < o.components_.size(); ++j) {
      Component& c = *o.components_[j];
      if (c.created_ && c.isActiveAndEnabled()) c.OnFocusChange(hasFocus);
    }
  }
}

// Unlike focus changes, quitting also reaches created components that are disabled or on inactive
// objects.
void Scene::DeliverQuit() {
  const std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n; ++i) {
    GameObject& o = *objects_[i];
    if (o.pendingDestroy_) continue;
    for (std::size_t j = 0; j < o.components_.size(); ++j) {
      Component& c = *o.components_[j];
      if (c.created_ && !c.destroyed_) c.OnQuit();
    }
  }
}

void Scene::Describe(Report& report) const {
  for (const auto& o : objects_) {
    if (o->pendingDestroy_) continue;
    for (const auto& c : o->components_) {
      if (c->created_ && !c->destroyed_) {
        report.Writer(*c);
        c->Describe(report);
      }
    }
  }
}

GameObject* Scene::Find(std::string_view objectName, bool includeInactive) const {
  for (const auto& o : objects_) {
    if (o->pendingDestroy_ || (!includeInactive && !o->activeInHierarchy_)) continue;
    if (o->name == objectName) return o.get();
  }
  return nullptr;
}

// Hands ownership to the caller without running hooks, or returns null if the object is not in
// this scene. queuedForStart_ stays set, which tells Adopt to queue the component again.
std::unique_ptr<GameObject> Scene::Release(GameObject& o) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&o](const std::unique_ptr<GameObject>& p) { return p.get() == &o; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  Leave(updates_, o);
  Leave(physicsSteps_, o);
  std::erase_if(startQueue_, [&o](Component* c) { return &c->gameObject() == &o; });
  return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> o) {
  o->scene_ = this;
  // A new order from this scene's counter puts the object after those already here; it must be set
  // before Join, which sorts by it.
  o->order_ = nextOrder_++;
  for (auto& c : o->components_) {
    if (c->queuedForStart_) startQueue_.push_back(c.get());
    if (c->hasUpdate_) Join(updates_, *c);
    if (c->hasPhysicsStep_) Join(physicsSteps_, *c);
  }
  objects_.push_back(std::move(o));
}

}  // namespace pitfolk
