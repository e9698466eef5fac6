#pragma once
// The invited lobby: a player whose accepted invitation the host confirmed waits here, presses
// Ready, and is taken into the host's match when the host starts it. In 2v2 (mode Default) the
// host may instead start a search, which this player's search screen then follows. The host
// closing the lobby or going offline ends it with "GAME CLOSED".
//
// Only the host (the inviter) may start the search, close the game or load the match here; the
// seat list counts only from the room's master (the match data controller checks it).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "multiplayer/profiles/SeatProfilesView.h"
#include "shell/screens/FadingUI.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace quorrel {

class MultiplayerInvitedUI : public engine::Cloneable<MultiplayerInvitedUI, FadingUI<MultiplayerInvitedUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/MultiplayerInvited";
  static constexpr double kOpenDelay = 0.1;       // after the menu loaded for a confirmation
  static constexpr double kShowSeatsSeconds = 1;  // the full table shown before the match loads
  static constexpr double kSeatListWaitSeconds = 15;
  static constexpr const char* kPressReady = "PRESS READY";
  static constexpr const char* kWaitingForStart = "WAITING FOR HOST TO START";
  static constexpr const char* kWaitingForSlot = "WAITING FOR HOST TO INVITE YOU IN SLOT";
  static constexpr const char* kReady = "READY";
  static constexpr const char* kNotReady = "NOT READY";
  static constexpr const char* kNotInvitedYet = "NOT INVITED YET";

  static MultiplayerInvitedUI* ShowUI();

  MultiplayerInvitedUI() = default;
  MultiplayerInvitedUI(const MultiplayerInvitedUI& other)
      : engine::Cloneable<MultiplayerInvitedUI, FadingUI<MultiplayerInvitedUI>>(other) {}

  // The host's confirmation (or, on the local network, its announcement): "I" the host, "T" the
  // room type, "R" the room, and the host's short profile.
  void SetData(const nlohmann::json& data);
  void OnButtonPressed(const engine::GameObject& control);
  void OnHostClosedGame(const std::string& userId);

  // The inviter of a newer confirmation that is replacing this lobby: it is not refused.
  std::string GotInviteFromNewUser;

  const std::string& InviterUserId() const { return inviterUserId_; }
  bool IsReady() const { return isReady_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnSeats(const std::vector<OnlinePlayerData>& seats);
  void OnLoadScene(const std::string& sender);
  void OnSearchStart(const std::string& sender);
  void SetStatus(const std::string& status, const std::string& button, bool enabled);
  void CloseWith(std::function<void()> action);
  engine::Routine LoadWhenSeated();

  SeatProfilesView seats_;
  engine::Text* status_ = nullptr;
  engine::Text* readyButtonText_ = nullptr;
  engine::Button* readyButton_ = nullptr;
  std::string inviterUserId_;
  nlohmann::json hostProfile_;
  std::string eventChallenge_;  // the host's event challenge, "" for none
  bool isReady_ = false;
  bool loadSceneCommandReceived_ = false;
  bool closing_ = false;
  bool matchStarting_ = false;  // closing into the match or the host's search
  std::function<void()> onDestroyCallback_;
  std::vector<int> subscriptions_;
};

}  // namespace quorrel
