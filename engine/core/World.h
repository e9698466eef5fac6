#pragma once
// The device's object tree: creates, clones and destroys objects, keeps some across scene loads,
// and drives the components' lifecycle once per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/WakeUp.h"

namespace engine {

class Scheduler;

class World {
 public:
  explicit World(Scheduler& scheduler) : scheduler_(scheduler) {}
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  GameObject& Create(std::string name, GameObject* parent = nullptr);
  // Copies an object with its subtree and components under parent (none = the root). The copy
  // keeps the original's local placement and activity.
  GameObject& Instantiate(const GameObject& original, GameObject* parent);
  // Marks the object and its subtree destroyed: routines stop now, the objects go at the end of
  // the frame.
  void Destroy(GameObject* object);
  void DestroyImmediate(GameObject* object);
  void KeepAcrossScenes(GameObject& object);  // moves it to the root if needed
  // Destroys every root object not kept across scene loads, at once.
  void ClearScene();

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  // A root object by name, or a path from a root ("CanvasUIRoot/Popup/Panel").
  GameObject* Find(std::string_view path) const;
  GameObject* FindDeep(std::string_view name) const;

  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size) { screenSize_ = size; }
  // The screen's edges that notches and rounded corners cover, in screen pixels (none by default).
  struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
  };
  Insets SafeAreaInsets() const { return safeAreaInsets_; }
  void SetSafeAreaInsets(Insets insets) { safeAreaInsets_ = insets; }
  Scheduler& GetScheduler() { return scheduler_; }

  // The frame: Start and Update of every active component, then the pending destructions.
  void RunUpdate();
  void FinishFrame();
  // Adds when a component in the update pass next has work; one still to start, or an object
  // still to destroy, asks for the next frame.
  void AddWakeUps(WakeUp& wake) const;
  // Tells every active component that the app went to the background or came back.
  void SendApplicationPause(bool paused);

 private:
  friend class GameObject;
  friend class Component;

  std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);
  void Register(Component& component);
  void ComponentBecameActive(Component& component);
  void ComponentBecameInactive(Component& component);
  void CloneInto(const GameObject& original, GameObject& copy);
  void Awaken(GameObject& object);
  void Remove(GameObject& object);
  void Unregister(GameObject& object);
  void UnlistRemaining(GameObject& object);
  void Unlist(Component& component);

  Scheduler& scheduler_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // creation order; null = removed
  // The update pass: the live components in creation order, less those started and known to have
  // no per-frame work, so that a screen's many passive or hidden elements cost nothing. A component
  // that comes alive joins it at its place; one met not live leaves it. Null = left.
  struct PassEntry {
    std::uint64_t order;
    Component* component;
  };
  void JoinPass(Component& component);
  void LeavePass(PassEntry& entry);
  std::vector<PassEntry> updatePass_;
  std::uint64_t nextOrder_ = 0;
  // While a pass runs: where it is, where it ends, and the first order registered during it.
  bool passRunning_ = false;
  std::size_t passIndex_ = 0, passEnd_ = 0;
  std::uint64_t passFirstNewOrder_ = 0;
  std::vector<Ref<GameObject>> pendingDestroy_;
  Vec2 screenSize_{1280, 720};
  Insets safeAreaInsets_{};
  bool componentsHaveGaps_ = false;
  bool building_ = false;  // while cloning, lifecycle calls wait until the copy is complete
};

}  // namespace engine
