/*
 * Builds a small table inside a harness and keeps pointers to its deck, hand and discard handler
 * for tests to drive. The constructor creates each area under the canvas, adds its card template,
 * then activates it with that template already assigned. One harness step follows, so a test
 * begins with a table that has started. Card codes are looked up in the deck's reference cards.
 */
#pragma once
// A headless table for tests: a canvas with the deck, one hand and the discard pile, put together
// the way the table scene does it (objects created inactive, configured, then activated).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "table/cards/CardDeck.h"
#include "table/hands/CardHand.h"
#include "table/hands/CardVisibility.h"
#include "table/hands/TableHandler.h"

namespace quorrel::testing {

inline constexpr engine::Vec2 kCardSize{80, 120};

// An inactive card element: picture, tap target and the card behaviour.
inline engine::GameObject& MakeCardElement(engine::GameObject& parent, std::string name) {
  auto& element = parent.GetWorld().Create(std::move(name), &parent);
  element.SetActive(false);
  element.Rect().sizeDelta = kCardSize;
  element.AddComponent<engine::Image>();
  element.AddComponent<engine::Button>();
  element.AddComponent<CardVisibility>();
  return element;
}

struct TestTable {
  explicit TestTable(std::string name = "table", float handWidth = 600)
      : harness({.name = std::move(name)}) {
    deck = &Activate<CardDeck>(canvas.GetWorld().Create("Deck", &canvas), [](CardDeck&) {});
    auto& handArea = canvas.GetWorld().Create("Hand", &canvas);
    handArea.Rect().sizeDelta = {handWidth, 200};
    // The template is a child of the hand area and stays inactive itself when Activate switches
    // the area on.
    auto& slotTemplate = MakeCardElement(handArea, "CardSlot");
    hand = &Activate<CardHand>(handArea, [&](CardHand& h) { h.cardReference = &slotTemplate; });
    auto& tableArea = canvas.GetWorld().Create("Table", &canvas);
    tableArea.Rect().anchoredPosition = {0, 100};
    // Created in this order, the discard template sits between two sibling objects under the table
    // area.
    canvas.GetWorld().Create("Before", &tableArea);
    auto& discardTemplate = MakeCardElement(tableArea, "Discard");
    canvas.GetWorld().Create("After", &tableArea);
    table = &Activate<TableHandler>(tableArea, [&](TableHandler& t) { t.cardRef = &discardTemplate; });
    harness.Step();  // the table starts
  }

  const Card* CardOf(std::string_view code) const { return deck->GetCardFromReferenceDeck(code); }
  // Keeps the order of the codes and gives one entry per code, so a repeated code repeats the same
  // lookup.
  std::vector<const Card*> CardsOf(const std::vector<std::string>& codes) const {
    std::vector<const Card*> cards;
    for (const auto& code : codes) cards.push_back(CardOf(code));
    return cards;
  }

  // Members initialise in declaration order: the scope needs the harness's device, and the canvas
  // must exist before the constructor body uses it.
  engine::Harness harness;
  engine::DeviceScope scope{harness.device()};
  engine::GameObject& canvas = harness.CreateCanvas();
  CardDeck* deck = nullptr;
  CardHand* hand = nullptr;
  TableHandler* table = nullptr;

 private:
  template <class T, class Configure>
  static T& Activate(engine::GameObject& object, Configure configure) {
    // Switched off first so that configure fills the component's fields before the object becomes
    // active.
    object.SetActive(false);
    T& component = object.AddComponent<T>();
    configure(component);
    object.SetActive(true);
    return component;
  }
};

}  // namespace quorrel::testing
