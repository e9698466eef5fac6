#pragma once
// The timed rule steps of a match: dealer selection, the deal, drawing, the rule side of a discard
// and the passing of the turn; and the points.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "table/cards/Card.h"
#include "table/hands/CardVisibility.h"

namespace quorrel {

class CardHand;

class GameRulesManager : public engine::Cloneable<GameRulesManager>, public engine::DeviceSingleton<GameRulesManager> {
 public:
  engine::Ref<engine::GameObject> pick;  // shown while the local player may draw

  engine::Routine SelectDealer();
  engine::Routine DistributeCards();
  const Card* GetFirstCardToPlay();
  void SetPickStatus(bool show);
  void PullCardFromDeck();
  void PickFromLive();
  void PlayCard(CardVisibility* element);
  engine::Routine ApplyNextPlayerTurn();
  void EndTurn();
  int CalculatePoints(bool isWinner) const;
  static int CalculateHandPoints(const CardHand& hand);

 protected:
  void Awake() override { RegisterInstance(this); }
  void OnDestroy() override { ClearInstance(this); }

 private:
  engine::Routine PullFromDeck();
  engine::Routine PickLiveCard();
  engine::Routine DrawChainEnd();
};

}  // namespace quorrel
