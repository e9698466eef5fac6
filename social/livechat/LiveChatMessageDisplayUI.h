#pragma once
// One bubble of the chat: its text wraps at 900 units and its background hugs the text with a
// margin (50 wide, 30 high), never smaller than 50 by 50.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quorrel {

class LiveChatMessageDisplayUI : public engine::Cloneable<LiveChatMessageDisplayUI> {
 public:
  static constexpr float kMaxTextWidth = 900;
  static constexpr float kMinSide = 50;
  static constexpr engine::Vec2 kMargin{50, 30};

  // The size the text takes at a font size, wrapped at kMaxTextWidth: an estimate from the
  // characters, the renderer not being at hand for layout.
  static engine::Vec2 TextSize(const std::string& text, float fontSize);
  static engine::Vec2 BackgroundSize(engine::Vec2 textSize);

  void SetMessage(const std::string& message);
};

}  // namespace quorrel
