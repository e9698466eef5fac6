/*
 * Runs one challenge's screen from joining to collecting. Start calls SetData, which copies the
 * record into info_ and either sets the buttons for its state or, when evaluating, has the events
 * handler judge the match and animates the outcome. FinishEvaluation then brings info_ up to the
 * judged counts before CheckForComplete decides whether the challenge is over. Buttons are
 * dispatched by their current name, so renaming the main button changes what it does. pressed_
 * guards joining and collecting, and pendingRemoval_ makes a fade-out end in closing the screen.
 */
#include "progression/events/ChallengeUI.h"

#include <algorithm>
#include <string>

#include "common/AnalyticsController.h"
#include "common/StringFormatMethods.h"
#include "economy/EconomyHooks.h"
#include "economy/wallet/Global.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/ProgressSave.h"
#include "progression/ProgressionComponents.h"
#include "progression/events/ChallengeLauncher.h"
#include "progression/events/ChallengeProgress.h"
#include "progression/events/ChallengeRewardPopup.h"
#include "progression/events/ChallengeTexts.h"
#include "progression/events/EventsHandler.h"
#include "economy/rewards/RewardElementUI.h"
#include "progression/RewardSlot.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

engine::Text* LabelOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }

// Null both when the path leads nowhere and when the slot holds no reward element, so callers need
// a single test.
RewardElementUI* ElementAt(engine::GameObject& root, std::string_view path) {
  engine::GameObject* slot = root.Find(path);
  return slot ? RewardElementIn(*slot) : nullptr;
}

// The renderer draws a button that cannot be pressed dim.
void SetInteractable(engine::GameObject* object, bool interactable) {
  if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) button->interactable = interactable;
}

}  // namespace

ChallengeUI* ChallengeUI::ShowUI(std::int32_t id, bool evaluate) {
  RegisterProgressionComponents();
  ChallengeUI* screen = CreateScreen(kTemplatePath);
  if (!screen) return nullptr;
  // Both fields must be set before Start runs, because SetData reads them there.
  screen->id_ = id;
  screen->evaluating_ = evaluate;
  return screen;
}

void ChallengeUI::Awake() {
  FadingUI<ChallengeUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void ChallengeUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;  // no stack to fade it in
  SetData();
}

// The main button is a single object that SetData and CheckForComplete rename, so it has to be
// looked for under each name it can carry. A new name given to it must be added to this list too.
engine::GameObject* ChallengeUI::PlayButton() {
  for (const char* name : {"Panel/Play", "Panel/Join", "Panel/Collect"}) {
    if (engine::GameObject* button = gameObject().Find(name)) return button;
  }
  return nullptr;
}

void ChallengeUI::SetData() {
  EventsHandler* events = EventsHandler::Instance();
  const auto found = events ? events->GetChallengeInfo(id_) : std::nullopt;
  if (!found) {
    engine::DeviceLog().Error("Challenge screen: no challenge " + std::to_string(id_));
    return;  // nothing to show for it
  }
  info_ = *found;
  bool won = false;
  if (evaluating_) {
    // Judged at once, before anything is shown: the counts below start from before the match.
    const ChallengeInfo* active = events->ActiveChallenge();
    // A match is judged only if the active challenge is the one on this screen; otherwise the flag
    // is dropped and the screen opens as usual.
    if (active && active->Id == id_) {
      // Copied before judging, since the handler may change the very record that active points to.
      // The copy serves both to detect a win and to show the old counts first.
      const ChallengeInfo before = *active;
      if (const ChallengeInfo* judged = events->EvaluateActiveChallenge()) {
        won = judged->Wins > before.Wins;
        info_ = before;
      }
    } else {
      evaluating_ = false;
    }
  }
  engine::GameObject& root = gameObject();
  if (engine::Text* title = LabelOf(root.Find("Panel/Title"))) SetLocalizedText(*title, info_.Title);
  if (engine::Text* description = LabelOf(root.Find("Panel/Description"))) description->text = ChallengeDescriptionText(info_);
  if (RewardElementUI* total = ElementAt(root, "Panel/TotalReward")) ShowBundle(*total, info_.TotalReward);
  PlaceMarks();
  ShowCounts(info_.Wins, info_.Loses);
  engine::GameObject* play = PlayButton();
  engine::GameObject* paid = root.Find("Panel/JoinPaid");
  if (evaluating_) {
    if (play) play->SetActive(false);
    if (paid) paid->SetActive(false);
    // The button setup and the finish check below are skipped here; FinishEvaluation takes care of
    // the main button once the animation ends.
    StartRoutine(EvaluateChallenge(won));
    return;
  }
  if (info_.Entered) {
    if (play) play->SetActive(true);
    if (paid) paid->SetActive(false);
  } else if (info_.EntryFee <= 0) {
    if (play) {
      play->SetActive(true);
      // The name makes OnButton take a press as a join, and PlayButton still finds the object
      // under it.
      play->SetName("Join");
      if (engine::Text* label = LabelOf(play->Find("Label"))) SetLocalizedText(*label, "JOIN");
    }
    if (paid) paid->SetActive(false);
  } else {
    // Joining for coins has an object of its own with a question and a price, so the main button
    // gives way to it.
    if (play) play->SetActive(false);
    if (paid) {
      const std::string fee = StringFormatMethods::CommaFormatted(info_.EntryFee);
      paid->SetActive(true);
      if (engine::Text* ask = LabelOf(paid->Find("PaidDescription"))) {
        SetLocalizedText(*ask, "Join this challenge with {0} Coins?", {fee});
      }
      if (engine::Text* label = LabelOf(paid->Find("Label"))) SetLocalizedText(*label, "JOIN - {0}", {fee});
    }
  }
  (void)CheckForComplete();
}

