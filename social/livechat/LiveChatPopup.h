#pragma once
// The one-to-one chat with a player: the conversation kept for the run as bubbles (received on
// the left, sent on the right, notices in the middle), an input of at most 250 characters sent by
// Send or Return, and Block / Unblock. While the player is blocked the input is off.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/screens/BaseUI.h"
#include "social/livechat/LiveChatHandler.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace quorrel {

class LiveChatPopup : public engine::Cloneable<LiveChatPopup, BaseUI<LiveChatPopup>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/LiveChatPopup";
  static constexpr std::size_t kMaxInputLength = 250;
  static constexpr float kMinInputHeight = 100;
  static constexpr const char* kBlockedWarning =
      "You've blocked this user. You will not be able to receive any message from this user or send any message to "
      "the user until you un-block the user.";
  static constexpr const char* kUnblockedWarning = "You've un-blocked this user. You can now chat with the user.";
  static constexpr const char* kEnabledWarning = "You can now chat with the user.";

  static LiveChatPopup* ShowUI();

  LiveChatPopup() = default;
  LiveChatPopup(const LiveChatPopup& other) : engine::Cloneable<LiveChatPopup, BaseUI<LiveChatPopup>>(other) {}

  void SetData(const std::string& userId, const nlohmann::json& profile, const std::vector<LiveMessageInfo>& messages);
  void AddMessage(const std::string& message, bool isReceivedOrSend);
  void AddWarning(const std::string& message);
  bool IsChattingWithUser(const std::string& userId) const { return userId == userId_; }
  void SetBlockStatus(bool isblocked);
  void OnButtonPressed(const std::string& name);
  bool IsInputEnabled() const;
  // The bubbles shown, in order, as their texts.
  std::vector<std::string> BubbleTexts() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void AddBubble(const char* templateName, const std::string& text);
  void EnabledStateStep();
  void SetInputEnabled(bool enabled);
  void Submit();
  void OnEndEdit();
  void AdjustInputHeight();
  engine::Routine ScrollToEnd();
  void Close();

  engine::InputField* input_ = nullptr;
  engine::Button* send_ = nullptr;
  std::string userId_;
  bool submitting_ = false;
};

}  // namespace quorrel
