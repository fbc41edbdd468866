// Plays random sessions on the real main window: typing and pasting anything into the fields,
// editing cells as a person does (moving the cursor, selecting, deleting, undoing), Tab and
// arrows, Create, choosing tasks, Solve and Find, closing every box with OK; on a range of cells,
// Undo, Redo, Copy, Paste, Delete and Select all, by their keys or from the grid's context menu
// picked with the keys. Most sessions play on a grid of up to 9 x 9 cells, made by typing both
// counts and pressing Create, and often filled with many different numbers, which the grid paints
// each in its own way. After each action it checks what must always hold, against what the
// session itself typed: the fields' texts, the grid's size, every cell, the selected cells, what
// Copy put on the clipboard, which entries of the grid's menu are enabled, and inside an open
// cell editor its text, cursor and selection after each key. Any warning Qt gives is a fault
// too. A failing session is cut down to the shortest list of its actions that still fails, and
// that list is printed.
//
//   ui_sessions [--sessions N] [--first K] [--actions A]
// Session K always plays the same actions, so a failure can be replayed with --first K
// --sessions 1.

#include "PlainReading.h"
#include "matrix/Matrix.h"
#include "matrix/Tasks.h"
#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// What a one-line editor holds while a person edits in it: the text, the cursor, the other end
// of the selection, and the steps that Ctrl+Z takes back one at a time. Characters typed,
// backspaced or deleted one after another with no move between them are one step; removing a
// selection begins a step, which goes on with the characters typed or deleted right after it.
// It counts in UTF-16 units, as the editor does; a cell may hold a pasted "Ж", but no text
// reaches it with a character outside the Basic Multilingual Plane or one written right to left,
// where the cursor would move otherwise.
class TLineEditModel
{
public:
    // Left and Right on a selection either stop at its ends or move one character from the
    // cursor, as the desktop has it.
    explicit TLineEditModel(bool ArrowsStopAtSelectionEnds)
        : FArrowsStopAtSelectionEnds(ArrowsStopAtSelectionEnds)
    {
    }

    // An editor opened on a text: all of it selected, the cursor at its end, nothing to undo.
    void Open(const std::string &Text)
    {
        const std::u16string Units = QString::fromStdString(Text).toStdU16String();
        FNow = {Units, Length(Units), 0};
        FSteps.clear();
        FMoved = FPartedFromLast = false;
    }

    std::string Text() const { return QString::fromStdU16String(FNow.Text).toStdString(); }
    int Cursor() const { return FNow.Cursor; }
    int SelectionStart() const { return std::min(FNow.Cursor, FNow.Anchor); }
    int SelectionEnd() const { return std::max(FNow.Cursor, FNow.Anchor); }
    bool HasSelection() const { return FNow.Cursor != FNow.Anchor; }

    void Type(char C)
    {
        RemoveSelection();
        BeginOrGoOn(TStepKind::Typing);
        FNow.Text.insert(static_cast<std::size_t>(FNow.Cursor), 1, static_cast<char16_t>(C));
        FNow.Anchor = ++FNow.Cursor;
    }

    void Backspace()
    {
        if (RemoveSelection() || FNow.Cursor == 0)
            return;
        BeginOrGoOn(TStepKind::Backspacing);
        FNow.Text.erase(static_cast<std::size_t>(--FNow.Cursor), 1);
        FNow.Anchor = FNow.Cursor;
    }

    void Delete()
    {
        if (RemoveSelection() || FNow.Cursor == Length(FNow.Text))
            return;
        BeginOrGoOn(TStepKind::Deleting);
        FNow.Text.erase(static_cast<std::size_t>(FNow.Cursor), 1);
    }

    void Left(bool Extend)
    {
        if (!Extend && HasSelection() && FArrowsStopAtSelectionEnds)
            return MoveTo(SelectionStart(), false);
        MoveTo(std::max(FNow.Cursor - 1, 0), Extend);
    }

    void Right(bool Extend)
    {
        if (!Extend && HasSelection() && FArrowsStopAtSelectionEnds)
            return MoveTo(SelectionEnd(), false);
        MoveTo(std::min(FNow.Cursor + 1, Length(FNow.Text)), Extend);
    }

    void Home(bool Extend) { MoveTo(0, Extend); }
    void End(bool Extend) { MoveTo(Length(FNow.Text), Extend); }

    // The editor holds again what it held before the last step, its selection included.
    void Undo()
    {
        if (FSteps.empty())
            return;
        const TStep Last = FSteps.back();
        FSteps.pop_back();
        FNow = Last.Before;
        // The move that set the undone step apart still parts what comes next from the step
        // before it.
        FPartedFromLast = Last.AfterMove;
    }

private:
    struct TState
    {
        std::u16string Text;
        int Cursor = 0;
        int Anchor = 0;
    };
    // A step that so far only removed a selection takes the kind of what comes right after it.
    enum class TStepKind { RemovingSelection, Typing, Backspacing, Deleting };
    struct TStep
    {
        TStepKind Kind;
        TState Before;
        bool AfterMove;
    };

    static int Length(const std::u16string &Text) { return static_cast<int>(Text.size()); }

    void MoveTo(int Position, bool Extend)
    {
        if (Position != FNow.Cursor)
            FMoved = true;
        FNow.Cursor = Position;
        if (!Extend)
            FNow.Anchor = Position;
    }

    bool RemoveSelection()
    {
        if (!HasSelection())
            return false;
        FSteps.push_back({TStepKind::RemovingSelection, FNow, !FSteps.empty()});
        FMoved = FPartedFromLast = false;
        const int Start = SelectionStart();
        FNow.Text.erase(static_cast<std::size_t>(Start),
                        static_cast<std::size_t>(SelectionEnd() - Start));
        FNow.Cursor = FNow.Anchor = Start;
        return true;
    }

    void BeginOrGoOn(TStepKind Kind)
    {
        if (!FSteps.empty() && !FMoved && !FPartedFromLast) {
            TStep &Last = FSteps.back();
            if (Last.Kind == TStepKind::RemovingSelection)
                Last.Kind = Kind;
            if (Last.Kind == Kind)
                return;
        }
        FSteps.push_back({Kind, FNow, (FMoved || FPartedFromLast) && !FSteps.empty()});
        FMoved = FPartedFromLast = false;
    }

    bool FArrowsStopAtSelectionEnds;
    TState FNow;
    std::vector<TStep> FSteps;
    bool FMoved = false;          // the cursor moved since the last change of the text
    bool FPartedFromLast = false; // an undo left a move between the last step and what comes
};