void ChallengeUI::ShowCounts(std::int32_t wins, std::int32_t loses) {
  engine::GameObject& root = gameObject();
  if (engine::Text* count = LabelOf(root.Find("Panel/Wins"))) {
    SetLocalizedText(*count, "WINS: {0}/{1}", {std::to_string(wins), std::to_string(info_.TargetWin)});
  }
  // The earned rewards are worked out from the wins passed in, not from those in info_, so a copy
  // carries them to CalculateEarned.
  ChallengeInfo shown = info_;
  shown.Wins = wins;
  if (RewardElementUI* earned = ElementAt(root, "Panel/Earned")) ShowBundle(*earned, CalculateEarned(shown));
  // The divisor is at least 1, so a challenge with no target does not divide by zero.
  const float share = static_cast<float>(wins) / static_cast<float>(std::max(info_.TargetWin, 1));
  SetBar("Bar", share);
  SetBar("BarIncreased", share);
  // The marks are numbered from 0 without gaps, and the first missing number ends the loop. With 2
  // chances and 1 loss, LossMark0 and LossMark1 are visible and only LossMark0 is lit.
  for (std::int32_t i = 0;; ++i) {
    engine::GameObject* mark = root.Find("Panel/LossMarks/LossMark" + std::to_string(i));
    if (!mark) break;
    mark->SetActive(i < info_.MaxLoses);
    if (engine::GameObject* lit = mark->Find("Lit")) lit->SetActive(i < loses);
  }
}

void ChallengeUI::SetBar(const char* name, float share) {
  engine::GameObject* back = gameObject().Find("Panel/BarBack");
  if (engine::GameObject* bar = back ? back->Find(name) : nullptr) {
    // The share is held between 0 and 1 so the bar cannot outgrow its back: on a back 500 wide,
    // 0.4 gives a width of 200.
    bar->Rect().sizeDelta.x = std::clamp(share, 0.0f, 1.0f) * back->Rect().sizeDelta.x;
  }
}

void ChallengeUI::PlaceMarks() {
  // Marks from an earlier call are destroyed first, so calling this again replaces them instead of
  // doubling them. A reference may be empty if its object is already gone.
  for (const auto& mark : marks_) {
    if (engine::GameObject* object = mark.get()) object->GetWorld().Destroy(object);
  }
  marks_.clear();
  engine::GameObject* back = gameObject().Find("Panel/BarBack");
  engine::GameObject* line = back ? back->Find("LineMark") : nullptr;
  engine::GameObject* reward = back ? back->Find("RewardMark") : nullptr;
  if (!line || !reward) return;
  // Units of the 1000-long bar to the bar's own width.
  const float unit = back->Rect().sizeDelta.x / static_cast<float>(kBarLength);
  // Marks stand at the start of each win's stretch, the first at the template's own place. With a
  // target of 5 and a back 500 wide, a step is 200 units at 0.5 each, so they are offset by 0,
  // 100, 200, 300 and 400.
  for (std::int32_t i = 0; i < info_.TargetWin; ++i) {
    engine::GameObject& mark = GetClonedSibling(*line);
    mark.Rect().anchoredPosition.x = line->Rect().anchoredPosition.x + static_cast<float>(i * BarStep(info_)) * unit;
    marks_.emplace_back(&mark);
  }
  for (const ChallengeRewards& progress : info_.ProgressRewards) {
    engine::GameObject& mark = GetClonedSibling(*reward);
    mark.Rect().anchoredPosition.x = reward->Rect().anchoredPosition.x + static_cast<float>(RewardMarkPosition(info_, progress)) * unit;
    if (RewardElementUI* element = ElementAt(mark, "Reward")) ShowBundle(*element, progress);
    // The reward stays hidden until its mark is pressed.
    if (engine::GameObject* slot = mark.Find("Reward")) slot->SetActive(false);
    // These clones are made after Awake has bound the screen's buttons, so each mark gets its own
    // binding.
    engine::BindButtons(
        mark, [this](engine::GameObject& control) { ShowProgressReward(control); },
        [](engine::GameObject&) { SoundController::ButtonClick(); });
    marks_.emplace_back(&mark);
  }
}

