#pragma once
// The match-search screen: shows what the search controller on the same object reports (the
// status text, the four seats by local seat, its popups) and gives the search up when the player
// cancels. When the search finds a match it closes with its confirm action, keeping the connection.
#include <functional>

#include "multiplayer/profiles/SeatProfilesView.h"
#include "shell/screens/FadingUI.h"

namespace engine {
class Text;
}

namespace quorrel {

class MatchSearchController;
struct SearchPopup;

class MultiplayerJoiningUI : public engine::Cloneable<MultiplayerJoiningUI, FadingUI<MultiplayerJoiningUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/MultiplayerJoining";

  static MultiplayerJoiningUI* ShowUI();

  MultiplayerJoiningUI() = default;
  MultiplayerJoiningUI(const MultiplayerJoiningUI& other)
      : engine::Cloneable<MultiplayerJoiningUI, FadingUI<MultiplayerJoiningUI>>(other) {}

  void SetConfirmCallBack(std::function<void()> action) { confirmCallback_ = std::move(action); }
  MatchSearchController& Search() { return *search_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Refresh();
  void ShowPopup(const SearchPopup& popup);
  void OnMatchFound(bool multiplayer);
  void Close();

  MatchSearchController* search_ = nullptr;
  engine::Text* statusText_ = nullptr;
  SeatProfilesView seats_;
  std::function<void()> confirmCallback_;
  bool closing_ = false;
};

}  // namespace quorrel
