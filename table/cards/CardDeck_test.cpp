/*
 * Checks the cards from the pack file to the draw pile: parsing and its refusals, the exact
 * shuffle order, drawing and returning, and restoring a pile from its codes. Most tests use a
 * TestTable, whose deck holds the shipped pack. Shuffle tests set the PseudoRandom seed first,
 * because the expected orders depend on it.
 */
#include "table/cards/CardDeck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

#include "table/cards/PseudoRandom.h"
#include "table/cards/ReferenceDeck.h"
#include "table/testing/TestTable.h"

namespace quorrel {
namespace {

using testing::TestTable;

std::vector<std::string> Codes(const CardDeck::Cards& cards) {
  std::vector<std::string> codes;
  for (const Card* card : cards) codes.push_back(card->name);
  return codes;
}

// Builds a pack of valid, distinct cards, so that only the count can be at fault. Faces run 1 to
// 13 and suits 0 to 3, each starting over: C22 gets face 10 and suit 2.
std::string PackOf(int count) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < count; ++i) list.push_back({{"name", "C" + std::to_string(i)}, {"face", i % 13 + 1}, {"suit", i % 4}});
  return list.dump();
}

TEST(ReferenceDeck, TheShippedPackIsFiftyTwoCardsSuitBySuitAceToKing) {
  engine::Harness harness{{.name = "pack"}};
  engine::DeviceScope scope(harness.device());
  const auto& pack = DeviceReferenceDeck();
  ASSERT_TRUE(pack) << pack.error().message;
  const auto& cards = pack.value();
  ASSERT_EQ(cards.size(), 52u);
  const std::string labels[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  const std::string letters = "SCDH";
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const Card& card = cards[i];
    const auto suit = static_cast<std::int32_t>(i / 13);
    // Thirteen cards to a suit: index 27 is 27 / 13 = 2, the letter D, and 27 % 13 = 1, the label
    // 2, so "2D", a red card with face 2.
    EXPECT_EQ(card.name, labels[i % 13] + letters[i / 13]);
    EXPECT_EQ(card.face, static_cast<std::int32_t>(i % 13 + 1));
    EXPECT_EQ(static_cast<std::int32_t>(card.suit), suit);
    EXPECT_EQ(card.color, suit < 2 ? CardColor::Black : CardColor::Red);
    EXPECT_EQ(card.image, "Cards/" + card.name);
  }
  EXPECT_EQ(&DeviceReferenceDeck().value()[0], &cards[0]);  // loaded once, the same objects
}