void ChallengeUI::ShowProgressReward(engine::GameObject& mark) {
  // Hiding the others first keeps at most one progress reward open.
  HideProgressRewards();
  if (engine::GameObject* element = mark.Find("Reward")) element->SetActive(true);
  if (engine::GameObject* hide = gameObject().Find("Panel/HideProgressRewards")) hide->SetActive(true);
}

void ChallengeUI::HideProgressRewards() {
  for (const auto& mark : marks_) {
    engine::GameObject* object = mark.get();
    if (engine::GameObject* element = object ? object->Find("Reward") : nullptr) element->SetActive(false);
  }
  if (engine::GameObject* hide = gameObject().Find("Panel/HideProgressRewards")) hide->SetActive(false);
}

// Animates the match's outcome while info_ still holds the counts from before it. A loss lights
// the next chance and a win grows the second bar by one step; either way FinishEvaluation settles
// the final state.
engine::Routine ChallengeUI::EvaluateChallenge(bool won) {
  // From here on OnEnable may cut the animation short; the enabling that comes before it must not.
  evaluationStarted_ = true;
  co_await engine::WaitForRealSeconds(kEvaluationDelay);
  if (!won) {
    const ChallengeInfo* judged = EventsHandler::Instance() ? EventsHandler::Instance()->JoinedChallenge(id_) : nullptr;
    // The wins are passed unchanged, so only the loss marks move.
    if (judged) ShowCounts(info_.Wins, judged->Loses);  // the chance just lost lights up
  } else {
    const float from = static_cast<float>(info_.Wins) / static_cast<float>(std::max(info_.TargetWin, 1));
    // One win is one share of the target: at 2 wins out of 5 the bar grows from 0.4 to 0.6.
    const float to = from + 1.0f / static_cast<float>(std::max(info_.TargetWin, 1));
    const engine::Clock& clock = engine::CurrentDevice().GetClock();
    for (double elapsed = 0; elapsed < kBarGrowSeconds;) {
      co_await engine::NextFrame();
      elapsed += clock.GameDelta();
      // The last frame can overshoot the duration, so progress is capped at 1.
      SetBar("BarIncreased", from + (to - from) * static_cast<float>(std::min(elapsed / kBarGrowSeconds, 1.0)));
    }
    SetBar("BarIncreased", to);
  }
  FinishEvaluation();
}

void ChallengeUI::FinishEvaluation() {
  // Both the routine and OnEnable come here, and whichever is second finds the flag cleared. That
  // keeps the finish check, with its sound and analytics event, from running twice for one match.
  if (!evaluating_) return;
  evaluating_ = false;
  // The judged counts must reach info_ before CheckForComplete, which reads the finish and the
  // earned rewards from there. If the record is gone, the old counts stay.
  if (const ChallengeInfo* judged = EventsHandler::Instance() ? EventsHandler::Instance()->JoinedChallenge(id_) : nullptr) {
    info_.Wins = judged->Wins;
    info_.Loses = judged->Loses;
  }
  ShowCounts(info_.Wins, info_.Loses);
  if (!CheckForComplete()) {
    if (engine::GameObject* play = PlayButton()) play->SetActive(true);
  }
}

void ChallengeUI::OnEnable() {
  // Hidden under another screen during the animation, it shows the judged match at once on return.
  if (evaluationStarted_) FinishEvaluation();
}

