/*
 * Registers one screen opener per collection store, so that a request by name shows the store of
 * that kind. The device is made current first because the openers are looked up through it.
 */
#include "app/PlayerWiring.h"

#include <string_view>
#include <utility>

#include "collections/stores/CollectionStoreUI.h"
#include "engine/core/Device.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {

void InstallCollectionStores(engine::Device& device) {
  engine::DeviceScope scope(device);
  constexpr std::pair<std::string_view, CollectionKind> kStores[] = {
      {"Emoticons", CollectionKind::Emoticons}, {"QuickChat", CollectionKind::ChatMessages},
      {"DeckBacks", CollectionKind::DeckBacks}, {"Avatars", CollectionKind::Avatars},
      {"AvatarFrames", CollectionKind::AvatarFrames}, {"Themes", CollectionKind::Themes}};
  for (const auto& [name, kind] : kStores) {
    // The kind is copied into the opener, which runs after this loop has ended.
    ScreenOpeners::Current().Register(name, [kind = kind](const ScreenRequest&) { (void)CollectionStoreUI::ShowUI(kind); });
  }
}

}  // namespace quorrel
