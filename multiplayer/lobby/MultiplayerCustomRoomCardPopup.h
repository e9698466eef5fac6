#pragma once
// Asked before a custom room is made: the room card and how many the player owns. Use goes on
// with at least one card (the room uses it up when its match loads); without one the player may
// buy one for in-game currency.
#include <functional>

#include "shell/screens/FadingUI.h"

namespace engine {
class Text;
}

namespace quorrel {

class MultiplayerCustomRoomCardPopup
    : public engine::Cloneable<MultiplayerCustomRoomCardPopup, FadingUI<MultiplayerCustomRoomCardPopup>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/CustomRoomCardPopup";
  static constexpr const char* kNoCardTitle = "NO ROOM CARD";
  static constexpr const char* kNoCardMessage =
      "You don't have any <color=#E2CF71>Room Card</color> to create custom rooms. Would you like to buy it?";

  static MultiplayerCustomRoomCardPopup* ShowUI();

  MultiplayerCustomRoomCardPopup() = default;
  MultiplayerCustomRoomCardPopup(const MultiplayerCustomRoomCardPopup& other)
      : engine::Cloneable<MultiplayerCustomRoomCardPopup, FadingUI<MultiplayerCustomRoomCardPopup>>(other) {}

  void SetOnSuccessCallback(std::function<void()> action) { onSuccess_ = std::move(action); }
  void OnPurchasePressed();
  void OnClosePressed();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowCount();
  void BuyRoomCard();

  engine::Text* count_ = nullptr;
  std::function<void()> onSuccess_;
  std::function<void()> onDestroyAction_;
  bool closing_ = false;
};

}  // namespace quorrel
