/*
 * Builds the whole table in code: felt, draw and discard piles, direction arrows, wild-rule badge,
 * four seats and the managers that run the match. Small helpers create an element with its picture
 * or label, and each seat is built from one row of a layout table. Components are then joined by
 * setting pointers to each other's objects. All this happens under an inactive canvas, which is
 * switched on as the last step.
 */
#include "table/scene/TableScene.h"

#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "table/cards/CardDeck.h"
#include "table/hands/CardHand.h"
#include "table/hands/CardVisibility.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/match/GameRulesManager.h"
#include "table/players/Player.h"
#include "table/scene/WildRuleMarker.h"
#include "table/timer/PlayDirectionHandler.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {

namespace {

using engine::GameObject;
using engine::Vec2;

// Layout of the 1280 x 720 canvas.
constexpr Vec2 kCardSize{90, 126};
constexpr Vec2 kPileOffset{80, 20};  // draw pile left of the centre, discard pile right
constexpr float kRingSize = 136;     // around the 112-unit avatar frame

// One seat's measurements. Positions are in canvas units, while the two widths are in the
// element's own units and shrink with cardScale: 360 at 0.62 covers about 223 on the canvas.
struct SeatLayout {
  Vec2 anchor;         // where the seat sits on the canvas edge
  Vec2 handPosition;   // from the anchor
  float handRotation;  // the hand faces the table's centre
  float handWidth;
  float cardScale;
  float fanAngle;
  Vec2 avatarPosition;  // from the anchor
  Vec2 bubbleOffset;    // from the avatar, clear of the seat's own cards
  // The winning hand is laid out upright, so that it reads from the local player's side, on the
  // table side of the seat and clear of its avatar: here (from the anchor, before the cards'
  // raise), this wide, at the hand's card scale.
  Vec2 winnerPosition;
  float winnerWidth;
};

// The index is the seat number: 0 at the bottom edge, then 1 left, 2 top and 3 right. Seat 0 is
// the local player, so its cards are full size and unrotated.
constexpr std::array<SeatLayout, 4> kSeats{{
    {{0.5f, 0.0f}, {0, 118}, 0, 520, 1.0f, 4, {-360, 100}, {20, 100}, {0, 118}, 520},
    {{0.0f, 0.5f}, {115, -30}, -90, 360, 0.62f, 3, {90, 185}, {140, 0}, {185, -62}, 520},
    {{0.5f, 1.0f}, {0, -80}, 180, 360, 0.62f, 3, {-260, -75}, {80, -124}, {0, -212}, 520},
    {{1.0f, 0.5f}, {-115, 30}, 90, 360, 0.62f, 3, {-90, -185}, {-140, 0}, {-185, -62}, 520},
}};

GameObject& Element(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
  auto& object = parent.GetWorld().Create(name, &parent);
  object.Rect().anchoredPosition = position;
  object.Rect().sizeDelta = size;
  return object;
}

// Taps are off by default, so a decorative picture lying over a card does not catch the tap meant
// for it. CardElement is the caller here that turns them on.
engine::Image& Picture(GameObject& object, const std::string& sprite, bool takesTaps = false) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = sprite;
  image.raycastTarget = takesTaps;
  return image;
}

engine::Text& Label(GameObject& object, const std::string& text, float size) {
  auto& label = object.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.raycastTarget = false;
  return label;
}

// The shared base of the hand slots, the draw pile and the discards: a face-down card that can be
// tapped. It is created at the parent's origin, so a caller that wants it elsewhere moves it
// afterwards.
GameObject& CardElement(GameObject& parent, const std::string& name) {
  auto& element = Element(parent, name, {}, kCardSize);
  Picture(element, std::string(kDefaultCardBackFace), true);
  element.AddComponent<engine::Button>().dimsOutOfReach = false;
  element.AddComponent<CardVisibility>();
  return element;
}

