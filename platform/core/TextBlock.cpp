#include "platform/core/TextBlock.h"

#include <algorithm>

namespace {

std::string_view TrimSpaces(std::string_view Piece)
{
    const std::size_t First = Piece.find_first_not_of(' ');
    if (First == std::string_view::npos)
        return {};
    return Piece.substr(First, Piece.find_last_not_of(' ') - First + 1);
}

// The pieces of a row between its separators, each trimmed of spaces when asked.
std::vector<std::string> SplitAt(std::string_view Row, char Separator, bool Trim,
                                 std::size_t MaxCells)
{
    std::vector<std::string> Cells;
    while (Cells.size() < MaxCells) {
        const std::size_t End = Row.find(Separator);
        const std::string_view Piece = Row.substr(0, End);
        Cells.emplace_back(Trim ? TrimSpaces(Piece) : Piece);
        if (End == std::string_view::npos)
            break;
        // After a trailing separator the rest is empty, and the next pass adds it as the last
        // piece: "1;2;" gives "1", "2" and "".
        Row.remove_prefix(End + 1);
    }
    return Cells;
}

// Whether Piece is what begins a number and has no digits: a sign, a hexadecimal prefix, or both
// ("-", "+$", "0x"). Split from the digits after it by a space, it would leave them a number the
// whole text was not.
bool IsSignOrPrefixAlone(std::string_view Piece)
{
    if (!Piece.empty() && (Piece.front() == '+' || Piece.front() == '-'))
        Piece.remove_prefix(1);
    if (Piece.empty())
        return true;
    return Piece == "$" || Piece == "x" || Piece == "X" || Piece == "0x" || Piece == "0X";
}

// Whether a row splits at runs of spaces: into two pieces or more, none of them a sign or a
// prefix alone.
bool SplitsAtSpaces(std::string_view Row)
{
    std::size_t Pieces = 0;
    for (;;) {
        const std::size_t Start = Row.find_first_not_of(' ');
        if (Start == std::string_view::npos)
            break;
        Row.remove_prefix(Start);
        const std::size_t End = std::min(Row.find(' '), Row.size());
        if (IsSignOrPrefixAlone(Row.substr(0, End)))
            return false;
        ++Pieces;
        Row.remove_prefix(End);
    }
    return Pieces >= 2;
}

// Whether a row splits at its Separator: into two pieces or more that hold more than spaces.
bool SplitsAtSeparators(std::string_view Row, char Separator)
{
    std::size_t Filled = 0;
    for (;;) {
        const std::size_t End = Row.find(Separator);
        Filled += !TrimSpaces(Row.substr(0, End)).empty();
        if (Filled >= 2)
            return true;
        if (End == std::string_view::npos)
            return false;
        Row.remove_prefix(End + 1);
    }
}

std::vector<std::string> SplitAtSpaces(std::string_view Row, std::size_t MaxCells)
{
    std::vector<std::string> Cells;
    for (;;) {
        const std::size_t Start = Row.find_first_not_of(' ');
        if (Start == std::string_view::npos || Cells.size() >= MaxCells)
            break;
        Row.remove_prefix(Start);
        const std::size_t End = Row.find(' ');
        Cells.emplace_back(Row.substr(0, End));
        if (End == std::string_view::npos)
            break;
        Row.remove_prefix(End);
    }
    return Cells;
}

// Alone: the row is the whole text, which has no line end.
std::vector<std::string> SplitRow(std::string_view Row, std::size_t MaxCells, TRowSplit Split,
                                  bool Alone)
{
    if (Split == TRowSplit::AtTabs || Row.find('\t') != std::string_view::npos)
        return SplitAt(Row, '\t', false, MaxCells);
    char Separator = 0;
    if (Row.find(';') != std::string_view::npos)
        Separator = ';';
    else if (Split == TRowSplit::ByFileRules && Row.find(',') != std::string_view::npos)
        Separator = ',';
    if (Alone && !(Separator != 0 ? SplitsAtSeparators(Row, Separator) : SplitsAtSpaces(Row))) {
        if (MaxCells == 0)
            return {};
        return {std::string(Row)};
    }
    if (Separator != 0)
        return SplitAt(Row, Separator, true, MaxCells);
    std::vector<std::string> Cells = SplitAtSpaces(Row, MaxCells);
    if (Cells.empty() && MaxCells > 0)
        Cells.emplace_back();
    return Cells;
}

} // namespace

TTextBlock SplitTextBlock(std::string_view Text, std::size_t MaxRows, std::size_t MaxCells,
                          TRowSplit Split)
{
    TTextBlock Block;
    const bool Alone = Text.find_first_of("\r\n") == std::string_view::npos;
    while (!Text.empty() && Block.size() < MaxRows) {
        const std::size_t End = Text.find_first_of("\r\n");
        Block.push_back(SplitRow(Text.substr(0, End), MaxCells, Split, Alone));
        if (End == std::string_view::npos)
            break;
        const bool CrLf = Text[End] == '\r' && End + 1 < Text.size() && Text[End + 1] == '\n';
        Text.remove_prefix(End + (CrLf ? 2 : 1));
    }
    return Block;
}

std::string JoinTextBlock(const TTextBlock &Block)
{
    std::string Text;
    for (const std::vector<std::string> &Row : Block) {
        for (std::size_t C = 0; C < Row.size(); ++C) {
            if (C > 0)
                Text += '\t';
            Text += Row[C];
        }
        Text += '\n';
    }
    return Text;
}
