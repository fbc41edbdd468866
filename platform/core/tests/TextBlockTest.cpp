// Verifies the splitting and joining rules documented above SplitTextBlock and JoinTextBlock.
#include "platform/core/TextBlock.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One input and the block expected from it when SplitTextBlock is called with the text alone, so
// neither the limits nor TRowSplit can be tested through this table.
struct TSplitCase
{
    const char *Name;
    std::string Text;
    // The outer list holds rows and the inner ones cells, so {} is no row at all, while {{""}} is
    // one row with one empty cell.
    TTextBlock Rows;
};

// Whether a text holds a line end decides which group of rules a case tests: "7 " stays whole as
// {"7 "}, but the same characters as the first row of "7 \n- 7\n7;\n" give {"7"}. Adding a final
// "\n" to a case of the last group would therefore change its expected rows.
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
    {"spaces only is one empty cell", "    \n", {{""}}},
    {"other white space is not a space", "1\v2\f3", {{"1\v2\f3"}}},

    // Rows decide their rule each on their own.
    {"mixed rules", "1\t2\n3;4\n5 6\n", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
    {"ragged rows", "1 2 3\n4\n", {{"1", "2", "3"}, {"4"}}},
    {"rows of a block split whatever they hold", "7 \n- 7\n7;\n", {{"7"}, {"-", "7"}, {"7", ""}}},

    // A single text, with no line end, stays whole unless it splits into two cells or more.
    {"spaces only stay as they are", "    ", {{"    "}}},
    {"a number and a space stays whole", "7 ", {{"7 "}}},
    {"spaces before a number stay", "  7", {{"  7"}}},
    {"two numbers split", " 7  8 ", {{"7", "8"}}},
    {"a sign apart from its digits stays whole", "- 7", {{"- 7"}}},
    {"a plus apart from its digits stays whole", "+ 7", {{"+ 7"}}},
    {"a prefix apart from its digits stays whole", "$ 1F", {{"$ 1F"}}},
    {"0x apart from its digits stays whole", "0x 1F", {{"0x 1F"}}},
    {"x apart from its digits stays whole", "x 1f", {{"x 1f"}}},
    {"a sign and a prefix apart from the digits", "-$ 10", {{"-$ 10"}}},
    {"a sign alone among numbers keeps the text whole", "1 - 2", {{"1 - 2"}}},
    {"a sign at the end keeps the text whole", "1 2 -", {{"1 2 -"}}},
    {"a sign with its digits splits", "1 -2", {{"1", "-2"}}},
    {"a zero before a prefixed number splits", "0 x10", {{"0", "x10"}}},
    {"a word that begins like a prefix splits", "xy 5", {{"xy", "5"}}},
    {"one number and a ; stays whole", "7;", {{"7;"}}},
    {"spaces around a lone ; stay", " ; ", {{" ; "}}},
    {"; between nothing stays whole", ";;", {{";;"}}},
    {"one filled piece of several stays whole", "; 7 ;", {{"; 7 ;"}}},
    {"a sign apart at ; splits", "-;7", {{"-", "7"}}},
    {"; with too few pieces does not fall back to spaces", "1 2;", {{"1 2;"}}},
    {"a tab splits whatever the pieces hold", "7 \t", {{"7 ", ""}}},
    {"other white space is no line end", "7\v", {{"7\v"}}},
    {"non-ASCII texts pass through", "\xD0\xB0 \xD0\xB1", {{"\xD0\xB0", "\xD0\xB1"}}},
};

TEST(SplitTextBlock, FollowsEveryRule)
{
    for (const TSplitCase &Case : SplitCases) {
        // All cases share one expectation, so the trace is what tells which of them failed.
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(SplitTextBlock(Case.Text), Case.Rows);
    }
}