// Creates the seat's objects first and adds the Player last, when everything it must point to
// exists. Every position below is relative to the seat's root, a point of no size on the canvas
// edge.
Player& BuildSeat(GameObject& table, int seat) {
  const SeatLayout& layout = kSeats[static_cast<std::size_t>(seat)];
  auto& root = Element(table, "Seat" + std::to_string(seat), {}, {0, 0});
  // Equal minimum and maximum anchors tie the root to a single point, so it keeps its place on the
  // edge without stretching with the canvas.
  root.Rect().anchorMin = root.Rect().anchorMax = layout.anchor;

  auto& handArea = Element(root, "Hand", layout.handPosition, {layout.handWidth, kCardSize.y});
  handArea.Rect().localRotation = layout.handRotation;
  handArea.Rect().localScale = {layout.cardScale, layout.cardScale, 1};
  auto& slotTemplate = CardElement(handArea, "CardSlot");
  // The template stays hidden; the hand receives it as its card reference.
  slotTemplate.SetActive(false);
  auto& hand = handArea.AddComponent<CardHand>();
  hand.cardReference = &slotTemplate;
  hand.rotationAngle = layout.fanAngle;
  hand.spacing = seat == 0 ? 80 : 60;

  // A child of the root and not of the hand, so it does not inherit the hand's rotation of 90 or
  // 180 degrees. Its scale must therefore be set again: 520 at 0.62 covers about 322 canvas units.
  auto& winnerPlace = Element(root, "WinnerPlace", layout.winnerPosition, {layout.winnerWidth, kCardSize.y});
  winnerPlace.Rect().localScale = {layout.cardScale, layout.cardScale, 1};

  // The replay recorder looks up "Avatar", its image and the "Name" below it by these names. After
  // a renaming, recorded seats would have empty names and pictures, with no error.
  auto& avatar = Element(root, "Avatar", layout.avatarPosition, {96, 96});
  Picture(avatar, "UI/Avatar_Default");
  Picture(Element(avatar, "Frame", {}, {112, 112}), "UI/Frame_Default");
  // The ring lies just outside the gold frame, over a dark track, so that it reads against both.
  auto& ringBack = Element(avatar, "TurnRingBack", {}, {kRingSize, kRingSize});
  Picture(ringBack, "UI/TurnRingBack").color = {1, 1, 1, 0.8f};
  auto& ring = Element(avatar, "TurnRing", {}, {kRingSize, kRingSize});
  auto& ringImage = Picture(ring, "UI/TurnRing");
  // A radial fill lets the ring be shown in part, as an arc around the avatar.
  ringImage.fillMethod = engine::Image::FillMethod::Radial360;
  ring.SetActive(false);
  auto& timedOut = Element(avatar, "TurnEnd", {40, 40}, {44, 44});
  Picture(timedOut, "UI/TimeOut");
  timedOut.SetActive(false);
  // Works out at -82 from the avatar. It is derived from the ring's size, so a larger ring pushes
  // the name further down.
  auto& name = Element(avatar, "Name", {0, -kRingSize / 2 - 14}, {160, 26});
  Label(name, seat == 0 ? "You" : "Bot " + std::to_string(seat), 20);

  auto& bubble = Element(avatar, "ChatBubble", layout.bubbleOffset, {180, 80});
  Picture(bubble, "UI/ChatBubble");
  auto& bubbleText = Label(Element(bubble, "Text", {0, 6}, {160, 56}), "", 20);
  bubbleText.color = {0.1f, 0.1f, 0.1f, 1};
  bubble.SetActive(false);

  auto& player = root.AddComponent<Player>();
  player.hand = &hand;
  player.isLocal = seat == 0;
  player.seatIndex = seat;
  player.turnIndicator = &ringImage;
  player.turnEndIndicator = &timedOut;
  player.winnerPlace = &winnerPlace;
  player.chatBubble = &bubble;
  player.chatBubbleText = &bubbleText;
  return player;
}

}  // namespace

