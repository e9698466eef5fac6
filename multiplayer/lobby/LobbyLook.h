#pragma once
// What every lobby screen shows the same way: the rule label and the 2v2 "vs" mark, the local
// player's own profile, and the popups that end a lobby.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace quorrel {

class MultiplayerSlotHandler;
struct SearchPopup;

engine::Text* TextAt(engine::GameObject& root, const std::string& path);
// "Panel/GameType" gets the label of the current rules; "Panel/Seats/VS" shows only in 2v2.
void ShowRules(engine::GameObject& root);
// The short profile other players see, with the level where this device knows it.
nlohmann::json LocalPlayerProfile();
// A slot's invite button: the invite list, or the notice that nobody can be invited yet.
void ClickSlot(MultiplayerSlotHandler& slots, int index);
// "GAME CLOSED" / "Host has closed the game.", and "Game has ended. Please start new game.": their
// button removes every screen (back to the menu).
void ShowGameClosedPopup();
void ShowEndingPopup(const SearchPopup& popup);
void ShowGameEndedPopup();

}  // namespace quorrel
