#pragma once
// The in-match emoticons and quick chat: a pop-up panel, opened by the match screen's chat button,
// offers the emoticons and messages the player selected in the collections; a pick is shown next
// to the local seat for 3 s and sent to the other devices, and one received from another seat is
// shown next to that seat. Each seat has its own emoticon holder (with its own audio source) and
// message bubble; a second pick at a seat within the 3 s replaces the first and shows 3 s anew.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

namespace engine {
class AudioSource;
class GameObject;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace quorrel {

struct ChatMessageInfo;
struct EmoticonInfo;

class GameChatEmoticonsHandler : public engine::Cloneable<GameChatEmoticonsHandler>,
                                 public engine::DeviceSingleton<GameChatEmoticonsHandler> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/GameChatEmoticonsUI";
  static constexpr double kShowSeconds = 3;
  static constexpr float kBaseHeight = 100;
  static constexpr int kSeats = 4;

  // Found by name in the template: "PanelRoot", "Panel", "Panel/EmoticonsBar", "Panel/MessagesBar".
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> emoticonsBar;
  engine::Ref<engine::GameObject> messagesBar;
  // The match screen's chat button; hidden while the local seat's own pick is shown.
  engine::Ref<engine::GameObject> chatButton;
  std::array<engine::Ref<engine::GameObject>, kSeats> playersEmoticon;
  std::array<engine::Ref<engine::GameObject>, kSeats> playersMessage;

  void TogglePanel();
  void OnEmoticonPressed(const EmoticonInfo& emoticon);
  void OnChatMessagePressed(const ChatMessageInfo& message);
  // Nothing (logged) for a seat outside the table or an id the collections do not hold.
  void ShowEmoticon(int player, std::int32_t id);
  void ShowMessage(int player, std::int32_t id);
  // The panel's height as its rows made it.
  float PanelHeight() const { return panelHeight_; }

  // Places the seats' holders: emoticons over each seat's avatar, messages where its bubble is.
  void AttachToSeats(engine::GameObject& tablePanel);

  GameChatEmoticonsHandler() = default;
  GameChatEmoticonsHandler(const GameChatEmoticonsHandler& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BuildPanel();
  void OnSlot(engine::GameObject& control);
  void HideAfter(int seat, bool isEmoticon);
  engine::Routine HideLater(int seat, bool isEmoticon);

  struct Slot {
    bool isEmoticon;
    std::int32_t id;
  };
  std::map<const engine::GameObject*, Slot> slots_;
  std::array<engine::RoutineId, kSeats> emoticonHides_{};
  std::array<engine::RoutineId, kSeats> messageHides_{};
  float panelHeight_ = kBaseHeight;
};

// Puts the panel on the table and joins it to the match screen's chat button and the sync layer.
void AddMatchChat(engine::GameObject& canvas);

}  // namespace quorrel
