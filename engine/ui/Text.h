#pragma once
// A text label. Rich-text colour and bold tags are honoured only where richText is set; labels
// that show other players' words leave it off so their text is shown literally.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Cloneable<Text, Graphic> {
 public:
  std::string text;
  float fontSize = 32;
  TextAlignment alignment = TextAlignment::Center;
  bool richText = false;
  bool bold = false;
};

}  // namespace engine
