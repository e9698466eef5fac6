/*
 * Drives one entry in a list of challenges: its texts, its total prize, and either an enter or an
 * unlock button. SetData stores the id and draws everything from the events handler's current
 * record, and OnEnable repeats that so progress made elsewhere shows on return. Entering opens the
 * challenge screen, while unlocking pays, records, saves and then redraws through SetData.
 */
#include "progression/events/EventChallengeElementUI.h"

#include <string>

#include "common/AnalyticsController.h"
#include "common/StringFormatMethods.h"
#include "economy/EconomyHooks.h"
#include "economy/wallet/Global.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/ProgressSave.h"
#include "progression/events/ChallengeTexts.h"
#include "progression/events/ChallengeUI.h"
#include "progression/events/EventsHandler.h"
#include "economy/rewards/RewardElementUI.h"
#include "progression/RewardSlot.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

engine::Text* LabelAt(engine::GameObject& root, std::string_view path) {
  engine::GameObject* object = root.Find(path);
  return object ? object->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void EventChallengeElementUI::Awake() {
  for (const char* name : {"Enter", "Unlock"}) {
    engine::GameObject* control = gameObject().Find(name);
    auto* button = control ? control->GetComponent<engine::Button>() : nullptr;
    // A template without one of the buttons still works; the other is bound all the same.
    if (!button) continue;
    button->AddPressDownListener([] { SoundController::ButtonClick(); });
    // The control is captured so that OnButton can tell the two buttons apart by name.
    button->AddClickListener([this, control] { OnButton(*control); });
  }
}

void EventChallengeElementUI::OnEnable() {
  // The entry can be enabled before SetData has given it an id; a negative id means there is
  // nothing to draw yet.
  if (id_ >= 0) SetData(id_);
}

void EventChallengeElementUI::SetData(std::int32_t id) {
  // Kept even if the lookup below fails, so the next enabling tries the same id again.
  id_ = id;
  const EventsHandler* events = EventsHandler::Instance();
  const auto info = events ? events->GetChallengeInfo(id) : std::nullopt;
  if (!info) return;  // no challenge by that id: nothing to show
  engine::GameObject& root = gameObject();
  if (engine::Text* title = LabelAt(root, "Title")) SetLocalizedText(*title, info->Title);
  if (engine::Text* description = LabelAt(root, "Description")) description->text = ChallengeDescriptionText(*info);
  engine::GameObject* total = root.Find("TotalReward");
  if (RewardElementUI* element = total ? RewardElementIn(*total) : nullptr) ShowBundle(*element, info->TotalReward);
  // A joined challenge with 2 of 5 wins reads "PROGRESS: 2/5     ENTER", the progress in white.
  if (engine::Text* enter = LabelAt(root, "Enter/Label"); enter && info->Entered) {
    // The colour tags come in as values: a table line cannot hold their "=".
    SetLocalizedText(*enter, "{0}PROGRESS: {1}/{2}{3}     ENTER",
                     {"<color=#ffffff>", std::to_string(info->Wins), std::to_string(info->TargetWin), "</color>"});
  } else if (enter) {
    SetLocalizedText(*enter, "ENTER");
  }
  // A cost of 0 means the challenge is open from the start, whatever the handler has recorded.
  // Exactly one of the two buttons is shown, depending on this flag.
  const bool locked = info->UnlockCost > 0 && !events->IsUnlocked(*info);
  if (engine::GameObject* enter = root.Find("Enter")) enter->SetActive(!locked);
  if (engine::GameObject* unlock = root.Find("Unlock")) unlock->SetActive(locked);
  if (engine::Text* unlock = LabelAt(root, "Unlock/Label"); unlock && locked) {
    SetLocalizedText(*unlock, "UNLOCK - {0}", {StringFormatMethods::CommaFormatted(info->UnlockCost)});
  }
}

void EventChallengeElementUI::OnButton(const engine::GameObject& control) {
  if (control.Name() == "Enter") {
    (void)ChallengeUI::ShowUI(id_);
  } else if (control.Name() == "Unlock") {
    Unlock();
  }
}

void EventChallengeElementUI::Unlock() {
  EventsHandler* events = EventsHandler::Instance();
  const auto info = events ? events->GetChallengeInfo(id_) : std::nullopt;
  if (!info || events->IsUnlocked(*info)) return;  // a second tap after the unlock pays nothing
  // Unlocking costs Cash, unlike joining, which costs Coins. A cost of 0 skips the debit, and a
  // refused debit leaves the challenge locked and offers the currency screen.
  if (info->UnlockCost > 0 && !Global::DebitCurrency(CurrencyType::Cash, info->UnlockCost)) {
    EconomyHooks::ShowTwoButtonPopup({.title = kNotEnoughCashTitle,
                                       .message = kNotEnoughCashMessage,
                                       .onYes = [] { EconomyHooks::OpenCurrencyScreen(CurrencyType::Cash); },
                                       .onNo = {}});
    return;
  }
  // Recorded after the debit has succeeded and before the save, so the save holds both the payment
  // and the unlock.
  events->UnlockChallenge(id_);
  AnalyticsController::LogEvent("ChallengeUnlocked_" + std::to_string(id_));
  (void)SaveProgress();
  // Redrawn from the handler's new state, which swaps the unlock button for the enter button.
  SetData(id_);
}

}  // namespace quorrel
