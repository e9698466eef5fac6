/*
 * Runs the layout pass over the active objects of the world and answers whether an object can be
 * seen. InstallUiSystems adds the pass as a late frame system, which does its work only while the
 * count kept by LayoutParticipants is above zero. The install flag and the count are kept per
 * Device.
 */
#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {
struct ScreenBox {
  Vec2 min, max;
  // The comparisons are strict, so boxes that merely touch do not overlap: one that ends at x = 0
  // is off the screen.
  bool Overlaps(const ScreenBox& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
  }
};

// The upright box around all four corners; for a rotated element it is larger than the element
// itself.
ScreenBox BoxOf(const GameObject& object) {
  Vec2 corners[4];
  object.Rect().WorldCorners(corners);
  ScreenBox box{corners[0], corners[0]};
  for (const Vec2 corner : corners) {
    box.min = {std::min(box.min.x, corner.x), std::min(box.min.y, corner.y)};
    box.max = {std::max(box.max.x, corner.x), std::max(box.max.y, corner.y)};
  }
  return box;
}

struct LayoutInstalled {
  bool installed = false;
};

struct LayoutCount {
  int enabled = 0;
};
}  // namespace

// The order matters. A safe area resizes before its children are laid out inside it, children
// finish before the groups that arrange them, and the scroll view clamps last, once its content
// has its final place. An inactive object is skipped with its whole subtree.
void ApplyCanvasLayout(GameObject& root) {
  if (!root.ActiveInHierarchy() || root.IsDestroyed()) return;
  if (auto* safeArea = root.GetComponent<SafeArea>(); safeArea && safeArea->Enabled()) safeArea->Fit();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) ApplyCanvasLayout(*root.Child(i));
  for (const auto& component : root.Components()) {
    if (auto* group = dynamic_cast<LayoutGroup*>(component.get()); group && group->Enabled()) group->Arrange();
  }
  if (auto* scrollView = root.GetComponent<ScrollView>(); scrollView && scrollView->Enabled()) scrollView->Clamp();
}

void ApplyCanvasLayout(World& world) {
  for (std::size_t i = 0; i < world.Roots().size(); ++i) ApplyCanvasLayout(*world.Roots()[i]);
}

// Each Enlist needs one matching Dismiss; a missed one keeps the pass running, an extra one can
// stop it while elements still need it.
void LayoutParticipants::Enlist(Device& device) { ++device.Static<LayoutCount>().enabled; }
void LayoutParticipants::Dismiss(Device& device) { --device.Static<LayoutCount>().enabled; }

void InstallUiSystems(Device& device) {
  PointerInput::Install(device);
  KeyboardInput::Install(device);
  auto& layout = device.Static<LayoutInstalled>();
  // Without this flag a second call would add the pass again and lay out twice per frame.
  if (!layout.installed) {
    layout.installed = true;
    // Layout is for drawing and hit tests only: the next frame that runs brings it up to date.
    device.AddFrameSystem(
        Device::Phase::Late,
        [&device] {
          if (device.Static<LayoutCount>().enabled > 0) ApplyCanvasLayout(device.GetWorld());
        },
        [](WakeUp&) {});
  }
}

bool IsVisibleOnScreen(const GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return false;
  if (GroupAlpha(object) <= 0) return false;
  const Vec2 screen = object.GetWorld().ScreenSize();
  const ScreenBox box = BoxOf(object);
  if (!box.Overlaps({{0, 0}, screen})) return false;
  for (const GameObject* above = object.Parent(); above; above = above->Parent()) {
    const auto* mask = above->GetComponent<RectMask>();
    // Each mask is compared with the object's full box, not with the part that other masks leave.
    if (mask && mask->Enabled() && !box.Overlaps(BoxOf(*above))) return false;
  }
  return true;
}

}  // namespace engine
