#pragma once
// The six authored catalogues, one data file each under "Data/Collections/". They are checked
// when read: ids unique, a price above 0 only in a real currency, and what the game relies on
// present (the default entries free, every reward draw with entries to draw from). A catalogue
// that fails its checks is refused whole, with a message naming the file and the entry.
#include <string_view>
#include <vector>

#include "collections/catalogues/CollectibleInfo.h"
#include "engine/core/Result.h"

namespace quorrel {

// The avatars by price kind; an avatar is named by its list and its index in it.
struct AvatarLists {
  std::vector<ProfileAvatarInfo> freeAvatars;
  std::vector<ProfileAvatarInfo> cashAvatars;
  std::vector<ProfileAvatarInfo> coinAvatars;
  std::vector<ProfileAvatarInfo> rupeeAvatars;
  std::vector<ProfileAvatarInfo> earnAvatars;
};

struct CollectionCatalogues {
  std::vector<EmoticonInfo> emoticons;
  std::vector<ChatMessageInfo> messages;
  std::vector<DeckBackInfo> deckBacks;
  AvatarLists avatars;
  std::vector<AvatarFrameInfo> frames;
  std::vector<ThemeInfo> themes;
};

inline constexpr std::string_view kEmoticonCataloguePath = "Data/Collections/Emoticons";
inline constexpr std::string_view kChatMessageCataloguePath = "Data/Collections/ChatMessages";
inline constexpr std::string_view kDeckBackCataloguePath = "Data/Collections/DeckBacks";
inline constexpr std::string_view kAvatarCataloguePath = "Data/Collections/Avatars";
inline constexpr std::string_view kAvatarFrameCataloguePath = "Data/Collections/AvatarFrames";
inline constexpr std::string_view kThemeCataloguePath = "Data/Collections/Themes";

// Each reads one file's text; path names it in messages.
engine::Result<std::vector<EmoticonInfo>> ParseEmoticons(std::string_view json, std::string_view path);
engine::Result<std::vector<ChatMessageInfo>> ParseChatMessages(std::string_view json, std::string_view path);
engine::Result<std::vector<DeckBackInfo>> ParseDeckBacks(std::string_view json, std::string_view path);
engine::Result<AvatarLists> ParseAvatars(std::string_view json, std::string_view path);
engine::Result<std::vector<AvatarFrameInfo>> ParseAvatarFrames(std::string_view json, std::string_view path);
engine::Result<std::vector<ThemeInfo>> ParseThemes(std::string_view json, std::string_view path);

// This device's catalogues, read once from its resources.
const engine::Result<CollectionCatalogues>& DeviceCatalogues();

}  // namespace quorrel
