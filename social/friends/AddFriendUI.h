#pragma once
// Adding a friend by the user id the friend reads out from their profile screen. Search asks the
// connection for that player's details; when they answer within 5 s their profile shows and
// Confirm adds them, else the screen says nobody answered and may search again. The friend is
// added as the screen closes, to the followed ids and once to "Friends".
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/screens/FadingUI.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace quorrel {

class AddFriendUI : public engine::Cloneable<AddFriendUI, FadingUI<AddFriendUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/AddFriend";
  static constexpr const char* kInvalidTitle = "INVALID USER ID";
  static constexpr const char* kInvalidMessage = "Please enter a valid User ID.";
  static constexpr const char* kOwnIdMessage = "This is your own User ID.";
  static constexpr double kAnswerWaitSeconds = 5;

  static AddFriendUI* ShowUI();

  AddFriendUI() = default;
  AddFriendUI(const AddFriendUI& other) : engine::Cloneable<AddFriendUI, FadingUI<AddFriendUI>>(other) {}

  std::string userID;  // the id found; empty until a player answered
  std::function<void()> onDestroyAction;

  void OnButtonPressed(const std::string& name);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Search();
  void OnDetails(const nlohmann::json& data);
  engine::Routine WaitForAnswer();
  void Close();
  void Show(const char* path, bool shown);

  engine::InputField* input_ = nullptr;
  engine::Button* search_ = nullptr;
  std::string searched_;
  int subscription_ = -1;
  bool closing_ = false;
};

}  // namespace quorrel
