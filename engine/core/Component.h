#pragma once
// A component gives an object one behaviour. The device calls its lifecycle in this order:
// Awake (when it first becomes active), OnEnable, Start (before its first frame), Update (every
// frame while active and enabled), OnDisable, OnDestroy.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/WakeUp.h"

namespace engine {

class GameObject;

class Component {
 public:
  Component() = default;
  Component(const Component& other) : enabled_(other.enabled_) {}  // owner and state stay behind
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  const Lifetime& GetLifetime() const { return lifetime_; }

  // Copies the component's configuration for a cloned object; references to other elements are
  // found again in Awake.
  virtual std::unique_ptr<Component> Clone() const = 0;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Without an override there is no per-frame work: the first call says so and the world stops
  // calling it. An override never calls this one.
  virtual void Update() { hasFrameWork_ = false; }
  // When Update next has work beyond what is drawn or heard (see WakeUp). Without an override:
  // every frame.
  virtual void AddWakeUp(WakeUp& wake) const { wake.NextFrame(); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The system sent the app to the background (true: minimised, out of focus, a phone's home
  // key) or brought it back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // between OnEnable and OnDisable
  bool registered_ = false;  // listed in the world's update order
  bool hasFrameWork_ = true;  // Update is overridden, as far as is known
  bool inUpdatePass_ = false;
  std::uint64_t order_ = 0;  // of registration: the update order
  Lifetime lifetime_;
};

// Implements Clone by copy construction.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
