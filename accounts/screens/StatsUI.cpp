/*
 * Fills the statistics page by copying StatsHandler's numbers into labels found by their path
 * below this object. Challenge titles come from a function kept per device, not per page, so it
 * can be installed before any page exists and is read again at each refresh.
 */
#include "accounts/screens/StatsUI.h"

#include "accounts/statistics/StatsHandler.h"
#include "common/StringFormatMethods.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace quorrel {

namespace {

// Device statics are looked up by type, so the title function gets a type of its own.
struct TitleSource {
  StatsUI::ChallengeTitle source;
};

// A missing object or one without a Text component is skipped, so a layout may leave out labels.
void SetText(engine::GameObject& root, const std::string& path, const std::string& text) {
  engine::GameObject* object = root.Find(path);
  if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr) label->text = text;
}

}  // namespace

void StatsUI::SetChallengeTitleSource(ChallengeTitle source) {
  engine::Device::Current().Static<TitleSource>().source = std::move(source);
}

void StatsUI::Refresh() {
  const StatsHandler* stats = StatsHandler::Instance();
  if (!stats) return;
  engine::GameObject& root = gameObject();
  const auto count = [](std::int32_t value) { return StringFormatMethods::CommaFormatted(value); };
  SetText(root, "PlayedS", count(stats->SinglePlayerPlayed));
  SetText(root, "Wons", count(stats->SinglePlayerWon));
  SetText(root, "PlayedM", count(stats->MultiplayerPlayed));
  SetText(root, "Wonm", count(stats->MultiplayerWon));
  SetText(root, "PlayedP", count(stats->PrivatePlayed));
  SetText(root, "Wonp", count(stats->PrivateWon));
  SetText(root, "PlayedL", count(stats->LanPlayed));
  SetText(root, "Wonl", count(stats->LanWon));
  const ChallengeTitle& titles = engine::Device::Current().Static<TitleSource>().source;
  for (int id = 0; id < kChallengeRows; ++id) {
    const std::string row = "Challenge" + std::to_string(id);
    // Calling an empty std::function throws, hence the check before use.
    if (titles) {
      if (const std::string title = titles(id); !title.empty()) SetText(root, row + "/Title", title);
    }
    // Looked up with find because id 3, say, may have no entry; "Challenge3/Played" and
    // "Challenge3/Won" then keep whatever text they show.
    if (const auto found = stats->EventsStats.find(id); found != stats->EventsStats.end()) {
      SetText(root, row + "/Played", count(found->second.played));
      SetText(root, row + "/Won", count(found->second.won));
    }
  }
}

}  // namespace quorrel
