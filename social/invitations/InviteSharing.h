#pragma once
// The one way the game shares plain text (its store page, an invite link, the player's id). On a
// phone the share sheet; on a desktop the text goes to the clipboard and a notice says so.
#include <string>

namespace quorrel {

struct IntentShare {
  static constexpr const char* kDefaultText = "Play multiplayer @quorrel game with me.";
  static constexpr const char* kStorePage = "https://quorrel.example/store";

  // An empty message shares the default text with the store page.
  static void Share(const std::string& message);
};

inline constexpr const char* kInviteShareText = "Play @quorrel with me ";

// Makes (or reuses) the player's own invite link and shares it.
void ShareOwnInviteLink();

// The desktop's share: the clipboard and a "COPIED" notice.
void CopyToClipboardAndTell(const std::string& text);

}  // namespace quorrel
