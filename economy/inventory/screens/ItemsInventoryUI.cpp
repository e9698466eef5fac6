/*
 * Draws the held items as rows of cells and keeps them in step with the inventory. Rebuild takes a
 * snapshot into shown_, clones rows from the template and records in cells_ which item each used
 * cell stands for. Update compares a fresh snapshot with shown_ and rebuilds on a difference. Taps
 * arrive in OnButton, which looks the control up in cells_ before it tries the named buttons.
 */
#include "economy/inventory/screens/ItemsInventoryUI.h"

#include "common/StringFormatMethods.h"
#include "economy/EconomyHooks.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/inventory/screens/ItemInfoPopup.h"
#include "economy/rewards/ScreenParts.h"
#include "economy/scratch/ScratchCardInfoPopup.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {
constexpr const char* kRowPath = "Panel/List/Viewport/Content/Row";
}  // namespace

ItemsInventoryUI* ItemsInventoryUI::ShowUI() {
  engine::TemplateComponents::Register<ItemsInventoryUI>("ItemsInventoryUI");
  ItemsInventoryUI* screen = Instance();
  // A screen that is closing or destroyed is not reused, since the caller would be left with one
  // about to vanish.
  if (screen && !screen->IsClosed() && !screen->gameObject().IsDestroyed()) return screen;
  return CreateScreen(kTemplatePath);
}

void ItemsInventoryUI::Awake() {
  FadingUI<ItemsInventoryUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void ItemsInventoryUI::OnEnable() { Rebuild(); }

void ItemsInventoryUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
}

void ItemsInventoryUI::Update() {
  // The comparison covers ids, counts and their order, so a new item and a changed count both lead
  // to a rebuild.
  if (Held() != shown_) Rebuild();
}

ItemsInventoryUI::Holding ItemsInventoryUI::Held() {
  Holding held;
  if (const InventoryHandler* inventory = InventoryHandler::Instance()) {
    for (const auto& [item, count] : inventory->GetInventory()) held.emplace_back(item->id, count);
  }
  return held;
}

void ItemsInventoryUI::Rebuild() {
  for (const auto& row : rows_) {
    if (engine::GameObject* object = row.get()) object->GetWorld().Destroy(object);
  }
  rows_.clear();
  // The keys are raw pointers to cells of the rows just destroyed, so they must go with the rows;
  // a stale key could match a later object at the same address.
  cells_.clear();
  // Set before the early return below, so that a missing template does not make Update rebuild
  // again and again.
  shown_ = Held();
  engine::GameObject& root = gameObject();
  if (engine::GameObject* empty = root.Find("Panel/Empty")) empty->SetActive(shown_.empty());
  engine::GameObject* rowTemplate = root.Find(kRowPath);
  const InventoryHandler* inventory = InventoryHandler::Instance();
  // A template without children must stop here: perRow would be 0 and the loop below would never
  // advance.
  if (!rowTemplate || !inventory || rowTemplate->ChildCount() == 0) return;
  const std::size_t perRow = rowTemplate->ChildCount();
  // With four cells in a row and seven items, first takes the values 0 and 4; the second row fills
  // slots 0 to 2 and hides slot 3.
  for (std::size_t first = 0; first < shown_.size(); first += perRow) {
    engine::GameObject& row = GetClonedSibling(*rowTemplate);
    rows_.emplace_back(&row);
    for (std::size_t slot = 0; slot < perRow; ++slot) {
      engine::GameObject* cell = row.Child(slot);
      if (!cell) continue;
      const bool used = first + slot < shown_.size();
      cell->SetActive(used);  // the last row's leftover cells stay hidden
      if (!used) continue;
      const auto& [id, count] = shown_[first + slot];
      SetSprite(*cell, "Picture", inventory->GetItem(id)->sprite);
      SetText(*cell, "Count", StringFormatMethods::CommaFormatted(count));
      cells_[cell] = id;
      // These cells are cloned after Awake has bound the screen's buttons, so each needs its own
      // binding.
      engine::BindButtons(
          *cell, [this](engine::GameObject& control) { OnButton(control); },
          [](engine::GameObject&) { SoundController::ButtonClick(); });
    }
  }
}

engine::GameObject* ItemsInventoryUI::CellOf(ItemId id) const {
  // The map is keyed for taps, from cell to id, so this direction is a linear search. Hidden
  // leftover cells are not in it and are never returned.
  for (const auto& [cell, shownId] : cells_) {
    if (shownId == id) return const_cast<engine::GameObject*>(cell);
  }
  return nullptr;
}

void ItemsInventoryUI::OnButton(engine::GameObject& control) {
  if (const auto cell = cells_.find(&control); cell != cells_.end()) {
    const InventoryHandler* inventory = InventoryHandler::Instance();
    const ItemInfo* item = inventory ? inventory->GetItem(cell->second) : nullptr;
    if (!item) return;
    if (item->category == ItemCategory::ScratchCard) (void)ScratchCardInfoPopup::ShowUI(*item);
    else (void)ItemInfoPopup::ShowUI(*item);
    return;
  }
  if (control.Name() == "More") EconomyHooks::OpenItemStore();
  else if (control.Name() == "Close") RemoveScreen(*this);
}

}  // namespace quorrel
