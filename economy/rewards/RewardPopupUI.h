#pragma once
// The popup that presents one owed prize and pays it when closed. It plays "ItemDrop", scales in
// from nothing over 0.3 s (in real time) and fades in. Its prize is a debt in PendingRewards, so
// whatever ends the popup (Close, a scene change, a kill) leaves the prize either paid once or
// still owed and shown again; popups never share a prize: RewardPopups shows them one at a time.
#include <cstdint>

#include "engine/ui/CanvasGroup.h"
#include "shell/screens/BaseUI.h"

namespace quorrel {

class RewardPopupUI : public engine::Cloneable<RewardPopupUI, BaseUI<RewardPopupUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/RewardPopupUI";
  static constexpr double kScaleSeconds = 0.3;

  // The popup for an owed prize; none when it is not owed or the template cannot be placed.
  static RewardPopupUI* ShowUI(std::int64_t ticket);
  static void RegisterComponents();

  std::int64_t Ticket() const { return ticket_; }
  // Pays the prize (once) and closes the popup.
  void Collect();

  RewardPopupUI() = default;
  RewardPopupUI(const RewardPopupUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool SetTicket(std::int64_t ticket);

  engine::CanvasGroup* canvasGroup_ = nullptr;
  std::int64_t ticket_ = 0;
  bool collected_ = false;
};

}  // namespace quorrel
