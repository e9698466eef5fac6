/*
 * Runs the quick chat of a match: a panel of emoticons and messages to send, and a bubble and an
 * emoticon holder at each seat to show them. AddMatchChat places the panel from its template and
 * hangs the displays on the avatars; Start then fills the panel from the player's selection. A
 * press shows the item at seat 0, closes the panel, sends the item through MatchChatSync and tells
 * the task hooks. Items that come in through MatchChatSync use the same two show methods, and a
 * timed routine for each display hides it again.
 */
#include "shell/emoticons/GameChatEmoticonsHandler.h"

#include <cmath>
#include <string>

#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TemplateComponents.h"
#include "engine/ui/TemplateLibrary.h"
#include "engine/ui/Text.h"
#include "multiplayer/sync/MatchChatSync.h"
#include "shell/emoticons/ChatTaskHooks.h"
#include "shell/match/HudUI.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/screens/ScreenBase.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

constexpr float kEmoticonSize = 96;
constexpr float kSlotAnimationScale = 0.75f;
constexpr engine::Vec2 kBubbleSize{200, 84};
constexpr float kSideBubbleDrop = 24;  // clear of the names under the avatars

// Creates an object under the parent and in the parent's world; position and size are relative to
// the parent's layout.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& object = parent.GetWorld().Create(name, &parent);
  object.Rect().anchoredPosition = position;
  object.Rect().sizeDelta = size;
  return object;
}

float RowHeight(const engine::GameObject& row) { return row.Rect().sizeDelta.y; }

}  // namespace

// Finds the panel's parts and hooks the handler up to the match screen and the chat sync. Both
// callbacks hold a Ref and test it on each call, so a call that comes after the handler is gone
// does nothing.
void GameChatEmoticonsHandler::Awake() {
  RegisterInstance(this);
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  panel = root.Find("PanelRoot");
  emoticonsBar = root.Find("PanelRoot/Panel/EmoticonsBar");
  messagesBar = root.Find("PanelRoot/Panel/MessagesBar");
  MatchScreenHooks::Current().openChat = [self = engine::Ref<GameChatEmoticonsHandler>(this)] {
    if (GameChatEmoticonsHandler* alive = self.get()) alive->TogglePanel();
  };
  MatchChatSync::SetDisplay([self = engine::Ref<GameChatEmoticonsHandler>(this)](int seat, std::int32_t id, bool isEmoticon) {
    GameChatEmoticonsHandler* alive = self.get();
    if (!alive) return;
    if (isEmoticon) alive->ShowEmoticon(seat, id);
    else alive->ShowMessage(seat, id);
  });
}

void GameChatEmoticonsHandler::Start() { BuildPanel(); }

// Empties both callbacks before the instance is cleared, so that neither the screen's hooks nor
// the sync keeps a callback into this match.
void GameChatEmoticonsHandler::OnDestroy() {
  MatchScreenHooks::Current().openChat = {};
  MatchChatSync::SetDisplay({});
  ClearInstance(this);
}

