#pragma once
// The host's room on the local network: this device announces the room and is its master. The
// devices that have joined are listed as players nearby; inviting one places it in the next free
// slot of the lobby's slot handler (on the local network an invitation is accepted at once), and
// the player enters the room when its slot is confirmed. Empty slots are played by the computer.
// Start loads the match for everybody in the room; closed without a match, the device leaves the
// local network.
#include <functional>
#include <string>
#include <vector>

#include "shell/screens/FadingUI.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace quorrel {

class LocalMultiplayerHandler;
class MultiplayerSlotHandler;

class LocalMultiplayerRoomHost : public engine::Cloneable<LocalMultiplayerRoomHost, FadingUI<LocalMultiplayerRoomHost>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/LAN/LanHost";
  static constexpr const char* kStartText = "START";
  static constexpr const char* kNotReadyText = "PLAYERS NOT READY";
  static constexpr const char* kLoadingText = "LOADING MATCH";
  static constexpr const char* kEmptySlotText = "Empty seat";
  static constexpr const char* kNoNetworkText = "The local network cannot be used: the match is played against the computer.";

  static LocalMultiplayerRoomHost* ShowUI();

  LocalMultiplayerRoomHost() = default;
  LocalMultiplayerRoomHost(const LocalMultiplayerRoomHost& other)
      : engine::Cloneable<LocalMultiplayerRoomHost, FadingUI<LocalMultiplayerRoomHost>>(other) {}

  void SetConfirmCallBack(std::function<void()> action) { confirmCallback_ = std::move(action); }
  // "Start" or "Close".
  void OnButtonPressed(const engine::GameObject& control);
  // Invites a player nearby into the next free slot; false when none is free or the player is
  // not nearby.
  bool InviteIntoFreeSlot(const std::string& userId);
  void LoadScene();

  MultiplayerSlotHandler& Slots() { return *slotHandler_; }
  bool IsReady() const { return ready_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  LocalMultiplayerHandler* Connection() const;
  void OnDetails(const std::string& userId);
  void OnUserEnteredOrLeft(const std::string& userId, bool entered);
  void OnReadyStatusChange(bool ready);
  void ShowSlots();
  void ShowNearbyPlayers();
  void EnableStart(bool enabled);
  void Close();

  MultiplayerSlotHandler* slotHandler_ = nullptr;
  std::vector<std::string> joined_;   // every device whose details came, in that order
  std::vector<std::string> invited_;  // those of them in a slot
  std::vector<std::function<void()>> unsubscribe_;
  std::function<void()> confirmCallback_;
  engine::Text* startButtonText_ = nullptr;
  engine::Button* startButton_ = nullptr;
  engine::GameObject* playerRef_ = nullptr;
  bool ready_ = false;
  bool matchToLoad_ = false;
  bool closing_ = false;
};

}  // namespace quorrel
