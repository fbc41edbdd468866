#include "Actions.h"

#include "PlainReading.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <set>

namespace Sessions {

namespace {

const char *CommandName(TGridCommand Command)
{
    static const char *const Names[GridCommandCount] = {"Undo",  "Redo",   "Copy",
                                                        "Paste", "Delete", "Select all"};
    return Names[static_cast<int>(Command)];
}

// Texts a person might type or paste: numbers of every form, and everything else.
std::string RandomText(std::mt19937 &Random, bool TypableOnly)
{
    const auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    switch (Pick(9)) {
    case 0:
        return std::to_string(Pick(10));
    case 1:
        return std::to_string(Pick(2000) - 1000);
    case 2:
        return std::to_string(static_cast<std::int32_t>(Random()));
    case 3: {
        static const char *const Forms[] = {"$1F",       "x10",        "0X7fffffff", "-$80000000",
                                            "$FFFFFFFF", "$100000000", "007",        "+5",
                                            " 12",       "12 ",        "-0"};
        return Forms[Pick(11)];
    }
    case 4: {
        static const char *const Huge[] = {"2147483647", "2147483648", "-2147483648", "-2147483649",
                                           "99999999999999999999"};
        return Huge[Pick(5)];
    }
    case 5:
        return "";
    case 6:
        return std::string(static_cast<std::size_t>(Pick(3) + 1), ' ');
    case 7:
        if (!TypableOnly) {
            static const char *const Other[] = {"Ж", "<b>x</b>", "1\t2", "٣", "&1", "%s%n"};
            return Other[Pick(6)];
        }
        [[fallthrough]];
    default: {
        std::string Text;
        for (int I = Pick(6); I > 0; --I)
            Text += static_cast<char>(' ' + Pick(95));
        return Text;
    }
    }
}

// What is typed in the middle of a cell's text: mostly what numbers are made of.
std::string RandomInsertion(std::mt19937 &Random)
{
    const auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    static const std::string NumberCharacters = "0123456789-+$xXaAfF ";
    std::string Text;
    for (int I = 1 + Pick(3); I > 0; --I)
        Text += Pick(4) == 0 ? static_cast<char>(' ' + Pick(95))
                             : NumberCharacters[static_cast<std::size_t>(
                                   Pick(static_cast<int>(NumberCharacters.size())))];
    return Text;
}

// Count different whole numbers of every width, from one digit to ten and a sign, so that a
// grid filled with them paints as many different cells.
std::vector<std::string> DistinctNumbers(std::mt19937 &Random, int Count)
{
    const auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    std::vector<std::string> Numbers;
    std::set<std::int32_t> Taken;
    while (static_cast<int>(Numbers.size()) < Count) {
        const std::int32_t Number = static_cast<std::int32_t>(Random()) >> Pick(32);
        if (Taken.insert(Number).second)
            Numbers.push_back(std::to_string(Number));
    }
    return Numbers;
}

// A block of cells as another program might put it on the clipboard: rows of texts split by
// tabs, by semicolons or by spaces, ended by any line end, the last one or not. Most are a few
// texts of any kind; some are up to 9 x 9 different numbers.
std::string RandomBlock(std::mt19937 &Random)
{
    const auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    static const char *const Separators[] = {"\t", "\t", "; ", " "};
    static const char *const LineEnds[] = {"\n", "\r\n", "\r"};
    const std::string Separator = Separators[Pick(4)];
    const std::string LineEnd = LineEnds[Pick(3)];
    const bool Large = Pick(3) == 0;
    const int Rows = Large ? 1 + Pick(9) : 1 + Pick(3);
    const int Cols = Large ? 1 + Pick(9) : 1 + Pick(3);
    const std::vector<std::string> Numbers =
        Large ? DistinctNumbers(Random, Rows * Cols) : std::vector<std::string>();
    std::string Text;
    for (int R = 0; R < Rows; ++R) {
        for (int C = 0; C < Cols; ++C)
            Text += (C ? Separator : "") + (Large ? Numbers[static_cast<std::size_t>(R * Cols + C)]
                                                  : RandomText(Random, true));
        if (R + 1 < Rows || Pick(2) == 0)
            Text += LineEnd;
    }
    return Text;
}

TAction RandomGridCommands(std::mt19937 &Random)
{
    const auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    TAction Act;
    Act.Kind = TKind::GridCommands;
    if (Pick(3) == 0) {
        Act.PutsOnClipboard = true;
        Act.Text = Pick(2) == 0 ? RandomBlock(Random) : RandomText(Random, false);
    }
    // Cells anywhere in the largest grids half of the time, else the few that every grid has.
    Act.Column = Pick(2) == 0 ? Pick(9) : Pick(3);
    Act.Row = Pick(2) == 0 ? Pick(9) : Pick(3);
    for (int I = Pick(4); I > 0; --I)
        Act.Extend.push_back(static_cast<TArrow>(Pick(4)));
    // The menu twice as often as the keys.
    for (int I = 1 + Pick(3); I > 0; --I)
        Act.Commands.push_back({static_cast<TGridCommand>(Pick(GridCommandCount)),
                                static_cast<TCommandRoute>(Pick(3))});
    return Act;
}

TAction RandomCellEdit(std::mt19937 &Random)
{
    const auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    TAction Act;
    Act.Kind = TKind::EditCell;
    // Mostly cells that most grids have, a third of the time any cell of the largest grid and
    // past it.
    Act.Column = Pick(3) == 0 ? Pick(10) : Pick(3);
    Act.Row = Pick(3) == 0 ? Pick(10) : Pick(3);
    Act.Opening = Pick(2) == 0   ? TOpening::Typing
                  : Pick(2) == 0 ? TOpening::F2
                                 : TOpening::DoubleClick;
    if (Act.Opening == TOpening::Typing) {
        TEditStep First{RandomText(Random, true)};
        if (First.Typed.empty())
            First.Typed = std::to_string(Pick(10));
        Act.Steps.push_back(First);
    }
    for (int I = Pick(7); I > 0; --I) {
        TEditStep Step;
        if (Pick(3) == 0)
            Step.Typed = RandomInsertion(Random);
        else
            Step.Key = static_cast<TEditKey>(Pick(EditKeyCount));
        Act.Steps.push_back(Step);
    }
    Act.Ending = static_cast<TEnding>(Pick(3));
    return Act;
}

} // namespace

bool IsPlayable(const TAction &Act)
{
    return Act.Kind != TKind::EditCell || Act.Opening != TOpening::Typing ||
           (!Act.Steps.empty() && !Act.Steps.front().Typed.empty());
}

QKeySequence::StandardKey CommandKey(TGridCommand Command)
{
    static const QKeySequence::StandardKey Keys[GridCommandCount] = {
        QKeySequence::Undo,  QKeySequence::Redo,   QKeySequence::Copy,
        QKeySequence::Paste, QKeySequence::Delete, QKeySequence::SelectAll};
    return Keys[static_cast<int>(Command)];
}

std::string Describe(const TCommandStep &Step)
{
    static const char *const Routes[] = {"by its key", "by the Menu key", "by Shift+F10"};
    return std::string(CommandName(Step.Command)) + " " + Routes[static_cast<int>(Step.Route)];
}

const char *KeyName(TEditKey Key)
{
    static const char *const Names[EditKeyCount] = {
        "Left",       "Right",     "Home",      "End",    "Shift+Left", "Shift+Right",
        "Shift+Home", "Shift+End", "Backspace", "Delete", "Ctrl+Z"};
    return Names[static_cast<int>(Key)];
}

std::string Quoted(const std::string &Text)
{
    return "\"" + Text + "\"";
}

std::string Describe(const TAction &Act)
{
    switch (Act.Kind) {
    case TKind::TypeField:
        return "type " + Quoted(Act.Text) + " into Edit" + std::to_string(Act.Field);
    case TKind::PasteField:
        return "paste " + Quoted(Act.Text) + " over Edit" + std::to_string(Act.Field);
    case TKind::PasteCells:
        return "paste into the grid from its top-left cell: " + Quoted(Act.Text);
    case TKind::EditCell: {
        static const char *const Openings[] = {"click", "click, F2", "double-click"};
        static const char *const Endings[] = {"Enter", "Tab", "Escape"};
        std::string Text = "edit cell (" + std::to_string(Act.Column) + ", " +
                           std::to_string(Act.Row) +
                           "): " + Openings[static_cast<int>(Act.Opening)];
        for (const TEditStep &Step : Act.Steps)
            Text += ", " + (Step.Typed.empty() ? KeyName(Step.Key) : "type " + Quoted(Step.Typed));
        return Text + ", " + Endings[static_cast<int>(Act.Ending)];
    }
    case TKind::Navigate: {
        static const char *const Keys[] = {"Tab", "Shift+Tab", "Left", "Right", "Up", "Down"};
        return std::string("press ") + Keys[static_cast<int>(Act.Key)];
    }
    case TKind::Create:
        return "click Create";
    case TKind::ChooseTask:
        return "choose task " + std::to_string(ItemIndexOf(Act.Task));
    case TKind::Solve:
        return "click Solve";
    case TKind::Find:
        return "click Find";
    case TKind::UndoRedo: {
        static const char *const Keys[] = {"Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y"};
        return std::string("click cell (0, 0), press ") + Keys[static_cast<int>(Act.History)];
    }
    case TKind::GridCommands: {
        static const char *const Arrows[] = {"Shift+Left", "Shift+Right", "Shift+Up", "Shift+Down"};
        std::string Text =
            Act.PutsOnClipboard ? "put " + Quoted(Act.Text) + " on the clipboard, " : std::string();
        Text += "click cell (" + std::to_string(Act.Column) + ", " + std::to_string(Act.Row) +
                ") or the nearest the grid has";
        for (const TArrow Arrow : Act.Extend)
            Text += std::string(", ") + Arrows[static_cast<int>(Arrow)];
        for (const TCommandStep &Step : Act.Commands)
            Text += ", " + Describe(Step);
        return Text;
    }
    }
    return "?";
}

std::vector<TAction> RandomActions(unsigned Session, int Count)
{
    std::mt19937 Random(Session);
    const auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    // Editing a cell comes up three times as often as most other actions, and commands on a
    // range twice as often.
    static const TKind Kinds[] = {TKind::TypeField,    TKind::PasteField,  TKind::EditCell,
                                  TKind::EditCell,     TKind::EditCell,    TKind::Navigate,
                                  TKind::Create,       TKind::ChooseTask,  TKind::Solve,
                                  TKind::Find,         TKind::UndoRedo,    TKind::PasteCells,
                                  TKind::GridCommands, TKind::GridCommands};
    std::vector<TAction> Actions;
    // Both counts typed, as a person does before Create: mostly from 1 to 9, the larger ones
    // more often, so that the grid has many cells to paint; now and then a zero, or a text of
    // any kind.
    const auto TypeCounts = [&] {
        for (const int Field : {1, 2}) {
            TAction Typing;
            Typing.Kind = TKind::TypeField;
            Typing.Field = Field;
            const int Kind = Pick(48);
            Typing.Text = Kind == 0   ? std::string("0")
                          : Kind == 1 ? RandomText(Random, true)
                                      : std::to_string(Pick(2) == 0 ? 9 - Pick(3) : 1 + Pick(9));
            Actions.push_back(Typing);
        }
    };
    // Most sessions start with a grid; the others with Create first met at random, on the
    // counts typed by then, if any.
    if (Pick(10) != 0) {
        TypeCounts();
        Actions.push_back(TAction{});
    }
    while (static_cast<int>(Actions.size()) < Count) {
        TAction Act;
        Act.Kind = Kinds[Pick(static_cast<int>(std::size(Kinds)))];
        switch (Act.Kind) {
        case TKind::TypeField:
            Act.Field = 1 + Pick(3);
            Act.Text = Act.Field == 3 ? RandomText(Random, true) : std::to_string(Pick(10));
            if (Pick(4) == 0)
                Act.Text = RandomText(Random, true);
            break;
        case TKind::PasteField:
            Act.Field = 1 + Pick(3);
            Act.Text = RandomText(Random, false);
            break;
        case TKind::EditCell:
            Act = RandomCellEdit(Random);
            break;
        case TKind::GridCommands:
            Act = RandomGridCommands(Random);
            break;
        case TKind::Create:
            // Mostly after typing both counts; else on whatever the fields hold, which may be
            // nothing, a zero or no number.
            if (Pick(4) != 0)
                TypeCounts();
            break;
        case TKind::PasteCells: {
            // Numbers of every form, so that the tasks and the transposition have a matrix to
            // read: a 9 x 9 block, which the grid cuts at its edges. Half of the blocks are 81
            // different numbers.
            const std::vector<std::string> Distinct =
                Pick(2) == 0 ? DistinctNumbers(Random, 81) : std::vector<std::string>();
            for (int R = 0; R < 9; ++R) {
                for (int C = 0; C < 9; ++C) {
                    std::string Number;
                    if (!Distinct.empty())
                        Number = Distinct[static_cast<std::size_t>(R * 9 + C)];
                    else
                        do
                            Number = RandomText(Random, true);
                        while (Number.empty() ||
                               Number.find_first_of("\t\n") != std::string::npos ||
                               !PlainReading(Number));
                    Act.Text += (C ? "\t" : "") + Number;
                }
                Act.Text += '\n';
            }
            break;
        }
        case TKind::Navigate:
            Act.Key = static_cast<TNavigationKey>(Pick(6));
            break;
        case TKind::ChooseTask:
            Act.Task = AllTasks[static_cast<std::size_t>(Pick(TaskCount))];
            break;
        case TKind::UndoRedo:
            // Undo as often as both redo keys together.
            Act.History = Pick(2) == 0 ? THistoryKey::Undo : static_cast<THistoryKey>(1 + Pick(2));
            break;
        default:
            break;
        }
        Actions.push_back(Act);
    }
    Actions.resize(static_cast<std::size_t>(Count));
    return Actions;
}

} // namespace Sessions