TEST(SplitTextBlock, StopsAtTheLimits)
{
    const std::string Text = "1 2 3\n4;5;6\n7\t8\t9\n10\n";
    // The limits are rows first, then cells in a row: 2, 2 keeps the first two of four rows and
    // drops the third cell of each. The parentheses around the expected block are needed because
    // the macro would take the commas within its braces as separating arguments.
    EXPECT_EQ(SplitTextBlock(Text, 2, 2), (TTextBlock{{"1", "2"}, {"4", "5"}}));
    EXPECT_EQ(SplitTextBlock(Text, 0, 5), TTextBlock{});
    // A limit of no cells still counts rows: four rows come back, each with no cell, which differs
    // from a row with one empty cell.
    EXPECT_EQ(SplitTextBlock(Text, 4, 0), (TTextBlock{{}, {}, {}, {}}));
    // A row limit above the number of rows adds none: two line ends give two rows, not five.
    EXPECT_EQ(SplitTextBlock("\n\n", 5, 0), (TTextBlock{{}, {}}));
    // Whether a single text splits is decided on all of it, not on the cells that fit.
    EXPECT_EQ(SplitTextBlock("7 8", 1, 1), (TTextBlock{{"7"}}));
    // The "-" has no digits, so the text stays whole and its one cell fits the limit. Splitting
    // first and cutting afterwards would give "7".
    EXPECT_EQ(SplitTextBlock("7 -", 1, 1), (TTextBlock{{"7 -"}}));
    EXPECT_EQ(SplitTextBlock("7 ", 1, 0), (TTextBlock{{}}));
}

TEST(JoinTextBlock, TabsBetweenCellsAndALineEndAfterEveryRow)
{
    EXPECT_EQ(JoinTextBlock({}), "");
    EXPECT_EQ(JoinTextBlock({{"1"}}), "1\n");
    // The line end is what tells one empty cell from no rows, which join to an empty text.
    EXPECT_EQ(JoinTextBlock({{""}}), "\n");
    EXPECT_EQ(JoinTextBlock({{"1", "", "-3"}, {"4", "5", "6"}}), "1\t\t-3\n4\t5\t6\n");
}

TEST(JoinTextBlock, ReadsBackAsItWas)
{
    // Each block reads back by the ordinary rules too. Rows of two cells hold a tab, which wins
    // over the ";" and spaces in "a;b" and "c d"; the single-column blocks have no cell with a
    // space or ";".
    const TTextBlock Blocks[] = {
        {{"1", "2"}, {"3", "4"}},
        {{"", ""}, {"", "5"}},
        {{" 1", "2 "}, {"a;b", "c d"}},
        {{"1"}, {""}, {"-2147483648"}},
        {{"7"}},
        {{""}},
    };
    for (const TTextBlock &Block : Blocks) {
        // The final line end matters for {{"7"}}: it is joined as "7\n" and so read as a row of a
        // block, not as a single text.
        const std::string Text = JoinTextBlock(Block);
        SCOPED_TRACE(Text);
        EXPECT_EQ(SplitTextBlock(Text), Block);
        // The limits are given only to reach the fourth argument; 10 by 10 is more than any block
        // here needs.
        EXPECT_EQ(SplitTextBlock(Text, 10, 10, TRowSplit::AtTabs), Block);
    }
}

// A single column is read back only at its tabs: by the rules its spaces and ";" would split it.
TEST(JoinTextBlock, ReadsAColumnBackAtTabsAlone)
{
    const TTextBlock Blocks[] = {
        {{"1 0"}},
        {{"a;b"}, {" 2 "}, {" "}},
        {{"1 000"}, {""}, {"-5"}},
    };
    for (const TTextBlock &Block : Blocks) {
        const std::string Text = JoinTextBlock(Block);
        SCOPED_TRACE(Text);
        EXPECT_EQ(SplitTextBlock(Text, 10, 10, TRowSplit::AtTabs), Block);
        // Every block added here needs a cell that the ordinary rules alter, such as "1 0", which
        // they split into "1" and "0". A column of plain numbers would read back equal and fail
        // this check.
        EXPECT_NE(SplitTextBlock(Text), Block);
    }
    // Splitting at tabs alone changes nothing about line ends: CR LF is still one, and the lone LF
    // after it makes a row with one empty cell.
    EXPECT_EQ(SplitTextBlock("1 2\t3;4\r\n\n", 10, 10, TRowSplit::AtTabs),
              (TTextBlock{{"1 2", "3;4"}, {""}}));
    // The limits hold in this mode as well: the cell "3" and the row "4 5" are dropped, and "1 2"
    // is kept with its space.
    EXPECT_EQ(SplitTextBlock("1 2\t3\n4 5\n", 1, 1, TRowSplit::AtTabs), (TTextBlock{{"1 2"}}));
}

} // namespace
