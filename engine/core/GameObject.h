#pragma once
// A named object in the device's tree: a rect transform, children, components and an active flag.
// Objects are created and destroyed through the World (engine/core/World.h); destruction takes
// effect at the end of the frame, but the object's routines stop at once.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"

namespace engine {

class World;

class GameObject {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& GetWorld() const { return *world_; }

  RectTransform& Rect() { return rect_; }
  const RectTransform& Rect() const { return rect_; }

  // Hierarchy.
  GameObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  GameObject* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // Moves the object under another parent (none = the scene root) at the end of its children.
  void SetParent(GameObject* parent, bool keepWorldPosition = false);
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  // A direct child by name, or a path of names separated by "/".
  GameObject* Find(std::string_view path) const;
  // The first object with this name in the subtree, depth first, this object included.
  GameObject* FindDeep(std::string_view name);
  std::string Path() const;

  // Activity.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  bool IsDestroyed() const { return destroyed_; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {  // this object first, then the subtree, active or not
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (auto* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
    }
    for (const auto& child : children_) child->GetComponentsInChildren(out);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> component);
  void RefreshActivity(bool parentActive);

  World* world_;
  std::string name_;
  RectTransform rect_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool keptAcrossScenes_ = false;
  Lifetime lifetime_;
};

}  // namespace engine
