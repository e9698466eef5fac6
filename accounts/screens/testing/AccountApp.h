#pragma once
// Test support: the running app on a headless device at its main menu (the embedded backend
// unless the settings name a server), with taps on elements by their path below a screen and the
// texts of the popup that is up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/TitleBarUI.h"
#include "shell/screens/PopupUI.h"

namespace quorrel::testing {

class AccountApp {
 public:
  explicit AccountApp(const std::string& cloudServer = "", engine::Vec2 screen = {1280, 720},
                      const std::string& chatServer = "") {
    SetUpDevice(harness.device());
    harness.device().GetWorld().SetScreenSize(screen);
    if (!cloudServer.empty()) harness.device().Settings().SetString("CloudServer", cloudServer);
    if (!chatServer.empty()) harness.device().Settings().SetString("ChatServer", chatServer);
    PlatformServices::Current().isInternetReachable = [this] { return online; };
    PlatformServices::Current().shareText = [this](const std::string& text) { shared.push_back(text); };
    StartGame(harness.device(), "start");
    menuShown = Await([] { return MainMenuUI::Instance() && TitleBarUI::Instance(); }, 20);
    // A first run asks whether to learn the game.
    if (harness.RunUntil([&] { return PopupTitle() == "LEARN?"; }, 3)) {
      harness.Advance(0.5);  // it slides in
      Answer("No");
    }
    Settle();
  }
  // A failed test shows what the device logged, which is all there is to go on from a CI run.
  ~AccountApp() {
    if (!::testing::Test::HasFailure()) return;
    for (const std::string& line : harness.device().GetLog().Lines()) std::fprintf(stderr, "[account log] %s\n", line.c_str());
  }
  AccountApp(const AccountApp&) = delete;
  AccountApp& operator=(const AccountApp&) = delete;

  // Steps frame by frame until the condition holds or that many seconds of real time passed: the
  // backend answers on the client's own thread, later on a loaded machine.
  bool Await(const std::function<bool()>& condition, double seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Lets fades and slides finish.
  void Settle() { harness.Advance(0.8); }

  std::string PopupTitle() const {
    PopupUI* popup = PopupUI::Instance();
    return popup && popup->titleText && !popup->IsClosing() ? popup->titleText->text : "";
  }
  std::string PopupMessage() const {
    PopupUI* popup = PopupUI::Instance();
    return popup && popup->messageText && !popup->IsClosing() ? popup->messageText->text : "";
  }
  // Waits for a popup with this title.
  bool PopupShows(const std::string& title, double seconds = 20) {
    const bool shown = Await([&] { return PopupTitle() == title; }, seconds);
    if (!shown) ADD_FAILURE() << "no popup \"" << title << "\", the popup up is \"" << PopupTitle() << "\"";
    harness.Advance(0.4);  // it slides in
    return shown;
  }
  // Taps "Yes" or "No" of the popup that is up, and lets it go.
  bool Answer(const char* button) {
    PopupUI* popup = PopupUI::Instance();
    if (!popup) return false;
    const bool tapped = TapAt(popup->gameObject(), std::string("Panel/") + button);
    harness.Advance(0.7);
    return tapped;
  }

  // Taps the centre of an active element at a path below root.
  bool TapAt(engine::GameObject& root, const std::string& path) {
    engine::GameObject* object = root.Find(path);
    if (!object) ADD_FAILURE() << "nothing to tap at " << path << " below " << root.Path();
    return object && Tap(*object);
  }
  bool Tap(engine::GameObject& object) {
    if (!object.ActiveInHierarchy()) {
      ADD_FAILURE() << "hidden: " << object.Path();
      return false;
    }
    engine::Vec2 corners[4];
    object.Rect().WorldCorners(corners);
    harness.Tap(engine::Vec2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    harness.Step();
    return true;
  }
  void Type(engine::GameObject& root, const std::string& path, const std::string& text) {
    engine::GameObject* object = root.Find(path);
    auto* field = object ? object->GetComponent<engine::InputField>() : nullptr;
    if (!field) {
      ADD_FAILURE() << "no input field at " << path;
      return;
    }
    field->SetText(text);
  }
  static std::string TextAt(engine::GameObject& root, const std::string& path) {
    engine::GameObject* object = root.Find(path);
    auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
    return label ? label->text : "<none>";
  }
  template <class T>
  static T* FindDeep(engine::GameObject& root, std::string_view name) {
    engine::GameObject* object = root.FindDeep(name);
    return object ? object->GetComponent<T>() : nullptr;
  }
  static bool Shown(engine::GameObject& root, const std::string& path) {
    engine::GameObject* object = root.Find(path);
    return object && object->ActiveInHierarchy();
  }

  engine::Harness harness{{.name = "account"}};
  engine::DeviceScope scope{harness.device()};
  bool online = true;
  bool menuShown = false;
  std::vector<std::string> shared;
};

}  // namespace quorrel::testing
