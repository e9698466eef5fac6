/*
 * Draws, advances, pays and stores the tasks of the day. The records live in taskPool, and tasks
 * holds pointers to those chosen for today, so a change made through either is seen by both. Each
 * game hook turns an event into task ids and passes them to Advance, which touches today's tasks
 * and ignores the rest. Readers go through GetTodayTasks, which draws a list when there is none.
 * GetTasksData and SetTasksData are the callbacks of the registered profile block, and
 * CollectReward saves as soon as it has paid.
 */
#include "progression/tasks/DailyTaskController.h"

#include <algorithm>
#include <charconv>

#include "accounts/profile/FeatureBlocks.h"
#include "common/AnalyticsController.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "progression/ProgressSave.h"
#include "progression/events/ChallengeInfo.h"
#include "economy/rewards/RewardElementUI.h"
#include "progression/RewardSlot.h"
#include "progression/tasks/DailyTaskPool.h"

namespace quorrel {

namespace {

// Reached through the current device and not held by the controller, so the static accessors work
// without an instance.
struct TaskAlert {
  bool isAnyTaskCompleted = false;
};

// Keeps empty parts: "3b:2:0" gives three, ":1:0" gives three with an empty first one, and text
// without the separator gives one. The parts are views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The whole text must be a number that fits: "x", "2x", an empty text and 99999999999 all give
// nullopt, while "-3" is read as -3.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void Repaired(const std::string& what) { engine::DeviceLog().Warning("Daily tasks: " + what); }

}  // namespace

bool DailyTaskController::IsAnyTaskCompleted() { return engine::Device::Current().Static<TaskAlert>().isAnyTaskCompleted; }

void DailyTaskController::SetAnyTaskCompleted(bool completed) {
  engine::Device::Current().Static<TaskAlert>().isAnyTaskCompleted = completed;
}

void DailyTaskController::Awake() {
  RegisterInstance(this);
  // Built before the block is registered, because both callbacks look tasks up in the pool.
  taskPool = BuildTaskPool();
  // Tasks belong to the day, not to the profile: a reset to a fresh guest keeps them.
  const auto registered = FeatureBlocks::Register({.prefsKey = std::string(kPrefsKey),
                                                   .get = [this](UserData data) { return GetTasksData(std::move(data)); },
                                                   .set = [this](const UserData* data) { SetTasksData(data); },
                                                   .resetWithProfile = false});
  // Remembered so that OnDestroy removes the block only if this instance registered it.
  ownsBlock_ = registered.ok();
  if (!registered) engine::DeviceLog().Error("Daily tasks: " + registered.error().message);
}

void DailyTaskController::OnDestroy() {
  if (ownsBlock_) FeatureBlocks::Unregister(kPrefsKey);
  ClearInstance(this);
}

void DailyTaskController::GenerateTodayTasks() {
  std::vector<std::string_view> ids;
  engine::RandomSource& random = engine::Device::Current().Random();
  for (const auto& group : TaskDrawGroups()) {
    // The size is passed as the upper bound, so the index relies on Range leaving that bound out.
    ids.push_back(group[static_cast<std::size_t>(random.Range(0, static_cast<int>(group.size())))]);
  }
  // Without this the list would follow the group order, with the advert task in first place every
  // day.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::swap(ids[i], ids[static_cast<std::size_t>(random.Range(0, static_cast<int>(ids.size())))]);
  }
  tasks.clear();
  for (const std::string_view id : ids) {
    // Used without a null check, so each id in TaskDrawGroups must also be in the pool.
    DailyTask* task = Find(id);
    // The record may still hold the progress and collected mark of an earlier day.
    task->Reset();
    tasks.push_back(task);
  }
  SetAnyTaskCompleted(true);
}

const std::vector<DailyTask*>& DailyTaskController::GetTodayTasks() {
  if (tasks.empty()) GenerateTodayTasks();
  return tasks;
}

// Map nodes do not move, so the pointers kept in tasks stay valid as long as their entries are not
// erased and the pool is not replaced.
DailyTask* DailyTaskController::Find(std::string_view id) {
  const auto found = taskPool.find(id);
  return found == taskPool.end() ? nullptr : &found->second;
}

bool DailyTaskController::CollectReward(std::string_view id, RewardElementUI& reward) {
  const auto& today = GetTodayTasks();
  const auto found = std::find_if(today.begin(), today.end(), [&](const DailyTask* t) { return t->Id == id; });
  if (found == today.end()) return false;  // a task of an earlier day pays nothing
  DailyTask& task = **found;
  if (task.IsPrizeCollected || !task.IsComplete()) return false;
  // Marked first, so that nothing can pay it a second time; both reach the save below together.
  task.IsPrizeCollected = true;
  // ShowBundle loads the element with this task's reward, and the CollectReward call after it pays
  // what the element then holds.
  ShowBundle(reward, task.Reward);
  (void)reward.CollectReward();
  SetAnyTaskCompleted(false);
  AnalyticsController::LogEvent("RewardCollected_" + task.Id);
  (void)SaveProgress();
  return true;
}