// Besides answering, this changes the screen: the main button becomes "Collect", or a dimmed
// "CHALLENGE LOST" when no reward was reached. It relies on info_ holding the judged counts.
bool ChallengeUI::CheckForComplete() {
  if (!info_.IsFinished()) return false;
  engine::GameObject* play = PlayButton();
  if (engine::GameObject* paid = gameObject().Find("Panel/JoinPaid")) paid->SetActive(false);
  if (play) {
    play->SetName("Collect");
    play->SetActive(true);
  }
  ChallengeRewards earned = CalculateEarned(info_);
  const bool anything = earned.Coins > 0 || !earned.ScratchCards.empty() || !earned.EmoticonCards.empty();
  if (engine::Text* label = LabelOf(play ? play->Find("Label") : nullptr)) {
    SetLocalizedText(*label, anything ? "COLLECT" : "CHALLENGE LOST");
  }
  SetInteractable(play, anything);
  // With nothing to collect, no press will follow that could remove the challenge, so it is
  // removed and saved right here.
  if (!anything) {
    if (EventsHandler* events = EventsHandler::Instance()) events->RemoveChallenge(id_);
    (void)SaveProgress();
  }
  // The losing sound depends on the target alone, so it also plays when some progress rewards were
  // earned on the way.
  if (info_.Wins < info_.TargetWin) SoundController::PlaySound("GameLose");
  AnalyticsController::LogEvent("Challenge_" + std::to_string(id_) + "_DoneAt_" + std::to_string(info_.Wins));
  return true;
}

void ChallengeUI::OnButton(engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Join" || name == "JoinPaid") {
    Join();
  } else if (name == "Play") {
    // Set before the launch, so that if this screen fades out because of it, the fade ends in
    // closing.
    pendingRemoval_ = true;
    PlayChallenge(info_);
  } else if (name == "Collect") {
    Collect();
  } else if (name == "Close") {
    Close();
  } else if (name == "HideProgressRewards") {
    HideProgressRewards();
  }
}

void ChallengeUI::Join() {
  EventsHandler* events = EventsHandler::Instance();
  if (pressed_ || !events || info_.Entered) return;
  // A free challenge skips the debit. Otherwise the debit itself tells whether the coins suffice,
  // and a refusal leaves the challenge unjoined.
  if (info_.EntryFee > 0 && !Global::DebitCurrency(CurrencyType::Coins, info_.EntryFee)) {
    EconomyHooks::ShowTwoButtonPopup({.title = kNotEnoughCoinsTitle,
                                      .message = kNotEnoughCoinsMessage,
                                      .onYes = [] { EconomyHooks::OpenCurrencyScreen(CurrencyType::Coins); },
                                      .onNo = {}});
    return;
  }
  // Set only after the fee is settled, so a player who was short of coins can press again.
  pressed_ = true;
  (void)events->JoinChallengeInfo(info_);
  (void)SaveProgress();
  // A new screen for the same id shows the joined state, and this one closes after its fade-out
  // rather than staying beneath it.
  pendingRemoval_ = true;
  (void)ShowUI(id_);
}

void ChallengeUI::Collect() {
  EventsHandler* events = EventsHandler::Instance();
  if (pressed_ || !events) return;
  // Blocks a second press before any payment is made; only the failure path below lifts it.
  pressed_ = true;
  SetInteractable(PlayButton(), false);
  const ChallengeRewards earned = CalculateEarned(info_);
  // The payment and the removal reach the same save: a restart finds both or neither.
  ChallengeRewardPopup* popup = ChallengeRewardPopup::ShowUI();
  if (!popup || !popup->PayFinalReward(earned)) {
    // Nothing could show the prize: the challenge stays, to be collected again.
    engine::DeviceLog().Error("Challenge screen: the prize cannot be shown; challenge " + std::to_string(id_) + " kept");
    if (popup) popup->Close();
    pressed_ = false;
    SetInteractable(PlayButton(), true);
    return;
  }
  // The removal comes after a successful payment and before the save, so a failed payout never
  // loses the challenge.
  events->RemoveChallenge(id_);
  (void)SaveProgress();
  Close();
}

void ChallengeUI::Close() {
  ScreenManager::Close(*this);
}

engine::Routine ChallengeUI::HideScreen() { return FadeOutThenRemove(engine::Ref<ChallengeUI>(this)); }

// Static and given a Ref instead of using this, because the screen may be destroyed while the fade
// is awaited. The Ref is therefore read again afterwards, and the screen is closed only if it
// still exists and is marked for removal.
engine::Routine ChallengeUI::FadeOutThenRemove(engine::Ref<ChallengeUI> screen) {
  ChallengeUI* self = screen.get();
  if (!self) co_return;
  co_await ScreenManager::FadeScreen(self->canvasGroup, 1, 0);
  if (ChallengeUI* still = screen.get(); still && still->pendingRemoval_) still->Close();
}

}  // namespace quorrel
