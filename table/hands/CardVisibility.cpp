/*
 * Shows one card slot: its face or back, its raised position, its flight from another place and
 * the upward swipe that plays it to a listener. The pointer handlers only start and end a swipe;
 * Update measures it and calls OnSwipe. Raising and flying both move the same rectangle, so each
 * remembers a position to go back to, and Reset undoes them in a fixed order.
 */
#include "table/hands/CardVisibility.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerInput.h"
#include "table/cards/CardDeck.h"

namespace quorrel {

// Image, button, flight, raised state and OnSwipe are not copied. Awake looks up the picture and
// button on the copy's own object.
CardVisibility::CardVisibility(const CardVisibility& other)
    : engine::Cloneable<CardVisibility>(other),
      engine::PointerHandler(),
      card(other.card),
      upDirection(other.upDirection),
      isForceShow(other.isForceShow) {}

void CardVisibility::Awake() {
  image = gameObject().GetComponent<engine::Image>();
  button = gameObject().GetComponent<engine::Button>();
}

std::string CardVisibility::BackFace() {
  // A slot can be used while no deck exists; it then shows the default back.
  const CardDeck* deck = CardDeck::Instance();
  return deck ? deck->cardBackFace : std::string(kDefaultCardBackFace);
}

void CardVisibility::SetCard(const Card* newCard, bool /*showEffect*/) {
  card = newCard;
  HideCard();
}

void CardVisibility::ShowCard() {
  if (!card) return;
  if (image) image->sprite = card->image;
  gameObject().SetActive(true);
}

void CardVisibility::HideCard() {
  // A forced slot shows its face instead, and its button keeps the state it had.
  if (isForceShow) {
    ShowCard();
    return;
  }
  if (image) image->sprite = BackFace();
  SetInteractable(false);
  gameObject().SetActive(true);
}

void CardVisibility::Reset() {
  // Must come before the raised position is undone: a flight begun while the card was raised goes
  // back to the raised place, which the saved position then corrects.
  StopFlight();
  card = nullptr;
  if (image) image->sprite = BackFace();
  if (isHighlighted) {
    gameObject().Rect().SetLocalPosition(position);
    isHighlighted = false;
  }
  isSwiping = false;
  isForceShow = false;
  gameObject().SetActive(false);
}

void CardVisibility::SetInteractable(bool interactable) {
  if (button) button->interactable = interactable;
}

bool CardVisibility::IsInteractable() const { return button && button->IsInteractable(); }

void CardVisibility::Highlight(bool isHighlight, float move) {
  // Repeated calls with the same state must not shift the card twice.
  if (isHighlight == isHighlighted) return;
  engine::RectTransform& rect = gameObject().Rect();
  const engine::Vec2 shift = rect.ParentUp() * (move * upDirection);
  const engine::Vec3 offset{shift.x, shift.y, 0};
  if (isHighlight) {
    position = rect.LocalPosition();
    rect.SetLocalPosition(position + offset);
  } else {
    // Subtracts from the current place, not the saved one, so move must equal the distance used
    // for raising: up 50 and down 20 would leave the card 30 too high.
    rect.SetLocalPosition(rect.LocalPosition() - offset);
  }
  isHighlighted = isHighlight;
}

engine::Routine CardVisibility::MoveCard(engine::Vec3 start) {
  engine::RectTransform& rect = gameObject().Rect();
  const engine::Clock& clock = engine::Device::Current().GetClock();
  // Both resting positions are read before the first placement below moves the rectangle. The
  // local one is also kept in flightLayout_, so that StopFlight can restore it midway.
  const engine::Vec3 end = rect.WorldPosition();
  const engine::Vec3 layoutPosition = rect.LocalPosition();
  flightLayout_ = layoutPosition;
  const double startTime = clock.GameTime();
  while (true) {
    const double elapsed = clock.GameTime() - startTime;
    // Halfway through kFlightSeconds the factor is 0.5; a late frame is held at 1, so the card
    // never overshoots.
    const auto factor = static_cast<float>(std::clamp(elapsed / kFlightSeconds, 0.0, 1.0));
    rect.SetWorldPosition(engine::Vec3::Lerp(start, end, factor));
    if (elapsed >= kFlightSeconds) break;
    // Placed by the time flown, the card is where it should be at whichever frame comes next.
    co_await engine::NextDrawnFrame();
  }
  // Puts back the exact local position, free of rounding from the world coordinates.
  rect.SetLocalPosition(layoutPosition);
}

void CardVisibility::Fly(engine::Vec3 start) {
  // Without this, a second flight would take a point in mid-air as its resting place.
  StopFlight();
  flight_ = StartRoutine(MoveCard(start));
}

void CardVisibility::StopFlight() {
  if (!flight_) return;
  // A flight that ran to its end has already restored the layout; restoring it again would undo
  // any move made since.
  if (gameObject().GetWorld().GetScheduler().IsRunning(flight_)) {
    StopRoutine(flight_);
    gameObject().Rect().SetLocalPosition(flightLayout_);
  }
  flight_ = {};
}

void CardVisibility::OnPointerDown(const engine::PointerEvent& event) {
  if (!IsInteractable()) return;
  touchPosition = {event.position.x, event.position.y, 0};
  isSwiping = true;
}

void CardVisibility::OnPointerUp(const engine::PointerEvent& /*event*/) { isSwiping = false; }

void CardVisibility::Update() {
  if (!isSwiping) return;
  const engine::Vec2 pointer = engine::PointerInput::Of(engine::Device::Current()).Position();
  // The pointer's y must grow by more than kSwipeDistance; exactly that distance is not yet a
  // swipe.
  if (pointer.y - touchPosition.y <= kSwipeDistance) return;
  // Cleared before the call, so one press reports at most one swipe, whatever the listener does
  // with the slot.
  isSwiping = false;
  if (OnSwipe) OnSwipe(*this);
}

}  // namespace quorrel
