/*
 * Lets an administrator browse the boards of past periods and ask for old ones to be deleted. The
 * screen is thrown away and created anew for each change of match kind or date, so what must
 * outlive it sits in AdminLeaderboardState. Awake turns the browsed dates into period ids, Start
 * shows a section, and ShowSection fetches its board when first shown. Step and the kind buttons
 * change the state and then call Reopen, which makes the new screen read it. Answers from the
 * server may come after the screen has gone, so their callbacks hold a weak pointer to life_ and
 * stop when it has expired.
 */
#include "leaderboards/screens/AdminLeaderboardUI.h"

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "leaderboards/screens/LeaderboardComponents.h"
#include "leaderboards/screens/LeaderboardRows.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/menu/ServerClock.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

constexpr std::array<const char*, 3> kKinds = {"Multiplayer", "Singleplayer", "Private"};
// The order is the section index used throughout: 0 daily, 1 weekly, 2 Vip. The names double as
// the names of the tab buttons that Press compares.
constexpr std::array<const char*, 3> kSections = {"Daily", "Weekly", "Vip"};
// A period may be deleted once the browsed date lies more whole days back than this.
constexpr std::array<int, 3> kKeptDays = {4, 28, 28};

void SetButton(engine::GameObject& root, const std::string& path, bool interactable) {
  if (engine::GameObject* object = root.Find(path)) {
    if (auto* button = object->GetComponent<engine::Button>()) button->interactable = interactable;
  }
}

void SetText(engine::GameObject& parent, const char* child, const std::string& value) {
  if (engine::GameObject* object = parent.Find(child)) {
    if (auto* text = object->GetComponent<engine::Text>()) text->text = value;
  }
}

void SetActive(engine::GameObject& parent, const char* child, bool active) {
  if (engine::GameObject* object = parent.Find(child)) object->SetActive(active);
}

}  // namespace

// Belongs to the current device rather than to a screen, so it survives Reopen.
AdminLeaderboardState& AdminLeaderboardState::Current() { return engine::Device::Current().Static<AdminLeaderboardState>(); }

// The component types must be registered before the template is instantiated, since the template
// refers to them.
AdminLeaderboardUI* AdminLeaderboardUI::ShowUI() {
  RegisterLeaderboardComponents();
  return CreateScreen(kTemplatePath);
}

// Daily and weekly boards alternate by kind and the Vip boards follow them: kind 2 gives 4 for
// daily, 5 for weekly and 8 for Vip. The cast relies on LeaderboardType keeping this numbering.
LeaderboardType AdminLeaderboardUI::SectionBoard(int kind, int section) {
  const int value = section == 0 ? kind * 2 : section == 1 ? kind * 2 + 1 : kind + 6;
  return static_cast<LeaderboardType>(value);
}

// Null for an index out of range, and also when the template section was not found, so callers
// check the result.
engine::GameObject* AdminLeaderboardUI::Section(int section) const {
  return section >= 0 && section < 3 ? sections_[static_cast<std::size_t>(section)] : nullptr;
}

