/*
 * Gives the felt its theme component and the deck its back on a canvas that already holds the
 * table; a part that is not found is skipped.
 */
#include "shell/match/TableCosmetics.h"

#include "collections/handlers/DeckBackHandler.h"
#include "collections/themes/ThemeSetterGraphics.h"
#include "engine/core/GameObject.h"
#include "table/cards/CardDeck.h"

namespace quorrel {

void DressTable(engine::GameObject& canvas) {
  if (engine::GameObject* felt = canvas.Find("Felt")) felt->AddComponent<ThemeSetterGraphics>().mapperObject = "Data/Themes/Felt";
  const DeckBackHandler* deckBacks = DeckBackHandler::Instance();
  const DeckBackInfo* selected = deckBacks ? deckBacks->GetSelectedDeckBack() : nullptr;
  auto* deck = canvas.GetComponentInChildren<CardDeck>();
  // Without a selection the deck keeps the back it was built with.
  if (selected && deck) deck->cardBackFace = selected->sprite;
}

}  // namespace quorrel