TEST(ReferenceDeck, RefusesABrokenPackNamingThePath) {
  const struct {
    std::string text;
    std::string complaint;
  } cases[] = {
      {"[{\"name\": \"AS\"", "not valid JSON"},
      {"{\"cards\": []}", "expected a list"},
      {R"([{"face": 1, "suit": 0}])", "card 0: needs a non-empty \"name\""},
      {R"([{"name": "", "face": 1, "suit": 0}])", "card 0: needs a non-empty \"name\""},
      {R"([{"name": "X", "face": 0, "suit": 0}])", "card 0: \"face\" must be"},
      {R"([{"name": "X", "face": 14, "suit": 0}])", "card 0: \"face\" must be"},
      {R"([{"name": "X", "face": 1.5, "suit": 0}])", "card 0: \"face\" must be"},
      {R"([{"name": "X", "face": 1, "suit": 4}])", "card 0: \"suit\" must be"},
      {R"([{"name": "X", "face": 1, "suit": -1}])", "card 0: \"suit\" must be"},
      {R"([{"name": "X", "face": 1, "suit": 0}, {"name": "X", "face": 2, "suit": 1}])", "card 1: the code \"X\" is used twice"},
      {PackOf(22), "holds 22 cards; a table needs at least 23"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseReferenceDeck(c.text, "Data/Pack");
    ASSERT_FALSE(parsed) << c.text;
    // The message must start its complaint right after the path, so the text searched for joins
    // the two.
    EXPECT_NE(parsed.error().message.find("Data/Pack: " + c.complaint), std::string::npos) << parsed.error().message;
  }
  // The smallest pack that is accepted, one card more than the last refused case.
  EXPECT_TRUE(ParseReferenceDeck(PackOf(23), "Data/Pack"));
}

TEST(ReferenceDeck, AMissingFileLeavesTheTableWithoutCardsAndSaysSo) {
  // The process id in the name keeps test runs at the same time out of each other's directories.
  const auto dir = std::filesystem::temp_directory_path() / ("quorrel-nopack-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "assets");
  {
    // The asset directory exists but is empty. The device lives in this inner block so that it is
    // gone before its directories are removed.
    engine::Device device({.name = "nopack", .dataDir = dir / "data", .assetDir = dir / "assets", .randomSeed = 1, .echoLog = false});
    engine::DeviceScope scope(device);
    auto& object = device.GetWorld().Create("Deck");
    auto& deck = object.AddComponent<CardDeck>();
    // The status is read right after AddComponent, with no step in between, so the deck has to
    // have woken by then.
    ASSERT_FALSE(deck.ReferenceDeckStatus());
    EXPECT_NE(deck.ReferenceDeckStatus().error().message.find("Data/ReferenceDeck"), std::string::npos);
    EXPECT_TRUE(device.GetLog().Contains("The table has no cards"));
    const auto dealt = deck.InitDeck();
    EXPECT_FALSE(dealt);
    // InitDeck clears the pile before it fails, so no half-filled pile can be dealt from.
    EXPECT_TRUE(deck.Deck.empty());
  }
  std::filesystem::remove_all(dir);
}

TEST(CardDeckShuffle, ExchangesEachPositionWithOneDrawnFromTheWholeList) {
  TestTable t;
  // From seed 0 the draws over four cards are 1, 2, 1, 2: the third step swaps back into a
  // position already visited, which a Fisher-Yates shuffle never does.
  CardDeck::Cards cards = t.CardsOf({"AS", "2S", "3S", "4S"});
  PseudoRandom::SetSeed(0);
  CardDeck::Shuffle(cards);
  // Step by step: swapping 0 and 1 gives 2S AS 3S 4S, 1 and 2 gives 2S 3S AS 4S, 2 and 1 gives 2S
  // AS 3S 4S, and 3 and 2 gives 2S AS 4S 3S.
  EXPECT_EQ(Codes(cards), (std::vector<std::string>{"2S", "AS", "4S", "3S"}));
  EXPECT_EQ(PseudoRandom::Seed(), 870078618);  // exactly one step per card
}

TEST(CardDeckShuffle, SameSeedSameOrderAndTheNegativeStepStaysInBounds) {
  TestTable t;
  CardDeck::Cards first = t.deck->deck;
  CardDeck::Cards second = t.deck->deck;
  PseudoRandom::SetSeed(-1498392781);  // the first draw is the most negative value
  CardDeck::Shuffle(first);
  const std::int32_t after = PseudoRandom::Seed();
  PseudoRandom::SetSeed(-1498392781);
  CardDeck::Shuffle(second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first[0], t.deck->deck[28]);
  // Stepping the generator 52 times by hand must land on the seed the shuffle left, which shows
  // one step per card for a full pack too.
  std::int32_t expected = -1498392781;
  for (int i = 0; i < 52; ++i) expected = PseudoRandom::Next(expected);
  EXPECT_EQ(after, expected);
  // Swaps only reorder, so 52 different pointers mean that no card was lost or doubled.
  EXPECT_EQ(std::set<const Card*>(first.begin(), first.end()).size(), 52u);
}

TEST(CardDeck, InitDeckRebuildsTheWholePackEveryTime) {
  TestTable t;
  ASSERT_EQ(CardDeck::Instance(), t.deck);
  PseudoRandom::SetSeed(0);
  ASSERT_TRUE(t.deck->InitDeck());
  const CardDeck::Cards firstDeal = t.deck->Deck;
  // The expected order comes from shuffling a copy of the reference deck with the same seed, which
  // shows that InitDeck starts from reference order and draws nothing extra.
  CardDeck::Cards expected = t.deck->deck;
  PseudoRandom::SetSeed(0);
  CardDeck::Shuffle(expected);
  EXPECT_EQ(firstDeal, expected);
  // Ten cards are taken out so that the next InitDeck has to refill the pile; shuffling what is
  // left would give 42.
  for (int i = 0; i < 10; ++i) ASSERT_NE(t.deck->PopCard(), nullptr);
  ASSERT_TRUE(t.deck->InitDeck());
  EXPECT_EQ(t.deck->Deck.size(), 52u);
  EXPECT_EQ(std::set<const Card*>(t.deck->Deck.begin(), t.deck->Deck.end()).size(), 52u);
}

TEST(CardDeck, DrawsFromTheTopAndTakesCardsBackAtTheBottomOnce) {
  TestTable t;
  ASSERT_TRUE(t.deck->SetDeck(std::vector<std::string>{"AS", "2S", "3S"}));
  EXPECT_EQ(t.deck->PopCard(), t.CardOf("3S"));
  t.deck->InsertCard(0, t.CardOf("3S"));
  t.deck->InsertCard(0, t.CardOf("2S"));  // already in the pile: ignored
  t.deck->InsertCard(99, t.CardOf("KH"));  // past the top: clamped onto it
  // From AS 2S 3S, drawing 3S and returning it at 0 gives 3S AS 2S; the second 2S is ignored, and
  // position 99 becomes 3, the end, so KH is on top.
  EXPECT_EQ(t.deck->SerializeDeck(), (std::vector<std::string>{"3S", "AS", "2S", "KH"}));
  std::vector<const Card*> drawn;
  while (const Card* card = t.deck->PopCard()) drawn.push_back(card);
  // Drawing takes from the back, so the cards come out in the reverse of the serialized order.
  EXPECT_EQ(drawn, t.CardsOf({"KH", "2S", "AS", "3S"}));
  EXPECT_EQ(t.deck->PopCard(), nullptr);
  EXPECT_TRUE(t.deck->SerializeDeck().empty());
}

TEST(CardDeck, LooksCodesUpExactly) {
  TestTable t;
  EXPECT_EQ(t.deck->GetCardFromReferenceDeck("AS"), t.deck->deck[0]);
  EXPECT_EQ(t.deck->GetCardFromReferenceDeck("10H")->face, 10);
  EXPECT_EQ(t.deck->GetCardFromReferenceDeck("QD")->suit, Suit::Diamond);
  // The lookup compares whole names: case and spaces count, the ace is "A" and not "1", and an
  // unknown code gives null and no error.
  for (const char* code : {"as", "AS ", "", "1S", "-2"}) EXPECT_EQ(t.deck->GetCardFromReferenceDeck(code), nullptr) << code;
}

TEST(CardDeck, ARestoredPileMatchesTheSavedOneOnAnotherDevice) {
  TestTable saving("saving");
  PseudoRandom::SetSeed(5);
  ASSERT_TRUE(saving.deck->InitDeck());
  // One card is drawn so that the saved pile is a part of the pack, as in the middle of a match.
  saving.deck->PopCard();
  const nlohmann::json sent = saving.deck->SerializeDeck();
  TestTable restoring("restoring");
  // Goes through JSON text and back, as a transmitted state would.
  ASSERT_TRUE(restoring.deck->SetDeck(nlohmann::json::parse(sent.dump())));
  EXPECT_EQ(restoring.deck->SerializeDeck(), saving.deck->SerializeDeck());
  // Names are compared here because each device has its own card objects; pointers can only be
  // compared within one device, as on the next line.
  EXPECT_EQ(restoring.deck->Deck.back()->name, saving.deck->Deck.back()->name);
  EXPECT_EQ(restoring.deck->Deck.front(), restoring.deck->GetCardFromReferenceDeck(sent[0].get<std::string>()));
  ASSERT_TRUE(restoring.deck->SetDeck(nlohmann::json()));  // missing: empty
  EXPECT_TRUE(restoring.deck->Deck.empty());
}

// Each list but the last starts with a valid card, so a restore that filled the pile as it went
// would be caught by the check after each refusal.
TEST(CardDeck, RefusesADamagedPileAndKeepsTheOneItHas) {
  TestTable t;
  ASSERT_TRUE(t.deck->SetDeck(std::vector<std::string>{"AS", "KH"}));
  const struct {
    std::string list;
    std::string complaint;
  } cases[] = {
      {R"(["2S", "ZZ", "3S"])", "unknown card code \"ZZ\""},
      {R"(["2S", "2s"])", "unknown card code \"2s\""},
      {R"(["2S", 5])", "unknown card code \"5\""},
      {R"(["2S", "3S", "2S"])", "\"2S\" is listed twice"},
      {R"({"D": ["2S"]})", "must be a list"},
  };
  for (const auto& c : cases) {
    const auto restored = t.deck->SetDeck(nlohmann::json::parse(c.list));
    ASSERT_FALSE(restored) << c.list;
    EXPECT_NE(restored.error().message.find(c.complaint), std::string::npos) << restored.error().message;
    EXPECT_EQ(t.deck->SerializeDeck(), (std::vector<std::string>{"AS", "KH"}));
  }
}

}  // namespace
}  // namespace quorrel
