// The daily tasks' titles and the challenges' titles, descriptions and rules are data of the code,
// not template labels: each needs an entry in every shipped table, or the player reads it in
// English.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Resources.h"
#include "progression/events/EventCatalogue.h"
#include "progression/tasks/DailyTaskPool.h"
#include "remote_content/localization/LanguageTable.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/ShippedLanguages.h"

namespace quorrel {
namespace {

std::set<std::string> ShownTexts() {
  std::set<std::string> texts;
  for (const auto& [id, task] : BuildTaskPool()) texts.insert(task.Title);
  for (std::int32_t id = 0; id < kChallengeCount; ++id) {
    const ChallengeInfo* challenge = CatalogueChallenge(id);
    texts.insert({challenge->Title, challenge->Description, challenge->Rules});
  }
  return texts;
}

TEST(ShownTextsTest, EveryTaskAndChallengeTextHasAnEntryInEveryShippedTable) {
  const std::set<std::string> texts = ShownTexts();
  ASSERT_GT(texts.size(), 40U);
  for (const ShippedLanguage& language : ShippedLanguages()) {
    if (language.code == kDefaultLanguage) continue;
    std::ifstream file(engine::Resources::DefaultAssetDir() / (LocalizationController::TablePath(language.code) + ".txt"));
    std::stringstream content;
    content << file.rdbuf();
    const LanguageTable table = ParseLanguageTable(content.str());
    std::string missing;
    for (const std::string& text : texts) {
      if (!table.entries.contains(text)) missing += "\n  " + text;
    }
    EXPECT_EQ(missing, "") << "missing from gametext-" << language.code << ":";
  }
}

}  // namespace
}  // namespace quorrel
