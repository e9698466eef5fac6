/*
 * Lists the stored replays and starts the one chosen. Start fills the list by cloning a template
 * row for each store entry, and files_ keeps one path per row in the same order. A row's button
 * passes its index to WatchRow, which loads the file again and hands the record to ReplayViewer.
 */
#include "shell/replays/ReplaysUI.h"

#include <ctime>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "remote_content/localization/LocalizationController.h"
#include "shell/replays/ReplayComponents.h"
#include "shell/replays/ReplayViewer.h"
#include "shell/sound/SoundController.h"
#include "table/replay/ReplayStore.h"

namespace quorrel {

namespace {

constexpr const char* kRowPrefix = "Row ";

std::string WhenEnded(std::int64_t dateMs) {
  // Whole seconds are enough for a text that ends at minutes; the division drops the milliseconds,
  // so 61999 becomes 61.
  const std::time_t seconds = static_cast<std::time_t>(dateMs / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string Rules(const ReplayRecord& record) {
  return Localized(record.team ? "{0}, team play" : "{0}", {Localized(record.wild ? "Wild deuces" : "Classic")});
}

std::string Seats(const ReplayRecord& record) {
  std::string out;
  // The separator goes before each name once the text has content, so names A, B and C give "A, B,
  // C".
  for (const auto& seat : record.seats) out += (out.empty() ? "" : ", ") + seat.name;
  return out;
}

std::string Result(const ReplayRecord& record) {
  const int seat = record.result.seat;
  // A seat outside the recorded seats means no winner, and the check also guards the lookup below.
  if (seat < 0 || seat >= static_cast<int>(record.seats.size())) return Localized("Not decided");
  return Localized("{0} won in turn {1}, {2} moves", {record.seats[static_cast<std::size_t>(seat)].name,
                                                      std::to_string(record.result.turn), std::to_string(record.moves.size())});
}

void SetText(engine::GameObject& row, const char* child, const std::string& value, engine::Color colour) {
  if (auto* object = row.Find(child)) {
    if (auto* label = object->GetComponent<engine::Text>()) {
      label->text = value;
      label->color = colour;
    }
  }
}

}  // namespace

ReplaysUI* ReplaysUI::ShowUI() {
  // A screen that is closed or destroyed is not reused; a fresh one is created and reads the store
  // again.
  if (ReplaysUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  RegisterReplayComponents();
  return CreateScreen(kTemplatePath);
}

void ReplaysUI::Awake() {
  FadingUI<ReplaysUI>::Awake();
  engine::BindButtons(
      gameObject(),
      [this](engine::GameObject& control) {
        if (control.Name() == "Close") Close();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void ReplaysUI::Start() {
  FillList();
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
}

void ReplaysUI::FillList() {
  engine::GameObject* content = gameObject().Find("Panel/List/Viewport/Content");
  engine::GameObject* templateRow = content ? content->Find("Row") : nullptr;
  // Without the template row nothing is listed and the empty notice keeps its state.
  if (!templateRow) return;
  const auto entries = ReplayStore::List();
  if (auto* empty = gameObject().Find("Panel/Empty")) empty->SetActive(entries.empty());
  const engine::Color plain{1, 1, 1, 1}, gold{0.89f, 0.81f, 0.44f, 1}, faded{1, 1, 1, 0.82f};
  const engine::Color damaged{1, 0.45f, 0.4f, 1};
  for (const auto& entry : entries) {
    engine::GameObject& row = gameObject().GetWorld().Instantiate(*templateRow, content);
    // Taken before this entry's path is added, so the name carries the row's own index: the first
    // is "Row 0".
    row.SetName(kRowPrefix + std::to_string(files_.size()));
    // Switched on explicitly, so the template row itself can stay hidden.
    row.SetActive(true);
    if (entry.record) {
      SetText(row, "Summary", WhenEnded(entry.record->dateMs) + "   " + Rules(*entry.record), gold);
      SetText(row, "Seats", Seats(*entry.record), faded);
      SetText(row, "Result", Result(*entry.record), plain);
      files_.push_back(entry.file);
    } else {
      SetText(row, "Summary", entry.file.filename().string(), gold);
      SetText(row, "Seats", "", faded);
      SetText(row, "Result", Localized("Damaged: {0}", {entry.damage}), damaged);
      if (auto* watch = row.Find("Watch")) watch->SetActive(false);
      // The empty path keeps files_ in step with the rows; skipping it would make later buttons
      // open the wrong replay.
      files_.emplace_back();
    }
    const std::size_t index = files_.size() - 1;
    // Rows appear after Awake bound the screen's buttons, so each is bound here. The handler
    // ignores which control was pressed and captures the index, not a reference into files_, which
    // may move as it grows.
    engine::BindButtons(
        row, [this, index](engine::GameObject&) { WatchRow(index); },
        [](engine::GameObject&) { SoundController::ButtonClick(); });
  }
}

void ReplaysUI::WatchRow(std::size_t row) {
  // An empty path marks a damaged row, so a direct call for one is ignored too.
  if (row >= files_.size() || files_[row].empty()) return;
  auto record = ReplayStore::Load(files_[row]);
  if (!record) return;  // changed since it was listed; the list stays as it is
  ReplayViewer::Watch(record.value());
}

void ReplaysUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