void AdminLeaderboardUI::Awake() {
  FadingUI<AdminLeaderboardUI>::Awake();
  // Set before any request is made, as the callbacks take their weak pointers from it.
  life_ = std::make_shared<int>(0);
  AdminLeaderboardState& state = AdminLeaderboardState::Current();
  const ServerClock& clock = ServerClock::Current();
  for (std::size_t i = 0; i < 3; ++i) {
    // An empty period means a fresh start or a change of kind, and browsing then begins at the
    // server's present time. After a Step the period is still filled, so the stepped date is kept.
    // Without a server date there may be no browsed date, and the period stays empty.
    if (state.periods[i].empty() && clock.IsDateFetched()) state.browsed[i] = clock.Now();
    const BoardInfo& board = Board(SectionBoard(state.leaderboardType, static_cast<int>(i)));
    state.periods[i] = state.browsed[i] ? PeriodIdAt(board, *state.browsed[i]) : std::string();
  }
  if (engine::GameObject* templateSection = gameObject().Find("Panel/Sections/Section")) {
    for (std::size_t i = 0; i < 3; ++i) {
      engine::GameObject& copy = gameObject().GetWorld().Instantiate(*templateSection, templateSection->Parent());
      copy.SetName(std::string("Section ") + kSections[i]);
      sections_[i] = &copy;
    }
  }
  // The button of the kind already shown is disabled, which also marks it as the chosen one.
  for (std::size_t i = 0; i < 3; ++i) SetButton(gameObject(), std::string("Panel/") + kKinds[i], static_cast<int>(i) != state.leaderboardType);
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { Press(control.Name()); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void AdminLeaderboardUI::Start() {
  const int visible = AdminLeaderboardState::Current().visibleSection;
  // The state holds -1 until a section has been shown; the daily one is then used. After a Reopen
  // the same section comes back.
  ShowSection(visible < 0 ? 0 : visible);
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
}

void AdminLeaderboardUI::Press(const std::string& control) {
  AdminLeaderboardState& state = AdminLeaderboardState::Current();
  for (int i = 0; i < 3; ++i) {
    if (control == kKinds[static_cast<std::size_t>(i)]) {
      state.leaderboardType = i;
      // Both are cleared so that Awake of the new screen starts the other kind at the present
      // period instead of the date browsed here.
      state.periods = {};
      state.browsed = {};
      return Reopen();
    }
    if (control == kSections[static_cast<std::size_t>(i)]) return ShowSection(i);
  }
  if (control == "left") return Step(-1);
  if (control == "right") return Step(1);
  if (control == "Close") return Close();
  // One deletion at a time: further presses are dropped until the answer arrives.
  if (control != "delete" || deleting_) return;
  CloudLeaderboardHandler* handler = CloudLeaderboardHandler::Instance();
  const int section = state.visibleSection;
  if (!handler || section < 0) return;
  deleting_ = true;
  SetButton(gameObject(), "Panel/delete", false);
  // Copied because the callback needs the id for its notice, and the shared state may change
  // before the answer.
  const std::string period = state.periods[static_cast<std::size_t>(section)];
  handler->DeleteLeaderboard(SectionBoard(state.leaderboardType, section), period,
                             [this, period, life = std::weak_ptr<int>(life_)](bool deleted) {
                               if (life.expired()) return;
                               deleting_ = false;
                               // The deleted period has nothing left to show, so the screen moves
                               // on to the one before.
                               if (deleted) return Step(-1);
                               engine::GameObject* shown = Section(AdminLeaderboardState::Current().visibleSection);
                               engine::GameObject* heading = shown ? shown->Find("Heading") : nullptr;
                               if (auto* text = heading ? heading->GetComponent<engine::Text>() : nullptr) {
                                 SetLocalizedText(*text, "{0} NOT DELETED", {period});
                               }
                               SetButton(gameObject(), "Panel/delete", true);
                             });
}

void AdminLeaderboardUI::ShowSection(int section) {
  AdminLeaderboardState& state = AdminLeaderboardState::Current();
  state.visibleSection = section;
  for (int i = 0; i < 3; ++i) {
    if (engine::GameObject* other = Section(i)) other->SetActive(i == section);
    if (auto* tab = gameObject().Find(std::string("Panel/") + kSections[static_cast<std::size_t>(i)] + "/Selected")) {
      tab->SetActive(i == section);
    }
  }
  // Off by default; it is enabled below only once players have arrived and the date is old enough.
  SetButton(gameObject(), "Panel/delete", false);
  engine::GameObject* shown = Section(section);
  const auto index = static_cast<std::size_t>(section);
  // Each section is fetched once per screen. Going back to a tab shows the rows already there, and
  // a second fetch would append them again.
  if (!shown || loaded_[index]) return;
  loaded_[index] = true;
  const std::string& period = state.periods[index];
  SetText(*shown, "Heading", period);
  CloudLeaderboardHandler* handler = CloudLeaderboardHandler::Instance();
  const LeaderboardType type = SectionBoard(state.leaderboardType, section);
  if (!handler || period.empty()) return;
  // Rank 0 shows a dash and no reward; the row is not filled again from the fetched board.
  if (engine::GameObject* myself = shown->Find("Myself")) SetPlayerRow(*myself, handler->GetCurrentPlayer(type), 0, type);
  handler->FetchLeaderboardPlayers(type, period, [this, section, type, life = std::weak_ptr<int>(life_)](const BoardRead& read) {
    if (life.expired()) return;
    engine::GameObject* board = Section(section);
    if (!board) return;
    SetActive(*board, "Loading", false);
    SetActive(*board, "NoPlayer", read.players.empty());
    if (read.players.empty()) return;
    AdminLeaderboardState& now = AdminLeaderboardState::Current();
    const auto browsed = now.browsed[static_cast<std::size_t>(section)];
    const ServerClock& clock = ServerClock::Current();
    // The delete button is shared by the three sections, so an answer for a tab the user has left
    // must not enable it.
    if (browsed && clock.IsDateFetched() && now.visibleSection == section) {
      // Whole days, rounded down, and strictly more than the limit. On the daily section four
      // steps back give 4 and keep the button off, five give 5 and enable it; on the weekly one
      // four steps give 28, still off, and five give 35.
      const auto days = std::chrono::floor<std::chrono::days>(clock.Now() - *browsed).count();
      SetButton(gameObject(), "Panel/delete", days > kKeptDays[static_cast<std::size_t>(section)]);
    }
    CloudLeaderboardHandler* h = CloudLeaderboardHandler::Instance();
    LeaderboardPlayer local = h ? h->GetCurrentPlayer(type) : LeaderboardPlayer{};
    // The empty uid matches no entry, so no row is treated as the local player's and local is left
    // unchanged.
    FillBoardRows(*board, read.players, std::string(), local, type);
  });
}

// Moves one day on the daily section and seven days on the others, so that each step lands in the
// neighbouring period. It does nothing while no date is browsed.
void AdminLeaderboardUI::Step(int direction) {
  AdminLeaderboardState& state = AdminLeaderboardState::Current();
  const int section = state.visibleSection < 0 ? 0 : state.visibleSection;
  // A reference into the shared state, so the new date is still there when the next screen's Awake
  // derives the period from it.
  auto& browsed = state.browsed[static_cast<std::size_t>(section)];
  if (!browsed) return;
  *browsed += std::chrono::days{section == 0 ? direction : 7 * direction};
  Reopen();
}

// ShowUI is static and reads only the shared state, so it may follow the closing of this instance.
void AdminLeaderboardUI::Reopen() {
  Close();
  (void)ShowUI();
}

void AdminLeaderboardUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
