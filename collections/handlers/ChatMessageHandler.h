#pragma once
// The player's quick-chat messages: which are unlocked and which (at most nine) are offered in a
// match. Saved with the profile as the "PurchasedChat" block: "CS" the selection, "CU" the
// unlocked ids. Kept across scene loads.
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"
#include "collections/catalogues/CollectibleInfo.h"
#include "collections/handlers/CollectionBlock.h"
#include "collections/handlers/MultiSelection.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class ChatMessageHandler : public engine::Cloneable<ChatMessageHandler>, public engine::DeviceSingleton<ChatMessageHandler> {
 public:
  static constexpr std::string_view kPrefsKey = "PurchasedChat";
  static constexpr std::size_t maxAllowed = 9;

  const std::vector<ChatMessageInfo>& GetMessages() const { return messages; }
  const ChatMessageInfo* GetMessage(std::int32_t id) const;
  // In catalogue order.
  std::vector<const ChatMessageInfo*> GetSelectedMessages() const;
  // Free messages are everyone's (not earnable, and no currency or no cost); others once unlocked.
  bool IsPurchased(const ChatMessageInfo& message) const;
  bool IsSelected(const ChatMessageInfo& message) const { return choice.IsSelected(message.id); }
  bool AddSelectedMessage(std::int32_t id) { return choice.Add(id); }
  void RemoveSeletedMessage(std::int32_t id) { choice.Remove(id); }
  void PurchaseChatMessage(std::int32_t id) { AddId(choice.unlocked, id); }
  const ChatMessageInfo* GetRandomReward(RarityType rarity) const;

  UserData GetPurchasedData(UserData data = UserData::object()) const;
  // With data: the selection from "CS" (empty when missing), the unlocked from "CU". Without:
  // messages 0 to 8 selected and nothing unlocked.
  void SetPurchasedData(const UserData* data);

  std::vector<ChatMessageInfo> messages;
  MultiSelection choice{maxAllowed, DefaultSelection(), {}};

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static IdList DefaultSelection();
  CollectionBlock block_;
};

}  // namespace quorrel
