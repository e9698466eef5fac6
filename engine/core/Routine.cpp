/*
 * Hands control between nested coroutines without growing the stack. The task's leaf follows the
 * innermost routine, because that is the handle the scheduler resumes.
 */
#include "engine/core/Routine.h"

#include "engine/core/Scheduler.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
  auto& promise = finished.promise();
  if (promise.parent) {
    promise.task->leaf = promise.parent;
    return promise.parent;
  }
  // The root stays suspended at its end, and control returns to the scheduler, which destroys the
  // frame.
  promise.task->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle awaiting) noexcept {
  auto& promise = child.promise();
  promise.parent = awaiting;
  promise.task = awaiting.promise().task;
  promise.task->leaf = child;
  return child;
}

void RoutineWaitAwaiter::await_suspend(Routine::Handle waiting) {
  RoutineTask* task = waiting.promise().task;
  task->scheduler->Suspend(*task, std::move(wait));
}

}  // namespace engine
