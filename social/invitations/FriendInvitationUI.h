#pragma once
// A friend's invitation into their lobby: who invites to which game, with a ten-second countdown
// on the refuse button. Accepting answers the host (during a match only after asking whether to
// leave it), refusing or letting the time run out answers no, and closing answers nothing.
#include <string>

#include <nlohmann/json.hpp>

#include "shell/screens/BaseUI.h"

namespace engine {
class Text;
}

namespace quorrel {

class FriendInvitationUI : public engine::Cloneable<FriendInvitationUI, BaseUI<FriendInvitationUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/FriendInvitation";
  static constexpr double kAnswerSeconds = 10;
  static constexpr float kSlideDistance = 500;
  static constexpr double kSlideSeconds = 0.2;
  static constexpr const char* kReject = "REJECT";
  static constexpr const char* kJoinOtherTitle = "JOIN OTHER GAME?";
  static constexpr const char* kJoinOtherMessage =
      "Are you sure you want to exit current game and accept the invitation?";

  // The popup for an invitation as the connection hands it over (its "I" names the inviter).
  static void ShowInvitation(const nlohmann::json& data);
  static FriendInvitationUI* ShowUI();

  FriendInvitationUI() = default;
  FriendInvitationUI(const FriendInvitationUI& other) : engine::Cloneable<FriendInvitationUI, BaseUI<FriendInvitationUI>>(other) {}

  nlohmann::json data;
  bool isTimerRunning = false;
  double endTime = 0;  // real seconds since the start

  void SetData(const nlohmann::json& invitation);
  void OnButtonPressed(const std::string& name);
  void Accept();
  void Reject();
  void Close();
  const std::string& InviterId() const { return inviter_; }

  // The inviter's name as the message shows it: no angle brackets, so it never adds markup.
  static std::string PlainName(const nlohmann::json& invitation);
  static std::string MessageFor(const nlohmann::json& invitation);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void StopCountdown();
  void SlideOut();
  engine::Routine DestroyAfterSlide();

  engine::Text* rejectText_ = nullptr;
  std::string inviter_;
  bool acceptedBefore_ = false;  // an earlier invitation of the same host
  bool closing_ = false;
};

}  // namespace quorrel
