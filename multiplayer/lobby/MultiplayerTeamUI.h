#pragma once
// The 2v2 lobby: the player may invite a partner into the seat opposite, then Start searches for
// the other team (with the partner, whose screen follows) or, without one, for a partner first.
#include <functional>

#include "multiplayer/lobby/SlotSeatsView.h"
#include "shell/screens/FadingUI.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace quorrel {

class MultiplayerSlotHandler;

class MultiplayerTeamUI : public engine::Cloneable<MultiplayerTeamUI, FadingUI<MultiplayerTeamUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/MultiplayerTeam2v2";
  // The member of the partner's confirmation that names the event challenge the pair plays.
  static constexpr const char* kEventChallengeKey = "E";

  static MultiplayerTeamUI* ShowUI();

  MultiplayerTeamUI() = default;
  MultiplayerTeamUI(const MultiplayerTeamUI& other) : engine::Cloneable<MultiplayerTeamUI, FadingUI<MultiplayerTeamUI>>(other) {}

  void SetConfirmCallBack(std::function<void()> action) { confirmCallback_ = std::move(action); }
  // The lobby is an event challenge's (its id in decimal): the invited partner is told, so the
  // partner's own joined challenge can count the match too. Empty: an ordinary 2v2 lobby.
  void SetEventChallenge(const std::string& challengeId);
  void OnButtonPressed(const engine::GameObject& control);
  MultiplayerSlotHandler& Slots() { return *slotHandler_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnReadyStatusChange(bool ready);
  void StartSearch();
  void Close();

  MultiplayerSlotHandler* slotHandler_ = nullptr;
  SlotSeatsView seats_;
  engine::Text* startButtonText_ = nullptr;
  engine::Button* startButton_ = nullptr;
  std::function<void()> confirmCallback_;
  std::function<void()> onDestroyAction_;
  bool closing_ = false;
};

}  // namespace quorrel
