#include "multiplayer/lobby/MultiplayerJoiningUI.h"

#include <string>

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "multiplayer/RoomType.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "shell/screens/PopupUI.h"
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
  const auto textAt = [&root](const std::string& path) -> engine::Text* {
    engine::GameObject* object = root.Find(path);
    return object ? object->GetComponent<engine::Text>() : nullptr;
  };
  statusText_ = textAt("Panel/Status");
  for (std::size_t seat = 0; seat < seatNames_.size(); ++seat) {
    seatNames_[seat] = textAt("Panel/Seats/Seat" + std::to_string(seat) + "/SeatName" + std::to_string(seat));
  }
  if (engine::Text* gameType = textAt("Panel/GameType")) gameType->text = std::string(GetGameType());
  if (engine::GameObject* vs = root.Find("Panel/Seats/VS")) vs->SetActive(MatchSettings::Current().Is2v2);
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
  for (std::size_t seat = 0; seat < seatNames_.size(); ++seat) {
    if (!seatNames_[seat]) continue;
    const auto& profile = search_->seatProfiles[seat];
    const bool shown = profile.is_object() && profile.contains("N") && profile["N"].is_string();
    seatNames_[seat]->text = shown ? profile["N"].get<std::string>() : kWaitingName;
  }
}

void MultiplayerJoiningUI::ShowPopup(const SearchPopup& popup) {
  PopupUI* shown = PopupUI::ShowUI(PopupType::PopupWithOneButton);
  if (!shown) return;
  shown->SetData(popup.title, popup.text, [] {
    if (ScreenManager* manager = ScreenManager::Instance()) manager->RemoveAllScreen();
  });
}

void MultiplayerJoiningUI::OnMatchFound(bool multiplayer) {
  // Alone the match is played offline against bots; either way the menu loads the table.
  (void)multiplayer;
  const std::function<void()> confirm = confirmCallback_;
  if (confirm) {
    confirm();
  } else {
    engine::DeviceLog().Warning("Match search: no confirm action to load the match");
  }
}

void MultiplayerJoiningUI::Close() {
  if (closing_) return;
  closing_ = true;
  if (ScreenManager* manager = ScreenManager::Instance()) {
    manager->RemoveScreen(*this);
  } else {
    gameObject().GetWorld().Destroy(&gameObject());
  }
}

}  // namespace quorrel
