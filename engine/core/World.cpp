/*
 * Owns the tree of game objects and drives the lifecycle of their components. Register lists a
 * component and gives it an order number; RunUpdate walks updatePass_, sorted by that number, and
 * calls Start once and then Update. Callbacks may add, remove or switch off objects during such a
 * walk, so entries are blanked in place and FinishFrame closes the gaps. Destroy marks a subtree
 * and stops its routines, while Remove, reached from FinishFrame or DestroyImmediate, sends
 * OnDisable and OnDestroy and frees it.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Scheduler.h"

namespace engine {

World::~World() {
  // Tear down without lifecycle calls: the device is going away. The routines of the objects kept
  // across scenes end first, while what their frames' destructors touch is still alive.
  for (auto& component : components_) {
    if (component) scheduler_.StopAll(component);
    component = nullptr;
  }
  updatePass_.clear();
  roots_.clear();
}

// The vector that owns the object. It is chosen by parent_, so Create sets parent_ before it asks.
std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(GameObject& object) {
  return object.parent_ ? object.parent_->children_ : roots_;
}

GameObject& World::Create(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& created = *object;
  created.parent_ = parent;
  SiblingsOf(created).push_back(std::move(object));
  created.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return created;
}

// Works from the top down, because a copy is active in the hierarchy only if its parent is, and
// the parent's flag must be settled first.
void World::CloneInto(const GameObject& original, GameObject& copy) {
  copy.rect_ = original.rect_;
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ = copy.activeSelf_ && (copy.parent_ ? copy.parent_->activeInHierarchy_ : true);
  for (const auto& component : original.components_) copy.Attach(component->Clone());
  for (const auto& child : original.children_) {
    GameObject& childCopy = Create(child->name_, &copy);
    CloneInto(*child, childCopy);
  }
}

void World::Awaken(GameObject& object) {
  if (!object.activeInHierarchy_) return;
  // By index with the size read anew, as Awake and OnEnable may add components or children; those
  // are reached too.
  for (std::size_t i = 0; i < object.components_.size(); ++i) ComponentBecameActive(*object.components_[i]);
  for (std::size_t i = 0; i < object.children_.size(); ++i) Awaken(*object.children_[i]);
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
  // The old value is kept for nested calls: an Instantiate inside another leaves the awakening to
  // the outermost one, so Awake runs when the whole copy exists.
  const bool wasBuilding = building_;
  building_ = true;
  GameObject& copy = Create(original.name_, parent);
  CloneInto(original, copy);
  building_ = wasBuilding;
  if (!building_) Awaken(copy);
  return copy;
}

void World::Register(Component& component) {
  components_.push_back(&component);
  component.registered_ = true;
  // The number must be set before JoinPass, which sorts by it. Numbers rise, so components update
  // in the order they were registered.
  component.order_ = nextOrder_++;
  JoinPass(component);
}

void World::Unlist(Component& component) {
  component.registered_ = false;
  scheduler_.StopAll(&component);
  auto it = std::find(components_.begin(), components_.end(), &component);
  if (it != components_.end()) {
    *it = nullptr;
    componentsHaveGaps_ = true;
  }
  if (component.inUpdatePass_) {
    const auto entry = std::lower_bound(updatePass_.begin(), updatePass_.end(), component.order_,
                                        [](const PassEntry& e, std::uint64_t order) { return e.order < order; });
    // A blanked entry keeps its order number, so the list stays sorted and the binary search still
    // works.
    if (entry != updatePass_.end() && entry->component == &component) LeavePass(*entry);
  }
}

void World::ComponentBecameActive(Component& component) {
  if (!component.awoken_) {
    // Set before the call, so that a callback leading back here does not run Awake twice; live_ is
    // handled the same way below.
    component.awoken_ = true;
    component.Awake();
  }
  // Tested after Awake, which may have disabled the component or deactivated its object; OnEnable
  // is then left out.
  if (component.enabled_ && !component.live_ && component.owner_->activeInHierarchy_) {
    component.live_ = true;
    if (component.registered_) JoinPass(component);
    component.OnEnable();
  }
}

void World::ComponentBecameInactive(Component& component) {
  scheduler_.StopAll(&component);
  if (component.live_) {
    component.live_ = false;
    component.OnDisable();
  }
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    current->destroyed_ = true;
    for (const auto& component : current->components_) scheduler_.StopAll(component.get());
    for (const auto& child : current->children_) stack.push_back(child.get());
  }
  // Only the top object is queued, since removing it frees everything below it.
  pendingDestroy_.emplace_back(object);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object) return;
  // Marks the subtree and stops its routines before the teardown. It may also queue the object,
  // which is why FinishFrame tests for objects already gone.
  Destroy(object);
  Remove(*object);
}

// By index: the callbacks may add children or components to the objects being torn down.
void World::Unregister(GameObject& object) {
  // Children go first, so their callbacks run while the components of the parent are still listed.
  for (std::size_t i = 0; i < object.children_.size(); ++i) Unregister(*object.children_[i]);
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (!component.registered_) continue;
    if (component.live_) {
      component.live_ = false;
      component.OnDisable();
    }
    // A component that never had its Awake gets no OnDestroy either.
    if (component.awoken_) component.OnDestroy();
    Unlist(component);
  }
}

// Whatever the teardown callbacks left listed in the subtree (objects made under an object whose
// children were already done) is unlisted without further calls, so nothing freed stays listed.
void World::UnlistRemaining(GameObject& object) {
  for (const auto& child : object.children_) UnlistRemaining(*child);
  for (const auto& component : object.components_) {
    if (component->registered_) Unlist(*component);
  }
}

void World::Remove(GameObject& object) {
  Unregister(object);
  UnlistRemaining(object);
  // Looked up after the callbacks, which may have changed the list.
  auto& siblings = SiblingsOf(object);
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != siblings.end()) siblings.erase(it);  // frees the subtree
}

void World::KeepAcrossScenes(GameObject& object) {
  // ClearScene tests the flag on roots only, so an object below a parent has to become a root to
  // be kept.
  if (object.parent_) object.SetParent(nullptr, true);
  object.keptAcrossScenes_ = true;
}

void World::ClearScene() {
  std::vector<GameObject*> doomed;
  for (const auto& root : roots_) {
    if (!root->keptAcrossScenes_) doomed.push_back(root.get());
  }
  for (GameObject* root : doomed) Destroy(root);
  // Frees the old scene at once, together with whatever else was waiting for removal.
  FinishFrame();
}

GameObject* World::Find(std::string_view path) const {
  // Without a slash the whole path is the root's name. For "A/B/C" each root named A is asked for
  // "B/C" until one has it.
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name_ != rootName || root->destroyed_) continue;
    if (slash == std::string_view::npos) return root.get();
    if (auto* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* World::FindDeep(std::string_view name) const {
  for (const auto& root : roots_) {
    if (auto* found = root->FindDeep(name)) return found;
  }
  return nullptr;
}

void World::JoinPass(Component& component) {
  // A component without per-frame work still joins until it has started, because the pass is what
  // calls Start.
  if (component.inUpdatePass_ || (component.started_ && !component.hasFrameWork_)) return;
  component.inUpdatePass_ = true;
  const auto at = std::lower_bound(updatePass_.begin(), updatePass_.end(), component.order_,
                                   [](const PassEntry& e, std::uint64_t order) { return e.order < order; });
  const auto index = static_cast<std::size_t>(at - updatePass_.begin());
  if (at != updatePass_.end() && at->order == component.order_) {
    at->component = &component;  // its place was kept
  } else {
    updatePass_.insert(at, {component.order_, &component});
    // Within a running pass: one placed behind the pass waits for the next; one ahead of it that
    // existed when the pass began is met in this one, as it would be had it never left.
    if (passRunning_) {
      // With passIndex_ at 3, an insertion at 3 or before moves the running entry to 4. Without
      // the shift the loop would go on to 4 and update the same component again.
      if (index <= passIndex_) {
        ++passIndex_;
        ++passEnd_;
      } else if (component.order_ < passFirstNewOrder_) {
        ++passEnd_;
      }
    }
  }
}

// The slot stays, with its order number, because erasing it would shift the entries under a
// running pass. JoinPass can fill it again.
void World::LeavePass(PassEntry& entry) {
  entry.component->inUpdatePass_ = false;
  entry.component = nullptr;
  componentsHaveGaps_ = true;
}

void World::RunUpdate() {
  passRunning_ = true;
  // Components registered from here on get this number or a higher one. They land behind passEnd_
  // and so start in the next pass.
  passFirstNewOrder_ = nextOrder_;
  passEnd_ = updatePass_.size();
  for (passIndex_ = 0; passIndex_ < passEnd_; ++passIndex_) {
    Component* component = updatePass_[passIndex_].component;
    if (!component) continue;
    if (!component->live_) {
      // ComponentBecameActive puts it back when it becomes live again.
      LeavePass(updatePass_[passIndex_]);
      continue;
    }
    // Between Destroy and its removal an object keeps its entries but gets neither Start nor
    // Update.
    if (component->owner_->destroyed_) continue;
    if (!component->started_) {
      component->started_ = true;
      component->Start();
      // Start may have removed its own component. The entry is compared first, since it is blank
      // in that case and live_ must not be read from a freed component. It is found through
      // passIndex_ again because insertions may have moved it.
      if (updatePass_[passIndex_].component != component || !component->live_) continue;
    }
    component->Update();
    if (!component->hasFrameWork_ && updatePass_[passIndex_].component == component) {
      LeavePass(updatePass_[passIndex_]);
    }
  }
  passRunning_ = false;
}

void World::SendApplicationPause(bool paused) {
  // Taken beforehand, so components registered by the callbacks are not told of this change.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    if (component && component->live_ && !component->owner_->destroyed_) component->OnApplicationPause(paused);
  }
}

void World::FinishFrame() {
  // The size is read anew each time: an OnDestroy may destroy further objects, which are then
  // removed in the same run. An object freed along with an earlier one reads as null.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    if (GameObject* object = pendingDestroy_[i].get()) Remove(*object);
  }
  pendingDestroy_.clear();
  if (componentsHaveGaps_) {
    std::erase(components_, nullptr);
    // ClearScene can bring us here from within an Update. Erasing entries then would upset
    // passIndex_, so the flag stays set and a later FinishFrame closes the gaps.
    if (!passRunning_) std::erase_if(updatePass_, [](const PassEntry& entry) { return !entry.component; });
    componentsHaveGaps_ = passRunning_;
  }
}

}  // namespace engine
