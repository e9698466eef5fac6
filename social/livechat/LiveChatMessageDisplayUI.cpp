#include "social/livechat/LiveChatMessageDisplayUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace quorrel {

namespace {

// An average glyph of the game's font is about this share of the font size wide.
constexpr float kGlyphWidth = 0.52f;
constexpr float kLineHeight = 1.25f;

}  // namespace

engine::Vec2 LiveChatMessageDisplayUI::TextSize(const std::string& text, float fontSize) {
  const float width = static_cast<float>(engine::utf8::Length(text)) * fontSize * kGlyphWidth;
  const float lines = std::max(1.0f, std::ceil(width / kMaxTextWidth));
  return {std::min(width, kMaxTextWidth), lines * fontSize * kLineHeight};
}

engine::Vec2 LiveChatMessageDisplayUI::BackgroundSize(engine::Vec2 textSize) {
  return {std::max(kMinSide, textSize.x + kMargin.x), std::max(kMinSide, textSize.y + kMargin.y)};
}

void LiveChatMessageDisplayUI::SetMessage(const std::string& message) {
  engine::GameObject* label = gameObject().Find("Text");
  engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!text) return;
  text->text = message;
  text->richText = false;  // another player's words are shown as typed
  const engine::Vec2 size = TextSize(message, text->fontSize);
  label->Rect().sizeDelta = size;
  gameObject().Rect().sizeDelta = BackgroundSize(size);
}

}  // namespace quorrel
