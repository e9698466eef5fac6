/*
 * Tests the mode selection screen through its real templates: what is preselected, what the hint
 * says, and what Play and Close leave in the match settings. The fixture opens the screen with a
 * callback that counts plays, so a test can tell a started match from a closed screen. The last
 * test looks at the toggle group by itself, whose index results the screen relies on.
 */
#include "shell/modes/GameModeSelectionUI.h"

#include "shell/testing/MenuTestDevice.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

class ModeSelectionTest : public testing::MenuTestDevice {
 protected:
  MatchSettings& match = MatchSettings::Current();
  int plays = 0;

  // The callback is set straight after creation, as an opener would do it. The 0.2 s that follow
  // let Start run, so the preselection is in place before a test looks at it.
  GameModeSelectionUI& Open(ModeType type) {
    GameModeSelectionUI* screen = GameModeSelectionUI::ShowUI(type);
    EXPECT_NE(screen, nullptr);
    screen->onPlayCallback = [this] { ++plays; };
    harness.Advance(0.2);
    return *screen;
  }
  bool IsOn(std::string_view toggle) {
    engine::GameObject* object = harness.Find(toggle);
    const engine::Toggle* shown = object ? object->GetComponent<engine::Toggle>() : nullptr;
    EXPECT_NE(shown, nullptr) << toggle;
    return shown && shown->IsOn();
  }
};

TEST_F(ModeSelectionTest, EachKindHasItsOwnTemplate) {
  EXPECT_EQ(GameModeSelectionUI::TemplatePath(ModeType::AllType), "Prefabs/UI/GameModeSelectionUI_AllType");
  EXPECT_EQ(GameModeSelectionUI::TemplatePath(ModeType::GameTypeOnly), "Prefabs/UI/GameModeSelectionUI_GameTypeOnly");
  OpenMenu();
  GameModeSelectionUI& all = Open(ModeType::AllType);
  EXPECT_NE(all.teamGroup, nullptr);
  EXPECT_TRUE(IsOn("Solo"));  // solo preselected
  Press("Close");
  EXPECT_EQ(Open(ModeType::GameTypeOnly).teamGroup, nullptr);
}

TEST_F(ModeSelectionTest, DefaultGameModePreselectsTheRuleAndOutOfRangePlaysClassic) {
  // Indexes 0 and 1 each switch on their own toggle. 2 and -1 match none, so both toggles stay
  // off, yet the hint and the match must still be classic.
  const struct {
    int defaultGameMode;
    bool classicOn, wildOn, wildPlayed;
  } cases[] = {
      {0, true, false, false},
      {1, false, true, true},
      {2, false, false, false},
      {-1, false, false, false},
  };
  OpenMenu();
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.defaultGameMode);
    GameModeSelectionUI::DefaultGameMode() = entry.defaultGameMode;
    // Both settings start out opposite to the expected result, so the checks after Play pass only
    // if it really wrote them. For index 0, for example, the wild rule starts on and must end up
    // off.
    match.IsWildCardEnabled = !entry.wildPlayed;
    match.Is2v2 = true;
    Open(ModeType::AllType);
    EXPECT_EQ(IsOn("Classic"), entry.classicOn);
    EXPECT_EQ(IsOn("Wild"), entry.wildOn);
    EXPECT_EQ(TextOf("RuleHint"), entry.wildPlayed ? GameModeSelectionUI::kWildHint : GameModeSelectionUI::kClassicHint)
        << "the hint describes the rule that will be played";
    Press("Play");
    EXPECT_EQ(match.IsWildCardEnabled, entry.wildPlayed);
    EXPECT_FALSE(match.Is2v2);
    EXPECT_EQ(GameModeSelectionUI::Instance(), nullptr);
  }
  EXPECT_EQ(plays, 4);
}

TEST_F(ModeSelectionTest, TheHintFollowsTheRuleTheyPick) {
  OpenMenu();
  GameModeSelectionUI::DefaultGameMode() = GameModeSelectionUI::kClassic;
  Open(ModeType::GameTypeOnly);
  EXPECT_EQ(TextOf("RuleHint"), GameModeSelectionUI::kClassicHint);
  Press("Wild");
  EXPECT_EQ(TextOf("RuleHint"), GameModeSelectionUI::kWildHint);
  Press("Classic");
  EXPECT_EQ(TextOf("RuleHint"), GameModeSelectionUI::kClassicHint);
}

// Both settings begin as true and the player picks the opposite for each, so a Close that stored
// the choice would turn them false.
TEST_F(ModeSelectionTest, CloseKeepsTheSettingsAndSkipsThePlayAction) {
  OpenMenu();
  match.IsWildCardEnabled = true;
  match.Is2v2 = true;
  Open(ModeType::AllType);
  Press("Classic");
  Press("Solo");
  Press("Close");
  EXPECT_TRUE(match.IsWildCardEnabled);
  EXPECT_TRUE(match.Is2v2);
  EXPECT_EQ(plays, 0);
  EXPECT_EQ(GameModeSelectionUI::Instance(), nullptr);
}

TEST_F(ModeSelectionTest, ASecondPlayWhileClosingDoesNotPlayAgain) {
  OpenMenu();
  Open(ModeType::GameTypeOnly);
  // Both taps are sent before the harness moves time on, so the second one reaches a screen that
  // is already closing. Its result is left unchecked, as the play count decides the test.
  ASSERT_TRUE(harness.Tap("Play"));
  harness.Tap("Play");  // still fading out
  harness.Advance(0.3);
  EXPECT_EQ(plays, 1);
}

TEST_F(ModeSelectionTest, TheGroupIsAddressedByIndexAndReadsZeroWhenNotShown) {
  OpenMenu();
  GameModeSelectionUI& screen = Open(ModeType::AllType);
  ToggleGroupExtended& group = *screen.modeGroup;
  std::vector<int> changes;
  // This replaces the handler the screen installed, so the hint no longer follows the toggles in
  // this test.
  group.OnToggleChange = [&](int index) { changes.push_back(index); };

  Press("Wild");
  EXPECT_EQ(group.GetActive(), 1);
  Press("Wild");  // a tap never switches the chosen one off
  EXPECT_EQ(group.GetActive(), 1);
  group.SetActive(0);
  EXPECT_EQ(group.GetActive(), 0);
  // The 1 comes from the first press and the 0 from SetActive, so a change made in code is
  // reported too. The repeated press on Wild adds no entry.
  EXPECT_EQ(changes, (std::vector<int>{1, 0}));

  // An index past the last toggle switches them all off. GetActive then gives 0, the same as for
  // the first toggle, and AnyTogglesOn is what tells the two cases apart.
  group.SetActive(7);
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_EQ(group.GetActive(), 0);

  group.SetActive(1);
  // Index 1 is chosen, but a hidden group reads as 0. The choice must therefore be read while the
  // screen is still active, as Play does before it closes.
  screen.gameObject().SetActive(false);
  EXPECT_EQ(group.GetActive(), 0);  // not on screen
}

}  // namespace
}  // namespace quorrel
