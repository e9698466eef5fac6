/*
 * Shows one invitation at a time and sends the player's answer to the host. ShowInvitation creates
 * the popup and SetData fills it and starts the countdown, which Update follows until a button or
 * the deadline ends it. Accept, Reject and Close each stop the countdown and slide the panel out,
 * after which the object destroys itself. closing_ marks that last stretch and keeps a second
 * answer from going out.
 */
#include "social/invitations/FriendInvitationUI.h"

#include <cmath>

#include "engine/core/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/RoomType.h"
#include "multiplayer/lobby/InviteConfirmation.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "shell/menu/Scenes.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

double RealNow() { return engine::CurrentDevice().GetClock().RealTime(); }

std::string Highlight(std::string_view text) { return "<color=#E2CF71>" + std::string(text) + "</color>"; }

// Both slides ignore the time scale, so the popup still moves while the game's time stands still.
engine::TweenOptions Slide(engine::Vec3 position, engine::EaseType ease) {
  engine::TweenOptions options;
  options.position = position;
  options.time = FriendInvitationUI::kSlideSeconds;
  options.easetype = ease;
  options.ignoretimescale = true;
  options.islocal = true;
  return options;
}

}  // namespace

FriendInvitationUI* FriendInvitationUI::ShowUI() { return CreateScreen(kTemplatePath); }

void FriendInvitationUI::ShowInvitation(const Json& data) {
  const std::string inviter = data.is_object() ? data.value("I", std::string()) : std::string();
  if (inviter.empty()) return;
  // One invitation at a time: a second inviter hears no at once rather than never.
  if (const FriendInvitationUI* open = Instance(); open && !open->closing_) {
    // A repeated invitation from the same host gets neither a second popup nor a refusal; the open
    // one stays, with its countdown running on.
    if (open->inviter_ != inviter) RefuseInvitation(inviter);
    return;
  }
  if (FriendInvitationUI* popup = ShowUI()) popup->SetData(data);
}

std::string FriendInvitationUI::PlainName(const Json& invitation) {
  std::string name = ReadSeatProfile(invitation).name;
  // Only the brackets go, not the words between them: "<b>Amy</b>" becomes "bAmy/b". Without this
  // a name could break the colour tags that Highlight puts round it.
  std::erase_if(name, [](char c) { return c == '<' || c == '>'; });
  return name;
}

std::string FriendInvitationUI::MessageFor(const Json& invitation) {
  const std::string type = invitation.is_object() ? invitation.value("T", std::string()) : std::string();
  return Highlight(PlainName(invitation)) + " has invited you to play " + Highlight(GetGameMode(type)) + " - " +
         Highlight(GetGameType(type)) + " - " + Highlight(GetTeamType(type)) + " game.";
}