void DailyTaskController::Advance(std::string_view id, std::int32_t amount) {
  // May draw today's list first, in which case the event already counts towards the new tasks.
  for (DailyTask* task : GetTodayTasks()) {
    if (task->Id == id) task->AddProgress(amount);
  }
}

void DailyTaskController::FreeCurrencyEarned(std::int32_t amount, CurrencyType currency) {
  if (amount <= 0) return;
  if (currency == CurrencyType::Coins) {
    Advance("0a", amount);
    Advance("0b", amount);
  } else if (currency == CurrencyType::Cash) {
    Advance("0c", amount);
    Advance("0d", amount);
  }
}

// Friend tasks need a match that is not single player: Custom counts for 1b, Default for 1a, and
// LAN for neither. Event tasks are judged apart from that, so an event match flagged single player
// still advances 2c and 2d.
void DailyTaskController::GamePlayed(bool isSinglePlayer, GameMode mode, bool isEvent, bool withFriends) {
  if (withFriends && !isSinglePlayer) {
    if (mode == GameMode::Custom) Advance("1b", 1);
    if (mode == GameMode::Default) Advance("1a", 1);
  }
  if (isEvent) {
    Advance("2c", 1);
    Advance("2d", 1);
  }
}

// One win can advance several tasks: an online win with a friend counts for 1c, 3b and 3d. A win
// that is not single player and not in Default mode leaves the 3x tasks alone.
void DailyTaskController::GameWon(bool isSinglePlayer, GameMode mode, bool isEvent, bool withFriends) {
  if (mode == GameMode::Default && withFriends && !isSinglePlayer) Advance("1c", 1);
  if (isEvent) Advance("2e", 1);
  if (isSinglePlayer) {
    Advance("3a", 1);
    Advance("3c", 1);
  } else if (mode == GameMode::Default) {
    Advance("3b", 1);
    Advance("3d", 1);
  }
}

void DailyTaskController::EventJoined(const ChallengeInfo& challenge) {
  // A target of 3 or 5 advances 2a and one of 10 advances 2b; one of 7 would advance neither.
  if (challenge.TargetWin <= 5) Advance("2a", 1);
  if (challenge.TargetWin == 10) Advance("2b", 1);
}

void DailyTaskController::InventoryCardConsumed(ItemId id) {
  if (id == InventoryHandler::C_SilverScratch) Advance("4a", 1);
  if (id == InventoryHandler::C_GoldenScratch) Advance("4b", 1);
  if (id == InventoryHandler::C_LegendaryScratch) Advance("4c", 1);
}

void DailyTaskController::EmoticonUsed() { Advance("5a", 1); }
void DailyTaskController::ChatMessageUsed() { Advance("5b", 1); }

void DailyTaskController::LuckyWheelSpinned() {
  Advance("5c", 1);
  Advance("5d", 1);
}

UserData DailyTaskController::GetTasksData(UserData data) {
  if (!data.is_object()) data = UserData::object();
  UserData list = UserData::array();
  // Saving with an empty list draws one, so the block is written with today's tasks.
  for (const DailyTask* task : GetTodayTasks()) {
    list.push_back(task->Id + ":" + IntText(task->Progress) + ":" + (task->IsPrizeCollected ? "1" : "0"));
  }
  // Replaces this one member and leaves the others in data as they are.
  data[std::string(kDataKey)] = std::move(list);
  return data;
}

void DailyTaskController::SetTasksData(const UserData* data) {
  if (!data || !data->is_object() || !data->contains(kDataKey)) return;
  const UserData* list = ReadList(*data, kDataKey);
  if (!list) {
    Repaired("the saved list is not a list; today's tasks are drawn anew");
    // Left empty, so the next GetTodayTasks makes the draw.
    tasks.clear();
    return;
  }
  tasks.clear();
  for (const UserData& entry : *list) {
    const std::string text = entry.is_string() ? entry.get<std::string>() : entry.dump();
    const auto parts = Split(text, ':');
    DailyTask* task = parts.size() == 3 ? Find(parts[0]) : nullptr;
    const auto progress = parts.size() == 3 ? ParseDecimal(parts[1]) : std::nullopt;
    if (!entry.is_string() || !task || !progress) {
      Repaired("skipped the saved entry " + engine::QuoteForLog(text));
      continue;
    }
    // Two pointers to one record would make Advance add each event twice.
    if (std::find(tasks.begin(), tasks.end(), task) != tasks.end()) {
      Repaired("skipped a second entry for task " + task->Id);
      continue;
    }
    if (tasks.size() == kTasksPerDay) {
      Repaired("skipped " + engine::QuoteForLog(text) + ": a day has four tasks");
      continue;
    }
    if (*progress < 0) Repaired("negative progress of task " + task->Id + " read as 0");
    task->Reset();
    // Goes through AddProgress and not a plain assignment, so a task restored at its target raises
    // the alert: "3b:3:1" does, "3b:2:0" does not. The Reset before it keeps old progress from
    // being added in.
    task->AddProgress(std::max(*progress, 0));
    // Any third part other than "1" is read as not collected.
    task->IsPrizeCollected = parts[2] == "1";
    tasks.push_back(task);
  }
}

}  // namespace quorrel
