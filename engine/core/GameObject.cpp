/*
 * Keeps the object tree and the activity that flows down it. Each object is owned by its parent's
 * child list or by a list the World holds for roots, so moving one means moving its owning pointer
 * between lists. An object counts as active only when its own flag and its parent's activity are
 * both on; a change is passed first to its components, then to its children.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), rect_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  world_->Register(attached);
  // While the world is building, activation is not reported here, nor in RefreshActivity.
  if (activeInHierarchy_ && !world_->building_) world_->ComponentBecameActive(attached);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_ || parent == this) return;
  // Read before the move, because the result depends on the parent chain that is about to change.
  const Vec3 world = rect_.WorldPosition();
  // SiblingsOf goes by the current parent, so the old list must be fetched before parent_ changes
  // and the new one after it.
  auto& siblings = world_->SiblingsOf(*this);
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = parent;
  world_->SiblingsOf(*this).push_back(std::move(self));
  if (keepWorldPosition) rect_.SetWorldPosition(world);
  RefreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

std::size_t GameObject::SiblingIndex() const {
  const auto& siblings = world_->SiblingsOf(const_cast<GameObject&>(*this));
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

// The index counts positions after the object has been taken out: in A, B, C, moving A to 2 gives
// B, C, A. Larger values are cut to the end.
void GameObject::SetSiblingIndex(std::size_t index) {
  auto& siblings = world_->SiblingsOf(*this);
  const std::size_t current = SiblingIndex();
  std::unique_ptr<GameObject> self = std::move(siblings[current]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// Takes the first child with a matching name at each level and does not go back to try a namesake:
// for "a/b" only the first "a" is searched for "b". An empty path gives null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current == this ? nullptr : current);
}

GameObject* GameObject::FindDeep(std::string_view name) {
  if (name_ == name) return this;
  for (const auto& child : children_) {
    if (auto* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

// Under an inactive parent this changes only the object's own flag; the effect shows once the
// parent becomes active.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActivity(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!world_->building_) {
    // Walks by index, since a callback may add a component and make the vector reallocate, which
    // would break iterators.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (now) {
        world_->ComponentBecameActive(*components_[i]);
      } else {
        world_->ComponentBecameInactive(*components_[i]);
      }
      // A component that changed the object's activity from OnEnable or OnDisable has brought
      // the whole subtree to the new state already.
      if (activeInHierarchy_ != now) return;
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    children_[i]->RefreshActivity(now);
    if (activeInHierarchy_ != now) return;
  }
}

}  // namespace engine
