#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// A block of cell texts as it travels through the clipboard: rows from the top, each a list of
// cell texts from the left. Rows may differ in length.
using TTextBlock = std::vector<std::vector<std::string>>;

// How a pasted row splits into cells: by the first rule below that applies to it, or at its
// tabs alone, for a block the grid copied itself, whose cells may hold spaces or ";". A matrix
// file is read by the rules too, with "," taken as ";" is in a row that has no ";" (a file
// saved as comma-separated values); a cell's text never holds a "," the conversion reads.
enum class TRowSplit {
    ByRules,
    AtTabs,
    ByFileRules,
};

// Splits a pasted text into rows of cell texts. The texts themselves are not converted.
//
// Rows end at a line end: LF, CR LF or a lone CR. A line end at the very end of the text does not
// start another row, so "1\n" is one row; an empty text is no rows at all.
//
// Each row is split by the first rule that applies to it:
//  - a row with a tab splits at every tab, and the pieces are kept exactly as they are (what a
//    spreadsheet copies): "1\t\t3" is "1", "", "3";
//  - otherwise a row with a ";" splits at every ";", and each piece loses the spaces around it:
//    "1; 2" is "1", "2", and "1;;3" is "1", "", "3";
//  - otherwise the row splits at runs of spaces, and spaces at its start and end are ignored:
//    " 1   2 " is "1", "2".
// A row that is empty or holds only spaces is one empty cell, so an empty cell copied alone, or
// in a column, pastes back as an empty cell. Spaces are code 32 only.
//
// A single text, with no line end and no tab, is read as it was typed unless it splits into two
// cells or more: at ";" only where two of its pieces or more hold more than spaces, at spaces only
// where it has two pieces or more and none of them is a sign or a hexadecimal prefix alone ("-",
// "+", "$", "x", "X", "0x", "0X", or a sign and a prefix). Otherwise it is one cell holding the
// text as it is, spaces included: "7 ", "  ", "- 7" and "7;" stay whole. So a paste never turns a
// text the conversion refuses into one it reads.
// With TRowSplit::AtTabs every row splits at its tabs only, its pieces kept as they are.
//
// At most MaxRows rows are split, each into at most MaxCells texts; what lies beyond is skipped.
TTextBlock SplitTextBlock(std::string_view Text,
                          std::size_t MaxRows = std::numeric_limits<std::size_t>::max(),
                          std::size_t MaxCells = std::numeric_limits<std::size_t>::max(),
                          TRowSplit Split = TRowSplit::ByRules);

// The text of a block for the clipboard: each row's cells joined by tabs, and each row ended by
// "\n". SplitTextBlock reads it back as it was with TRowSplit::AtTabs, and by its rules where
// the block has two or more columns.
std::string JoinTextBlock(const TTextBlock &Block);
