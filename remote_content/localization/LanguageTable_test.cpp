/*
 * Runs the parser over small tables and compares the entries exactly, but the warnings only by
 * number, so their wording can change freely. Separate tests cover the size limit and the
 * conversion of line breaks.
 */
#include "remote_content/localization/LanguageTable.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

struct TableCase {
  const char* what;
  const char* text;
  std::map<std::string, std::string, std::less<>> entries;
  std::size_t warnings;
};

// Found by the test library through its name and signature; a failing case is then printed by its
// description.
void PrintTo(const TableCase& c, std::ostream* out) { *out << c.what; }

class LanguageTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(LanguageTableTest, ReadsTheEntriesItCanAndReportsTheRest) {
  const TableCase& c = GetParam();
  const LanguageTable table = ParseLanguageTable(c.text);
  EXPECT_EQ(table.entries, c.entries) << c.what;
  EXPECT_EQ(table.warnings.size(), c.warnings) << c.what;
}

// In the case with two empty texts, "A=" has nothing after the sign, while "B==x" has an empty
// second piece and its "x" is the ignored third one.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageTableTest,
    ::testing::Values(
        TableCase{"only the first two pieces count", "title=Hello=World\n", {{"title", "Hello"}}, 0},
        TableCase{"carriage returns before line feeds go", "PLAY=JOUER\r\nYES=OUI\r\n", {{"PLAY", "JOUER"}, {"YES", "OUI"}}, 0},
        TableCase{"a last line without a line feed counts", "A=1\nB=2", {{"A", "1"}, {"B", "2"}}, 0},
        TableCase{"an empty text is skipped", "A=\nB==x\n", {}, 2},
        TableCase{"a line without = is skipped", "just words\nA=1\n", {{"A", "1"}}, 1},
        TableCase{"comments and blank lines are quiet", "# heading\n\n\nA=1\n", {{"A", "1"}}, 0},
        TableCase{"a repeated key: the last one wins", "A=1\nA=2\n", {{"A", "2"}}, 1},
        TableCase{"bytes that are not UTF-8 stay bytes", "K=\xff\xfe\n", {{"K", "\xff\xfe"}}, 0}));

TEST(LanguageTableTest, AnOversizedTableIsRefusedWhole) {
  // The filler alone is already one byte over the limit. The valid first line shows that nothing
  // is kept from such a table, not even what comes before the limit.
  const std::string huge(kMaxLanguageTableBytes + 1, 'x');
  const LanguageTable table = ParseLanguageTable("A=1\n" + huge);
  EXPECT_TRUE(table.entries.empty());
  EXPECT_EQ(table.warnings.size(), 1U);
}

TEST(LanguageTableTest, LineBreaksAreWrittenAsBackslashN) {
  EXPECT_EQ(LabelTextOf("Line1\\nLine2"), "Line1\nLine2");
  EXPECT_EQ(LanguageKeyOf("Line1\nLine2"), "Line1\\nLine2");
  // The round trip covers two breaks in a row and one at the very end.
  EXPECT_EQ(LabelTextOf(LanguageKeyOf("a\n\nb\n")), "a\n\nb\n");
}

}  // namespace
}  // namespace quorrel
