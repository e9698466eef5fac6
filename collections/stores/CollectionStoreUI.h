#pragma once
// The store of one collectible kind: its entries in sections of cells, each with the entry, a
// lock when it is not owned, a check mark or a border on what is selected. Tapping an owned entry
// selects it (or, for emoticons and messages, adds it to or removes it from the selection);
// tapping one that is not owned opens the unlock dialog. Emoticons and messages have the views
// "All" and "Selected". One store is open at a time; asking for another kind reuses it.
#include <map>
#include <vector>

#include "collections/stores/StoreEntries.h"
#include "engine/core/GameObject.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class CollectionStoreUI : public engine::Cloneable<CollectionStoreUI, FadingUI<CollectionStoreUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/CollectionStoreUI";

  static CollectionStoreUI* ShowUI(CollectionKind kind);

  CollectionKind Kind() const { return kind_; }
  bool ShowsSelectedOnly() const { return selectedOnly_; }
  // Rebuilds the cells from the handlers.
  void Refresh();
  // The cell that shows an entry, or none.
  engine::GameObject* CellOf(std::int32_t id, bool isEarnable = false, CurrencyType currency = CurrencyType::None) const;

  CollectionStoreUI() = default;
  CollectionStoreUI(const CollectionStoreUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(engine::GameObject& control);
  void OnCell(const StoreEntry& entry);
  void Select(const StoreEntry& entry);
  void FillCell(engine::GameObject& cell, const StoreEntry& entry) const;
  void Close();

  CollectionKind kind_ = CollectionKind::Emoticons;
  bool selectedOnly_ = false;
  std::vector<engine::Ref<engine::GameObject>> built_;
  std::map<const engine::GameObject*, StoreEntry> cells_;
};

// Makes the stores' and the unlock dialog's components known to templates.
void RegisterStoreComponents();

}  // namespace quorrel
