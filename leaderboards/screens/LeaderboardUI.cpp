/*
 * Shows one of nine boards, picked by a kind tab and a period tab. Awake clones a template board
 * once for each type and binds the buttons, Start shows the first board and starts the prize
 * check, and each later tab press goes through OnButton to ShowSelected. The two tab numbers are
 * the whole selection: the index is derived from them, and shown_ remembers which clone is
 * switched on.
 */
#include "leaderboards/screens/LeaderboardUI.h"

#include "engine/ui/Button.h"
#include "common/EnumText.h"
#include "leaderboards/screens/LeaderboardComponents.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/screens/ScreenBase.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// Board types by element index: period tab + 3 × kind tab.
constexpr std::array<LeaderboardType, kBoardCount> kElementBoards = {
    LeaderboardType::Daily,        LeaderboardType::Weekly,        LeaderboardType::Vip,
    LeaderboardType::DailySingle,  LeaderboardType::WeeklySingle,  LeaderboardType::VipSingle,
    LeaderboardType::DailyPrivate, LeaderboardType::WeeklyPrivate, LeaderboardType::VipPrivate};

// These names serve both as button names and as child names under Panel, and their order must
// match kElementBoards.
constexpr std::array<const char*, 3> kKindTabs = {"Multiplayer", "Singleplayer", "Private"};
constexpr std::array<const char*, 3> kPeriodTabs = {"Daily", "Weekly", "Vip"};

}  // namespace

// At most one open screen is reused. One that is closing or destroyed is not handed out, since its
// caller would lose it.
LeaderboardUI* LeaderboardUI::ShowUI() {
  if (LeaderboardUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  RegisterLeaderboardComponents();
  return CreateScreen(kTemplatePath);
}

LeaderboardElementUI* LeaderboardUI::Element(int index) const {
  return index >= 0 && index < kBoardCount ? elements_[static_cast<std::size_t>(index)] : nullptr;
}

void LeaderboardUI::Awake() {
  FadingUI<LeaderboardUI>::Awake();
  if (engine::GameObject* templateBoard = gameObject().Find("Panel/Boards/Board")) {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      // Clones share the template's parent. Each gets its type here, before Start() switches the
      // first one on.
      engine::GameObject& board = gameObject().GetWorld().Instantiate(*templateBoard, templateBoard->Parent());
      board.SetName(std::string("Board ") + std::string(ToString(kElementBoards[i])));
      elements_[i] = board.GetComponent<LeaderboardElementUI>();
      if (elements_[i]) elements_[i]->leaderboard = kElementBoards[i];
    }
  }
  // Bound last, when the clones with their own Register buttons are already in place.
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control.Name()); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void LeaderboardUI::Start() {
  ShowSelected();
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  if (CloudLeaderboardHandler* handler = CloudLeaderboardHandler::Instance()) handler->CheckForPrize();
}

// A tab press changes one number and keeps the other. Names that match nothing fall through to
// ShowSelected, which then changes nothing.
void LeaderboardUI::OnButton(const std::string& name) {
  for (int i = 0; i < 3; ++i) {
    if (name == kKindTabs[static_cast<std::size_t>(i)]) kindTab = i;
    if (name == kPeriodTabs[static_cast<std::size_t>(i)]) periodTab = i;
  }
  if (name == "Close") return Close();
  if (name == "Register") {
    ScreenOpeners::Current().Open(ScreenOpeners::kProfile);
    return;
  }
  ShowSelected();
}

void LeaderboardUI::ShowSelected() {
  const int index = ShownIndex();
  // Only the previously shown clone is switched off. At first shown_ is -1, for which Element
  // gives null.
  if (index != shown_) {
    if (LeaderboardElementUI* old = Element(shown_)) old->gameObject().SetActive(false);
    if (LeaderboardElementUI* now = Element(index)) now->gameObject().SetActive(true);
    shown_ = index;
  }
  for (int i = 0; i < 3; ++i) {
    if (auto* tab = gameObject().Find(std::string("Panel/") + kKindTabs[static_cast<std::size_t>(i)] + "/Selected")) tab->SetActive(i == kindTab);
    if (auto* tab = gameObject().Find(std::string("Panel/") + kPeriodTabs[static_cast<std::size_t>(i)] + "/Selected")) tab->SetActive(i == periodTab);
  }
}

void LeaderboardUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
