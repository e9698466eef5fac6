/*
 * Builds the row of cells for a reward bundle and later pays that same bundle. SetReward stores
 * the bundle, removes the earlier cells and resets the paid mark; SetFinalReward goes through it
 * and then adds emoticons drawn at random. CollectReward pays from the stored fields, not from the
 * cells, so a cell that could not be made does not change the payout. Setting a bundle again makes
 * it payable again, so a caller must not do that for a reward already collected.
 */
#include "economy/rewards/RewardElementUI.h"

#include <string>

#include "collections/catalogues/RarityColors.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/stores/StoreCells.h"
#include "common/AnalyticsController.h"
#include "common/StringFormatMethods.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/TemplateComponents.h"
#include "engine/ui/TemplateLibrary.h"
#include "engine/ui/Text.h"

namespace quorrel {

namespace {

void SetAmount(engine::GameObject& cell, const std::string& value) {
  if (engine::GameObject* amount = cell.Find("Amount")) {
    if (auto* text = amount->GetComponent<engine::Text>()) text->text = value;
  }
}

// An empty sprite hides the picture object; emoticon cells use this because they show a frame or
// an entry look instead.
void ShowPicture(engine::GameObject& cell, const std::string& sprite) {
  if (engine::GameObject* picture = cell.Find("Picture")) {
    picture->SetActive(!sprite.empty());
    if (auto* image = picture->GetComponent<engine::Image>()) image->sprite = sprite;
  }
}

// A null tint hides the frame, and the image then keeps its old colour.
void ShowFrame(engine::GameObject& cell, const engine::Color* tint) {
  if (engine::GameObject* frame = cell.Find("Frame")) {
    frame->SetActive(tint != nullptr);
    if (auto* image = frame->GetComponent<engine::Image>(); image && tint) image->color = *tint;
  }
}

}  // namespace

void RewardElementUI::RegisterComponents() { engine::TemplateComponents::Register<RewardElementUI>("RewardElementUI"); }

// Registration comes before Instantiate so that the template's component name can be resolved when
// the copy is built.
RewardElementUI* RewardElementUI::Create(engine::GameObject& parent) {
  RegisterComponents();
  engine::Device& device = engine::Device::Current();
  auto placed = engine::TemplateLibrary::Of(device).Instantiate(kTemplatePath, &parent);
  if (!placed) {
    device.GetLog().Error(placed.error().message);
    return nullptr;
  }
  return placed.value()->GetComponent<RewardElementUI>();
}

// Only cells made by AddCell are destroyed. The coins cell belongs to the template and is reused,
// so it is never put in cells_. A reference may already be empty if its object went some other
// way.
void RewardElementUI::ClearCells() {
  for (const auto& cell : cells_) {
    if (engine::GameObject* object = cell.get()) object->GetWorld().Destroy(object);
  }
  cells_.clear();
}

engine::GameObject* RewardElementUI::AddCell() {
  engine::GameObject& root = gameObject();
  engine::GameObject* original = root.Find("Cell");
  engine::GameObject* cells = root.Find("Cells");
  if (!original || !cells) return nullptr;
  engine::GameObject& cell = root.GetWorld().Instantiate(*original, cells);
  // The copied cell is hidden in the template, so the copy has to be switched on.
  cell.SetActive(true);
  cells_.push_back(&cell);
  return &cell;
}

void RewardElementUI::SetReward(const std::vector<ScratchCard>& scratchCards, std::int32_t coins,
                                const std::vector<EmoticonCard>& emoticonCards) {
  scratchCards_ = scratchCards;
  coins_ = coins;
  emoticonCards_ = emoticonCards;
  // Draws of an earlier SetFinalReward must go here, or they would be paid along with the new
  // bundle.
  drawnEmoticons_.clear();
  collected_ = false;
  ClearCells();
  const InventoryHandler* inventory = InventoryHandler::Instance();
  for (const ScratchCard& card : scratchCards_) {
    engine::GameObject* cell = AddCell();
    if (!cell) break;
    const ItemInfo* item = inventory ? inventory->GetItem(card.Id) : nullptr;
    ShowPicture(*cell, item ? item->sprite : "");
    ShowFrame(*cell, nullptr);
    SetAmount(*cell, "x" + std::to_string(card.Amount));
  }
  if (engine::GameObject* coinsCell = gameObject().Find("Cells/Coins")) {
    coinsCell->SetActive(coins_ > 0);
    // Moves the coins behind the scratch card cells just added; with four children the index is 3.
    // Emoticon cells are created after this step.
    coinsCell->SetSiblingIndex(coinsCell->Parent() ? coinsCell->Parent()->ChildCount() - 1 : 0);
    SetAmount(*coinsCell, StringFormatMethods::CommaFormatted(coins_));
  }
  // Emoticon cards are enlarged only when they have the row to themselves.
  const bool lone = coins_ <= 0 && scratchCards_.empty();
  for (const EmoticonCard& card : emoticonCards_) {
    engine::GameObject* cell = AddCell();
    if (!cell) break;
    ShowPicture(*cell, "");
    const engine::Color tint = RarityColor(card.Rarity);
    ShowFrame(*cell, &tint);
    SetAmount(*cell, "x" + std::to_string(card.Amount));
    if (lone) cell->Rect().localScale = {kLoneEmoticonScale, kLoneEmoticonScale, 1};
  }
}

void RewardElementUI::SetFinalReward(const ChallengeRewards& other) {
  // Must run first, since it clears drawnEmoticons_ and the cells. The emoticon cards are passed
  // as none because they are replaced below by the emoticons drawn for them.
  SetReward(other.ScratchCards, other.Coins, {});
  const EmoticonsHandler* emoticons = EmoticonsHandler::Instance();
  for (const EmoticonCard& card : other.EmoticonCards) {
    // A card of amount 2 makes two separate draws and up to two cells. A unit without an emoticon
    // is logged and skipped, and the rest still get their draw.
    for (std::int32_t unit = 0; unit < card.Amount; ++unit) {
      const EmoticonInfo* emoticon = emoticons ? emoticons->GetRandomReward(card.Rarity) : nullptr;
      if (!emoticon) {
        engine::DeviceLog().Warning("No emoticon of rarity " + std::to_string(static_cast<int>(card.Rarity)) + " to give");
        continue;
      }
      // Recorded before the cell is made, so the emoticon is paid even if the template has no cell
      // to copy.
      drawnEmoticons_.push_back(emoticon->id);
      engine::GameObject* cell = AddCell();
      if (!cell) continue;
      ShowPicture(*cell, "");
      const engine::Color tint = RarityColor(emoticon->rarity);
      ShowFrame(*cell, &tint);
      SetAmount(*cell, "");
      ShowEntryLook(*cell, StoreEntry{.id = emoticon->id, .animation = emoticon->animation, .offsetY = emoticon->offsetY});
    }
  }
}

// Looks at the bundle and not at collected_, so it stays true after the payout until another
// bundle is set.
bool RewardElementUI::HasAnyRewardToCollect() const {
  return coins_ > 0 || !scratchCards_.empty() || !emoticonCards_.empty() || !drawnEmoticons_.empty();
}

// Marks the bundle as paid before paying, so a second call gives nothing. Emoticons come from
// drawnEmoticons_ alone: cards shown through SetReward are not paid here, only those
// SetFinalReward has drawn.
bool RewardElementUI::CollectReward() {
  if (collected_) return false;
  collected_ = true;
  if (InventoryHandler* inventory = InventoryHandler::Instance()) {
    for (const ScratchCard& card : scratchCards_) inventory->PurchaseItem(card.Id, card.Amount);
  }
  if (EmoticonsHandler* emoticons = EmoticonsHandler::Instance()) {
    for (std::int32_t id : drawnEmoticons_) {
      emoticons->PurchaseEmoticon(id);
      AnalyticsController::LogEvent("EmoticonRewarded_" + std::to_string(id));
    }
  }
  if (coins_ > 0) Global::CreditCurrency(CurrencyType::Coins, coins_);
  return true;
}

}  // namespace quorrel
