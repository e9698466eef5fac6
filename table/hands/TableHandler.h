#pragma once
// The discard pile. It holds at most pileLimit cards: a further discard sends the oldest card back
// under the draw pile, so only the live top card and the one below it are ever on the table.
// Each discard is its own element, cloned from cardRef into the "Container" object, with a small
// random offset and tilt (appearance only, from the engine's ordinary random source).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/Singleton.h"
#include "table/cards/Card.h"
#include "table/hands/CardVisibility.h"

namespace quorrel {

class TableHandler : public engine::Cloneable<TableHandler>, public engine::DeviceSingleton<TableHandler> {
 public:
  std::vector<CardVisibility*> pile;  // index 0 the oldest, last the live card
  int pileLimit = 2;
  float positionSpread = 10;  // largest sideways offset of a discard, canvas units
  float rotationSpread = 30;  // largest tilt of a discard, degrees
  engine::GameObject* cardRef = nullptr;  // discard template, carrying a CardVisibility
  engine::GameObject* container = nullptr;  // parent of every discard, made when the table starts

  TableHandler() = default;
  // The numbers only: the template and the pile belong to the original's tree.
  TableHandler(const TableHandler& other);

  // Discards the element's card, flying in from the element's position.
  CardVisibility* SetTopCard(const CardVisibility& element);
  // Discards the card onto the pile, face up; with a start it flies in from there. Returns the new
  // top element; none without a card or a usable template.
  CardVisibility* SetTopCard(const Card* card, std::optional<engine::Vec3> startPosTrans = std::nullopt);
  // The top element, taken off the pile; the caller destroys it. None when the pile is empty.
  CardVisibility* PopCard();
  const Card* TopCard() const;
  void SetInteractable(bool isInteractable);
  void HideCards();

  // The pile's codes, bottom to top.
  std::vector<std::string> SerializeTable() const;
  // Discards the cards of these codes in order, without flights. A list that is not a list, names
  // an unknown code, repeats a card or is longer than the pile can hold is refused as a whole and
  // the pile stays as it was: no saved pile can look like that, so the state it came from is
  // damaged.
  engine::Status SetTable(const nlohmann::json& list);
  engine::Status SetTable(const std::vector<std::string>& codes);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::GameObject* Container();
};

}  // namespace quorrel
