/*
 * Wires the search controller's callbacks to the widgets in Awake, then leaves the search itself
 * to the controller. A change redraws everything from the controller's current state, while a
 * found match runs the confirm action the opener stored. Cancelling, by the player or reported by
 * the controller, ends in Close.
 */
#include "multiplayer/lobby/MultiplayerJoiningUI.h"

#include <string>

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "multiplayer/profiles/GamePlayProfileHandler.h"
#include "shell/sound/SoundController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

MultiplayerJoiningUI* MultiplayerJoiningUI::ShowUI() { return CreateScreen(kTemplatePath); }

void MultiplayerJoiningUI::Awake() {
  FadingUI<MultiplayerJoiningUI>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  search_ = root.GetComponent<MatchSearchController>();
  if (!search_) search_ = &root.AddComponent<MatchSearchController>();
  statusText_ = TextAt(root, "Panel/Status");
  seats_.Bind(root.Find("Panel/Seats"));
  ShowRules(root);
  // The callbacks look the screen up through this reference at each call, so one that fires after
  // the screen is gone does nothing.
  const engine::Ref<MultiplayerJoiningUI> self(this);
  search_->onChanged = [self] {
    if (MultiplayerJoiningUI* screen = self.get()) screen->Refresh();
  };
  search_->onPopup = [self](const SearchPopup& popup) {
    if (MultiplayerJoiningUI* screen = self.get()) screen->ShowPopup(popup);
  };
  search_->onLoadMatch = [self](bool multiplayer) {
    if (MultiplayerJoiningUI* screen = self.get()) screen->OnMatchFound(multiplayer);
  };
  search_->onCancelled = [self] {
    if (MultiplayerJoiningUI* screen = self.get()) screen->Close();
  };
  engine::BindButtons(
      root,
      [this](const engine::GameObject& control) {
        if (control.Name() == "Cancel") Close();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
  Refresh();
}

void MultiplayerJoiningUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
}

void MultiplayerJoiningUI::Refresh() {
  if (statusText_) statusText_->text = search_->statusText;
  for (std::size_t seat = 0; seat < search_->seatProfiles.size(); ++seat) {
    const auto& profile = search_->seatProfiles[seat];
    // A seat without a profile object is passed on as a null value, so the view never gets a value
    // of another type.
    seats_.Show(static_cast<int>(seat), profile.is_object() ? profile : nlohmann::json());
  }
}

void MultiplayerJoiningUI::ShowPopup(const SearchPopup& popup) { ShowEndingPopup(popup); }

void MultiplayerJoiningUI::OnMatchFound(bool multiplayer) {
  // Alone the match is played offline against bots, shown with the guests of the search.
  if (!multiplayer) GamePlayProfileHandler::Profiles().assign(search_->seatProfiles.begin(), search_->seatProfiles.end());
  // Called through a local copy: the action may close this screen, and the member must not be
  // destroyed while it is running.
  const std::function<void()> confirm = confirmCallback_;
  if (confirm) {
    confirm();
  } else {
    engine::DeviceLog().Warning("Match search: no confirm action to load the match");
  }
}

// The flag makes a second request harmless, as when the player cancels and the controller then
// reports the cancellation.
void MultiplayerJoiningUI::Close() {
  if (closing_) return;
  closing_ = true;
  ScreenManager::Close(*this);
}

}  // namespace quorrel
