#pragma once
// What the inventory list opens for an item that is not a scratch card: its name upper-cased, its
// picture and its description. Closing destroys it.
#include "economy/inventory/ItemInfo.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class ItemInfoPopup : public engine::Cloneable<ItemInfoPopup, FadingUI<ItemInfoPopup>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/ItemInfoPopup";

  static ItemInfoPopup* ShowUI(const ItemInfo& item);
  void SetItemInfo(const ItemInfo& item);

  ItemInfoPopup() = default;
  ItemInfoPopup(const ItemInfoPopup& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace quorrel
