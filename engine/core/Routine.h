#pragma once
// Routines: timed sequences written as C++20 coroutines, owned by a component and run on the
// device's main thread. A routine starts synchronously and runs up to its first wait:
//
//   engine::Routine Deal() {
//     co_await engine::WaitForSeconds(0.3);        // game time
//     co_await engine::WaitForRealSeconds(0.1);    // real time, ignores the time scale
//     co_await engine::NextFrame();
//     co_await engine::NextDrawnFrame();           // a frame that only draws: may be passed over
//     co_await engine::WaitUntil([&] { return ready; });
//     co_await engine::WaitForRemoval([&] { return !popup; });  // only a removal can make it true
//     co_await SortHand();                          // a nested routine, run to its end
//   }
//
// Every wait, including a wait of 0 seconds, lasts at least one frame. Build a WaitUntil whose
// condition captures values with destructors as a named local and await that: GCC 12 destroys a
// capturing lambda made inside the co_await expression twice. Stopping a routine, or
// destroying or deactivating its owner, cancels it at its current wait; a routine that stops
// itself runs on until its next wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineTask;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineTask* task = nullptr;
    Handle parent;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle finished) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Awaiting a routine runs it, starting now, to its end.
  struct NestedAwaiter {
    Handle child;
    ~NestedAwaiter() {
      if (child) child.destroy();
    }
    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{std::exchange(handle_, {})}; }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { Frame, DrawnFrame, GameSeconds, RealSeconds, Until, UntilRemoval };
  Kind kind = Kind::Frame;
  double seconds = 0;
  std::function<bool()> condition;
};

struct RoutineWaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting);
  void await_resume() const noexcept {}
};

inline RoutineWaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0, {}}}; }
// One frame, for steps that only change what is drawn (a card's flight): frames passed over do
// not wait for it, and the next frame that runs resumes it (see WakeUp.h).
inline RoutineWaitAwaiter NextDrawnFrame() { return {{RoutineWait::Kind::DrawnFrame, 0, {}}}; }
inline RoutineWaitAwaiter WaitForSeconds(double seconds) { return {{RoutineWait::Kind::GameSeconds, seconds, {}}}; }
inline RoutineWaitAwaiter WaitForRealSeconds(double seconds) {
  return {{RoutineWait::Kind::RealSeconds, seconds, {}}};
}
inline RoutineWaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Until, 0, std::move(condition)}};
}
// For a condition that only the removal of objects can make true (a weak reference expired, a
// flag set as an object is torn down), never time or outside events. It is checked in every
// frame that runs, like WaitUntil; as nothing can make it true in a frame in which nothing runs,
// it asks for the next frame only once it holds, so a headless loop may pass over the frames in
// which it waits.
inline RoutineWaitAwaiter WaitForRemoval(std::function<bool()> condition) {
  return {{RoutineWait::Kind::UntilRemoval, 0, std::move(condition)}};
}

// Identifies a started routine, for stopping it alone.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

}  // namespace engine
