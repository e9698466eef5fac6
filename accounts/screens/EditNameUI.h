#pragma once
// The rename screen: a new name, checked like a registration's, paid for with one rename card.
// Without a card it offers to buy one; the purchase adds the card and the screen stays open for
// the next confirm.
#include "engine/core/GameObject.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class EditNameUI : public engine::Cloneable<EditNameUI, FadingUI<EditNameUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Account/EditNameUI";

  static EditNameUI* ShowUI();

  // Shows the rename card and how many the player owns.
  void RefreshCard();

  EditNameUI() = default;
  EditNameUI(const EditNameUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(engine::GameObject& control);
  void Confirm();
  void OfferRenameCard();
  void BuyRenameCard();
  void Close();
};

}  // namespace quorrel
