#pragma once
// The inventory list: every item the player holds at least one of, in rows of cells cloned from
// a row template, each cell with the item's picture and count; a note when there is nothing.
// Built again each time it becomes visible and whenever a count changes while it is up (a card
// used from it, a prize paid over it). Tapping a scratch card opens its scratch popup, any other
// item its information popup; "More" opens the item store.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "economy/inventory/ItemInfo.h"
#include "engine/core/GameObject.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class ItemsInventoryUI : public engine::Cloneable<ItemsInventoryUI, FadingUI<ItemsInventoryUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/ItemsInventoryUI";

  static ItemsInventoryUI* ShowUI();

  // The cell that shows an item, or none.
  engine::GameObject* CellOf(ItemId id) const;

  ItemsInventoryUI() = default;
  ItemsInventoryUI(const ItemsInventoryUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  using Holding = std::vector<std::pair<ItemId, std::int32_t>>;
  static Holding Held();
  void Rebuild();
  void OnButton(engine::GameObject& control);

  Holding shown_;
  std::vector<engine::Ref<engine::GameObject>> rows_;
  std::map<const engine::GameObject*, ItemId> cells_;
};

}  // namespace quorrel