// A plain line edit with all of "ab" selected: Left takes the cursor to 0 where arrows stop at
// the selection's ends, to 1 where they move from the cursor (Windows, and the offscreen
// platform, which follows it).
bool ArrowsStopAtSelectionEnds()
{
    QLineEdit Probe("ab");
    Probe.selectAll();
    QKeyEvent Left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&Probe, &Left);
    return Probe.cursorPosition() == 0;
}

enum class TKind {
    TypeField,  // keys into Edit1, Edit2 or Edit3
    PasteField, // the context menu's Paste into a field, over its whole text
    EditCell,   // opening a cell's editor, editing in it, closing it
    PasteCells, // a block of numbers pasted with Ctrl+V from the top-left cell
    Navigate,   // Tab, Shift+Tab or an arrow key to the focused control
    Create,
    ChooseTask,
    Solve,
    Find,
    UndoRedo, // on the grid: Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y
    // A cell clicked, a range from it by Shift and the arrows, then commands on it, each by its
    // key or from the grid's context menu.
    GridCommands,
};

enum class TOpening {
    Typing,      // a click on the cell, then the first typed key replaces the cell's text
    F2,          // a click on the cell, then F2
    DoubleClick, // a double-click on the cell
};
enum class TEnding { Enter, Tab, Escape };
enum class TEditKey {
    Left,
    Right,
    Home,
    End,
    ShiftLeft,
    ShiftRight,
    ShiftHome,
    ShiftEnd,
    Backspace,
    Delete,
    Undo,
};
constexpr int EditKeyCount = 11;
enum class TNavigationKey { Tab, ShiftTab, Left, Right, Up, Down };
enum class THistoryKey { Undo, RedoShiftZ, RedoY };
// The grid's commands, in the order of its context menu.
enum class TGridCommand { Undo, Redo, Copy, Paste, Delete, SelectAll };
constexpr int GridCommandCount = 6;
// A command's standard key, or the grid's menu opened by the Menu key or by Shift+F10 and the
// entry picked with Down and Enter.
enum class TCommandRoute { Key, MenuKey, ShiftF10 };
enum class TArrow { Left, Right, Up, Down };
struct TCommandStep
{
    TGridCommand Command = TGridCommand::Copy;
    TCommandRoute Route = TCommandRoute::Key;
};

// The counts and the count fields' texts.
struct TShape
{
    int Cols = 0, Rows = 0;
    QString ColsText, RowsText;
};
struct TShapeChange
{
    TShape Before, After;
};

// One step inside an open cell editor: a text typed key by key, or else one key.
struct TEditStep
{
    std::string Typed;
    TEditKey Key = TEditKey::Left;
};

struct TAction
{
    TKind Kind = TKind::Create;
    int Field = 1;                   // TypeField, PasteField: Edit1, Edit2 or Edit3
    std::string Text;                // TypeField, PasteField
    int Column = 0;                  // EditCell
    int Row = 0;                     // EditCell
    TOpening Opening = TOpening::F2; // EditCell
    std::vector<TEditStep> Steps;    // EditCell; when opened by typing, it starts with a text
    TEnding Ending = TEnding::Enter; // EditCell
    TNavigationKey Key = TNavigationKey::Tab; // Navigate
    TTask Task = TTask::CountGreater;         // ChooseTask
    THistoryKey History = THistoryKey::Undo;  // UndoRedo
    // GridCommands: Text put on the clipboard first, as another program would, where
    // PutsOnClipboard says so; the cell (Column, Row) clicked, the range's other end moved by
    // Shift and these arrows, and the commands.
    bool PutsOnClipboard = false;
    std::vector<TArrow> Extend;
    std::vector<TCommandStep> Commands;
};

bool IsPlayable(const TAction &Act)
{
    return Act.Kind != TKind::EditCell || Act.Opening != TOpening::Typing ||
           (!Act.Steps.empty() && !Act.Steps.front().Typed.empty());
}

const char *CommandName(TGridCommand Command)
{
    static const char *const Names[GridCommandCount] = {"Undo",  "Redo",   "Copy",
                                                        "Paste", "Delete", "Select all"};
    return Names[static_cast<int>(Command)];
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

// A range of cells, from its left column and top row to its right column and bottom row.
struct TRange
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRange &) const = default;
};

std::string DescribeRange(const TRange &Range)
{
    const auto Cell = [](int Col, int Row) {
        return "(" + std::to_string(Col) + ", " + std::to_string(Row) + ")";
    };
    return Range.Left == Range.Right && Range.Top == Range.Bottom
               ? "cell " + Cell(Range.Left, Range.Top)
               : "cells " + Cell(Range.Left, Range.Top) + " to " + Cell(Range.Right, Range.Bottom);
}

// How a spreadsheet reads a pasted text into rows of cells, as the grid promises to: rows end
// at LF, CR LF or a lone CR, and a line end at the very end starts no row. A row with a tab
// splits at every tab, as it is; else one with a semicolon splits at each, each piece without
// the spaces around it; else it splits at runs of spaces. A row of nothing but spaces is one
// empty cell. Rows and cells past the grid's edge are left out. What the grid copied itself
// (AtTabs) splits at its tabs alone, so that it pastes back as it was.
std::vector<std::vector<std::string>> ReadBlock(const std::string &Text, std::size_t MaxRows,
                                                std::size_t MaxCells, bool AtTabs)
{
    std::vector<std::string> Lines;
    std::string Line;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] != '\n' && Text[I] != '\r') {
            Line += Text[I];
            continue;
        }
        if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
            ++I;
        Lines.push_back(std::exchange(Line, {}));
    }
    if (!Line.empty())
        Lines.push_back(Line);
    const auto Trimmed = [](const std::string &Piece) {
        const std::size_t First = Piece.find_first_not_of(' ');
        return First == std::string::npos
                   ? std::string()
                   : Piece.substr(First, Piece.find_last_not_of(' ') - First + 1);
    };
    const auto SplitAt = [](const std::string &Row, char Separator) {
        std::vector<std::string> Pieces{{}};
        for (const char C : Row)
            if (C == Separator)
                Pieces.emplace_back();
            else
                Pieces.back() += C;
        return Pieces;
    };
    std::vector<std::vector<std::string>> Block;
    for (const std::string &Row : Lines) {
        if (Block.size() == MaxRows)
            break;
        std::vector<std::string> Cells;
        if (AtTabs || Row.find('\t') != std::string::npos) {
            Cells = SplitAt(Row, '\t');
        } else if (Row.find(';') != std::string::npos) {
            for (const std::string &Piece : SplitAt(Row, ';'))
                Cells.push_back(Trimmed(Piece));
        } else {
            for (const std::string &Piece : SplitAt(Row, ' '))
                if (!Piece.empty())
                    Cells.push_back(Piece);
            if (Cells.empty())
                Cells.emplace_back();
        }
        if (Cells.size() > MaxCells)
            Cells.resize(MaxCells);
        Block.push_back(std::move(Cells));
    }
    return Block;
}

