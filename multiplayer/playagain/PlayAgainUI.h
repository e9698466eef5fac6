#pragma once
// After an online match: the players who want another match with the same seats wait here. Each
// seat's bubble shows once it asked; when every seat that must ask has asked, the master reloads
// the match for everybody. A seat whose player left ends the waiting with "PLAYERS LEFT".
//
// Readiness is read from the match's seat flags only (PlayAgainReadiness), the same record the
// game-over screen's bubbles show.
#include <array>
#include <functional>
#include <string>

#include "multiplayer/profiles/SeatProfilesView.h"
#include "shell/screens/FadingUI.h"

namespace engine {
class Text;
}

namespace quorrel {

class PlayAgainUI : public engine::Cloneable<PlayAgainUI, FadingUI<PlayAgainUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/PlayAgain";
  static constexpr double kDotsSeconds = 0.5;
  static constexpr double kMasterLoadDelay = 1;
  static constexpr const char* kWaiting = "Waiting for players {0}";
  static constexpr const char* kAllReady = "ALL PLAYERS READY. STARTING THE GAME.";
  static constexpr const char* kPlayersLeftTitle = "PLAYERS LEFT";
  static constexpr const char* kPlayersLeftMessage = "Some players have left the game so this game can not be continued.";

  static PlayAgainUI* ShowUI();

  PlayAgainUI() = default;
  PlayAgainUI(const PlayAgainUI& other) : engine::Cloneable<PlayAgainUI, FadingUI<PlayAgainUI>>(other) {}

  void UpdateReadyStatus();
  void AllReady();
  void OnClosePressed();
  void LoadScene(const std::string& sender);

  bool IsWaiting() const { return isWaiting_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StatusSteps();
  engine::Routine SendLoadLater();
  void CloseWith(std::function<void()> action);

  SeatProfilesView profiles_;
  std::array<engine::GameObject*, 4> chatBubbles_{};
  engine::Text* statusText_ = nullptr;
  bool isWaiting_ = true;
  bool playersLeftShown_ = false;
  bool closing_ = false;
  std::function<void()> onDestroyAction_;
  int loadSubscription_ = 0;
};

}  // namespace quorrel
