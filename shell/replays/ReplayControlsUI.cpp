/*
 * Drives a running replay from its buttons and slider and shows the playback's state. Press sends
 * each control either to the playback, for changes it can make in place, or to the viewer, for
 * going back or leaving. Slider changes are only noted by the listener set in Awake; Update
 * performs the seek once the slider has rested, and otherwise refreshes the labels from the
 * playback each frame.
 */
#include "shell/replays/ReplayControlsUI.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TemplateLibrary.h"
#include "engine/ui/Text.h"
#include "remote_content/localization/LocalizationController.h"
#include "shell/replays/ReplayComponents.h"
#include "shell/replays/ReplayViewer.h"
#include "shell/sound/SoundController.h"
#include "table/replay/ReplayPlayback.h"
#include "table/replay/ReplayRecord.h"

namespace quorrel {

namespace {

// Cycles 1, 2, 4 and back to 1: at 1 the first test gives 2, at 2 the second gives 4, and at 4
// neither holds.
double NextSpeed(double speed) { return speed < 2 ? 2 : speed < 4 ? 4 : 1; }

std::string SpeedLabel(double speed) { return std::to_string(static_cast<int>(speed)) + "\u00d7"; }

// The index of the turn that holds the next move to play (the last turn once all are played).
int TurnIndexOf(const std::vector<std::size_t>& starts, std::size_t played) {
  // With starts {0, 4, 9} and 5 moves played, the entries 0 and 4 are passed and the result is 1.
  // The last entry is not tested, so 9 played still gives 1; an empty list gives 0.
  int index = 0;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    if (starts[i] <= played) index = static_cast<int>(i);
  }
  return index;
}

}  // namespace

ReplayControlsUI* ReplayControlsUI::ShowUI() {
  if (ReplayControlsUI* open = Instance(); open && !open->gameObject().IsDestroyed()) return open;
  RegisterReplayComponents();
  auto placed = engine::TemplateLibrary::Of(engine::Device::Current()).InstantiateUnder(kTemplatePath, "CanvasUIRoot");
  if (!placed) {
    engine::DeviceLog().Error(placed.error().message);
    return nullptr;
  }
  return placed.value()->GetComponent<ReplayControlsUI>();
}