// Fills the rows from the selection, records in slots_ what each cell sends, and adds up the
// panel's height on the way. Buttons are bound last, when the cloned rows exist under the panel
// too.
void GameChatEmoticonsHandler::BuildPanel() {
  engine::GameObject* panelRoot = panel.get();
  engine::GameObject* emoticonRow = emoticonsBar.get();
  engine::GameObject* messageRow = messagesBar.get();
  if (!panelRoot || !emoticonRow || !messageRow) {
    engine::DeviceLog().Error("Match chat: the panel's rows are missing");
    return;
  }
  // The selection as the match starts; the stores change it only between matches.
  std::vector<const EmoticonInfo*> emoticons;
  std::vector<const ChatMessageInfo*> messages;
  if (const EmoticonsHandler* handler = EmoticonsHandler::Instance()) emoticons = handler->GetSelectedEmoticons();
  if (const ChatMessageHandler* handler = ChatMessageHandler::Instance()) messages = handler->GetSelectedMessages();

  float height = kBaseHeight;
  emoticonRow->SetActive(!emoticons.empty());
  if (!emoticons.empty()) height += RowHeight(*emoticonRow);
  // The template's cells set the limit: emoticons beyond their number are not shown, and cells
  // without an emoticon are switched off.
  for (std::size_t k = 0; k < emoticonRow->ChildCount(); ++k) {
    engine::GameObject& cell = *emoticonRow->Child(k);
    const bool used = k < emoticons.size();
    cell.SetActive(used);
    if (!used) continue;
    slots_[&cell] = {true, emoticons[k]->id};
    if (engine::GameObject* holder = cell.Find("Holder")) {
      holder->Rect().localScale = {kSlotAnimationScale, kSlotAnimationScale, 1};
      // The offset is scaled along with the animation: an offsetY of 20 becomes 15 at a scale of
      // 0.75.
      holder->Rect().anchoredPosition = {0, emoticons[k]->offsetY * kSlotAnimationScale};
      holder->AddComponent<engine::SkeletonAnimation>().Play(emoticons[k]->animation);
    }
  }

  const std::size_t perRow = messageRow->ChildCount();
  engine::GameObject* box = panelRoot->Find("Panel");
  const auto* layout = box ? box->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
  const float spacing = layout ? layout->spacing : 0;
  // Each pass clones the template row for the next perRow messages. With 4 cells and 5 messages it
  // runs for first = 0 and first = 4, and the second row shows one cell and hides three. The test
  // for perRow > 0 comes first because a row without cells would never advance the loop.
  for (std::size_t first = 0; perRow > 0 && first < messages.size(); first += perRow) {
    engine::GameObject& row = ScreenBase::GetClonedSibling(*messageRow);
    height += spacing + RowHeight(row);
    for (std::size_t k = 0; k < perRow; ++k) {
      engine::GameObject& cell = *row.Child(k);
      const bool used = first + k < messages.size();
      cell.SetActive(used);
      if (!used) continue;
      slots_[&cell] = {false, messages[first + k]->id};
      if (engine::GameObject* label = cell.Find("Text")) {
        if (auto* text = label->GetComponent<engine::Text>()) text->text = messages[first + k]->message;
      }
    }
  }
  if (box) box->Rect().sizeDelta.y = height;
  panelHeight_ = height;
  engine::BindButtons(
      *panelRoot, [this](engine::GameObject& control) { OnSlot(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void GameChatEmoticonsHandler::TogglePanel() {
  if (engine::GameObject* root = panel.get()) root->SetActive(!root->ActiveSelf());
}

// The cell's address is the key into slots_. The id is looked up again at each press, and an id
// the handler no longer knows sends nothing and leaves the panel open.
void GameChatEmoticonsHandler::OnSlot(engine::GameObject& control) {
  const auto slot = slots_.find(&control);
  if (slot == slots_.end()) {
    if (engine::GameObject* root = panel.get()) root->SetActive(false);  // the dim around the panel
    return;
  }
  if (slot->second.isEmoticon) {
    const EmoticonsHandler* handler = EmoticonsHandler::Instance();
    if (const EmoticonInfo* emoticon = handler ? handler->GetEmoticon(slot->second.id) : nullptr) OnEmoticonPressed(*emoticon);
  } else {
    const ChatMessageHandler* handler = ChatMessageHandler::Instance();
    if (const ChatMessageInfo* message = handler ? handler->GetMessage(slot->second.id) : nullptr) OnChatMessagePressed(*message);
  }
}

// The chat button is hidden first and stays away while seat 0 shows something; HideLater brings it
// back. Without a sync instance the emoticon still shows locally and the task hook is still
// called.
void GameChatEmoticonsHandler::OnEmoticonPressed(const EmoticonInfo& emoticon) {
  if (engine::GameObject* button = chatButton.get()) button->SetActive(false);
  ShowEmoticon(0, emoticon.id);
  if (engine::GameObject* root = panel.get()) root->SetActive(false);
  if (MatchChatSync* sync = MatchChatSync::Instance()) sync->SentChatEmoticon(0, emoticon.id, true);
  if (const auto& used = ChatTaskHooks::Current().EmoticonUsed) used();
}

void GameChatEmoticonsHandler::OnChatMessagePressed(const ChatMessageInfo& message) {
  if (engine::GameObject* button = chatButton.get()) button->SetActive(false);
  ShowMessage(0, message.id);
  if (engine::GameObject* root = panel.get()) root->SetActive(false);
  if (MatchChatSync* sync = MatchChatSync::Instance()) sync->SentChatEmoticon(0, message.id, false);
  if (const auto& used = ChatTaskHooks::Current().ChatMessageUsed) used();
}

// Serves both local presses and items from the sync, so seat and id are checked here: an unknown
// id, a seat outside 0 to kSeats - 1 or a seat without a holder is logged and dropped.
void GameChatEmoticonsHandler::ShowEmoticon(int player, std::int32_t id) {
  const EmoticonsHandler* handler = EmoticonsHandler::Instance();
  const EmoticonInfo* emoticon = handler ? handler->GetEmoticon(id) : nullptr;
  engine::GameObject* holder = player >= 0 && player < kSeats ? playersEmoticon[static_cast<std::size_t>(player)].get() : nullptr;
  if (!emoticon || !holder) {
    engine::DeviceLog().Warning("Match chat: no emoticon " + std::to_string(id) + " to show at seat " + std::to_string(player));
    return;
  }
  holder->SetActive(true);
  if (auto* animation = holder->GetComponent<engine::SkeletonAnimation>()) {
    holder->Rect().anchoredPosition = {0, emoticon->offsetY};
    animation->Play(emoticon->animation);
  }
  SoundController::PlaySound("Emoticon_" + std::to_string(id), holder->GetComponent<engine::AudioSource>());
  HideAfter(player, true);
}

void GameChatEmoticonsHandler::ShowMessage(int player, std::int32_t id) {
  const ChatMessageHandler* handler = ChatMessageHandler::Instance();
  const ChatMessageInfo* message = handler ? handler->GetMessage(id) : nullptr;
  engine::GameObject* bubble = player >= 0 && player < kSeats ? playersMessage[static_cast<std::size_t>(player)].get() : nullptr;
  if (!message || !bubble) {
    engine::DeviceLog().Warning("Match chat: no message " + std::to_string(id) + " to show at seat " + std::to_string(player));
    return;
  }
  SoundController::PlaySoundWithSource("BubblePop", "BubblePop");
  if (engine::GameObject* label = bubble->Find("Text")) {
    if (auto* text = label->GetComponent<engine::Text>()) text->text = message->message;
  }
  bubble->SetActive(true);
  HideAfter(player, false);
}

// Each seat has one pending hide for emoticons and one for messages. A new item stops the old
// routine first, otherwise the earlier timer would hide the new item too soon. The seat is used as
// an index unchecked, so callers have to check it before.
void GameChatEmoticonsHandler::HideAfter(int seat, bool isEmoticon) {
  engine::RoutineId& pending = (isEmoticon ? emoticonHides_ : messageHides_)[static_cast<std::size_t>(seat)];
  if (pending) StopRoutine(pending);
  pending = StartRoutine(HideLater(seat, isEmoticon));
}

engine::Routine GameChatEmoticonsHandler::HideLater(int seat, bool isEmoticon) {
  co_await engine::WaitForRealSeconds(kShowSeconds);
  // The routine's id is cleared once the wait is over, so that HideAfter doesn't try to stop a
  // routine that has already run out.
  const std::size_t k = static_cast<std::size_t>(seat);
  (isEmoticon ? emoticonHides_ : messageHides_)[k] = {};
  engine::GameObject* shown = (isEmoticon ? playersEmoticon : playersMessage)[k].get();
  if (shown) {
    if (auto* animation = shown->GetComponent<engine::SkeletonAnimation>()) animation->Stop();
    shown->SetActive(false);
  }
  const auto up = [](const engine::Ref<engine::GameObject>& holder) {
    const engine::GameObject* object = holder.get();
    return object && object->ActiveSelf();
  };
  // The match screen hides its chat button with the seats' panels (at the end of the match): it
  // comes back only while they show.
  const HudUI* hud = HudUI::Instance();
  // Without a HUD the panels count as shown, so the button can still come back.
  const bool panelsShown = !hud || hud->panelsVisibility;
  // An emoticon and a message can be up at seat 0 together, each with its own timer. The button
  // waits until both are down, so the first one to end leaves it hidden.
  if (seat == 0 && panelsShown && !up(playersEmoticon[0]) && !up(playersMessage[0])) {
    if (engine::GameObject* button = chatButton.get()) button->SetActive(true);
  }
}

// Builds the hidden displays under each avatar. A seat without an avatar is skipped and its
// entries stay empty, which the show methods log and drop.
void GameChatEmoticonsHandler::AttachToSeats(engine::GameObject& tablePanel) {
  for (int seat = 0; seat < kSeats; ++seat) {
    engine::GameObject* avatar = tablePanel.Find("Seat" + std::to_string(seat) + "/Avatar");
    if (!avatar) continue;
    engine::GameObject& emoticon = Child(*avatar, "Emoticon", {}, {kEmoticonSize, kEmoticonSize});
    emoticon.AddComponent<engine::SkeletonAnimation>();
    emoticon.AddComponent<engine::AudioSource>();
    emoticon.SetActive(false);
    playersEmoticon[static_cast<std::size_t>(seat)] = &emoticon;

    // Where the seat's own bubble goes, moved clear of the avatar when it sits beside it.
    const engine::GameObject* seatBubble = avatar->Find("ChatBubble");
    engine::Vec2 at = seatBubble ? seatBubble->Rect().anchoredPosition : engine::Vec2{0, 100};
    const float clear = avatar->Rect().sizeDelta.x / 2 + kBubbleSize.x / 2 + 8;
    // An offset larger in x than in y means the bubble sits beside the avatar. With an avatar 100
    // wide, clear is 50 + 100 + 8 = 158, so {-90, 10} becomes {-158, -14}. A bubble above the
    // seat, such as {0, 100}, stays where it is, and one at {0, -100} goes down to {0, -124}.
    if (std::abs(at.x) > std::abs(at.y)) at = {at.x > 0 ? clear : -clear, at.y - kSideBubbleDrop};
    else if (at.y < 0) at.y -= kSideBubbleDrop;  // below the seat, clear of its name
    engine::GameObject& bubble = Child(*avatar, "Message", at, kBubbleSize);
    auto& picture = bubble.AddComponent<engine::Image>();
    picture.sprite = "UI/ChatBubble";
    picture.raycastTarget = false;
    auto& text = Child(bubble, "Text", {0, 8}, {kBubbleSize.x - 20, 56}).AddComponent<engine::Text>();
    text.fontSize = 22;
    text.bold = true;
    text.color = {0.12f, 0.12f, 0.16f, 1};
    text.raycastTarget = false;  // and no rich text: other players' lines are shown as they are
    bubble.SetActive(false);
    playersMessage[static_cast<std::size_t>(seat)] = &bubble;
  }
}

// Registers the component before the template is instantiated, since the template refers to it by
// name. The seats' displays and the chat button belong to the canvas, not to the template, so they
// are connected afterwards. A canvas without a TablePanel leaves the panel working, but with no
// seat to show anything at.
void AddMatchChat(engine::GameObject& canvas) {
  engine::TemplateComponents::Register<GameChatEmoticonsHandler>("GameChatEmoticonsHandler");
  engine::Device& device = engine::CurrentDevice();
  auto placed = engine::TemplateLibrary::Of(device).Instantiate(GameChatEmoticonsHandler::kTemplatePath, &canvas);
  if (!placed) {
    device.GetLog().Error(placed.error().message);  // the match plays on without its chat
    return;
  }
  auto* handler = placed.value()->GetComponentInChildren<GameChatEmoticonsHandler>();
  if (!handler) return;
  if (engine::GameObject* table = canvas.Find("TablePanel")) handler->AttachToSeats(*table);
  handler->chatButton = canvas.FindDeep("Chat");
}

}  // namespace quorrel