std::string EditorState(const std::string &Text, int Cursor, int SelectionStart, int SelectionEnd)
{
    std::string State = Quoted(Text) + " with the cursor at " + std::to_string(Cursor);
    if (SelectionStart != SelectionEnd)
        State += ", " + std::to_string(SelectionStart) + " to " + std::to_string(SelectionEnd) +
                 " selected";
    return State;
}

// One played session: the real window, and what it must show, worked out from what the session
// typed and clicked alone.
class TSession
{
public:
    TSession(TWarningTrap &Warnings, bool ArrowsStop)
        : Window(Started.Window.get()), UI(&Started.UI), Boxes(&Started.Boxes), Warnings(&Warnings),
          ArrowsStop(ArrowsStop)
    {
        // The clipboard outlives the sessions: each one starts with nothing on it.
        QApplication::clipboard()->clear();
    }

    // Plays one action; returns a description of what went wrong, or nothing.
    std::optional<std::string> Play(const TAction &Act)
    {
        try {
            Do(Act);
        } catch (const std::exception &E) {
            return std::string("an exception escaped: ") + E.what();
        } catch (...) {
            return std::string("an exception escaped");
        }
        if (auto Warned = WarningFault())
            return Warned;
        return Verify();
    }

    std::optional<std::string> WarningFault()
    {
        const std::vector<QString> Warned = Warnings->Take();
        if (Warned.empty())
            return std::nullopt;
        return "Qt warned: " + Warned.front().toStdString();
    }