void ReplayControlsUI::Awake() {
  // ShowUI places this template directly and not through CreateScreen, so the component registers
  // itself as the instance.
  RegisterInstance(this);
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { Press(control.Name()); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
  if (auto* object = gameObject().Find("Bar/Seek")) seek_ = object->GetComponent<engine::Slider>();
  if (auto* slider = seek_.get()) {
    slider->AddValueChangedListener([this](float value) {
      // A later change overwrites the turn and restarts the wait: changes at 10.0 and 10.2 seconds
      // lead to one seek at about 10.5, to the second turn.
      seekTurn_ = static_cast<int>(value);
      seekAskedAt_ = engine::Device::Current().GetClock().RealTime();
    });
  }
}

void ReplayControlsUI::Press(const std::string& control) {
  ReplayPlayback* playback = ReplayPlayback::Instance();
  ReplayViewer* viewer = ReplayViewer::Instance();
  // Both are needed, so a press without a playback or viewer does nothing.
  if (!playback || !viewer) return;
  if (control == "PlayPause") {
    if (playback->Paused()) {
      playback->Play();
    } else {
      playback->Pause();
    }
  } else if (control == "Step") {
    // Going forward only needs the playback to run on, whereas Back below goes through the viewer,
    // which can restart from the deal.
    playback->RunTo(playback->NextTurnStart());
  } else if (control == "Back") {
    viewer->SeekTo(playback->PreviousTurnStart());
  } else if (control == "Speed") {
    playback->SetSpeed(NextSpeed(playback->Speed()));
  } else if (control == "Hands") {
    playback->showAllHands = !playback->showAllHands;
  } else if (control == "Exit") {
    viewer->Exit();
  }
}

void ReplayControlsUI::Update() {
  ReplayPlayback* playback = ReplayPlayback::Instance();
  if (seekTurn_ && playback &&
      engine::Device::Current().GetClock().RealTime() - seekAskedAt_ >= kSeekSettleSeconds) {
    const auto starts = playback->TurnStarts();
    const auto turn = static_cast<std::size_t>(*seekTurn_);
    // Cleared before the range check, so a turn that no longer exists is dropped instead of being
    // tried again every frame.
    seekTurn_.reset();
    if (ReplayViewer* viewer = ReplayViewer::Instance(); viewer && turn < starts.size()) {
      viewer->SeekTo(starts[turn]);
      return;  // seeking back rebuilds the table, and these controls with it
    }
  }
  ShowState();
}

void ReplayControlsUI::SetLabel(const char* path, const std::string& text) const {
  if (auto* object = gameObject().Find(path)) {
    if (auto* label = object->GetComponent<engine::Text>()) label->text = text;
  }
}

void ReplayControlsUI::ShowState() {
  const ReplayPlayback* playback = ReplayPlayback::Instance();
  const ReplayRecord* record = playback ? playback->Record() : nullptr;
  // Without a record the labels keep their last text.
  if (!record) return;
  const auto starts = playback->TurnStarts();
  const int turn = TurnIndexOf(starts, playback->MovesPlayed());
  const int lastTurn = record->moves.empty() ? 0 : record->moves.back().turn;
  SetLabel("Badge/Rules", Localized(record->team ? "{0}, team play" : "{0}", {Localized(record->wild ? "Wild deuces" : "Classic")}));
  SetLabel("Bar/PlayPause/Label", Localized(playback->Paused() ? "PLAY" : "PAUSE"));
  SetLabel("Bar/Speed/Label", SpeedLabel(playback->Speed()));
  SetLabel("Bar/Hands/Label", Localized(playback->showAllHands ? "ALL HANDS" : "MY HAND"));
  // The turn of the move about to be played; the last turn once every move is played.
  const std::size_t played = playback->MovesPlayed();
  // The index is capped at the last move: with 10 moves all played, 10 becomes 9. An empty record
  // shows turn 0 and never reaches the lookup.
  const int shownTurn = record->moves.empty() ? 0 : record->moves[std::min(played, record->moves.size() - 1)].turn;
  SetLabel("Bar/Progress", Localized("Turn {0} / {1}", {std::to_string(shownTurn), std::to_string(lastTurn)}));
  // While a seek is pending the slider is left where the player put it; otherwise this refresh
  // would pull it back before the seek runs.
  if (auto* slider = seek_.get(); slider && !seekTurn_) {
    slider->maxValue = static_cast<float>(starts.size() - 1);
    // TurnIndexOf does not reach the final stop, so it is chosen here once all moves are played.
    // With three starts the slider runs from 0 to 2, and 2 means the end.
    const std::size_t position = played >= record->moves.size() ? starts.size() - 1 : static_cast<std::size_t>(turn);
    // A notifying set would reach the listener in Awake and count as a new seek.
    slider->SetValueWithoutNotify(static_cast<float>(position));
  }
  // Stays empty while playing or when the winning seat is out of range, which blanks the label.
  std::string result;
  switch (playback->GetOutcome()) {
    case ReplayPlayback::Outcome::Playing: break;
    case ReplayPlayback::Outcome::Reproduced: {
      const int seat = record->result.seat;
      if (seat >= 0 && seat < static_cast<int>(record->seats.size())) {
        result = Localized("{0} won in turn {1}", {record->seats[static_cast<std::size_t>(seat)].name, std::to_string(record->result.turn)});
      }
      break;
    }
    case ReplayPlayback::Outcome::Differs:
    case ReplayPlayback::Outcome::Damaged: result = Localized("This replay does not play as recorded: {0}", {playback->OutcomeReason()}); break;
  }
  SetLabel("Result", result);
}

}  // namespace quorrel
