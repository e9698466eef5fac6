#pragma once
// The host's three other seats in a lobby (a custom room, the 2v2 lobby, a LAN host room). Slot 0
// is the partner who sits opposite in 2v2; slots 1 and 2 are the seats beside. A slot is free
// (plus sign), invited (loader, invite button off), placed (the player's profile), ready or not,
// or a bot ("BOT").
//
// The handler speaks only the connection's common commands (request I, replies I, C and S), so
// the chat service and the local network both drive it. Who can be invited comes from an invite
// source: the host's online friends, or the devices heard on the local network.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace quorrel {

// The reserved id of a bot in a slot.
inline constexpr const char* kSlotBotId = "BOT";

struct LobbySlot {
  std::string userId;       // empty: free; kSlotBotId: a bot; otherwise the invited player
  nlohmann::json profile;   // the short profile shown; null: the waiting look
  bool isInvited = false;   // the invite button is off while set
  bool isReady = false;
  bool showPlus = true;
  bool showLoader = false;

  bool IsFree() const { return userId.empty(); }
  bool IsBot() const { return userId == kSlotBotId; }
  // A player who accepted: a seat of their own in the match.
  bool IsPlaced() const { return !IsFree() && !IsBot() && !profile.is_null(); }
};

// Who a host can invite into a slot.
struct SlotInviteSource {
  // Anyone to invite at all (the friend finder has an online friend).
  std::function<bool()> hasCandidates;
  // Opens the list to pick from; pick is called with the chosen user id.
  std::function<void(std::function<void(const std::string& userId)> pick)> openInviteList;
  // The candidate's short profile; none when the user is not on the list (any more).
  std::function<std::optional<nlohmann::json>(const std::string& userId)> profileOf;
  // Marks the candidate's entry as invited or not.
  std::function<void(const std::string& userId, bool invited)> markInvited;
};

class MultiplayerSlotHandler : public engine::Cloneable<MultiplayerSlotHandler> {
 public:
  static constexpr int kSlotCount = 3;
  static constexpr int kPartnerSlot = 0;

  std::array<LobbySlot, kSlotCount> slots;
  SlotInviteSource inviteSource;
  bool ignoreEmptySlots = false;
  bool hasPermanentBotsAsOpponents = false;
  // Added to the confirmation an accepting friend gets (an object; empty adds nothing).
  nlohmann::json confirmationExtras = nlohmann::json::object();
  std::function<void(bool ready)> OnReadyStatusChange;
  std::function<void(const std::string& userId)> OnSlotInviteConfirm;
  std::function<void()> onChanged;  // a slot changed: the lobby redraws

  const LobbySlot& ProfileAt(int index) const { return slots.at(static_cast<std::size_t>(index)); }
  // The slot holding that player, or -1 (bots are never found by id).
  int SlotOf(const std::string& userId) const;

  // Bound to the lobby's controls.
  void OnProfileSlotClick(int index);
  void AddBots();
  void RemoveBots();
  void AddPermanentBotOpponents();
  bool CheckIfAllReady();
  bool CheckIfAllReady(bool ignoreEmpty);

  // Invites the player into a free slot (what picking from the invite list does).
  bool InviteIntoSlot(int index, const std::string& userId);
  // The player went offline or left the room: the slot is free again.
  void OnFriendDisconnected(const std::string& userId);
  // The invite source found candidates, or has none any more.
  void OnFriendFound();
  void OnAllFriendDisconnected();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnInvitationResponse(const std::string& sender, const nlohmann::json& payload);
  void OnReadyStatus(const std::string& sender, const nlohmann::json& payload);
  void FreeSlot(LobbySlot& slot);
  void MakeBot(LobbySlot& slot);
  void SetInvited(LobbySlot& slot, bool invited);
  bool HasCandidates() const;
  void Changed();

  std::vector<int> subscriptions_;
};

}  // namespace quorrel
