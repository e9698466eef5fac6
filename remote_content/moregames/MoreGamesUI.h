#pragma once
// The maker's other games: a loading indicator until the list is read, then one row per game
// with its logo (once downloaded), its name and a button to its store page. Button "Close".
#include "shell/screens/FadingUI.h"

namespace quorrel {

class MoreGamesUI : public engine::Cloneable<MoreGamesUI, FadingUI<MoreGamesUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/MoreGamesUI";
  static constexpr const char* kContentPath = "Panel/List/Viewport/Content";

  static MoreGamesUI* ShowUI();

  MoreGamesUI() = default;
  MoreGamesUI(const MoreGamesUI& other) : engine::Cloneable<MoreGamesUI, FadingUI<MoreGamesUI>>(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine ShowGamesWhenRead();
  void Close();
};

// One game's row: its name and link, its logo once the handler has it, and "Download".
class MoreGamesElementUI : public engine::Cloneable<MoreGamesElementUI> {
 public:
  // Shown for a game whose list names no logo.
  static constexpr const char* kNoLogoPicture = "UI/AppIcon";

  void SetData(std::size_t game);
  void OnDownload();

  void Update() override;

 private:
  void ShowLogo(const std::string& picture);

  std::size_t game_ = 0;
  std::string name_;
  std::string link_;
  bool hasLogo_ = false;
};

void RegisterMoreGamesComponents();

}  // namespace quorrel