void FriendInvitationUI::Awake() {
  engine::GameObject& root = gameObject();
  if (engine::GameObject* label = root.Find("Panel/Reject/Label")) rejectText_ = label->GetComponent<engine::Text>();
  engine::BindButtons(
      root, [this](const engine::GameObject& control) { OnButtonPressed(control.Name()); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void FriendInvitationUI::Start() {
  SoundController::PlaySoundWithSource("SlideIn", "Popup");
  if (engine::GameObject* panel = gameObject().Find("Panel")) {
    // The resting place is read from the template, so the panel comes in from 500 units above it
    // and ends where the template puts it.
    const engine::Vec3 rest = panel->Rect().LocalPosition();
    (void)engine::Tween::MoveFrom(*panel, Slide(rest + engine::Vec3{0, kSlideDistance, 0}, engine::EaseType::EaseOutSine));
  }
}

void FriendInvitationUI::SetData(const Json& invitation) {
  data = invitation;
  inviter_ = invitation.is_object() ? invitation.value("I", std::string()) : std::string();
  // Noted before the countdown starts, because a yes to an earlier invitation of this host must
  // not close the new popup. Update closes it only when the yes appears while it is open.
  acceptedBefore_ = HasAcceptedInvitationFrom(inviter_);
  endTime = RealNow() + kAnswerSeconds;
  isTimerRunning = true;
  engine::GameObject& root = gameObject();
  if (engine::GameObject* message = root.Find("Panel/Message")) {
    if (auto* text = message->GetComponent<engine::Text>()) text->text = MessageFor(invitation);
  }
  if (engine::GameObject* name = root.Find("Panel/Profile/Name")) {
    if (auto* text = name->GetComponent<engine::Text>()) text->text = ReadSeatProfile(invitation).name;
  }
  if (engine::GameObject* avatar = root.Find("Panel/Profile/Avatar")) {
    if (auto* image = avatar->GetComponent<engine::Image>()) image->sprite = ReadSeatProfile(invitation).avatarSprite;
  }
  // Fills in the countdown label at once, so the button does not show the template's text first.
  Update();
}

void FriendInvitationUI::Update() {
  if (gameObject().Parent()) gameObject().SetSiblingIndex(gameObject().Parent()->ChildCount() - 1);
  // Until SetData has run, endTime is 0 and would count as passed; this check keeps such a popup
  // from refusing by itself.
  if (!isTimerRunning) return;
  // Answered yes elsewhere on this device meanwhile: nothing is left to ask.
  if (!acceptedBefore_ && HasAcceptedInvitationFrom(inviter_)) return Close();
  const double left = endTime - RealNow();
  if (left <= 0) return Reject();
  // Rounding up makes 9.2 seconds left read "10s" and 0.4 read "1s". The small subtraction keeps a
  // rounding error in the clock, such as 10.0000000001, from showing as "11s".
  if (rejectText_) rejectText_->text = std::string(kReject) + " (" + std::to_string(static_cast<int>(std::ceil(left - 1e-9))) + "s)";
}

void FriendInvitationUI::OnButtonPressed(const std::string& name) {
  if (closing_) return;
  if (name == "Accept") Accept();
  if (name == "Reject") Reject();
  if (name == "Close") Close();
}

void FriendInvitationUI::StopCountdown() {
  // Update returns early from now on, so it can neither refuse by timeout nor write the seconds
  // back over the plain label.
  isTimerRunning = false;
  if (rejectText_) rejectText_->text = kReject;
}

void FriendInvitationUI::Accept() {
  if (closing_) return;
  StopCountdown();
  // The question popup outlives this one, which is destroyed after its slide, so the answers work
  // on copies of the invitation and the inviter's id and not on members.
  const Json invitation = data;
  if (engine::CurrentDevice().Scenes().ActiveSceneName() == kTableScene) {
    const std::string inviter = inviter_;
    if (PopupUI* ask = PopupUI::ShowUI(PopupType::Popup)) {
      ask->SetData(kJoinOtherTitle, kJoinOtherMessage, [invitation] { AcceptInvitation(invitation); },
                   [inviter] { RefuseInvitation(inviter); });
    }
  } else {
    AcceptInvitation(invitation);
  }
  SlideOut();
}

void FriendInvitationUI::Reject() {
  if (closing_) return;
  StopCountdown();
  SlideOut();
  RefuseInvitation(inviter_);
}

// Sends nothing to the host, which is why Update can use it when the yes was given elsewhere: a
// refusal from here would contradict that answer.
void FriendInvitationUI::Close() {
  if (closing_) return;
  StopCountdown();
  SlideOut();
}

void FriendInvitationUI::SlideOut() {
  // From here on the buttons do nothing, and ShowInvitation no longer counts this popup as open,
  // so a new invitation can appear while this one slides away.
  closing_ = true;
  if (engine::GameObject* panel = gameObject().Find("Panel")) {
    (void)engine::Tween::MoveBy(*panel, Slide(engine::Vec3{0, kSlideDistance, 0}, engine::EaseType::EaseInSine));
  }
  StartRoutine(DestroyAfterSlide());
}

engine::Routine FriendInvitationUI::DestroyAfterSlide() {
  // Waits as long as the slide takes, in real time like the slide itself, so the panel is not
  // removed halfway.
  co_await engine::WaitForRealSeconds(kSlideSeconds);
  gameObject().GetWorld().Destroy(&gameObject());
}

}  // namespace quorrel
