/*
 * Shows the entries of one collectible kind as sections of cells and turns taps into selections or
 * purchases. Refresh is the centre: it throws away the built cells and makes new ones from
 * StoreSections, so a change is shown by rebuilding, not by patching a cell. cells_ ties each cell
 * object to a copy of its entry, and OnButton uses it to tell a cell tap from the fixed buttons.
 * An owned entry goes to Select; one not owned goes to the unlock dialog, whose callback comes
 * back to select and refresh.
 */
#include "collections/stores/CollectionStoreUI.h"

#include "accounts/profile/LocalBlocks.h"
#include "accounts/profile/ProfileHandler.h"
#include "collections/stores/CollectibleUnlockUI.h"
#include "collections/stores/StoreCells.h"
#include "collections/themes/ThemeSetterGraphics.h"
#include "common/AnalyticsController.h"
#include "common/StringFormatMethods.h"
#include "economy/wallet/CurrencyNames.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TemplateComponents.h"
#include "engine/ui/Text.h"
#include "remote_content/localization/LocalizationController.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

engine::Vec2 CellSize(CollectionKind kind) {
  switch (kind) {
    case CollectionKind::ChatMessages: return {310, 84};
    case CollectionKind::DeckBacks: return {112, 157};
    case CollectionKind::Themes: return {300, 169};
    default: return {140, 140};
  }
}

// Takes null, so the result of Find can be passed straight in; an object without a Text is left
// alone.
void SetText(engine::GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* label = object->GetComponent<engine::Text>()) label->text = text;
}

// Selections are kept at once, so a restart finds them.
void SaveSelection() {
  // Before the local data is loaded the handlers do not yet hold the saved state, so nothing is
  // written then. The result is dropped: after a failed save the selection still holds for this
  // session.
  if (ProfileHandler* profile = ProfileHandler::Instance(); profile && LocalDataLoaded()) (void)profile->SaveLocally();
}

void SendEvent(const std::string& name) {
  // An empty name means that there is no event to send.
  if (!name.empty()) AnalyticsController::LogEvent(name);
}

}  // namespace

// Both ShowUI methods call this each time, so registering the same names again has to stay
// harmless.
void RegisterStoreComponents() {
  engine::TemplateComponents::Register<CollectionStoreUI>("CollectionStoreUI");
  engine::TemplateComponents::Register<CollectibleUnlockUI>("CollectibleUnlockUI");
  RegisterThemeComponents();
}

CollectionStoreUI* CollectionStoreUI::ShowUI(CollectionKind kind) {
  RegisterStoreComponents();
  CollectionStoreUI* screen = Instance();
  // The instance is reused only while it is open; one that is closed or destroyed is replaced by a
  // new screen.
  if (!screen || screen->IsClosed() || screen->gameObject().IsDestroyed()) screen = CreateScreen(kTemplatePath);
  if (!screen) return nullptr;
  // A reused screen still has its former kind and view, so both are set before Refresh reads them.
  // The view goes back to "All".
  screen->kind_ = kind;
  screen->selectedOnly_ = false;
  // Asked for again, it comes to the front.
  if (const engine::GameObject* parent = screen->gameObject().Parent()) screen->gameObject().SetSiblingIndex(parent->ChildCount() - 1);
  screen->Refresh();
  return screen;
}

void CollectionStoreUI::Awake() {
  FadingUI<CollectionStoreUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void CollectionStoreUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;  // no stack to fade it in
}

void CollectionStoreUI::Refresh() {
  engine::GameObject& root = gameObject();
  SetText(root.Find("Panel/Title"), Localized(StoreTitle(kind_)));
  const bool multi = IsMultiSelect(kind_);
  for (const char* tab : {"All", "Selected"}) {
    engine::GameObject* button = root.Find(std::string("Panel/") + tab);
    if (!button) continue;
    // Kinds with a single selection have no use for the two views, so both tabs are hidden.
    button->SetActive(multi);
    // Exactly one tab is current. With selectedOnly_ false, "All" gives false == false and turns
    // green, while "Selected" gives true == false and turns grey.
    const bool current = (std::string(tab) == "Selected") == selectedOnly_;
    if (auto* image = button->GetComponent<engine::Image>()) image->sprite = current ? "UI/Button_Green" : "UI/Button_Grey";
  }
  // built_ holds only the cloned headers and grids, so the templates survive for the next rebuild.
  // The cells sit inside the cloned grids and go with them.
  for (const auto& built : built_) {
    if (engine::GameObject* object = built.get()) object->GetWorld().Destroy(object);
  }
  built_.clear();
  // The keys are plain addresses, so none may stay behind once its cell is destroyed: a later
  // object could get the same address.
  cells_.clear();
  engine::GameObject* headerTemplate = root.Find("Panel/List/Viewport/Content/SectionHeader");
  engine::GameObject* gridTemplate = root.Find("Panel/List/Viewport/Content/SectionGrid");
  // Without both templates the list stays empty, though the title and tabs are already up to date.
  if (!headerTemplate || !gridTemplate) return;
  for (const StoreSection& section : StoreSections(kind_, selectedOnly_)) {
    if (!section.title.empty()) {
      engine::GameObject& header = ScreenBase::GetClonedSibling(*headerTemplate);
      if (auto* text = header.GetComponent<engine::Text>()) {
        text->text = Localized(section.title);
        text->color = section.tint;
      }
      built_.emplace_back(&header);
    }
    engine::GameObject& grid = ScreenBase::GetClonedSibling(*gridTemplate);
    built_.emplace_back(&grid);
    if (auto* layout = grid.GetComponent<engine::GridLayoutGroup>()) layout->cellSize = CellSize(kind_);
    // Looked up in the cloned grid, not in the template, so the cells cloned beside it land in
    // this section.
    engine::GameObject* cellTemplate = grid.Find("Cell");
    if (!cellTemplate) continue;
    for (const StoreEntry& entry : section.entries) {
      engine::GameObject& cell = ScreenBase::GetClonedSibling(*cellTemplate);
      FillCell(cell, entry);
      cells_[&cell] = entry;
      // The binding in Awake came before these cells existed, so each new cell is bound here, to
      // the same OnButton.
      engine::BindButtons(
          cell, [this](engine::GameObject& control) { OnButton(control); },
          [](engine::GameObject&) { SoundController::ButtonClick(); });
    }
  }
}

