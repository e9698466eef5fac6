#pragma once
// One card on the screen: a slot of a hand or a discard on the table. It may be empty, face down
// or face up; raising it and its interactivity are independent of that. It lives on an element
// that has an engine::Image (the picture) and an engine::Button (the tap target), and it reports
// an upward swipe that starts on it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "table/cards/Card.h"

namespace quorrel {

class CardVisibility : public engine::Cloneable<CardVisibility>, public engine::PointerHandler {
 public:
  static constexpr double kFlightSeconds = 0.15;
  // How far above its start, in screen pixels, the pointer must get before a press is a swipe.
  static constexpr float kSwipeDistance = 50;

  const Card* card = nullptr;  // none: an empty slot
  engine::Image* image = nullptr;  // found on the element when it wakes
  engine::Button* button = nullptr;  // found on the element when it wakes
  engine::Vec3 position{};  // local position remembered when raised
  float upDirection = 1;  // sign of the raise direction, 1 = up the screen
  bool isHighlighted = false;
  engine::Vec3 touchPosition{};
  bool isSwiping = false;
  bool isForceShow = false;  // face-down requests show the face; configuration only, cleared by Reset
  std::function<void(CardVisibility&)> OnSwipe;

  CardVisibility() = default;
  CardVisibility(const CardVisibility& other);  // the configuration; the copy's parts are found again

  // Puts the card here face down; showEffect has no effect.
  void SetCard(const Card* newCard, bool showEffect = false);
  // Face up and visible. An empty slot has no face to show and is left as it is.
  void ShowCard();
  // Face down (or face up with isForceShow), not interactable, visible.
  void HideCard();
  // Empty, card back, hidden, lowered if raised, no forced face.
  void Reset();

  void SetInteractable(bool interactable);
  bool IsInteractable() const;

  // Raising remembers the local position and moves the element by move * upDirection along the
  // screen's up axis; lowering moves it back by the same amount from where it is now.
  void Highlight(bool isHighlight, float move);

  // The card's flight, in game time: from start to where the element is now, linearly over
  // kFlightSeconds, then back to its layout position.
  engine::Routine MoveCard(engine::Vec3 start);
  // Starts the flight, replacing one in progress.
  void Fly(engine::Vec3 start);
  // Ends a flight in progress at its layout position at once, so that the hand can be laid out
  // anew; a flight that ended later would put back the layout position it started with.
  void StopFlight();

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;

 protected:
  void Awake() override;
  void Update() override;
  void AddWakeUp(engine::WakeUp& wake) const override {
    if (isSwiping) wake.NextFrame();
  }

 private:
  static std::string BackFace();
  engine::RoutineId flight_;
  engine::Vec3 flightLayout_{};
};

}  // namespace quorrel