    // What the session saw: the boxes it closed, and its actions on cells (editing, pasting,
    // undoing, commands on a range), those on a range apart, with how many found the cells they
    // were for.
    struct TTally
    {
        long Boxes = 0;
        long OnCells = 0, FoundCells = 0;
        long OnRanges = 0, FoundRanges = 0;
        TTally &operator+=(const TTally &Other)
        {
            Boxes += Other.Boxes;
            OnCells += Other.OnCells;
            FoundCells += Other.FoundCells;
            OnRanges += Other.OnRanges;
            FoundRanges += Other.FoundRanges;
            return *this;
        }
    };
    TTally Seen;

private:
    void Do(const TAction &Act)
    {
        FoundCells = false;
        switch (Act.Kind) {
        case TKind::TypeField:
            if (TEdit *Field = VisibleField(Act.Field)) {
                UI->Click(Field);
                Field->selectAll(); // as a double-click would
                UI->Type(QString::fromStdString(Act.Text));
                if (Act.Field != 3 && !Act.Text.empty())
                    CountText(Act.Field) = QString::fromStdString(Act.Text).left(1);
            }
            break;
        case TKind::PasteField:
            if (TEdit *Field = VisibleField(Act.Field)) {
                const QString Pasted = QString::fromStdString(Act.Text);
                Field->selectAll();
                PasteThroughTheContextMenu(Field, Pasted);
                Clipboard = Act.Text;
                ClipboardCopiedCells = false;
                if (Act.Field != 3 && !Pasted.isEmpty())
                    CountText(Act.Field) = Pasted.left(1);
            }
            break;
        case TKind::EditCell:
            EditCell(Act);
            break;
        case TKind::PasteCells:
            PasteCells(Act);
            break;
        case TKind::Navigate: {
            static const Qt::Key Keys[] = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Left,
                                           Qt::Key_Right, Qt::Key_Up,      Qt::Key_Down};
            if (Window->focusWidget())
                UI->Key(Keys[static_cast<int>(Act.Key)],
                        Act.Key == TNavigationKey::ShiftTab ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        case TKind::Create:
            Create();
            break;
        case TKind::ChooseTask:
            if (UI->Tasks()->isVisible() && !UI->ChooseTask(ItemIndexOf(Act.Task)))
                throw std::runtime_error("the task list would not take a choice");
            break;
        case TKind::Solve:
            if (UI->Button("Button2")->isVisible())
                Solve();
            break;
        case TKind::Find:
            if (UI->Button("Button3")->isVisible())
                Find();
            break;
        case TKind::UndoRedo:
            UndoRedo(Act.History);
            break;
        case TKind::GridCommands:
            GridCommands(Act);
            break;
        }
        Seen.Boxes += static_cast<long>(CheckBoxes());
        const bool OnCells = Act.Kind == TKind::EditCell || Act.Kind == TKind::PasteCells ||
                             Act.Kind == TKind::UndoRedo || Act.Kind == TKind::GridCommands;
        Seen.OnCells += OnCells;
        Seen.FoundCells += OnCells && FoundCells;
        Seen.OnRanges += Act.Kind == TKind::GridCommands;
        Seen.FoundRanges += Act.Kind == TKind::GridCommands && FoundCells;
    }

    TEdit *VisibleField(int Number)
    {
        TEdit *Field = UI->Edit(("Edit" + std::to_string(Number)).c_str());
        return Field->isVisible() ? Field : nullptr;
    }

    // What Edit1 (columns) or Edit2 (rows) holds.
    QString &CountText(int Field) { return Field == 1 ? ColsText : RowsText; }

    void EditCell(const TAction &Act)
    {
        if (!Created || Act.Column >= Cols || Act.Row >= Rows)
            return; // not a cell a person can see
        FoundCells = true;
        TLineEditModel Editor(ArrowsStop);
        Editor.Open(ExpectedText(Act.Column, Act.Row));
        switch (Act.Opening) {
        case TOpening::Typing:
            UI->ClickCell(Act.Column, Act.Row);
            break;
        case TOpening::F2:
            UI->ClickCell(Act.Column, Act.Row);
            UI->Key(Qt::Key_F2);
            CheckEditor(Editor, Act, "F2");
            break;
        case TOpening::DoubleClick:
            UI->DoubleClickCell(Act.Column, Act.Row);
            CheckEditor(Editor, Act, "the double-click");
            break;
        }
        for (const TEditStep &Step : Act.Steps) {
            for (const char C : Step.Typed) {
                UI->Type(QString(QChar(C)));
                Editor.Type(C);
                CheckEditor(Editor, Act, "typing " + Quoted(std::string(1, C)));
            }
            if (!Step.Typed.empty())
                continue;
            PressInEditor(Step.Key, Editor);
            CheckEditor(Editor, Act, KeyName(Step.Key));
        }
        static const Qt::Key Endings[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape};
        UI->Key(Endings[static_cast<int>(Act.Ending)]);
        if (Act.Ending != TEnding::Escape && Editor.Text() != ExpectedText(Act.Column, Act.Row)) {
            Expected[{Act.Column, Act.Row}] = Editor.Text();
            Stepped();
        }
    }

    // A step on the grid: what was undone before it can no longer be redone.
    void Stepped(std::optional<TShapeChange> Shape = std::nullopt)
    {
        History.resize(Now + 1);
        Shapes.resize(Now + 1);
        History.push_back(Expected);
        Shapes.push_back(std::move(Shape));
        ++Now;
    }

    TShape ShapeNow() const { return {Cols, Rows, ColsText, RowsText}; }
    // A transposition's shape, undone or redone: the counts where they are still From's, and then
    // each count field that still shows From's text.
    void Reshape(const TShape &From, const TShape &To)
    {
        if (Cols != From.Cols || Rows != From.Rows)
            return;
        Cols = To.Cols;
        Rows = To.Rows;
        if (ColsText == From.ColsText)
            ColsText = To.ColsText;
        if (RowsText == From.RowsText)
            RowsText = To.RowsText;
    }

    void UndoRedo(THistoryKey Key)
    {
        if (!Created || Cols == 0 || Rows == 0)
            return; // no cell a person can see, to give the grid the keys
        FoundCells = true;
        UI->ClickCell(0, 0);
        if (Key == THistoryKey::Undo) {
            UI->Key(Qt::Key_Z, Qt::ControlModifier);
            Undone();
            return;
        }
        if (Key == THistoryKey::RedoShiftZ)
            UI->Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            UI->Key(Qt::Key_Y, Qt::ControlModifier);
        Redone();
    }

    // What an undo or a redo on the grid leaves; true where it changed the counts.
    bool Undone()
    {
        if (Now == 0)
            return false;
        const TShape Before = ShapeNow();
        if (const std::optional<TShapeChange> &Shape = Shapes[Now])
            Reshape(Shape->After, Shape->Before);
        Expected = History[--Now];
        return Cols != Before.Cols || Rows != Before.Rows;
    }
    bool Redone()
    {
        if (Now + 1 >= History.size())
            return false;
        const TShape Before = ShapeNow();
        Expected = History[++Now];
        if (const std::optional<TShapeChange> &Shape = Shapes[Now])
            Reshape(Shape->Before, Shape->After);
        return Cols != Before.Cols || Rows != Before.Rows;
    }

    void GridCommands(const TAction &Act)
    {
        if (!Created || Cols == 0 || Rows == 0)
            return; // no cell a person can see
        FoundCells = true;
        if (Act.PutsOnClipboard) {
            QApplication::clipboard()->setText(QString::fromStdString(Act.Text));
            Clipboard = Act.Text;
            ClipboardCopiedCells = false;
        }
        // The cell, or the nearest one the grid has.
        const int Clicked[] = {std::min(Act.Column, Cols - 1), std::min(Act.Row, Rows - 1)};
        UI->ClickCell(Clicked[0], Clicked[1]);
        // Shift and an arrow move the range's far end, which stops at the grid's edges.
        int Col = Clicked[0], Row = Clicked[1];
        for (const TArrow Arrow : Act.Extend) {
            static const Qt::Key Keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            UI->Key(Keys[static_cast<int>(Arrow)], Qt::ShiftModifier);
            Col = std::clamp(Col + (Arrow == TArrow::Right) - (Arrow == TArrow::Left), 0, Cols - 1);
            Row = std::clamp(Row + (Arrow == TArrow::Down) - (Arrow == TArrow::Up), 0, Rows - 1);
        }
        TRange Range{std::min(Col, Clicked[0]), std::min(Row, Clicked[1]),
                     std::max(Col, Clicked[0]), std::max(Row, Clicked[1])};
        std::string Done = "clicking cell (" + std::to_string(Clicked[0]) + ", " +
                           std::to_string(Clicked[1]) + ")" +
                           (Act.Extend.empty() ? "" : " and moving the range's end");
        if (!Selects(Range, Done))
            return;
        for (const TCommandStep &Step : Act.Commands) {
            Done += ", " + Describe(Step);
            if (!Command(Step, Range, Done))
                return;
        }
    }

    // Whether a command would act on the range, which is when its menu entry is enabled.
    bool Acts(TGridCommand Command, const TRange &Range) const
    {
        switch (Command) {
        case TGridCommand::Undo:
            return Now > 0;
        case TGridCommand::Redo:
            return Now + 1 < History.size();
        case TGridCommand::Copy:
            return true;
        case TGridCommand::Paste:
            return !Clipboard.empty();
        case TGridCommand::Delete:
            for (int C = Range.Left; C <= Range.Right; ++C)
                for (int R = Range.Top; R <= Range.Bottom; ++R)
                    if (!ExpectedText(C, R).empty())
                        return true;
            return false;
        case TGridCommand::SelectAll:
            return Range != TRange{0, 0, Cols - 1, Rows - 1};
        }
        return false;
    }

    // Plays one command on the range and works out what it does; false where the session's
    // commands on the range end here: a fault, or an undo or redo that changed the counts, after
    // which the range is not known.
    bool Command(const TCommandStep &Step, TRange &Range, const std::string &Done)
    {
        if (Step.Route == TCommandRoute::Key)
            UI->Keys(QKeySequence(CommandKey(Step.Command)));
        else if (!PickFromTheMenu(Step, Range, Done))
            return false;
        switch (Step.Command) {
        case TGridCommand::Undo:
            if (Undone())
                return false;
            break;
        case TGridCommand::Redo:
            if (Redone())
                return false;
            break;
        case TGridCommand::Copy: {
            Clipboard.clear();
            ClipboardCopiedCells = true;
            for (int R = Range.Top; R <= Range.Bottom; ++R)
                for (int C = Range.Left; C <= Range.Right; ++C)
                    Clipboard += ExpectedText(C, R) + (C < Range.Right ? "\t" : "\n");
            const std::string Copied = QApplication::clipboard()->text().toStdString();
            if (Copied != Clipboard) {
                CommandFault = "after " + Done + ", the clipboard holds " + Quoted(Copied) +
                               ", not " + Quoted(Clipboard);
                return false;
            }
            break;
        }
        case TGridCommand::Paste: {
            const auto Block =
                ReadBlock(Clipboard, static_cast<std::size_t>(Rows - Range.Top),
                          static_cast<std::size_t>(Cols - Range.Left), ClipboardCopiedCells);
            bool Changed = false;
            for (std::size_t R = 0; R < Block.size(); ++R)
                for (std::size_t C = 0; C < Block[R].size(); ++C) {
                    const std::pair<int, int> Cell{Range.Left + static_cast<int>(C),
                                                   Range.Top + static_cast<int>(R)};
                    if (ExpectedText(Cell.first, Cell.second) != Block[R][C]) {
                        Expected[Cell] = Block[R][C];
                        Changed = true;
                    }
                }
            if (Changed)
                Stepped();
            break;
        }
        case TGridCommand::Delete: {
            bool Changed = false;
            for (int C = Range.Left; C <= Range.Right; ++C)
                for (int R = Range.Top; R <= Range.Bottom; ++R)
                    if (!ExpectedText(C, R).empty()) {
                        Expected[{C, R}].clear();
                        Changed = true;
                    }
            if (Changed)
                Stepped();
            break;
        }
        case TGridCommand::SelectAll:
            Range = {0, 0, Cols - 1, Rows - 1};
            break;
        }
        return Selects(Range, Done);
    }

    // Opens the grid's menu with a key, checks which of the grid's entries are enabled, and
    // picks the command's entry with Down and Enter where it is enabled, or closes the menu with
    // Escape where it is not, as a person who sees it greyed out would.
    bool PickFromTheMenu(const TCommandStep &Step, const TRange &Range, const std::string &Done)
    {
        if (Step.Route == TCommandRoute::MenuKey)
            UI->Key(Qt::Key_Menu);
        else
            UI->Key(Qt::Key_F10, Qt::ShiftModifier);
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!Menu || !QTest::qWaitForWindowExposed(Menu)) {
            CommandFault = "on " + Done + ", the grid's menu did not open";
            return false;
        }
        // The grid's own entries, each showing its command's key, without the form's, which
        // follow them.
        std::vector<QAction *> Entries;
        std::string Keys, WantedKeys;
        for (QAction *Action : Menu->actions())
            if (!Action->isSeparator() && !UI->Grid()->actions().contains(Action)) {
                Entries.push_back(Action);
                Keys += (Keys.empty() ? "" : ", ") +
                        Action->shortcut().toString(QKeySequence::NativeText).toStdString();
            }
        for (int C = 0; C < GridCommandCount; ++C)
            WantedKeys += (C ? ", " : "") + QKeySequence(CommandKey(static_cast<TGridCommand>(C)))
                                                .toString(QKeySequence::NativeText)
                                                .toStdString();
        if (Keys != WantedKeys) {
            CommandFault =
                "on " + Done + ", the grid's menu has entries for " + Keys + ", not " + WantedKeys;
            QTest::keyClick(Menu, Qt::Key_Escape);
            return false;
        }
        // Which are enabled, and how many Down keys reach the command's entry from the first
        // enabled one, where a menu opened by a key starts: one for each enabled entry before
        // it, as the keys pass over the disabled ones.
        std::string Shown, Wanted;
        int Downs = 0;
        for (int C = 0; C < GridCommandCount; ++C) {
            const bool Enabled = Acts(static_cast<TGridCommand>(C), Range);
            Shown += Entries[static_cast<std::size_t>(C)]->isEnabled() ? '1' : '0';
            Wanted += Enabled ? '1' : '0';
            Downs += Enabled && C < static_cast<int>(Step.Command);
        }
        if (Shown != Wanted) {
            CommandFault = "on " + Done + ", the grid's menu shows " + Shown +
                           " (Undo, Redo, Copy, Paste, Delete, Select all: 1 enabled), not " +
                           Wanted;
            QTest::keyClick(Menu, Qt::Key_Escape);
            return false;
        }
        if (!Acts(Step.Command, Range)) {
            QTest::keyClick(Menu, Qt::Key_Escape);
        } else {
            for (int I = 0; I < Downs; ++I)
                QTest::keyClick(Menu, Qt::Key_Down);
            QAction *Chosen = Entries[static_cast<std::size_t>(Step.Command)];
            if (Menu->activeAction() != Chosen) {
                CommandFault =
                    "on " + Done + ", " + std::to_string(Downs) +
                    " Down keys in the grid's menu reach " +
                    (Menu->activeAction() ? Quoted(Menu->activeAction()->text().toStdString())
                                          : std::string("no entry")) +
                    ", not " + Quoted(Chosen->text().toStdString());
                QTest::keyClick(Menu, Qt::Key_Escape);
                return false;
            }
            QTest::keyClick(Menu, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        if (QApplication::activePopupWidget()) {
            CommandFault = "on " + Done + ", the grid's menu stayed open";
            return false;
        }
        return true;
    }

    // The grid selects the range's cells and no other.
    bool Selects(const TRange &Range, const std::string &Done)
    {
        std::set<std::pair<int, int>> Shown, Wanted;
        for (const QModelIndex &Cell : UI->Grid()->selectionModel()->selectedIndexes())
            Shown.insert({Cell.column(), Cell.row()});
        for (int C = Range.Left; C <= Range.Right; ++C)
            for (int R = Range.Top; R <= Range.Bottom; ++R)
                Wanted.insert({C, R});
        if (Shown == Wanted)
            return true;
        std::string Cells;
        for (const auto &[C, R] : Shown)
            Cells += (Cells.empty() ? "" : ", ") + DescribeRange({C, R, C, R}).substr(5);
        CommandFault = "after " + Done + ", the grid selects " +
                       (Cells.empty() ? std::string("no cell") : Cells) + ", not " +
                       DescribeRange(Range);
        return false;
    }

    void PressInEditor(TEditKey Key, TLineEditModel &Editor)
    {
        switch (Key) {
        case TEditKey::Left:
        case TEditKey::ShiftLeft:
            UI->Key(Qt::Key_Left, Key == TEditKey::ShiftLeft ? Qt::ShiftModifier : Qt::NoModifier);
            return Editor.Left(Key == TEditKey::ShiftLeft);
        case TEditKey::Right:
        case TEditKey::ShiftRight:
            UI->Key(Qt::Key_Right,
                    Key == TEditKey::ShiftRight ? Qt::ShiftModifier : Qt::NoModifier);
            return Editor.Right(Key == TEditKey::ShiftRight);
        case TEditKey::Home:
        case TEditKey::ShiftHome:
            UI->Key(Qt::Key_Home, Key == TEditKey::ShiftHome ? Qt::ShiftModifier : Qt::NoModifier);
            return Editor.Home(Key == TEditKey::ShiftHome);
        case TEditKey::End:
        case TEditKey::ShiftEnd:
            UI->Key(Qt::Key_End, Key == TEditKey::ShiftEnd ? Qt::ShiftModifier : Qt::NoModifier);
            return Editor.End(Key == TEditKey::ShiftEnd);
        case TEditKey::Backspace:
            UI->Key(Qt::Key_Backspace);
            return Editor.Backspace();
        case TEditKey::Delete:
            UI->Key(Qt::Key_Delete);
            return Editor.Delete();
        case TEditKey::Undo:
            UI->Key(Qt::Key_Z, Qt::ControlModifier);
            return Editor.Undo();
        }
    }

    // The open editor shows what the model holds, and the cell holds it already. Only the first
    // difference counts; after it the edit is played to its end all the same.
    void CheckEditor(const TLineEditModel &Editor, const TAction &Act, const std::string &After)
    {
        if (!EditFault.empty())
            return;
        const std::string Where = "editing cell (" + std::to_string(Act.Column) + ", " +
                                  std::to_string(Act.Row) + "), after " + After + ": ";
        const std::string Wanted = EditorState(Editor.Text(), Editor.Cursor(),
                                               Editor.SelectionStart(), Editor.SelectionEnd());
        auto *Line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!Line || !UI->Grid()->isAncestorOf(Line)) {
            EditFault = Where + "no cell editor has the focus; it should show " + Wanted;
            return;
        }
        const int Start = Line->hasSelectedText() ? Line->selectionStart() : Line->cursorPosition();
        const int End = Line->hasSelectedText() ? Line->selectionEnd() : Line->cursorPosition();
        const std::string Shown =
            EditorState(Line->text().toStdString(), Line->cursorPosition(), Start, End);
        if (Shown != Wanted) {
            EditFault = Where + "the editor shows " + Shown + ", not " + Wanted;
            return;
        }
        const std::string &Stored = UI->Grid()->Cells().Cell(Act.Column, Act.Row);
        if (Stored != Editor.Text())
            EditFault = Where + "the cell holds " + Quoted(Stored) + " while the editor shows " +
                        Quoted(Editor.Text());
    }

    // The counts and cells are read with the plain reading of the rules, not the program's own
    // StrToInt, and written back with the standard library: a fault in the conversion cannot
    // agree with itself here.
    static std::optional<std::int32_t> Count(const QString &Text)
    {
        return PlainReading(Text.toStdString());
    }

    // Both counts are read before either is kept, so a bad count changes nothing.
    void Create()
    {
        const auto NewCols = Count(ColsText);
        const auto NewRows = Count(RowsText);
        UI->Click(UI->Button("Button1"));
        if (!NewCols || !NewRows)
            return;
        Cols = *NewCols;
        Rows = *NewRows;
        Created = true;
    }

    void Solve()
    {
        // The transposition writes cells: work out what they become, from what was typed.
        const bool Transposes = TaskAt(UI->Tasks()->ItemIndex()) == TTask::Transpose;
        std::map<std::pair<int, int>, std::string> After = Expected;
        bool Readable = true;
        for (int C = 0; C < Cols && Readable; ++C)
            for (int R = 0; R < Rows && Readable; ++R) {
                const std::optional<std::int32_t> Value = ExpectedValue(C, R);
                if (Value)
                    After[{R, C}] = std::to_string(*Value);
                else
                    Readable = false;
            }
        UI->Solve();
        if (!Transposes || !Readable)
            return;
        // A transposed matrix of another shape: the grid and the count fields follow it, as part
        // of the same step.
        std::optional<TShapeChange> Shape;
        if (Cols != Rows)
            Shape = TShapeChange{ShapeNow(),
                                 {Rows, Cols, QString::number(Rows), QString::number(Cols)}};
        if (After == Expected && !Shape)
            return;
        Expected = After;
        if (Shape)
            Reshape(Shape->Before, Shape->After);
        Stepped(std::move(Shape));
    }

    // Each cell the grid shows takes the block's text at its place; a grid that shows no cell
    // takes none.
    void PasteCells(const TAction &Act)
    {
        if (!UI->Grid()->isVisible() || Cols < 1 || Rows < 1)
            return;
        FoundCells = true;
        UI->ClickCell(0, 0);
        QApplication::clipboard()->setText(QString::fromStdString(Act.Text));
        Clipboard = Act.Text;
        ClipboardCopiedCells = false;
        UI->Keys(QKeySequence(QKeySequence::Paste));
        std::istringstream Lines(Act.Text);
        std::string Line;
        bool Changed = false;
        for (int R = 0; R < Rows && std::getline(Lines, Line); ++R) {
            std::istringstream Pieces(Line);
            std::string Piece;
            for (int C = 0; C < Cols && std::getline(Pieces, Piece, '\t'); ++C)
                if (ExpectedText(C, R) != Piece) {
                    Expected[{C, R}] = Piece;
                    Changed = true;
                }
        }
        // One step on the grid, where the paste changed a text.
        if (Changed)
            Stepped();
    }

    // Counting the elements greater than the number: the count is worked out from the typed
    // texts by the plain reading, where the field and every cell hold a number.
    void Find()
    {
        std::optional<std::string> Expected;
        const std::optional<std::int32_t> X = PlainReading(UI->Edit("Edit3")->text().toStdString());
        if (TaskAt(UI->Tasks()->ItemIndex()) == TTask::CountGreater && X) {
            int Greater = 0;
            bool Readable = true;
            for (int C = 0; C < Cols && Readable; ++C)
                for (int R = 0; R < Rows && Readable; ++R) {
                    const std::optional<std::int32_t> Value = ExpectedValue(C, R);
                    Readable = Value.has_value();
                    Greater += Readable && *Value > *X;
                }
            if (Readable)
                Expected = "Матрица содержит " + std::to_string(Greater) +
                           " элементов больших введенному с формы";
        }
        UI->Find();
        const std::string Shown = UI->Output().toStdString();
        if (Expected && Shown != *Expected)
            ResultFault = "Find shows " + Quoted(Shown) + ", not " + Quoted(*Expected);
    }

    const std::string &ExpectedText(int Col, int Row) const
    {
        static const std::string Empty;
        const auto Found = Expected.find({Col, Row});
        return Found == Expected.end() ? Empty : Found->second;
    }

    // What a task reads from a cell, by the plain reading: an empty cell is 0; none where the
    // text is no number.
    std::optional<std::int32_t> ExpectedValue(int Col, int Row) const
    {
        const std::string &Text = ExpectedText(Col, Row);
        return Text.empty() ? std::optional<std::int32_t>(0) : PlainReading(Text);
    }

    std::size_t CheckBoxes()
    {
        const std::vector<TShownBox> Shown = Boxes->Take();
        for (const TShownBox &Box : Shown)
            if (!IsProgramText(Box))
                BoxFault = "a box showed \"" + Box.Text.toStdString() + "\"";
        return Shown.size();
    }

    static bool IsProgramText(const TShownBox &Box)
    {
        static const QStringList Refusals = {
            "Матрица должна быть квадратной", "Поле не должно быть пустым",
            "Матрица не должна быть пустой", "В матрице нет строк"};
        static const QRegularExpression RowRange("^Номер строки должен быть от 1 до [1-9]$");
        static const QRegularExpression Conversion("^'.*' is not a valid integer value\\.$",
                                                   QRegularExpression::DotMatchesEverythingOption);
        if (Box.Icon == QMessageBox::NoIcon)
            return Refusals.contains(Box.Text) || RowRange.match(Box.Text).hasMatch();
        return Box.Icon == QMessageBox::Critical &&
               (Box.Text == "Invalid floating point operation." ||
                Conversion.match(Box.Text).hasMatch());
    }

    std::optional<std::string> Verify()
    {
        if (!EditFault.empty())
            return EditFault;
        if (!BoxFault.empty())
            return BoxFault;
        if (!ResultFault.empty())
            return ResultFault;
        if (!CommandFault.empty())
            return CommandFault;
        const bool GridShown = UI->Grid()->isVisible();
        const bool NumberAsked = UI->Edit("Edit3")->isVisible();
        if (UI->Tasks()->isVisible() != GridShown ||
            UI->Button("Button2")->isVisible() != GridShown ||
            UI->Label("Label3")->isVisible() != GridShown ||
            UI->Label("Label4")->isVisible() != NumberAsked ||
            UI->Button("Button3")->isVisible() != NumberAsked || (NumberAsked && !GridShown))
            return std::string("the window is in none of its three states");
        if (GridShown != Created)
            return std::string("the grid is shown without a Create, or hidden after one");

        for (const int Field : {1, 2}) {
            const QString Shown = UI->Edit(("Edit" + std::to_string(Field)).c_str())->text();
            if (Shown != CountText(Field))
                return "Edit" + std::to_string(Field) + " holds " + Quoted(Shown.toStdString()) +
                       ", not " + Quoted(CountText(Field).toStdString());
        }
        const std::string Size = std::to_string(Cols) + " x " + std::to_string(Rows);
        TStringGrid *Grid = UI->Grid();
        if (Created) {
            if (Grid->size() != UI->GridSizeFor(Cols, Rows))
                return "the grid is " + std::to_string(Grid->width()) + " x " +
                       std::to_string(Grid->height()) + " pixels for " + Size + " cells";
            if (Grid->ColCount() != std::max(Cols, 1) || Grid->RowCount() != std::max(Rows, 1))
                return "the grid shows " + std::to_string(Grid->ColCount()) + " x " +
                       std::to_string(Grid->RowCount()) + " cells for " + Size;
        }
        if (MatrixCols != Cols || MatrixRows != Rows)
            return "the matrix is " + std::to_string(MatrixCols) + " x " +
                   std::to_string(MatrixRows) + ", not " + Size;
        for (int C = 0; C < 10; ++C)
            for (int R = 0; R < 10; ++R)
                if (Grid->Cells().Cell(C, R) != ExpectedText(C, R))
                    return "cell (" + std::to_string(C) + ", " + std::to_string(R) + ") holds " +
                           Quoted(Grid->Cells().Cell(C, R)) + ", not " + Quoted(ExpectedText(C, R));
        return std::nullopt;
    }

    TStartedWindow Started;
    TForm1 *Window;
    TFormDriver *UI;
    TBoxCloser *Boxes;
    TWarningTrap *Warnings;
    bool ArrowsStop;

    // What the window must show, from what the session did.
    QString ColsText, RowsText;
    bool Created = false;
    int Cols = 0, Rows = 0;
    std::map<std::pair<int, int>, std::string> Expected;
    // Expected after each step on the grid, from the start on, and which of them it is now:
    // undo and redo go back and forth through them.
    std::vector<std::map<std::pair<int, int>, std::string>> History{{}};
    // The shape each of those steps changed, if it did.
    std::vector<std::optional<TShapeChange>> Shapes{std::nullopt};
    std::size_t Now = 0;
    std::string BoxFault;
    std::string EditFault;
    std::string ResultFault;
    std::string CommandFault;
    // Whether the action being played found the cells it was for.
    bool FoundCells = false;
    // What the clipboard holds, from what the session put there or copied.
    std::string Clipboard;
    // Whether Clipboard holds cells the grid copied, rather than a text put there.
    bool ClipboardCopiedCells = false;
};

struct TReplayer
{
    TWarningTrap Warnings;
    bool ArrowsStop = ArrowsStopAtSelectionEnds();

