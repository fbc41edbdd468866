#include "Session.h"

#include "PlainReading.h"
#include "matrix/Matrix.h"
#include "matrix/Tasks.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

namespace Sessions {

namespace {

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
// empty cell. A text of one line with no tab is taken as it is, unless it splits at ";" into two
// pieces or more that hold more than spaces, or at spaces into two or more, none of them a sign
// or a hexadecimal prefix with no digit. Rows and cells past the grid's edge are left out. What the
// grid copied itself (AtTabs) splits at its tabs alone, so that it pastes back as it was.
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
    // What begins a number and holds no digit.
    const auto SignOrPrefix = [](const std::string &Piece) {
        static const std::set<std::string> Starts = {"+",  "-",  "$",  "x",   "X",   "0x",
                                                     "0X", "+$", "+x", "+X",  "+0x", "+0X",
                                                     "-$", "-x", "-X", "-0x", "-0X"};
        return Starts.count(Piece) > 0;
    };
    // A text of one line with no tab stays one cell unless it gives two cells or more.
    const bool Single = Text.find_first_of("\r\n") == std::string::npos;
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
            if (Single && std::count_if(Cells.begin(), Cells.end(),
                                        [](const std::string &C) { return !C.empty(); }) < 2)
                Cells = {Row};
        } else {
            for (const std::string &Piece : SplitAt(Row, ' '))
                if (!Piece.empty())
                    Cells.push_back(Piece);
            if (Single &&
                (Cells.size() < 2 || std::any_of(Cells.begin(), Cells.end(), SignOrPrefix)))
                Cells = {Row};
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

} // namespace

TSession::TSession(TWarningTrap &Warnings, bool ArrowsStop)
    : Window(Started.Window.get()), UI(&Started.UI), Boxes(&Started.Boxes), Warnings(&Warnings),
      ArrowsStop(ArrowsStop)
{
    // The clipboard outlives the sessions: each one starts with nothing on it.
    QApplication::clipboard()->clear();
}

std::optional<std::string> TSession::Play(const TAction &Act)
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

std::optional<std::string> TSession::WarningFault()
{
    const std::vector<QString> Warned = Warnings->Take();
    if (Warned.empty())
        return std::nullopt;
    return "Qt warned: " + Warned.front().toStdString();
}

void TSession::Do(const TAction &Act)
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

TEdit *TSession::VisibleField(int Number)
{
    TEdit *Field = UI->Edit(("Edit" + std::to_string(Number)).c_str());
    return Field->isVisible() ? Field : nullptr;
}

void TSession::EditCell(const TAction &Act)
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
void TSession::Stepped(std::optional<TShapeChange> Shape)
{
    History.resize(Now + 1);
    Shapes.resize(Now + 1);
    History.push_back(Expected);
    Shapes.push_back(std::move(Shape));
    ++Now;
}

// A transposition's shape, undone or redone: the counts where they are still From's and no
// Create came after the transposition, and then each count field that still shows From's text.
void TSession::Reshape(const TShapeChange &Change, const TShape &From, const TShape &To)
{
    if (Cols != From.Cols || Rows != From.Rows || Creates != Change.Creates)
        return;
    Cols = To.Cols;
    Rows = To.Rows;
    if (ColsText == From.ColsText)
        ColsText = To.ColsText;
    if (RowsText == From.RowsText)
        RowsText = To.RowsText;
}

void TSession::UndoRedo(THistoryKey Key)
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

// How many steps one undo (Back) or redo takes: a step that changed only cells outside the
// counts goes with the next one that changed a cell inside them or the shape; none without one.
std::size_t TSession::StepsToTake(bool Back) const
{
    std::size_t Taken = 0;
    for (std::size_t Step = Back ? Now : Now + 1; Back ? Step > 0 : Step < History.size();
         Back ? --Step : ++Step) {
        ++Taken;
        if (Shapes[Step])
            return Taken;
        const auto &Before = History[Step - 1], &After = History[Step];
        const auto Seen = [&](const auto &Texts, const auto &Others) {
            for (const auto &[Cell, Text] : Texts) {
                const auto Other = Others.find(Cell);
                const std::string &OtherText =
                    Other == Others.end() ? std::string() : Other->second;
                if (Text != OtherText && Cell.first < Cols && Cell.second < Rows)
                    return true;
            }
            return false;
        };
        if (Seen(Before, After) || Seen(After, Before))
            return Taken;
    }
    return 0;
}

// What an undo or a redo on the grid leaves; true where it changed the counts.
bool TSession::Undone()
{
    const std::size_t Steps = StepsToTake(true);
    if (Steps == 0)
        return false;
    const TShape Before = ShapeNow();
    for (std::size_t I = 0; I < Steps; ++I) {
        if (const std::optional<TShapeChange> &Shape = Shapes[Now])
            Reshape(*Shape, Shape->After, Shape->Before);
        --Now;
    }
    Expected = History[Now];
    return Cols != Before.Cols || Rows != Before.Rows;
}

bool TSession::Redone()
{
    const std::size_t Steps = StepsToTake(false);
    if (Steps == 0)
        return false;
    const TShape Before = ShapeNow();
    for (std::size_t I = 0; I < Steps; ++I) {
        ++Now;
        if (const std::optional<TShapeChange> &Shape = Shapes[Now])
            Reshape(*Shape, Shape->Before, Shape->After);
    }
    Expected = History[Now];
    return Cols != Before.Cols || Rows != Before.Rows;
}

void TSession::GridCommands(const TAction &Act)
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
    TRange Range{std::min(Col, Clicked[0]), std::min(Row, Clicked[1]), std::max(Col, Clicked[0]),
                 std::max(Row, Clicked[1])};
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
bool TSession::Acts(TGridCommand Command, const TRange &Range) const
{
    switch (Command) {
    case TGridCommand::Undo:
        return StepsToTake(true) > 0;
    case TGridCommand::Redo:
        return StepsToTake(false) > 0;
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
bool TSession::Command(const TCommandStep &Step, TRange &Range, const std::string &Done)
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
            CommandFault = "after " + Done + ", the clipboard holds " + Quoted(Copied) + ", not " +
                           Quoted(Clipboard);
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
bool TSession::PickFromTheMenu(const TCommandStep &Step, const TRange &Range,
                               const std::string &Done)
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
                       " (Undo, Redo, Copy, Paste, Delete, Select all: 1 enabled), not " + Wanted;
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
bool TSession::Selects(const TRange &Range, const std::string &Done)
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

void TSession::PressInEditor(TEditKey Key, TLineEditModel &Editor)
{
    switch (Key) {
    case TEditKey::Left:
    case TEditKey::ShiftLeft:
        UI->Key(Qt::Key_Left, Key == TEditKey::ShiftLeft ? Qt::ShiftModifier : Qt::NoModifier);
        return Editor.Left(Key == TEditKey::ShiftLeft);
    case TEditKey::Right:
    case TEditKey::ShiftRight:
        UI->Key(Qt::Key_Right, Key == TEditKey::ShiftRight ? Qt::ShiftModifier : Qt::NoModifier);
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
void TSession::CheckEditor(const TLineEditModel &Editor, const TAction &Act,
                           const std::string &After)
{
    if (!EditFault.empty())
        return;
    const std::string Where = "editing cell (" + std::to_string(Act.Column) + ", " +
                              std::to_string(Act.Row) + "), after " + After + ": ";
    const std::string Wanted =
        EditorState(Editor.Text(), Editor.Cursor(), Editor.SelectionStart(), Editor.SelectionEnd());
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
std::optional<std::int32_t> TSession::Count(const QString &Text)
{
    return PlainReading(Text.toStdString());
}

// Both counts are read before either is kept, so a bad count changes nothing.
void TSession::Create()
{
    const auto NewCols = Count(ColsText);
    const auto NewRows = Count(RowsText);
    UI->Click(UI->Button("Button1"));
    if (!NewCols || !NewRows)
        return;
    Cols = *NewCols;
    Rows = *NewRows;
    Created = true;
    ++Creates;
}

void TSession::Solve()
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
        Shape = TShapeChange{
            ShapeNow(), {Rows, Cols, QString::number(Rows), QString::number(Cols)}, Creates};
    if (After == Expected && !Shape)
        return;
    Expected = After;
    if (Shape)
        Reshape(*Shape, Shape->Before, Shape->After);
    Stepped(std::move(Shape));
}

// Each cell the grid shows takes the block's text at its place; a grid that shows no cell
// takes none.
void TSession::PasteCells(const TAction &Act)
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
void TSession::Find()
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

const std::string &TSession::ExpectedText(int Col, int Row) const
{
    static const std::string Empty;
    const auto Found = Expected.find({Col, Row});
    return Found == Expected.end() ? Empty : Found->second;
}

// What a task reads from a cell, by the plain reading: an empty cell is 0; none where the
// text is no number.
std::optional<std::int32_t> TSession::ExpectedValue(int Col, int Row) const
{
    const std::string &Text = ExpectedText(Col, Row);
    return Text.empty() ? std::optional<std::int32_t>(0) : PlainReading(Text);
}

std::size_t TSession::CheckBoxes()
{
    const std::vector<TShownBox> Shown = Boxes->Take();
    for (const TShownBox &Box : Shown)
        if (!IsProgramText(Box))
            BoxFault = "a box showed \"" + Box.Text.toStdString() + "\"";
    return Shown.size();
}

bool TSession::IsProgramText(const TShownBox &Box)
{
    static const QStringList Refusals = {"Матрица должна быть квадратной",
                                         "Поле не должно быть пустым",
                                         "Матрица не должна быть пустой", "В матрице нет строк"};
    static const QRegularExpression RowRange("^Номер строки должен быть от 1 до [1-9]$");
    static const QRegularExpression Conversion("^'.*' is not a valid integer value\\.$",
                                               QRegularExpression::DotMatchesEverythingOption);
    if (Box.Icon == QMessageBox::NoIcon)
        return Refusals.contains(Box.Text) || RowRange.match(Box.Text).hasMatch();
    return Box.Icon == QMessageBox::Critical && (Box.Text == "Invalid floating point operation." ||
                                                 Conversion.match(Box.Text).hasMatch());
}

std::optional<std::string> TSession::Verify()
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
    if (UI->Tasks()->isVisible() != GridShown || UI->Button("Button2")->isVisible() != GridShown ||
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
        return "the matrix is " + std::to_string(MatrixCols) + " x " + std::to_string(MatrixRows) +
               ", not " + Size;
    for (int C = 0; C < 10; ++C)
        for (int R = 0; R < 10; ++R)
            if (Grid->Cells().Cell(C, R) != ExpectedText(C, R))
                return "cell (" + std::to_string(C) + ", " + std::to_string(R) + ") holds " +
                       Quoted(Grid->Cells().Cell(C, R)) + ", not " + Quoted(ExpectedText(C, R));
    return std::nullopt;
}

} // namespace Sessions
