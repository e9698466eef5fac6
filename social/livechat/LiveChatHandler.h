#pragma once
// The live chat of the whole run: a panel sliding in from the right that lists every player whose
// details reached this device (friends who came online, players met in a search, an inviter from a
// link), and one-to-one conversations with them, held in memory per player for the run. Messages
// travel as direct replies "Z" of the connection; a blocked player's messages are dropped on
// arrival, and the block list is kept under "BlockedUsers" in the preferences file.
//
// Made once (Create) on a canvas of its own kept across scene loads and switched off; the main menu
// switches it on.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"

namespace quorrel {

struct LiveMessageInfo {
  std::string message;
  bool isReceivedOrSend = false;  // true: received
};

class LiveChatHandler : public engine::Cloneable<LiveChatHandler>, public engine::DeviceSingleton<LiveChatHandler> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/LiveChatPanel";
  static constexpr const char* kCanvas = "CanvasLive";
  static constexpr const char* kBlockedUsersKey = "BlockedUsers";
  static constexpr float kHiddenOffset = 300;
  static constexpr double kSlideSeconds = 0.2;
  // Bounds on what one sender can make this device keep or show.
  static constexpr std::size_t kMaxMessagesPerUser = 200;
  static constexpr std::size_t kMaxMessagesPerWindow = 8;
  static constexpr double kRateWindowSeconds = 10;

  struct Entry {
    std::string userId;
    nlohmann::json profile;
    bool unread = false;
    engine::GameObject* view = nullptr;
  };

  // Makes the handler's canvas and panel, switched off; the existing one when there is one.
  static LiveChatHandler* Create();
  // Switches the live chat on (the main menu's start).
  static void Activate();

  std::vector<Entry> OnlineFriends;
  std::map<std::string, std::vector<LiveMessageInfo>> Messages;
  std::vector<std::string> BlockedUsers;
  std::vector<std::string> newAlerts;
  engine::Vec2 panelShowPos;

  void OnButtonPressed(const std::string& name);
  void OnProfilePressed(const std::string& userId);
  void SendLiveMessage(const std::string& userId, const std::string& message, bool isReceivedOrSend);
  void SetBlockStatus(const std::string& userId, bool isBlocked);
  bool IsBlocked(const std::string& userId) const;
  void ShowPanel(bool isShow);

  const Entry* EntryOf(const std::string& userId) const;
  bool IsPanelShown() const { return panelShown_; }
  bool IsAlertShown() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Entry* MutableEntryOf(const std::string& userId);
  void OnUserStatusUpdate(const std::string& userId, int status);
  void OnUserDetailsEvent(const nlohmann::json& data);
  void OnLiveMessageReceived(const nlohmann::json& data);
  bool WithinRate(const std::string& sender);
  void Append(const std::string& userId, LiveMessageInfo message);
  void SetUnread(Entry& entry, bool unread);
  void ShowAlert(bool shown);
  engine::Routine SlidePanel(bool isShow);

  std::map<std::string, std::deque<double>> recentArrivals_;
  std::vector<int> subscriptions_;
  bool panelShown_ = false;
};

}  // namespace quorrel
