/*
 * Runs the three slots a lobby host fills with invited players or bots. InviteIntoSlot reserves a
 * slot and sends the invitation; the answer either places the player with a profile or frees the
 * slot, and a later message marks them ready. Messages come in through the subscriptions made in
 * Awake and are matched to a slot by the sender's id. The handlers for them recompute the lobby's
 * readiness first and then report through Changed.
 */
#include "multiplayer/seats/MultiplayerSlotHandler.h"

#include "common/AnalyticsController.h"
#include "common/EnumText.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "engine/core/Ref.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/seats/MadeUpProfiles.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

void Ignore(const std::string& sender, const std::string& what) {
  engine::DeviceLog().Warning("Lobby slots: ignored " + what + " from \"" + engine::QuoteForLog(sender) + "\"");
}

}  // namespace

void MultiplayerSlotHandler::Awake() {
  auto& events = MultiplayerHandler::Events();
  // OnDestroy unsubscribes by position, so the order here must match its at(0), at(1) and at(2).
  // The callbacks capture a bare this and must not outlive the handler.
  subscriptions_ = {
      events.OnUserInvitationResponseEvent.Subscribe(
          [this](const std::string& sender, const Json& payload) { OnInvitationResponse(sender, payload); }),
      events.OnReadyStatusEvent.Subscribe(
          [this](const std::string& sender, const Json& payload) { OnReadyStatus(sender, payload); }),
      events.OnUserStatusEvent.Subscribe([this](const std::string& user, int status) {
        if (status == MultiplayerHandler::kOffline) OnFriendDisconnected(user);
      }),
  };
}

void MultiplayerSlotHandler::OnDestroy() {
  auto& events = MultiplayerHandler::Events();
  events.OnUserInvitationResponseEvent.Unsubscribe(subscriptions_.at(0));
  events.OnReadyStatusEvent.Unsubscribe(subscriptions_.at(1));
  events.OnUserStatusEvent.Unsubscribe(subscriptions_.at(2));
  subscriptions_.clear();
}

int MultiplayerSlotHandler::SlotOf(const std::string& userId) const {
  // Free slots have an empty id and all bots share kSlotBotId, so neither can identify a player.
  if (userId.empty() || userId == kSlotBotId) return -1;
  for (int k = 0; k < kSlotCount; ++k) {
    if (slots[static_cast<std::size_t>(k)].userId == userId) return k;
  }
  return -1;
}

bool MultiplayerSlotHandler::HasCandidates() const { return inviteSource.hasCandidates && inviteSource.hasCandidates(); }

void MultiplayerSlotHandler::Changed() {
  if (onChanged) onChanged();
}

// isInvited marks a slot as closed to invitations, which covers bots too. Clearing it also drops
// the loader and readiness; setting it leaves both as they were.
void MultiplayerSlotHandler::SetInvited(LobbySlot& slot, bool invited) {
  slot.isInvited = invited;
  if (!invited) {
    slot.showLoader = false;
    slot.isReady = false;
  }
}

void MultiplayerSlotHandler::FreeSlot(LobbySlot& slot) {
  SetInvited(slot, false);
  slot.isReady = false;
  slot.userId.clear();
  slot.profile = nullptr;
  slot.showPlus = true;
}

void MultiplayerSlotHandler::MakeBot(LobbySlot& slot) {
  slot.profile = CreateBotProfile().ToShortDictionary();
  SetInvited(slot, true);
  slot.showPlus = false;
  slot.showLoader = false;
  // A bot never sends a ready message, so it is ready from the start.
  slot.isReady = true;
  slot.userId = kSlotBotId;
}

void MultiplayerSlotHandler::OnProfileSlotClick(int index) {
  if (index < 0 || index >= kSlotCount || !slots[static_cast<std::size_t>(index)].IsFree()) return;
  if (!inviteSource.openInviteList) {
    engine::DeviceLog().Info("Lobby slots: nobody can be invited yet");
    return;
  }
  const engine::Ref<MultiplayerSlotHandler> self(this);
  // The choice comes later, when the slot may be taken or the lobby gone; the Ref covers the
  // second case and InviteIntoSlot checks the slot again.
  inviteSource.openInviteList([self, index](const std::string& userId) {
    if (MultiplayerSlotHandler* handler = self.get()) handler->InviteIntoSlot(index, userId);
  });
}

// Returns false and changes nothing for a bad index, no connection, an empty or bot id, the host's
// own id, a user already in a slot, or a slot that is not free.
bool MultiplayerSlotHandler::InviteIntoSlot(int index, const std::string& userId) {
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (index < 0 || index >= kSlotCount || !connection || userId.empty() || userId == kSlotBotId ||
      userId == connection->UserId || SlotOf(userId) >= 0) {
    return false;
  }
  LobbySlot& slot = slots[static_cast<std::size_t>(index)];
  if (!slot.IsFree()) return false;
  SetInvited(slot, true);
  slot.showLoader = true;
  // Stored before the invitation goes out, because the answer is matched to the slot by this id.
  slot.userId = userId;
  if (inviteSource.markInvited) inviteSource.markInvited(userId, true);
  connection->SendInviteToUser(userId);
  AnalyticsController::LogEvent("FriendInvited_" + std::string(ToString(MatchSettings::Current().Mode)));
  Changed();
  return true;
}

