#pragma once
// Today's four daily tasks, drawn from the pool of 23 on each new server day, advanced by the
// game's hooks and collected once each. Saved with the profile as the "DailyTasks" block, whose
// member "D" lists today's tasks as "id:progress:collected" (for example "3b:2:0"). Kept across
// scene loads.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"
#include "common/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "progression/tasks/DailyTask.h"

namespace quorrel {

struct ChallengeInfo;
class RewardElementUI;

class DailyTaskController : public engine::Cloneable<DailyTaskController>,
                            public engine::DeviceSingleton<DailyTaskController> {
 public:
  static constexpr std::string_view kPrefsKey = "DailyTasks";
  static constexpr std::string_view kDataKey = "D";
  static constexpr std::size_t kTasksPerDay = 4;

  // The task alert of the main menu: set by a draw and by progress reaching a target, cleared
  // when the tasks screen opens and when a reward is collected.
  static bool IsAnyTaskCompleted();
  static void SetAnyTaskCompleted(bool completed);

  // Replaces today's list with one task of each draw group, shuffled, each from 0.
  void GenerateTodayTasks();
  // Today's list, drawn first when it is empty. The records belong to the pool.
  const std::vector<DailyTask*>& GetTodayTasks();
  DailyTask* Find(std::string_view id);
  // Pays today's task once through the element that shows its reward, when its target is reached,
  // and saves the payment with the mark; false (nothing paid) otherwise.
  bool CollectReward(std::string_view id, RewardElementUI& reward);

  void FreeCurrencyEarned(std::int32_t amount, CurrencyType currency);
  void GamePlayed(bool isSinglePlayer, GameMode mode, bool isEvent, bool withFriends);
  void GameWon(bool isSinglePlayer, GameMode mode, bool isEvent, bool withFriends);
  void EventJoined(const ChallengeInfo& challenge);
  void InventoryCardConsumed(ItemId id);
  void EmoticonUsed();
  void ChatMessageUsed();
  void LuckyWheelSpinned();

  UserData GetTasksData(UserData data = UserData::object());
  // From "D": entries that are malformed, name no task, repeat one or pass a day's four are
  // skipped with a log line. No data or no "D": nothing changes.
  void SetTasksData(const UserData* data);

  std::map<std::string, DailyTask, std::less<>> taskPool;
  std::vector<DailyTask*> tasks;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Advance(std::string_view id, std::int32_t amount);

  bool ownsBlock_ = false;
};

}  // namespace quorrel
