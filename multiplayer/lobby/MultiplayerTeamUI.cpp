/*
 * Runs the host's side of a 2v2 lobby over one partner slot whose state lives in the slot handler.
 * Awake finds and wires the controls, readiness changes drive the start button, and presses arrive
 * by control name. Starting a search first tells the partner, then closes this screen, and only
 * its destruction opens the search screen.
 */
#include "multiplayer/lobby/MultiplayerTeamUI.h"

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/lobby/HostLobbyParts.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "multiplayer/lobby/MultiplayerCustomRoomUI.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/PlatformServices.h"
#include "shell/screens/ComingSoonNotice.h"

namespace quorrel {

MultiplayerTeamUI* MultiplayerTeamUI::ShowUI() { return CreateScreen(kTemplatePath); }

void MultiplayerTeamUI::Awake() {
  FadingUI<MultiplayerTeamUI>::Awake();
  const HostLobbyParts parts = FindHostLobbyParts(gameObject());
  slotHandler_ = parts.slots;
  startButtonText_ = parts.startLabel;
  startButton_ = parts.startButton;
  WireHostLobby(
      *this, seats_, *slotHandler_, [this](bool ready) { OnReadyStatusChange(ready); },
      [this](const engine::GameObject& control) { OnButtonPressed(control); });
}

void MultiplayerTeamUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  // The opponents come from the search: only the partner slot is ever filled here.
  slotHandler_->CheckIfAllReady(true);
}

void MultiplayerTeamUI::OnDestroy() {
  FadingUI<MultiplayerTeamUI>::OnDestroy();
  // The member is emptied before the action runs, so it runs once at most. It is set only by
  // StartSearch, so an ordinary close opens nothing.
  if (auto action = std::exchange(onDestroyAction_, {})) action();
}

// The extras are rebuilt from an empty object, so an empty id also removes a challenge set
// earlier. The id \"17\" gives {\"E\": \"17\"}.
void MultiplayerTeamUI::SetEventChallenge(const std::string& challengeId) {
  slotHandler_->confirmationExtras = nlohmann::json::object();
  if (!challengeId.empty()) slotHandler_->confirmationExtras[kEventChallengeKey] = challengeId;
}

void MultiplayerTeamUI::OnReadyStatusChange(bool ready) {
  if (startButtonText_) SetLocalizedText(*startButtonText_, ready ? MultiplayerCustomRoomUI::kStart : MultiplayerCustomRoomUI::kNotReady);
  if (startButton_) startButton_->interactable = ready;
}

void MultiplayerTeamUI::OnButtonPressed(const engine::GameObject& control) {
  if (closing_) return;
  const std::string& name = control.Name();
  if (name == "Start") {
    StartSearch();
  } else if (name == "Close") {
    const LobbySlot& partner = slotHandler_->ProfileAt(MultiplayerSlotHandler::kPartnerSlot);
    MultiplayerHandler* connection = MultiplayerHandler::Instance();
    // The flag false means the host closed the lobby; StartSearch sends true through the same
    // call. It has to go out before Close, while the slot still holds the partner's id.
    if (connection && partner.IsPlaced()) connection->SendSearchStartOrHostClosedCommand(partner.userId, false);
    Close();
  } else if (name == "Slot0") {
    ClickSlot(*slotHandler_, MultiplayerSlotHandler::kPartnerSlot);
  } else if (name == "Invite") {
    const auto& requestLink = MenuHooks::Current().requestInviteLink;
    if (!requestLink) {
      engine::DeviceLog().Info("Team lobby: invitation links are not available yet");
      ShowComingSoonNotice();
      return;
    }
    // The callback captures nothing from the lobby, so the link may arrive after this screen has
    // closed.
    requestLink([](const std::string& link) { PlatformServices::Current().ShareText(MainMenuUI::kShareText + link); });
  }
}

void MultiplayerTeamUI::StartSearch() {
  // Readiness is asked for again at the press instead of relying on the state the button last
  // showed.
  if (!slotHandler_->CheckIfAllReady()) return;
  const LobbySlot& partner = slotHandler_->ProfileAt(MultiplayerSlotHandler::kPartnerSlot);
  // The id and profile are copied because the slots go away with this screen, before the search
  // begins. An empty id and a null profile mean that no partner is placed.
  const std::string partnerId = partner.IsPlaced() ? partner.userId : std::string();
  const nlohmann::json profile = partner.IsPlaced() ? partner.profile : nlohmann::json();
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (connection && !partnerId.empty()) connection->SendSearchStartOrHostClosedCommand(partnerId, true);
  const std::function<void()> confirm = confirmCallback_;
  // Captures values only, never this, since it runs while the lobby is being destroyed.
  onDestroyAction_ = [confirm, partnerId, profile] {
    MultiplayerJoiningUI* search = MultiplayerJoiningUI::ShowUI();
    if (!search) return;
    search->SetConfirmCallBack(confirm);
    search->Search().StartHosting(partnerId, profile);
  };
  Close();
}

void MultiplayerTeamUI::Close() {
  if (closing_) return;
  closing_ = true;
  ScreenManager::Close(*this);
}

}  // namespace quorrel