void MultiplayerSlotHandler::OnInvitationResponse(const std::string& sender, const Json& payload) {
  const int index = SlotOf(sender);
  if (index < 0 || !slots[static_cast<std::size_t>(index)].isInvited) {
    // Only a player this lobby invited may answer.
    return Ignore(sender, "an invitation answer");
  }
  LobbySlot& slot = slots[static_cast<std::size_t>(index)];
  // Anything but the accept value, including a missing "A" or a payload that is no object, counts
  // as a refusal.
  const bool acceptance = payload.is_object() && payload.value("A", Json()) == std::string(MultiplayerHandler::V_Accept);
  // A placed player may still withdraw (another host's room took them); accepting again changes nothing.
  if (slot.IsPlaced() && acceptance) return Ignore(sender, "a repeated acceptance");
  std::optional<Json> profile;
  // An installed profileOf has the last word: if it finds no profile, PlayersData is not asked.
  if (inviteSource.profileOf) {
    profile = inviteSource.profileOf(sender);
  } else if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) {
    // Without a list of its own the lobby knows the players whose details arrived.
    if (const auto known = connection->PlayersData.find(sender); known != connection->PlayersData.end()) {
      profile = known->second.profile;
    }
  }
  // An acceptance without a known profile is handled like a refusal and frees the slot, since the
  // seat would have nothing to show.
  const bool accepted = acceptance && !slot.IsPlaced() && profile;
  if (accepted) {
    // isReady is not set here: accepting places the player, and readiness needs its own message.
    slot.showLoader = false;
    slot.showPlus = false;
    slot.profile = *profile;
    if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->SendInviteResponseConfirmation(sender, confirmationExtras);
    MatchSettings::Current().IsPlayingWithFriend = true;
    if (OnSlotInviteConfirm) OnSlotInviteConfirm(sender);
  } else {
    if (inviteSource.markInvited) inviteSource.markInvited(sender, false);
    FreeSlot(slot);
  }
  CheckIfAllReady();
  Changed();
}

void MultiplayerSlotHandler::OnReadyStatus(const std::string& sender, const Json& payload) {
  const int index = SlotOf(sender);
  if (index >= 0 && slots[static_cast<std::size_t>(index)].IsPlaced()) {
    // Only the string "1" means ready; a number 1, another value or a missing "R" takes readiness
    // back.
    slots[static_cast<std::size_t>(index)].isReady = payload.is_object() && payload.value("R", Json()) == "1";
  } else {
    Ignore(sender, "a ready answer");
  }
  CheckIfAllReady();
  Changed();
}

void MultiplayerSlotHandler::OnFriendDisconnected(const std::string& userId) {
  const int index = SlotOf(userId);
  if (index < 0) return;
  if (inviteSource.markInvited) inviteSource.markInvited(userId, false);
  FreeSlot(slots[static_cast<std::size_t>(index)]);
  CheckIfAllReady();
  Changed();
}

// Opens the slots that OnAllFriendDisconnected closed. Slots with a profile, a placed player or a
// bot, are left alone.
void MultiplayerSlotHandler::OnFriendFound() {
  for (LobbySlot& slot : slots) {
    if (!slot.profile.is_null()) continue;
    SetInvited(slot, false);
    slot.showPlus = true;
  }
  Changed();
}

void MultiplayerSlotHandler::OnAllFriendDisconnected() {
  for (LobbySlot& slot : slots) {
    if (slot.IsBot()) continue;
    // Has to come before the slot is marked invited again, because FreeSlot clears that mark.
    FreeSlot(slot);
    // Nobody to invite: the invite button stays off.
    SetInvited(slot, true);
  }
  CheckIfAllReady();
  Changed();
}

void MultiplayerSlotHandler::AddBots() {
  for (LobbySlot& slot : slots) {
    if (slot.IsFree()) MakeBot(slot);
  }
  CheckIfAllReady();
  Changed();
}

void MultiplayerSlotHandler::RemoveBots() {
  // With permanent bot opponents only slot 0, the partner's, gives up its bot; slots 1 and 2 keep
  // theirs.
  const std::size_t count = hasPermanentBotsAsOpponents ? 1 : slots.size();
  for (std::size_t k = 0; k < count; ++k) {
    LobbySlot& slot = slots[k];
    if (!slot.IsBot()) continue;
    FreeSlot(slot);
    // The emptied slot offers an invitation only if there is somebody to invite.
    SetInvited(slot, !HasCandidates());
  }
  CheckIfAllReady();
  Changed();
}

void MultiplayerSlotHandler::AddPermanentBotOpponents() {
  hasPermanentBotsAsOpponents = true;
  // Slots 1 and 2 become seats 1 and 3, either side of the host. Whatever they held is
  // overwritten.
  MakeBot(slots[1]);
  MakeBot(slots[2]);
  CheckIfAllReady();
  Changed();
}

bool MultiplayerSlotHandler::CheckIfAllReady(bool ignoreEmpty) {
  // The choice is remembered, so checks set off by later messages follow it too.
  ignoreEmptySlots = ignoreEmpty;
  return CheckIfAllReady();
}

bool MultiplayerSlotHandler::CheckIfAllReady() {
  bool ready = true;
  // When empty slots are ignored and nobody can be invited, the lobby is ready without looking at
  // the slots.
  if (!(ignoreEmptySlots && !HasCandidates())) {
    // With empty slots ignored, a ready bot, an empty slot and a ready player give true; an
    // invitation still showing its loader, or a placed player who is not ready, gives false.
    for (const LobbySlot& slot : slots) {
      // A free slot is one that is not invited; with empty slots ignored it becomes a bot.
      const bool counts = slot.isReady || (ignoreEmptySlots && !slot.IsPlaced() && !slot.showLoader);
      if (!counts) ready = false;
    }
  }
  // Called on every check, not only when the result differs from the last one.
  if (OnReadyStatusChange) OnReadyStatusChange(ready);
  return ready;
}

}  // namespace quorrel
