/*
 * Joins the quick-chat catalogue with the player's saved choice. Awake copies the messages and
 * registers two callbacks, through which the profile reads choice when it saves and replaces it
 * when it loads. The queries then match messages against the ids in choice. OnDestroy takes the
 * callbacks back, because they capture this handler.
 */
#include "collections/handlers/ChatMessageHandler.h"

#include "collections/catalogues/CollectionCatalogues.h"
#include "collections/handlers/CatalogueLookup.h"

namespace quorrel {

namespace {
constexpr std::string_view kSelectedKey = "CS";
constexpr std::string_view kUnlockedKey = "CU";
constexpr std::string_view kOwner = "Quick chat";
}  // namespace

IdList ChatMessageHandler::DefaultSelection() { return {0, 1, 2, 3, 4, 5, 6, 7, 8}; }

void ChatMessageHandler::Awake() {
  RegisterInstance(this);
  // Without catalogues the list stays empty, but the block is still registered, so the saved ids
  // are loaded and written back.
  if (const auto& catalogues = DeviceCatalogues()) messages = catalogues.value().messages;
  block_.Register(kPrefsKey, [this](UserData data) { return GetPurchasedData(std::move(data)); },
                  [this](const UserData* data) { SetPurchasedData(data); });
}

void ChatMessageHandler::OnDestroy() {
  block_.Unregister();
  ClearInstance(this);
}

const ChatMessageInfo* ChatMessageHandler::GetMessage(std::int32_t id) const { return FindEntry(messages, id); }

std::vector<const ChatMessageInfo*> ChatMessageHandler::GetSelectedMessages() const {
  return EntriesIn(messages, choice.selected);
}

bool ChatMessageHandler::IsPurchased(const ChatMessageInfo& message) const {
  // A Cash message with cost 0 is free, while an earnable one with cost 0 still needs its id in
  // the unlocked list.
  const bool free = !message.isEarneable && (message.currency == CurrencyType::None || message.cost == 0);
  return free || HasId(choice.unlocked, message.id);
}

const ChatMessageInfo* ChatMessageHandler::GetRandomReward(RarityType rarity) const {
  return DrawReward<ChatMessageInfo>(messages, rarity, [](const ChatMessageInfo& m, RarityType r) {
    // Every rarity other than Classified and Rare draws from the earnable messages.
    switch (r) {
      case RarityType::Classified: return !m.isEarneable && m.currency == CurrencyType::Cash;
      case RarityType::Rare: return !m.isEarneable && m.currency == CurrencyType::Coins;
      default: return m.isEarneable;
    }
  });
}

UserData ChatMessageHandler::GetPurchasedData(UserData data) const {
  WriteIdListIfAny(data, kSelectedKey, choice.selected);
  WriteIdListIfAny(data, kUnlockedKey, choice.unlocked);
  return data;
}

void ChatMessageHandler::SetPurchasedData(const UserData* data) {
  choice.selected = data ? ReadIdList(*data, kSelectedKey, kOwner).value_or(IdList{}) : DefaultSelection();
  choice.unlocked = data ? ReadIdList(*data, kUnlockedKey, kOwner).value_or(IdList{}) : IdList{};
  // A stored list can hold more than nine ids, so the cut follows the reading.
  choice.Truncate();
}

}  // namespace quorrel
