#pragma once
// The replays kept on this device, newest first: when each ended, its rules, its seats and who
// won; "Watch" plays one at the table. A damaged record is listed with the reason and cannot be
// watched.
#include <filesystem>
#include <vector>

#include "shell/screens/FadingUI.h"

namespace quorrel {

class ReplaysUI : public engine::Cloneable<ReplaysUI, FadingUI<ReplaysUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/ReplaysUI";

  static ReplaysUI* ShowUI();

  ReplaysUI() = default;
  ReplaysUI(const ReplaysUI& other) : engine::Cloneable<ReplaysUI, FadingUI<ReplaysUI>>(other) {}

  // The rows shown, in order (for tests and the list's own buttons).
  std::size_t RowCount() const { return files_.size(); }
  void WatchRow(std::size_t row);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FillList();
  void Close();

  std::vector<std::filesystem::path> files_;  // by row; empty for a damaged one
};

}  // namespace quorrel
