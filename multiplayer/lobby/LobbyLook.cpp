/*
 * Gives the lobby screens their common look and popups, tolerating missing parts: a template
 * without a label or mark simply goes without it. Nothing is kept here; rules, profile and level
 * are read anew at each call.
 */
#include "multiplayer/lobby/LobbyLook.h"

#include "accounts/profile/ProfileHandler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/RoomType.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/screens/ComingSoonNotice.h"
#include "shell/screens/PopupUI.h"
#include "shell/screens/ScreenManager.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

// Null both when the path leads nowhere and when the object there has no text.
engine::Text* TextAt(engine::GameObject& root, const std::string& path) {
  engine::GameObject* object = root.Find(path);
  return object ? object->GetComponent<engine::Text>() : nullptr;
}

void ShowRules(engine::GameObject& root) {
  if (engine::Text* gameType = TextAt(root, "Panel/GameType")) SetLocalizedText(*gameType, GetGameType());
  if (engine::GameObject* vs = root.Find("Panel/Seats/VS")) vs->SetActive(MatchSettings::Current().Is2v2);
}

nlohmann::json LocalPlayerProfile() {
  // A copy, so the level added below does not reach the stored profile.
  nlohmann::json profile = LocalPlayer::Current().shortProfile;
  if (!profile.is_object()) profile = nlohmann::json::object();
  // The level travels as text: level 7 becomes "7".
  if (const ProfileHandler* handler = ProfileHandler::Instance()) profile["L"] = std::to_string(handler->Profile().level);
  return profile;
}

void ClickSlot(MultiplayerSlotHandler& slots, int index) {
  // The invite source is a set of functions filled in from outside; until then openInviteList is
  // empty and must not be called.
  if (!slots.inviteSource.openInviteList) return ShowComingSoonNotice();
  slots.OnProfileSlotClick(index);
}

void ShowEndingPopup(const SearchPopup& popup) {
  PopupUI* shown = PopupUI::ShowUI(PopupType::PopupWithOneButton);
  if (!shown) return;
  // The manager is looked up when the button is pressed, as it may be gone by then.
  shown->SetData(popup.title, popup.text, [] {
    if (ScreenManager* manager = ScreenManager::Instance()) manager->RemoveAllScreen();
  });
}

void ShowGameClosedPopup() { ShowEndingPopup(MatchSearchController::kHostClosedPopup); }
void ShowGameEndedPopup() { ShowEndingPopup(MatchSearchController::kGameEndedPopup); }

}  // namespace quorrel
