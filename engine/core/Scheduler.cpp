/*
 * Owns the running routines as tasks and resumes those whose wait is over, once per frame. A
 * routine's wait reaches Suspend through its awaiter, Ready tests it in later frames, and Resume
 * continues the innermost coroutine. Ending or cancelling only marks a task; Collect erases it
 * afterwards, and not while RunFrame walks the list. A coroutine's frame may be destroyed only
 * while suspended, which the running count guards.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Virtual frame steps such as 1/30 s do not add up exactly in floating point.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Scheduler::~Scheduler() {
  for (auto& task : tasks_) {
    // Destroying the root is enough: its frame holds the awaiter that owns the nested routine, and
    // so on inwards.
    if (task->root) task->root.destroy();
  }
}

RoutineId Scheduler::Start(Routine routine, const void* owner) {
  auto handle = routine.Release();
  if (!handle) return {};
  auto task = std::make_unique<RoutineTask>();
  task->root = handle;
  task->leaf = handle;
  task->owner = owner;
  task->id = RoutineId{nextId_++};
  task->scheduler = this;
  // Must be set before the first resume, as the awaiters reach the scheduler through it.
  handle.promise().task = task.get();
  RoutineTask& started = *task;
  tasks_.push_back(std::move(task));
  // Copied now because a routine that ends without waiting is erased by Collect below, and started
  // would then dangle.
  const RoutineId id = started.id;
  Resume(started);
  if (!collecting_) Collect();
  return id;
}

void Scheduler::Suspend(RoutineTask& task, RoutineWait wait) {
  task.suspendedFrame = clock_.Frame();
  switch (wait.kind) {
    case RoutineWait::Kind::GameSeconds:
      task.deadline = clock_.GameTime() + wait.seconds;
      break;
    case RoutineWait::Kind::RealSeconds:
      task.deadline = clock_.RealTime() + wait.seconds;
      break;
    default:
      task.deadline = 0;
  }
  task.wait = std::move(wait);
}

bool Scheduler::Ready(const RoutineTask& task) const {
  if (task.finished || task.cancelled || task.running > 0) return false;
  // A routine suspended in frame 7 is ready from frame 8 at the earliest, even when it waits for 0
  // seconds.
  if (clock_.Frame() <= task.suspendedFrame) return false;
  switch (task.wait.kind) {
    case RoutineWait::Kind::Frame:
    case RoutineWait::Kind::DrawnFrame:
      return true;
    case RoutineWait::Kind::GameSeconds:
      // Ten steps of 0.1 add up to 0.9999999999999999, which the tolerance lets meet a deadline of
      // 1.
      return clock_.GameTime() + kTimeEpsilon >= task.deadline;
    case RoutineWait::Kind::RealSeconds:
      return clock_.RealTime() + kTimeEpsilon >= task.deadline;
    case RoutineWait::Kind::Until:
    case RoutineWait::Kind::UntilRemoval:
      return !task.wait.condition || task.wait.condition();
  }
  return false;
}

void Scheduler::Resume(RoutineTask& task) {
  ++task.running;
  task.leaf.resume();
  --task.running;
  // The routine was cancelled during its own run, when Cancel could not destroy it. It is
  // suspended by now, so its frame can go.
  if (task.cancelled && task.running == 0 && task.root) {
    task.root.destroy();
    task.root = {};
  }
}

void Scheduler::RunFrame() {
  collecting_ = true;
  // Routines started during this loop are appended beyond count; they have already run to their
  // first wait and are due in a later frame at the earliest.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineTask& task = *tasks_[i];
    if (Ready(task)) Resume(task);
  }
  collecting_ = false;
  Collect();
}

// Tells a loop that skips idle frames when the next one is needed. It must agree with Ready: a
// wait left out here could be slept through.
void Scheduler::AddWakeUps(WakeUp& wake) const {
  for (const auto& task : tasks_) {
    if (task->finished || task->cancelled) continue;
    switch (task->wait.kind) {
      case RoutineWait::Kind::GameSeconds:
        // Ready accepts the deadline this much early, so the wake-up is moved by the same amount.
        wake.AtGameTime(task->deadline - kTimeEpsilon);
        break;
      case RoutineWait::Kind::RealSeconds:
        wake.AtRealTime(task->deadline - kTimeEpsilon);
        break;
      case RoutineWait::Kind::DrawnFrame:
        // Asks for nothing, so frames may be passed over; Ready still resumes it in the next one
        // that runs.
        break;
      case RoutineWait::Kind::UntilRemoval:
        if (!task->wait.condition || task->wait.condition()) wake.NextFrame();
        break;
      default:
        wake.NextFrame();
    }
  }
}

void Scheduler::Cancel(RoutineTask& task) {
  if (task.finished || task.cancelled) return;
  task.cancelled = true;
  // Releases what the condition captured at once, without waiting for the task to be collected.
  task.wait.condition = nullptr;
  // A routine that is executing keeps its frame until Resume gets control back.
  if (task.running == 0 && task.root) {
    task.root.destroy();
    task.root = {};
  }
}

void Scheduler::Stop(RoutineId id) {
  for (auto& task : tasks_) {
    if (task->id == id) Cancel(*task);
  }
  if (!collecting_) Collect();
}

void Scheduler::StopAll(const void* owner) {
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i]->owner == owner) Cancel(*tasks_[i]);
  }
  if (!collecting_) Collect();
}

bool Scheduler::IsRunning(RoutineId id) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& task) {
    return task->id == id && !task->finished && !task->cancelled;
  });
}

std::size_t Scheduler::Count(const void* owner) const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [&](const auto& task) {
    return task->owner == owner && !task->finished && !task->cancelled;
  }));
}

void Scheduler::Collect() {
  std::erase_if(tasks_, [](std::unique_ptr<RoutineTask>& task) {
    // A routine may start or stop another from its own body outside RunFrame, which leads here
    // while its task is still in use.
    if (task->running > 0) return false;
    if (task->finished) {
      // The root is already empty if the routine was cancelled during its run and then reached its
      // end, as Resume destroyed it.
      if (task->root) task->root.destroy();
      return true;
    }
    return task->cancelled && !task->root;
  });
}

}  // namespace engine
