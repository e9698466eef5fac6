#pragma once
// The host's room on the local network: this device announces the room and is its master. The
// players whose devices have joined are listed as nearby; inviting one places it in the next free
// slot (on the local network an invitation is accepted at once), and the player enters the room
// when the slot is confirmed. Empty slots are played by the computer. Start loads the match for
// everybody in the room; closed without a match, the device leaves the local network.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/screens/FadingUI.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace quorrel {

class LocalMultiplayerHandler;

class LocalMultiplayerRoomHost : public engine::Cloneable<LocalMultiplayerRoomHost, FadingUI<LocalMultiplayerRoomHost>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/LAN/LanHost";
  static constexpr const char* kStartText = "START";
  static constexpr const char* kNotReadyText = "PLAYERS NOT READY";
  static constexpr const char* kLoadingText = "LOADING MATCH";
  static constexpr const char* kEmptySlotText = "Empty seat";
  static constexpr const char* kEnabledSprite = "UI/Button_Green";
  static constexpr const char* kDisabledSprite = "UI/Button_Grey";
  static constexpr const char* kNoNetworkText = "The local network cannot be used: the match is played against the computer.";

  // A seat the host fills: slot 0 sits opposite the host (the partner in 2v2), slots 1 and 2 beside.
  struct Slot {
    std::string userId;  // empty while free
    nlohmann::json profile;
    bool IsInvited = false;  // invited, confirmation pending or confirmed
    bool IsPlaced = false;   // the invitation was accepted and confirmed
    bool IsReady = false;
  };

  static LocalMultiplayerRoomHost* ShowUI();

  LocalMultiplayerRoomHost() = default;
  LocalMultiplayerRoomHost(const LocalMultiplayerRoomHost& other)
      : engine::Cloneable<LocalMultiplayerRoomHost, FadingUI<LocalMultiplayerRoomHost>>(other) {}

  void SetConfirmCallBack(std::function<void()> action) { confirmCallback_ = std::move(action); }
  // "Start" or "Close".
  void OnButtonPressed(const engine::GameObject& control);
  // Invites a nearby player into the next free slot; false when none is free or the player is
  // already seated.
  bool InviteIntoFreeSlot(const std::string& userId);
  void LoadScene();

  const std::array<Slot, 3>& Slots() const { return slots_; }
  bool IsReady() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  LocalMultiplayerHandler* Connection() const;
  Slot* SlotOf(const std::string& userId);
  void OnInvitationAnswer(const std::string& userId, const nlohmann::json& answer);
  void OnReadyAnswer(const std::string& userId, const nlohmann::json& answer);
  void OnUserEnteredOrLeft(const std::string& userId, bool entered);
  void FreeSlot(Slot& slot);
  void SendSeatList();
  void ShowSlots();
  void ShowNearbyPlayers();
  void CheckIfAllReady();
  void EnableStart(bool enabled);
  void Close();

  std::array<Slot, 3> slots_{};
  std::vector<std::string> nearby_;  // joined devices not seated, in the order their details came
  std::vector<std::function<void()>> unsubscribe_;
  std::function<void()> confirmCallback_;
  engine::Text* startButtonText_ = nullptr;
  engine::Button* startButton_ = nullptr;
  engine::GameObject* playerRef_ = nullptr;
  bool matchToLoad_ = false;
  bool closing_ = false;
};

}  // namespace quorrel
