#pragma once

#include "matrix/Tasks.h"

#include <QKeySequence>
#include <optional>
#include <string>
#include <vector>

namespace Sessions {

// What a session plays: the kinds of action, and the keys and commands they are made of.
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
    int Creates = 0; // made before the transposition; a later one stops its shape change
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

bool IsPlayable(const TAction &Act);

QKeySequence::StandardKey CommandKey(TGridCommand Command);

std::string Describe(const TCommandStep &Step);

const char *KeyName(TEditKey Key);

std::string Quoted(const std::string &Text);

std::string Describe(const TAction &Act);

std::vector<TAction> RandomActions(unsigned Session, int Count);

} // namespace Sessions