void CollectionStoreUI::FillCell(engine::GameObject& cell, const StoreEntry& entry) const {
  ShowEntryLook(cell, entry);
  // The cell's background takes the entry's tint at 22 percent opacity.
  if (auto* back = cell.GetComponent<engine::Image>()) back->color = {entry.tint.r, entry.tint.g, entry.tint.b, 0.22f};
  const bool multi = IsMultiSelect(kind_);
  // Only one of the two marks can show: a check where several entries may be selected, a border
  // where just one may.
  if (engine::GameObject* check = cell.Find("Check")) check->SetActive(multi && entry.selected);
  if (engine::GameObject* border = cell.Find("Border")) border->SetActive(!multi && entry.selected);
  if (engine::GameObject* lock = cell.Find("Lock")) lock->SetActive(!entry.owned);
  // A price appears only on an entry that is not owned, costs something and is for sale. In other
  // cases the text is set to empty, which also clears what the template held.
  const bool priced = !entry.owned && entry.cost > 0 && NotForSaleText(kind_, entry).empty();
  SetText(cell.Find("Price"), priced ? StringFormatMethods::CommaFormatted(entry.cost) + " " + std::string(CurrencyName(entry.currency)) : "");
}

engine::GameObject* CollectionStoreUI::CellOf(std::int32_t id, bool isEarnable, CurrencyType currency) const {
  for (const auto& [cell, entry] : cells_) {
    // An avatar id is unique only within its price list, so the list has to match as well. For
    // other kinds the last two arguments are ignored.
    const bool sameList = kind_ != CollectionKind::Avatars || (entry.isEarnable == isEarnable && entry.currency == currency);
    // The key is const only for lookup; the cells were stored from objects that are not const.
    if (entry.id == id && sameList) return const_cast<engine::GameObject*>(cell);
  }
  return nullptr;
}

void CollectionStoreUI::OnButton(engine::GameObject& control) {
  // Cells are recognised by address before any name is compared, so a cell's own name does not
  // matter.
  if (const auto cell = cells_.find(&control); cell != cells_.end()) {
    const StoreEntry entry = cell->second;  // the tap may rebuild the cells
    OnCell(entry);
    return;
  }
  const std::string& name = control.Name();
  if (name == "Close") {
    Close();
  } else if (name == "All" || name == "Selected") {
    selectedOnly_ = name == "Selected";
    Refresh();
  }
}

void CollectionStoreUI::OnCell(const StoreEntry& entry) {
  if (entry.owned) {
    Select(entry);
    return;
  }
  const CollectionKind kind = kind_;
  // The dialog can outlast this store, so its callback holds a reference to check, and its own
  // copies of the kind and the entry.
  engine::Ref<CollectionStoreUI> self = this;
  CollectibleUnlockUI::ShowUI(kind, entry, [self, kind, entry] {
    CollectionStoreUI* store = self.get();
    // Unlocking selects everything but emoticons and messages: the tap is repeated.
    if (store && !IsMultiSelect(kind)) store->Select(entry);
    // Sent even when the store has gone, since the purchase took place all the same.
    SendEvent(PurchasedEvent(kind, entry));
    // Emoticons and messages skipped Select above, so this rebuild is what removes their lock and
    // price.
    if (store) store->Refresh();
  });
}

void CollectionStoreUI::Select(const StoreEntry& entry) {
  const TapOutcome outcome = SelectEntry(kind_, entry);
  // A full selection was not changed, so there is nothing to save or redraw; the player is only
  // told why.
  if (outcome == TapOutcome::Full) {
    if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupWithOneButton)) {
      popup->SetData("MAX SELECTED", "You have already selected max allowed " + Noun(kind_) +
                                         "s. Please unselect other one to select this one.");
    }
    return;
  }
  // Only an entry that became selected is reported. Other outcomes, such as taking an emoticon
  // out, send no event but are still saved and redrawn.
  if (outcome == TapOutcome::Selected) SendEvent(SelectedEvent(kind_, entry));
  SaveSelection();
  Refresh();
}

void CollectionStoreUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
