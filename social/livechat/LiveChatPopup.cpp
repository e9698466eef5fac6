/*
 * Runs one chat window: Awake finds the prefab's controls and hooks them up, SetData then fills in
 * the other player and the stored messages, and later input comes back through OnButtonPressed and
 * OnEndEdit. A typed text goes through Submit, which shows it as a bubble and hands it to
 * LiveChatHandler to send. Sent texts, received texts and notices are all copies of hidden rows in
 * the scrolling list. LiveChatHandler holds who is blocked, and the popup switches its input to
 * match.
 */
#include "social/livechat/LiveChatPopup.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "shell/sound/SoundController.h"
#include "social/livechat/LiveChatMessageDisplayUI.h"

namespace quorrel {

namespace {

constexpr const char* kContentPath = "Panel/Messages/Viewport/Content";
constexpr float kRowGap = 12;

// Takes unsigned char because isspace is undefined for negative values, which the bytes of
// non-ASCII UTF-8 text can be where char is signed.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

LiveChatPopup* LiveChatPopup::ShowUI() { return CreateScreen(kTemplatePath, LiveChatHandler::kCanvas); }

void LiveChatPopup::Awake() {
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  // These three rows are the patterns AddBubble copies. They stay in the list but inactive, which
  // is also how BubbleTexts tells them from real bubbles.
  for (const char* bubble : {"Left", "Right", "Centre"}) {
    if (engine::GameObject* original = root.Find(std::string(kContentPath) + "/" + bubble)) original->SetActive(false);
  }
  if (engine::GameObject* field = root.Find("Panel/Input")) {
    input_ = field->GetComponent<engine::InputField>();
    if (input_) {
      input_->maxLength = static_cast<int>(kMaxInputLength);
      // The field keeps one line: Return ends the editing, and that sends.
      input_->AddValueChangedListener([this](const std::string&) { AdjustInputHeight(); });
      input_->AddEndEditListener([this](const std::string&) { OnEndEdit(); });
    }
  }
  if (engine::GameObject* send = root.Find("Panel/Send")) send_ = send->GetComponent<engine::Button>();
  engine::BindButtons(
      root, [this](const engine::GameObject& control) { OnButtonPressed(control.Name()); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void LiveChatPopup::OnDestroy() {
  // The listeners capture this, so they are dropped before the popup goes away.
  if (input_) input_->RemoveAllListeners();
  BaseUI<LiveChatPopup>::OnDestroy();
}

void LiveChatPopup::SetData(const std::string& userId, const nlohmann::json& profile, const std::vector<LiveMessageInfo>& messages) {
  // Set first: EnabledStateStep below asks the handler about userId_.
  userId_ = userId;
  const SeatProfileLook look = ReadSeatProfile(profile);
  if (engine::GameObject* name = gameObject().Find("Panel/Profile/Name")) name->GetComponent<engine::Text>()->text = look.name;
  if (engine::GameObject* avatar = gameObject().Find("Panel/Profile/Avatar")) {
    avatar->GetComponent<engine::Image>()->sprite = look.avatarSprite;
  }
  // The history goes in before the block state is applied, so a block notice ends up as the newest
  // bubble.
  for (const LiveMessageInfo& message : messages) AddMessage(message.message, message.isReceivedOrSend);
  const LiveChatHandler* handler = LiveChatHandler::Instance();
  if (handler && handler->IsBlocked(userId)) {
    SetBlockStatus(true);
  } else {
    if (engine::GameObject* block = gameObject().Find("Panel/Block")) block->SetActive(true);
    if (engine::GameObject* unblock = gameObject().Find("Panel/Unblock")) unblock->SetActive(false);
    // Adds a notice only if the input was off; with the input already on, the popup opens showing
    // just the history.
    EnabledStateStep();
  }
}

void LiveChatPopup::AddBubble(const char* templateName, const std::string& text) {
  engine::GameObject* content = gameObject().Find(kContentPath);
  engine::GameObject* original = content ? content->Find(templateName) : nullptr;
  if (!original) return;
  engine::GameObject& row = gameObject().GetWorld().Instantiate(*original, content);
  row.SetActive(true);
  if (engine::GameObject* bubble = row.Find("Bubble")) {
    // SetMessage sizes the bubble to its text, so it must run before the row height is read: a
    // bubble 65 high gives a row of 77.
    if (auto* display = bubble->GetComponent<LiveChatMessageDisplayUI>()) display->SetMessage(text);
    row.Rect().sizeDelta.y = bubble->Rect().sizeDelta.y + kRowGap;
  }
  // Each new bubble restarts the wait, so a whole history added in one go ends in a single scroll.
  StopAllRoutines();
  StartRoutine(ScrollToEnd());
}

void LiveChatPopup::AddMessage(const std::string& message, bool isReceivedOrSend) {
  AddBubble(isReceivedOrSend ? "Left" : "Right", message);
}

void LiveChatPopup::AddWarning(const std::string& message) { AddBubble("Centre", message); }

std::vector<std::string> LiveChatPopup::BubbleTexts() const {
  std::vector<std::string> texts;
  const engine::GameObject* content = gameObject().Find(kContentPath);
  if (!content) return texts;
  for (std::size_t i = 0; i < content->ChildCount(); ++i) {
    const engine::GameObject* row = content->Child(i);
    const engine::GameObject* label = row->ActiveSelf() ? row->Find("Bubble/Text") : nullptr;
    if (label) texts.push_back(label->GetComponent<engine::Text>()->text);
  }
  return texts;
}

// The list's layout settles over the next frames; then the view goes to its newest bubble.
engine::Routine LiveChatPopup::ScrollToEnd() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  if (engine::GameObject* messages = gameObject().Find("Panel/Messages")) {
    // A distance far beyond the height of a conversation, so the content need not be measured.
    if (auto* scroll = messages->GetComponent<engine::ScrollView>()) scroll->ScrollBy({0, 1e6f});
  }
}

bool LiveChatPopup::IsInputEnabled() const { return input_ && input_->interactable; }

void LiveChatPopup::SetInputEnabled(bool enabled) {
  if (input_) {
    // The editing is ended while the field is still interactable, so a field that is switched off
    // does not keep the focus.
    if (!enabled && input_->IsFocused()) input_->EndEdit();
    input_->interactable = enabled;
  }
  if (send_) send_->interactable = enabled;
}

// Brings the input in line with the handler's block list and does nothing when they already agree,
// so repeated calls add no repeated notices.
void LiveChatPopup::EnabledStateStep() {
  const LiveChatHandler* handler = LiveChatHandler::Instance();
  const bool shouldEnable = !(handler && handler->IsBlocked(userId_));
  if (IsInputEnabled() == shouldEnable) return;
  SetInputEnabled(shouldEnable);
  if (shouldEnable) AddWarning(kEnabledWarning);
}

void LiveChatPopup::SetBlockStatus(bool isblocked) {
  if (engine::GameObject* block = gameObject().Find("Panel/Block")) block->SetActive(!isblocked);
  if (engine::GameObject* unblock = gameObject().Find("Panel/Unblock")) unblock->SetActive(isblocked);
  if (isblocked) {
    SetInputEnabled(false);
    AddWarning(kBlockedWarning);
    return;
  }
  // The unblock notice already says the player can chat again.
  SetInputEnabled(true);
  AddWarning(kUnblockedWarning);
  // Normally finds the input already on and stays quiet. If the handler still lists the player as
  // blocked, it switches the input off again.
  EnabledStateStep();
}

void LiveChatPopup::OnButtonPressed(const std::string& name) {
  LiveChatHandler* handler = LiveChatHandler::Instance();
  if (name == "Send") Submit();
  if (name == "Close") Close();
  if ((name == "Block" || name == "Unblock") && handler) {
    const bool block = name == "Block";
    // The handler must learn of the change first. On Unblock in the other order, EnabledStateStep
    // would still find the player blocked and turn the input back off.
    handler->SetBlockStatus(userId_, block);
    SetBlockStatus(block);
  }
}

void LiveChatPopup::Submit() {
  // submitting_ stops a second send if one of the calls below leads back here before the field is
  // done with.
  if (!input_ || submitting_ || !IsInputEnabled()) return;
  const std::string text = input_->GetText();
  if (text.empty() || IsBlank(text)) return;
  submitting_ = true;
  AddMessage(text, false);
  // The value-changed listener is not told of this change, so the height is reset by hand on the
  // next line.
  input_->SetTextWithoutNotify("");
  AdjustInputHeight();
  if (LiveChatHandler* handler = LiveChatHandler::Instance()) handler->SendLiveMessage(userId_, text, false);
  submitting_ = false;
}

void LiveChatPopup::OnEndEdit() {
  // Editing can end for other reasons than Return, such as SetInputEnabled switching the field
  // off; those must not send the text.
  if (engine::KeyboardInput::Of(engine::Device::Current()).EnterPressedThisFrame()) Submit();
}

void LiveChatPopup::AdjustInputHeight() {
  if (!input_) return;
  engine::GameObject* label = input_->gameObject().Find("Text");
  const engine::Text* shown = label ? label->GetComponent<engine::Text>() : nullptr;
  const float fontSize = shown ? shown->fontSize : 28;
  const std::string& text = input_->GetText();
  // At the fallback size 28, 123 characters estimate to two lines, 70 + 15 = 85, and the field
  // stays at 100; one more makes three lines, 105 + 15 = 120.
  const float height = text.empty() ? kMinInputHeight
                                    : std::max(kMinInputHeight, LiveChatMessageDisplayUI::TextSize(text, fontSize).y + 15);
  input_->gameObject().Rect().sizeDelta.y = height;
}

void LiveChatPopup::Close() { gameObject().GetWorld().Destroy(&gameObject()); }

}  // namespace quorrel
