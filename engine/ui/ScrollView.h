#pragma once
// A scrolling list: the content element (contentPath, below the view) moves with drags and the
// mouse wheel, and is held within the viewport (viewportPath, or the view itself when empty),
// which should carry a RectMask. Content smaller than the viewport rests at its top (vertical)
// or left (horizontal) edge. Drags that start on a list item still reach the view once they pass
// the pointer's drag threshold; shorter presses stay taps on the item.
#include "engine/core/Device.h"
#include "engine/ui/CanvasLayout.h"
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GameObject;

class ScrollView : public Cloneable<ScrollView>, public DragHandler, public ScrollHandler {
 public:
  void OnEnable() override { LayoutParticipants::Enlist(Device::Current()); }
  void OnDisable() override { LayoutParticipants::Dismiss(Device::Current()); }

  std::string contentPath = "Viewport/Content";
  std::string viewportPath = "Viewport";
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 40;  // canvas units per wheel notch

  GameObject* Content() const;
  GameObject* Viewport() const;
  // Moves the content by a vector in screen pixels, then holds it within the viewport.
  void ScrollBy(Vec2 screenDelta);
  // Puts the content back within the viewport; the canvas layout pass does this every frame, after
  // the content's layout, so a list that shrank never shows a gap.
  void Clamp();

  void OnDrag(const PointerEvent& event) override { ScrollBy(event.delta); }
  void OnScroll(const PointerEvent& event) override;

  ScrollView() = default;
  ScrollView(const ScrollView& other)
      : Cloneable<ScrollView>(other),
        DragHandler(),
        ScrollHandler(),
        contentPath(other.contentPath),
        viewportPath(other.viewportPath),
        horizontal(other.horizontal),
        vertical(other.vertical),
        scrollSensitivity(other.scrollSensitivity) {}
};

}  // namespace engine