// The caller's decorate function may be empty. When given, it runs after the table is complete and
// before anything wakes, so it can still add or change objects.
void BuildTableScene(engine::World& world, const std::function<void(GameObject& canvas)>& decorate) {
  auto& canvas = world.Create("CanvasUIRoot");
  canvas.SetActive(false);  // configured first, woken together
  canvas.AddComponent<engine::Canvas>();

  auto& felt = world.Create("Felt", &canvas);
  felt.Rect().Stretch();
  Picture(felt, "Table/Felt");

  auto& table = world.Create("TablePanel", &canvas);
  table.Rect().Stretch();

  auto& middle = Element(table, "Middle", {0, 20}, {400, 200});
  // The glow takes the deck's position and a larger size, 135 by 176.4 against the card's 90 by
  // 126, so that it shows around the edges.
  auto& glow = Element(middle, "DeckGlow", {-kPileOffset.x, 0}, {kCardSize.x * 1.5f, kCardSize.y * 1.4f});
  Picture(glow, "Cards/Glow");
  glow.SetActive(false);
  auto& deckObject = CardElement(middle, "Deck");
  // CardElement placed the deck at the middle's origin; this moves it left to the spot shared by
  // the glow and the pick indicator.
  deckObject.Rect().anchoredPosition = {-kPileOffset.x, 0};
  auto& deck = deckObject.AddComponent<CardDeck>();
  deck.deckImage = deckObject.GetComponent<engine::Image>();
  // Half the card's height is 63, so the indicator sits 99 above the deck's position, clear of its
  // top edge.
  auto& pick = Element(middle, "Pick", {-kPileOffset.x, kCardSize.y * 0.5f + 36}, {48, 48});
  Picture(pick, "UI/PickIndicator");
  pick.SetActive(false);

  auto& pileArea = Element(middle, "DiscardPile", {kPileOffset.x, 0}, kCardSize);
  auto& discardTemplate = CardElement(pileArea, "Discard");
  discardTemplate.SetActive(false);
  auto& pile = pileArea.AddComponent<TableHandler>();
  pile.cardRef = &discardTemplate;

  auto& arrows = Element(table, "Direction", {0, 20}, {420, 420});
  GameObject* indicators[2];
  for (int i = 0; i < 2; ++i) {
    auto& arrow = Element(arrows, i == 0 ? "ArrowBack" : "ArrowForward", {}, {420, 420});
    auto& image = Picture(arrow, "UI/Arrow");
    image.color = {1, 1, 1, 0.1f};
    // Both arrows use the same picture; a negative x scale mirrors this one for the opposite
    // direction. Only the forward arrow, index 1, starts out visible.
    if (i == 0) arrow.Rect().localScale = {-1, 1, 1};
    arrow.SetActive(i == 1);
    indicators[i] = &arrow;
  }
  arrows.SetSiblingIndex(1);  // behind the piles
  auto& direction = arrows.AddComponent<PlayDirectionHandler>();
  direction.indicators[0] = indicators[0];
  direction.indicators[1] = indicators[1];

  // The wild rule's badge, in the table's top right corner, clear of every seat.
  auto& marker = Element(table, "WildRule", {-120, -40}, {200, 44});
  // Anchored to the top right corner, so the negative offsets above lead inward from it.
  marker.Rect().anchorMin = marker.Rect().anchorMax = {1, 1};
  auto& badge = Element(marker, "Badge", {}, {200, 44});
  Picture(badge, "").color = {0.04f, 0.07f, 0.13f, 0.75f};
  auto& badgeLabel = Label(Element(badge, "Label", {}, {190, 40}), "WILD DEUCES", 20);
  badgeLabel.color = {0.89f, 0.81f, 0.44f, 1};
  badgeLabel.bold = true;
  badge.SetActive(false);
  // The component sits on the marker, which stays active, and not on the badge: hiding the badge
  // then does not switch off the component that controls it.
  marker.AddComponent<WildRuleMarker>().badge = &badge;

  // Filled in seat order, so a player's place in the list equals its seatIndex. The replay
  // recorder writes its seats in this order and records only when there are four.
  std::vector<Player*> players;
  for (int seat = 0; seat < 4; ++seat) players.push_back(&BuildSeat(table, seat));

  auto& rulesObject = world.Create("GameRulesManager", &canvas);
  auto& rules = rulesObject.AddComponent<GameRulesManager>();
  rules.pick = &pick;
  auto& timerObject = world.Create("TimerHandler", &canvas);
  timerObject.AddComponent<TimerHandler>();
  auto& controllerObject = world.Create("GameController", &canvas);
  auto& controller = controllerObject.AddComponent<GameController>();
  controller.players = players;
  // CardElement gave the deck its CardVisibility, so this lookup finds one.
  controller.deck = deckObject.GetComponent<CardVisibility>();
  controller.deckEffect = &glow;
  controller.tablePanel = &table;

  if (decorate) decorate(canvas);
  // Must stay last: waking the canvas earlier would start components whose pointers to players,
  // piles or indicators are not yet set.
  canvas.SetActive(true);
}

}  // namespace quorrel
