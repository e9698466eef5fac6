/*
 * Holds the fixed data of the daily tasks: the pool of records by id and the groups a day's list
 * is drawn from. The controller keeps the map as its working copy and changes progress in it,
 * while the groups stay constant. The two tables and the controller's hooks are tied together only
 * by the id strings. A new task therefore needs a record here, a place in a group, and a hook that
 * advances its id.
 */
#include "progression/tasks/DailyTaskPool.h"

#include <utility>

#include "economy/inventory/InventoryHandler.h"

namespace quorrel {

namespace {

constexpr ItemId S = InventoryHandler::C_SilverScratch;
constexpr ItemId G = InventoryHandler::C_GoldenScratch;
constexpr ItemId L = InventoryHandler::C_LegendaryScratch;
constexpr ItemId H = InventoryHandler::C_Room;

// Sets the button name, which goes with the MenuButton destination; To leaves it empty for the
// other screens.
TaskGoTo Menu(std::string button) { return {TaskDestination::MenuButton, std::move(button)}; }
TaskGoTo To(TaskDestination destination) { return {destination, {}}; }

}  // namespace

std::map<std::string, DailyTask, std::less<>> BuildTaskPool() {
  using C = DailyTaskCategory;
  using D = TaskDestination;
  // The values follow the field order of DailyTask: category, id, title, target, progress, reward,
  // collected mark, destination. A reward lists its cards with their amounts, then the coins: 0a
  // needs 20 and pays one S card, one L card and 50 coins. Saved lists refer to tasks by id, so an
  // entry whose id is renamed here is skipped on loading.
  const std::vector<DailyTask> tasks = {
      {C::WatchAd, "0a", "Watch video and earn 20 free coins", 20, 0, {{{S, 1}, {L, 1}}, 50}, false, To(D::AdvertForCoins)},
      {C::WatchAd, "0b", "Watch video and earn 50 free coins", 50, 0, {{{S, 1}, {L, 2}}, 100}, false, To(D::AdvertForCoins)},
      {C::WatchAd, "0c", "Watch video and earn 100 free cash", 100, 0, {{{S, 1}, {L, 1}}, 50}, false, To(D::AdvertForCash)},
      {C::WatchAd, "0d", "Watch video and earn 300 free cash", 300, 0, {{{S, 1}, {L, 2}}, 100}, false, To(D::AdvertForCash)},
      {C::Invite, "1a", "Play a multiplayer match with a friend.", 1, 0, {{{G, 1}, {L, 1}}, 100}, false, Menu("MultiPlayer")},
      {C::Invite, "1b", "Play a private match with at least one friend.", 1, 0, {{{G, 1}, {L, 1}}, 100}, false, Menu("CreateRoom")},
      {C::Invite, "1c", "Win a multiplayer match while playing with a friend.", 1, 0, {{{S, 1}, {G, 1}, {L, 1}}, 100}, false,
       Menu("MultiPlayer")},
      {C::Events, "2a", "Join any event with requirement of 3 or 5 matches.", 1, 0, {{{G, 1}, {L, 1}}, 100}, false, To(D::EventsScreen)},
      {C::Events, "2b", "Join any event having requirement of 10 matches.", 1, 0, {{{G, 1}, {L, 1}}, 100}, false, To(D::EventsScreen)},
      {C::Events, "2c", "Play a match in any event.", 1, 0, {{{G, 1}, {L, 1}}, 100}, false, To(D::EventsScreen)},
      {C::Events, "2d", "Play 3 matches in any event.", 3, 0, {{{G, 2}, {L, 2}}, 100}, false, To(D::EventsScreen)},
      {C::Events, "2e", "Win a match in any event.", 1, 0, {{{S, 1}, {G, 1}, {L, 2}}, 150}, false, To(D::EventsScreen)},
      {C::Match, "3a", "Win 3 Single player matches.", 3, 0, {{{G, 1}, {L, 1}}, 100}, false, Menu("SinglePlayer")},
      {C::Match, "3b", "Win 3 Multi player matches.", 3, 0, {{{G, 1}, {L, 1}}, 100}, false, Menu("MultiPlayer")},
      {C::Match, "3c", "Win 5 Single player matches.", 5, 0, {{{G, 2}, {L, 2}}, 200}, false, Menu("SinglePlayer")},
      {C::Match, "3d", "Win 5 Multi player matches.", 5, 0, {{{G, 2}, {L, 2}}, 200}, false, Menu("MultiPlayer")},
      {C::Inventory, "4a", "Scratch 3 silver cards from inventory.", 3, 0, {{{H, 1}}, 100}, false, To(D::OptionsScreen)},
      {C::Inventory, "4b", "Scratch 2 golden cards from inventory.", 2, 0, {{{H, 1}}, 200}, false, To(D::OptionsScreen)},
      {C::Inventory, "4c", "Scratch a legendary card from inventory.", 1, 0, {{{H, 1}}, 300}, false, To(D::OptionsScreen)},
      {C::Miscellaneous, "5a", "Use an emoticon in any match.", 1, 0, {{{S, 1}}, 50}, false, Menu("MultiPlayer")},
      {C::Miscellaneous, "5b", "Use a chat message in any match.", 1, 0, {{{S, 1}}, 50}, false, Menu("MultiPlayer")},
      {C::Miscellaneous, "5c", "Spin lucky wheel 2 times.", 2, 0, {{{S, 1}}, 50}, false, To(D::SpinWheel)},
      {C::Miscellaneous, "5d", "Spin lucky wheel 5 times.", 5, 0, {{{S, 1}, {L, 1}}, 100}, false, To(D::SpinWheel)},
  };
  std::map<std::string, DailyTask, std::less<>> pool;
  // emplace keeps the first record of an id, so a repeated id would be dropped without notice. The
  // map's std::less<> lets the controller look up a string_view without building a string.
  for (const DailyTask& task : tasks) pool.emplace(task.Id, task);
  return pool;
}

// One task is drawn from each group, so tasks of the same group never share a drawn day: 2c and 3b
// cannot come together, while 1a and 3b can. The groups hold 4, 3, 9 and 7 ids, which covers all
// 23 records once. Their number has to match kTasksPerDay, because loading skips entries beyond
// that count. No group may be empty, since the draw picks an index within it.
const std::array<std::vector<std::string_view>, 4>& TaskDrawGroups() {
  // Built on the first call and then shared; the views point at string literals, which last for
  // the whole run.
  static const std::array<std::vector<std::string_view>, 4> groups = {{
      {"0a", "0b", "0c", "0d"},
      {"1a", "1b", "1c"},
      {"2a", "2b", "2c", "2d", "2e", "3a", "3b", "3c", "3d"},
      {"4a", "4b", "4c", "5a", "5b", "5c", "5d"},
  }};
  return groups;
}

}  // namespace quorrel
