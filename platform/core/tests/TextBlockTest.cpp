// Verifies the splitting and joining rules documented above SplitTextBlock and JoinTextBlock.
#include "platform/core/TextBlock.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One input and the rows expected from it under the default rules and without limits. Name appears
// in the trace when the case fails.
struct TSplitCase
{
    const char *Name;
    std::string Text;
    TTextBlock Rows;
};

// An expected {} means no rows, while {{""}} means one row holding one empty cell. Line ends are
// taken from the left, so in "1\n\r2" the LF closes the first row and the CR then closes an empty
// one, while "\r\n" is consumed as a pair.
const TSplitCase SplitCases[] = {
    // Rows.
    {"empty text is no rows", "", {}},
    {"one row without a line end", "1 2", {{"1", "2"}}},
    {"a final LF makes no empty row", "1\n", {{"1"}}},
    {"LF", "1\n2", {{"1"}, {"2"}}},
    {"CR LF", "1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
    {"lone CR", "1\r2\r", {{"1"}, {"2"}}},
    {"CR then LF at the end is one line end", "1\r\n", {{"1"}}},
    {"LF CR is two line ends", "1\n\r2", {{"1"}, {""}, {"2"}}},
    {"CR LF twice is one empty row", "1\r\n\r\n2", {{"1"}, {""}, {"2"}}},
    {"CR LF at the start is one empty row", "\r\n2", {{""}, {"2"}}},
    {"an empty line is one empty cell", "1\n\n3\n", {{"1"}, {""}, {"3"}}},
    {"a line end alone is one empty cell", "\n", {{""}}},
    {"two final line ends make one empty row", "1\n\n", {{"1"}, {""}}},

    // Tabs.
    {"tabs keep the pieces as they are", " 1\t2 \t 3 ", {{" 1", "2 ", " 3 "}}},
    {"an empty piece between tabs", "1\t\t3", {{"1", "", "3"}}},
    {"a trailing tab ends in an empty piece", "1\t", {{"1", ""}}},
    {"a tab wins over ; and spaces", "1;2\t3 4", {{"1;2", "3 4"}}},
    {"tab alone", "\t", {{"", ""}}},

    // Semicolons.
    {"; with spaces around", "1; 2 ;3", {{"1", "2", "3"}}},
    {"an empty middle piece", "1;;3", {{"1", "", "3"}}},
    {"spaces only between ; is empty", "1;   ;3", {{"1", "", "3"}}},
    {"a trailing ;", "1;2;", {{"1", "2", ""}}},
    {"; wins over spaces, inner spaces kept", "1 2; 3", {{"1 2", "3"}}},

    // Spaces.
    {"runs of spaces", "1   -2  3", {{"1", "-2", "3"}}},
    {"leading and trailing spaces ignored", "   7  8   ", {{"7", "8"}}},
    {"spaces only is one empty cell", "    ", {{""}}},
    {"other white space is not a space", "1\v2\f3", {{"1\v2\f3"}}},

    // Rows decide their rule each on their own.
    {"mixed rules", "1\t2\n3;4\n5 6\n", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
    {"ragged rows", "1 2 3\n4\n", {{"1", "2", "3"}, {"4"}}},
    {"non-ASCII texts pass through", "\xD0\xB0 \xD0\xB1", {{"\xD0\xB0", "\xD0\xB1"}}},
};

TEST(SplitTextBlock, FollowsEveryRule)
{
    for (const TSplitCase &Case : SplitCases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(SplitTextBlock(Case.Text), Case.Rows);
    }
}

TEST(SplitTextBlock, StopsAtTheLimits)
{
    const std::string Text = "1 2 3\n4;5;6\n7\t8\t9\n10\n";
    // Both limits cut here: the last two rows are dropped, and so is the third cell of each row
    // kept. The outer parentheses stop the macro from taking the commas between the braces as
    // argument separators.
    EXPECT_EQ(SplitTextBlock(Text, 2, 2), (TTextBlock{{"1", "2"}, {"4", "5"}}));
    EXPECT_EQ(SplitTextBlock(Text, 0, 5), TTextBlock{});
    // A limit of no cells still keeps the rows, each of them empty. The four rows pass through the
    // splitting by spaces, semicolons, tabs and spaces again, so each way of splitting has to
    // respect it.
    EXPECT_EQ(SplitTextBlock(Text, 4, 0), (TTextBlock{{}, {}, {}, {}}));
    // For blank rows the limit outranks the rule that gives them one empty cell.
    EXPECT_EQ(SplitTextBlock("\n\n", 5, 0), (TTextBlock{{}, {}}));
}

TEST(JoinTextBlock, TabsBetweenCellsAndALineEndAfterEveryRow)
{
    EXPECT_EQ(JoinTextBlock({}), "");
    EXPECT_EQ(JoinTextBlock({{"1"}}), "1\n");
    // One empty cell still writes its line end, which is what tells it apart from a block without
    // rows.
    EXPECT_EQ(JoinTextBlock({{""}}), "\n");
    EXPECT_EQ(JoinTextBlock({{"1", "", "-3"}, {"4", "5", "6"}}), "1\t\t-3\n4\t5\t6\n");
}

TEST(JoinTextBlock, ReadsBackAsItWas)
{
    // These blocks survive both ways of reading. Rows of two cells contain a tab, which outranks
    // the spaces and semicolons inside them, and the single-column cells contain neither.
    const TTextBlock Blocks[] = {
        {{"1", "2"}, {"3", "4"}},
        {{"", ""}, {"", "5"}},
        {{" 1", "2 "}, {"a;b", "c d"}},
        {{"1"}, {""}, {"-2147483648"}},
        {{"7"}},
        {{""}},
    };
    for (const TTextBlock &Block : Blocks) {
        const std::string Text = JoinTextBlock(Block);
        SCOPED_TRACE(Text);
        EXPECT_EQ(SplitTextBlock(Text), Block);
        // The limits are larger than any of these blocks, so they cut nothing; they are given only
        // to reach the last parameter.
        EXPECT_EQ(SplitTextBlock(Text, 10, 10, TRowSplit::AtTabs), Block);
    }
}

// A single column is read back only at its tabs: by the rules its spaces and ";" would split it.
TEST(JoinTextBlock, ReadsAColumnBackAtTabsAlone)
{
    // Each block has a cell that the default rules would alter: "1 0" and "1 000" would become two
    // cells, as would "a;b", and " 2 " would lose its spaces.
    const TTextBlock Blocks[] = {
        {{"1 0"}},
        {{"a;b"}, {" 2 "}, {" "}},
        {{"1 000"}, {""}, {"-5"}},
    };
    for (const TTextBlock &Block : Blocks) {
        const std::string Text = JoinTextBlock(Block);
        SCOPED_TRACE(Text);
        EXPECT_EQ(SplitTextBlock(Text, 10, 10, TRowSplit::AtTabs), Block);
        // Shows that the choice of AtTabs matters for these blocks, since the default rules give a
        // different result.
        EXPECT_NE(SplitTextBlock(Text), Block);
    }
    // The CR LF closes the first row, and the LF after it closes an empty row, which is one empty
    // cell in this mode too.
    EXPECT_EQ(SplitTextBlock("1 2\t3;4\r\n\n", 10, 10, TRowSplit::AtTabs),
              (TTextBlock{{"1 2", "3;4"}, {""}}));
    // The limits hold in this mode as well: one row is read, and only its first piece is kept,
    // with its inner space.
    EXPECT_EQ(SplitTextBlock("1 2\t3\n4 5\n", 1, 1, TRowSplit::AtTabs), (TTextBlock{{"1 2"}}));
}

} // namespace
