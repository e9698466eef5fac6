#pragma once
// What the inventory list opens for a scratch card: its name, picture and description, and the
// button that opens the scratch screen (free, or "SCRATCH - price" with the currency's icon). A
// paid card is opened only when the balance covers the price; otherwise the "NOT ENOUGH" question
// is asked. The popup goes once the scratch screen opens.
#include "economy/inventory/ItemInfo.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class ScratchCardInfoPopup : public engine::Cloneable<ScratchCardInfoPopup, FadingUI<ScratchCardInfoPopup>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/ScratchCardInfoPopup";

  static ScratchCardInfoPopup* ShowUI(const ItemInfo& item);
  void SetItemInfo(const ItemInfo& item);

  ScratchCardInfoPopup() = default;
  ScratchCardInfoPopup(const ScratchCardInfoPopup& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnScratchPressed();

  ItemInfo item_;
};

}  // namespace quorrel