    // Plays the actions in a fresh window; the first fault, with the number of actions played.
    std::optional<std::pair<std::string, std::size_t>> Replay(const std::vector<TAction> &Actions,
                                                              TSession::TTally *Seen = nullptr)
    {
        Warnings.Take();
        {
            TSession Session(Warnings, ArrowsStop);
            if (auto Fault = Session.WarningFault())
                return std::pair{"on opening the window, " + *Fault, std::size_t{0}};
            for (std::size_t I = 0; I < Actions.size(); ++I)
                if (auto Fault = Session.Play(Actions[I]))
                    return std::pair{*Fault, I + 1};
            if (Seen)
                *Seen += Session.Seen;
        }
        if (!Warnings.Take().empty())
            return std::pair{std::string("Qt warned on closing the window"), Actions.size()};
        return std::nullopt;
    }

    bool Fails(const std::vector<TAction> &Actions)
    {
        return std::all_of(Actions.begin(), Actions.end(), IsPlayable) &&
               Replay(Actions).has_value();
    }

    // Drops chunks of actions, smaller and smaller, for as long as the rest still fails; then
    // the steps of cell edits, the arrows and commands on ranges, and characters of what the
    // actions type or paste, one by one.
    std::vector<TAction> Shortest(std::vector<TAction> Actions)
    {
        for (std::size_t Chunk = Actions.size() / 2; Chunk >= 1; Chunk /= 2)
            for (std::size_t Start = 0; Start < Actions.size();) {
                std::vector<TAction> Fewer(Actions.begin(),
                                           Actions.begin() + static_cast<long>(Start));
                const std::size_t End = std::min(Actions.size(), Start + Chunk);
                Fewer.insert(Fewer.end(), Actions.begin() + static_cast<long>(End), Actions.end());
                if (Fails(Fewer))
                    Actions = Fewer;
                else
                    Start += Chunk;
            }
        for (bool Shorter = true; Shorter;) {
            Shorter = false;
            const auto Try = [&](const std::vector<TAction> &Fewer) {
                if (!Fails(Fewer))
                    return false;
                Actions = Fewer;
                Shorter = true;
                return true;
            };
            // Characters of one text, keeping at least Least bytes of it. A character's UTF-8
            // bytes go together: a text cut inside one is a text the session never played, and
            // reads as another character.
            const auto CharacterLength = [](const std::string &Text, std::size_t At) {
                std::size_t End = At + 1;
                while (End < Text.size() && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
                    ++End;
                return End - At;
            };
            const auto DropCharacters = [&](auto TextOf, std::size_t Least) {
                for (std::size_t C = 0;
                     C < TextOf(Actions).size() && TextOf(Actions).size() > Least;) {
                    std::vector<TAction> Fewer = Actions;
                    TextOf(Fewer).erase(C, CharacterLength(TextOf(Fewer), C));
                    if (!Try(Fewer))
                        C += CharacterLength(TextOf(Actions), C);
                }
            };
            // Elements of one list.
            const auto DropElements = [&](auto ListOf) {
                for (std::size_t E = 0; E < ListOf(Actions).size();) {
                    std::vector<TAction> Fewer = Actions;
                    ListOf(Fewer).erase(ListOf(Fewer).begin() + static_cast<long>(E));
                    if (!Try(Fewer))
                        ++E;
                }
            };
            for (std::size_t A = 0; A < Actions.size(); ++A) {
                DropCharacters(
                    [A](std::vector<TAction> &In) -> std::string & { return In[A].Text; }, 0);
                DropElements([A](std::vector<TAction> & In) -> auto & { return In[A].Extend; });
                DropElements([A](std::vector<TAction> & In) -> auto & { return In[A].Commands; });
                for (std::size_t S = 0; S < Actions[A].Steps.size();) {
                    std::vector<TAction> Fewer = Actions;
                    Fewer[A].Steps.erase(Fewer[A].Steps.begin() + static_cast<long>(S));
                    if (Try(Fewer))
                        continue;
                    DropCharacters(
                        [A, S](std::vector<TAction> &In) -> std::string & {
                            return In[A].Steps[S].Typed;
                        },
                        1);
                    ++S;
                }
            }
        }
        return Actions;
    }
};

struct TOptions
{
    int Sessions = 20;
    int First = 1;
    int Actions = 60;
};

std::optional<TOptions> ReadOptions(const QApplication &App)
{
    QCommandLineParser Parser;
    Parser.setApplicationDescription(
        "Plays random sessions on the main window and prints the shortest actions of each one "
        "that fails.");
    Parser.addHelpOption();
    const QCommandLineOption Sessions("sessions", "How many sessions to play.", "N", "20");
    const QCommandLineOption First("first", "The number of the first session.", "K", "1");
    const QCommandLineOption Actions("actions", "How many actions each session plays.", "A", "60");
    Parser.addOptions({Sessions, First, Actions});
    Parser.process(App);
    TOptions Options;
    const std::array<std::pair<const QCommandLineOption *, int *>, 3> Numbers = {
        {{&Sessions, &Options.Sessions}, {&First, &Options.First}, {&Actions, &Options.Actions}}};
    for (const auto &[Option, Number] : Numbers) {
        bool Whole = false;
        *Number = Parser.value(*Option).toInt(&Whole);
        if (!Whole || *Number < 0) {
            std::fprintf(stderr, "--%s takes a whole number, not \"%s\"\n",
                         qPrintable(Option->names().front()), qPrintable(Parser.value(*Option)));
            return std::nullopt;
        }
    }
    return Options;
}

// An abort ends the process without a word from the sessions (a failed assertion in the
// program, or a sanitizer's report), so its handler says which session was playing, to be
// replayed with --first. Only SIGABRT: the sanitizers report a crash themselves.
char AbortNote[80];
std::size_t AbortNoteLength = 0;

extern "C" void SayWhichSessionAborted(int Signal)
{
    const ssize_t Written = write(STDERR_FILENO, AbortNote, AbortNoteLength);
    static_cast<void>(Written);
    // The handler was reset as it was called, so the abort now ends the process as always.
    std::raise(Signal);
}

void NoteSessionOnAbort()
{
    struct sigaction Action = {};
    Action.sa_handler = SayWhichSessionAborted;
    Action.sa_flags = SA_RESETHAND;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGABRT, &Action, nullptr);
}

} // namespace

