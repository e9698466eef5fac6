#pragma once
// Runs a device's routines: starts them, resumes each one whose wait is over once per frame, and
// cancels them by owner or by id.
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/core/WakeUp.h"

namespace engine {

struct RoutineTask {
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost running nested routine
  const void* owner = nullptr;
  RoutineId id;
  RoutineWait wait;
  double deadline = 0;
  std::uint64_t suspendedFrame = 0;
  class Scheduler* scheduler = nullptr;
  int running = 0;  // nesting depth of resumes currently on the call stack
  bool finished = false;
  bool cancelled = false;
};

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  RoutineId Start(Routine routine, const void* owner);
  void Stop(RoutineId id);
  void StopAll(const void* owner);
  bool IsRunning(RoutineId id) const;
  std::size_t Count(const void* owner) const;

  // Resumes every routine whose wait has ended; routines started during the pass wait for the
  // next frame.
  void RunFrame();
  // Adds when the next waiting routine is due (waits on a frame or a condition: the next frame;
  // a wait for a removal: the next frame once its condition holds).
  void AddWakeUps(WakeUp& wake) const;

  // Called by the awaiters.
  void Suspend(RoutineTask& task, RoutineWait wait);

 private:
  bool Ready(const RoutineTask& task) const;
  void Resume(RoutineTask& task);
  void Cancel(RoutineTask& task);
  void Collect();

  const Clock& clock_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::uint64_t nextId_ = 1;
  bool collecting_ = false;
};

}  // namespace engine
