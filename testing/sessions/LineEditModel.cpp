/*
 * Plays a line edit's keys on plain data, so that its text, selection and undo can be predicted
 * without a widget. Typing and deleting first save the state in FSteps, or go on with the last
 * step, and then change FNow; cursor moves only raise FMoved, which parts the next change from
 * that step. Undo puts a saved state back.
 */
#include "LineEditModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <algorithm>

namespace Sessions {

TLineEditModel::TLineEditModel(bool ArrowsStopAtSelectionEnds)
    : FArrowsStopAtSelectionEnds(ArrowsStopAtSelectionEnds)
{
}

void TLineEditModel::Open(const std::string &Text)
{
    // In UTF-16 "Ж" is one unit, though two bytes in UTF-8, so one erase removes it whole.
    const std::u16string Units = QString::fromStdString(Text).toStdU16String();
    FNow = {Units, Length(Units), 0};
    FSteps.clear();
    FMoved = FPartedFromLast = false;
}

// C is widened, not decoded, so it has to be an ASCII character.
void TLineEditModel::Type(char C)
{
    RemoveSelection();
    BeginOrGoOn(TStepKind::Typing);
    FNow.Text.insert(static_cast<std::size_t>(FNow.Cursor), 1, static_cast<char16_t>(C));
    FNow.Anchor = ++FNow.Cursor;
}

void TLineEditModel::Backspace()
{
    if (RemoveSelection() || FNow.Cursor == 0)
        return;
    // Called before the cursor steps back, since a new step stores FNow as it was.
    BeginOrGoOn(TStepKind::Backspacing);
    FNow.Text.erase(static_cast<std::size_t>(--FNow.Cursor), 1);
    FNow.Anchor = FNow.Cursor;
}

void TLineEditModel::Delete()
{
    if (RemoveSelection() || FNow.Cursor == Length(FNow.Text))
        return;
    BeginOrGoOn(TStepKind::Deleting);
    FNow.Text.erase(static_cast<std::size_t>(FNow.Cursor), 1);
}

void TLineEditModel::Left(bool Extend)
{
    if (!Extend && HasSelection() && FArrowsStopAtSelectionEnds)
        return MoveTo(SelectionStart(), false);
    MoveTo(std::max(FNow.Cursor - 1, 0), Extend);
}

void TLineEditModel::Right(bool Extend)
{
    // With units 1 to 3 selected and the cursor at 1, Right goes to 3 when arrows stop at the
    // ends, otherwise to 2.
    if (!Extend && HasSelection() && FArrowsStopAtSelectionEnds)
        return MoveTo(SelectionEnd(), false);
    MoveTo(std::min(FNow.Cursor + 1, Length(FNow.Text)), Extend);
}

void TLineEditModel::Undo()
{
    if (FSteps.empty())
        return;
    const TStep Last = FSteps.back();
    FSteps.pop_back();
    // After "ab", Left and "x", undoing "x" leaves FPartedFromLast set, so a "y" typed next is its
    // own step and does not join "ab".
    FNow = Last.Before;
    // The move that set the undone step apart still parts what comes next from the step
    // before it.
    FPartedFromLast = Last.AfterMove;
}

void TLineEditModel::MoveTo(int Position, bool Extend)
{
    // A key that leaves the cursor in place, such as End at the end, does not split a run of
    // typing.
    if (Position != FNow.Cursor)
        FMoved = true;
    FNow.Cursor = Position;
    if (!Extend)
        FNow.Anchor = Position;
}

bool TLineEditModel::RemoveSelection()
{
    if (!HasSelection())
        return false;
    // Removing a selection never joins an earlier step, so it counts as parted whenever one
    // exists.
    FSteps.push_back({TStepKind::RemovingSelection, FNow, !FSteps.empty()});
    FMoved = FPartedFromLast = false;
    const int Start = SelectionStart();
    FNow.Text.erase(static_cast<std::size_t>(Start),
                    static_cast<std::size_t>(SelectionEnd() - Start));
    FNow.Cursor = FNow.Anchor = Start;
    return true;
}

void TLineEditModel::BeginOrGoOn(TStepKind Kind)
{
    if (!FSteps.empty() && !FMoved && !FPartedFromLast) {
        TStep &Last = FSteps.back();
        // Typing "xy" over a selected "ab" stays one step: "x" turns the removal into Typing, "y"
        // goes on with it, and one Undo brings back "ab" selected.
        if (Last.Kind == TStepKind::RemovingSelection)
            Last.Kind = Kind;
        if (Last.Kind == Kind)
            return;
    }
    FSteps.push_back({Kind, FNow, (FMoved || FPartedFromLast) && !FSteps.empty()});
    FMoved = FPartedFromLast = false;
}

// Needs a running QApplication. sendEvent delivers the key before it returns, so the cursor can be
// read at once and the event can live on the stack.
bool ArrowsStopAtSelectionEnds()
{
    QLineEdit Probe("ab");
    Probe.selectAll();
    QKeyEvent Left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&Probe, &Left);
    return Probe.cursorPosition() == 0;
}

} // namespace Sessions
