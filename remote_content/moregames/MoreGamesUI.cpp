/*
 * Opens the screen of other games, waits for the handler's list and builds one row per game from a
 * template row. MoreGamesHandler holds the shared list: the screen asks it to fetch, and rows
 * refer to their game by index. A row copies name and link once, then polls the list each update
 * until its logo has arrived.
 */
#include "remote_content/moregames/MoreGamesUI.h"

#include <mutex>

#include "common/AnalyticsController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TemplateComponents.h"
#include "engine/ui/Text.h"
#include "remote_content/moregames/MoreGamesHandler.h"
#include "shell/menu/PlatformServices.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// Null when there is no handler, no list yet or the index is past its end. The pointer leads into
// the handler's own list, so callers look it up again each time instead of keeping it.
const MoreGameUnit* UnitAt(std::size_t game) {
  const MoreGamesHandler* handler = MoreGamesHandler::Instance();
  if (!handler || !handler->MoreGames() || game >= handler->MoreGames()->size()) return nullptr;
  return &(*handler->MoreGames())[game];
}

}  // namespace

// Runs its body once per process, however often it is called. ShowUI calls it before creating the
// screen, so that the component names used by the template are known by then.
void RegisterMoreGamesComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterScreenComponents();
    engine::TemplateComponents::Register<MoreGamesUI>("MoreGamesUI");
  });
}

MoreGamesUI* MoreGamesUI::ShowUI() {
  // A screen that is already closed or destroyed is not reused; a new one is created instead.
  if (MoreGamesUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  RegisterMoreGamesComponents();
  return CreateScreen(kTemplatePath);
}

void MoreGamesUI::Awake() {
  FadingUI<MoreGamesUI>::Awake();
  engine::BindButtons(
      gameObject(),
      [this](engine::GameObject& control) {
        if (control.Name() == "Close") Close();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void MoreGamesUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  if (MoreGamesHandler* handler = MoreGamesHandler::Instance()) handler->FetchGames();
  StartRoutine(ShowGamesWhenRead());
}

engine::Routine MoreGamesUI::ShowGamesWhenRead() {
  // The wait has no time limit: the loading indicator stays for as long as the handler is absent
  // or has no list.
  co_await engine::WaitUntil([] {
    const MoreGamesHandler* handler = MoreGamesHandler::Instance();
    return handler && handler->MoreGames().has_value();
  });
  const std::size_t count = MoreGamesHandler::Instance()->MoreGames()->size();
  engine::GameObject* content = gameObject().Find(kContentPath);
  engine::GameObject* templateRow = content ? content->Find("Game") : nullptr;
  // Leaves before the indicator is hidden, so an empty list or a template without a "Game" row
  // keeps showing it.
  if (count == 0 || !templateRow) co_return;
  if (engine::GameObject* loading = gameObject().Find("Panel/Loading")) loading->SetActive(false);
  for (std::size_t game = 0; game < count; ++game) {
    engine::GameObject& row = gameObject().GetWorld().Instantiate(*templateRow, content);
    row.SetName("Game " + std::to_string(game));
    row.SetActive(true);
    auto& element = row.AddComponent<MoreGamesElementUI>();
    element.SetData(game);
    // The captured element is a component of the same row as the buttons, which is what holding it
    // by reference relies on.
    engine::BindButtons(
        row, [&element](engine::GameObject& control) { if (control.Name() == "Download") element.OnDownload(); },
        [](engine::GameObject&) { SoundController::ButtonClick(); });
    // Nothing waits for the result here; the row's Update finds the picture in the handler's list.
    MoreGamesHandler::Instance()->DownloadLogo(game);
  }
}

void MoreGamesUI::Close() {
  ScreenManager::Close(*this);
}

// An index without a game leaves the row unchanged. The copied link lets OnDownload work without
// asking the handler again.
void MoreGamesElementUI::SetData(std::size_t game) {
  const MoreGameUnit* unit = UnitAt(game);
  if (!unit) return;
  game_ = game;
  name_ = unit->name;
  link_ = unit->link;
  // Without an address there is no logo to wait for, so the fallback picture is shown at once and
  // polling ends.
  if (unit->logoUrl.empty()) ShowLogo(kNoLogoPicture);
  if (engine::GameObject* name = gameObject().Find("Name")) {
    if (auto* label = name->GetComponent<engine::Text>()) {
      label->richText = false;  // a name from the network is shown as it is
      label->text = name_;
    }
  }
}

void MoreGamesElementUI::Update() {
  if (hasLogo_) return;
  const MoreGameUnit* unit = UnitAt(game_);
  if (unit && !unit->logo.empty()) ShowLogo(unit->logo);
}

void MoreGamesElementUI::ShowLogo(const std::string& picture) {
  // Set even if the row has no "Logo" object, so that Update stops polling either way.
  hasLogo_ = true;
  if (engine::GameObject* logo = gameObject().Find("Logo")) {
    if (auto* image = logo->GetComponent<engine::Image>()) image->sprite = picture;
    logo->SetActive(true);
  }
  if (engine::GameObject* loading = gameObject().Find("LogoLoading")) loading->SetActive(false);
}

void MoreGamesElementUI::OnDownload() {
  AnalyticsController::LogEvent(AnalyticsController::EventNameWithSuffix("Download_", name_));
  PlatformServices::Current().OpenUrl(link_);
}

}  // namespace quorrel
