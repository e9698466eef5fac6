#pragma once
// The host's private room: a new room of its own, three slots to fill with invited friends or
// bots, and Start once every slot is ready. Start seats everybody and loads the match for the
// room; a host alone plays offline against bots. The room card is used up when the match loads,
// once per room however often a start is confirmed.
#include <functional>
#include <string>
#include <vector>

#include "multiplayer/lobby/SlotSeatsView.h"
#include "shell/screens/FadingUI.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace quorrel {

class MultiplayerSlotHandler;

class MultiplayerCustomRoomUI : public engine::Cloneable<MultiplayerCustomRoomUI, FadingUI<MultiplayerCustomRoomUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/MultiplayerCustomRoomHost";
  static constexpr const char* kStart = "START";
  static constexpr const char* kNotReady = "PLAYERS NOT READY";
  static constexpr const char* kLoading = "LOADING MATCH";

  static MultiplayerCustomRoomUI* ShowUI();

  MultiplayerCustomRoomUI() = default;
  MultiplayerCustomRoomUI(const MultiplayerCustomRoomUI& other)
      : engine::Cloneable<MultiplayerCustomRoomUI, FadingUI<MultiplayerCustomRoomUI>>(other) {}

  void SetConfirmCallBack(std::function<void()> action) { confirmCallback_ = std::move(action); }
  void AddPermanentBotOpponents();
  void DontConsumeRoomCard() { shouldConsumeRoomCard_ = false; }
  void OnButtonPressed(const engine::GameObject& control);

  MultiplayerSlotHandler& Slots() { return *slotHandler_; }
  bool RoomCardUsed() const { return roomCardUsed_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnReadyStatusChange(bool ready);
  void OnPlayerJoinedOrLeft(const std::string& userId, bool joined);
  void OnLoadScene(const std::string& sender);
  void StartMatch();
  void LoadMatch();
  void UseRoomCard();
  void Close();

  MultiplayerSlotHandler* slotHandler_ = nullptr;
  SlotSeatsView seats_;
  engine::Text* startButtonText_ = nullptr;
  engine::Button* startButton_ = nullptr;
  std::function<void()> confirmCallback_;
  std::function<void()> onDestroyCallback_;
  bool shouldConsumeRoomCard_ = true;
  bool roomCardUsed_ = false;
  bool starting_ = false;
  bool loadingMatch_ = false;
  bool closing_ = false;
  std::vector<int> subscriptions_;
};

}  // namespace quorrel
