/*
 * Puts the collection handlers on the services object as components; the chat, emoticon and deck
 * back handlers fill their lists and register their profile blocks in their own Awake, so they
 * need no further set-up here.
 */
#include "collections/handlers/CollectionHandlers.h"

#include "collections/handlers/AvatarFrameHandler.h"
#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/DeckBackHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/handlers/ProfileAvatarHandler.h"
#include "collections/handlers/ThemesHandler.h"
#include "engine/core/GameObject.h"

namespace quorrel {

void AddCollectionHandlers(engine::GameObject& services) {
  services.AddComponent<ProfileAvatarHandler>();
  services.AddComponent<ChatMessageHandler>();
  services.AddComponent<EmoticonsHandler>();
  services.AddComponent<DeckBackHandler>();
  services.AddComponent<ThemesHandler>();
  services.AddComponent<AvatarFrameHandler>();
}

}  // namespace quorrel
