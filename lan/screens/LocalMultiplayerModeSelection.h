#pragma once
// The first screen of play on the local network: host a room (after choosing its rules), which
// gets this screen's confirm action (load the match), or look for rooms nearby. Either way this
// screen closes.
#include <functional>

#include "shell/screens/FadingUI.h"

namespace quorrel {

class LocalMultiplayerModeSelection
    : public engine::Cloneable<LocalMultiplayerModeSelection, FadingUI<LocalMultiplayerModeSelection>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/LAN/LanModeSelection";

  static LocalMultiplayerModeSelection* ShowUI();

  LocalMultiplayerModeSelection() = default;
  LocalMultiplayerModeSelection(const LocalMultiplayerModeSelection& other)
      : engine::Cloneable<LocalMultiplayerModeSelection, FadingUI<LocalMultiplayerModeSelection>>(other) {}

  void SetConfirmCallBack(std::function<void()> action) { confirmCallback_ = std::move(action); }
  // "Host", "Join" or "Close".
  void OnButtonPressed(const engine::GameObject& control);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Close();

  std::function<void()> confirmCallback_;
  bool closing_ = false;
};

}  // namespace quorrel