int main(int Argc, char **Argv)
{
    QApplication App(Argc, Argv);
    Application->Initialize(Argv[0]);
    const std::optional<TOptions> Options = ReadOptions(App);
    if (!Options)
        return 2;

    TReplayer Player;
    NoteSessionOnAbort();
    int Failed = 0;
    TSession::TTally Seen;
    for (int S = Options->First; S < Options->First + Options->Sessions; ++S) {
        Player.Warnings.SetNote("session " + std::to_string(S) +
                                " was playing when Qt gave this fatal message:");
        const int Length = std::snprintf(AbortNote, sizeof AbortNote,
                                         "session %d was playing when the process aborted\n", S);
        AbortNoteLength = Length > 0 ? std::min<std::size_t>(Length, sizeof AbortNote - 1) : 0;
        const std::vector<TAction> Actions =
            RandomActions(static_cast<unsigned>(S), Options->Actions);
        const auto Fault = Player.Replay(Actions, &Seen);
        if (!Fault)
            continue;
        ++Failed;
        std::vector<TAction> Played(Actions.begin(),
                                    Actions.begin() + static_cast<long>(Fault->second));
        const std::vector<TAction> Short = Player.Shortest(Played);
        const auto Again = Player.Replay(Short);
        std::printf("session %d failed: %s\nshortest actions that fail (%zu):\n", S,
                    (Again ? Again->first : Fault->first).c_str(), Short.size());
        for (const TAction &Act : Short)
            std::printf("  %s\n", Describe(Act).c_str());
    }
    std::printf("sessions %d to %d, %d actions each, %ld boxes closed\n", Options->First,
                Options->First + Options->Sessions - 1, Options->Actions, Seen.Boxes);
    // How much of the playing reached the grid's cells, in the sessions that passed.
    std::printf("%ld of %ld actions on cells found them, %ld of %ld commands on a range\n",
                Seen.FoundCells, Seen.OnCells, Seen.FoundRanges, Seen.OnRanges);
    std::printf("%d passed, %d failed\n", Options->Sessions - Failed, Failed);
    return Failed == 0 ? 0 : 1;
}
