/*
 * Reduces what a world shows to one 64-bit number. FrameSignature adds the screen size and then
 * walks the object tree from the roots, parents before children, feeding placement and the drawn
 * fields of the enabled components into a running hash. The order of the values counts, so
 * swapping two siblings that differ changes the result too.
 */
#include "engine/render/FrameSignature.h"

#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// FNV-1a over the bytes of the values, in the order the renderer meets them.
class Fingerprint {
 public:
  // Hashes the raw bytes, so it suits plain values without padding or pointers. Strings and
  // colours have their own overloads.
  template <class T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (const unsigned char byte : bytes) Mix(byte);
  }
  void Add(const std::string& text) {
    // The length goes first, so that "ab" then "c" does not read the same as "a" then "bc".
    Add(text.size());
    for (const char c : text) Mix(static_cast<unsigned char>(c));
  }
  void Add(const Color& colour) {
    for (const float channel : {colour.r, colour.g, colour.b, colour.a}) Add(channel);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  // The product wraps at 64 bits, as FNV intends; the xor must come before the multiplication.
  void Mix(unsigned char byte) { hash_ = (hash_ ^ byte) * 0x100000001b3ULL; }
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void AddObject(Fingerprint& print, const GameObject& object) {
  // Leaves out the whole subtree, since nothing below a hidden object is drawn.
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  const Affine2D toWorld = object.Rect().LocalToWorld();
  const Rect area = object.Rect().LocalRect();
  for (const float value : {toWorld.a, toWorld.b, toWorld.c, toWorld.d, toWorld.tx, toWorld.ty, area.xMin, area.yMin,
                            area.width, area.height}) {
    print.Add(value);
  }
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      // The letter marks the kind of component, so equal values from different kinds stay apart,
      // and a mask, which adds no values, still counts.
      print.Add('I');
      print.Add(image->sprite);
      print.Add(image->color);
      print.Add(image->fillMethod);
      print.Add(image->fillAmount);
      print.Add(image->preserveAspect);
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      print.Add('T');
      print.Add(text->text);
      print.Add(text->color);
      print.Add(text->fontSize);
      print.Add(text->alignment);
      print.Add(text->richText);
      print.Add(text->bold);
    } else if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
      print.Add('G');
      print.Add(group->alpha);
    } else if (dynamic_cast<const RectMask*>(component.get())) {
      print.Add('M');
    } else if (const auto* button = dynamic_cast<const Button*>(component.get())) {
      // Held down and out of reach are both drawn differently.
      print.Add('B');
      print.Add(button->IsPressed());
      // A button that does not dim adds false either way, so a change in its reach causes no
      // redraw.
      print.Add(button->dimsOutOfReach && button->IsInteractable());
    }
  }
  // The count keeps nesting apart from sibling order: A holding B differs from A followed by B.
  // Hidden children are counted too.
  print.Add(object.Children().size());
  for (const auto& child : object.Children()) AddObject(print, *child);
}

}  // namespace

std::uint64_t FrameSignature(const World& world) {
  Fingerprint print;
  print.Add(world.ScreenSize().x);
  print.Add(world.ScreenSize().y);
  for (const auto& root : world.Roots()) AddObject(print, *root);
  return print.Value();
}

}  // namespace engine
