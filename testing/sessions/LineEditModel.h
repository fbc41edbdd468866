#pragma once

#include <QString>
#include <algorithm>
#include <string>
#include <vector>

namespace Sessions {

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
    explicit TLineEditModel(bool ArrowsStopAtSelectionEnds);

    // An editor opened on a text: all of it selected, the cursor at its end, nothing to undo.
    void Open(const std::string &Text);

    std::string Text() const { return QString::fromStdU16String(FNow.Text).toStdString(); }
    int Cursor() const { return FNow.Cursor; }
    int SelectionStart() const { return std::min(FNow.Cursor, FNow.Anchor); }
    int SelectionEnd() const { return std::max(FNow.Cursor, FNow.Anchor); }
    bool HasSelection() const { return FNow.Cursor != FNow.Anchor; }

    void Type(char C);
    void Backspace();
    void Delete();
    void Left(bool Extend);
    void Right(bool Extend);
    void Home(bool Extend) { MoveTo(0, Extend); }
    void End(bool Extend) { MoveTo(Length(FNow.Text), Extend); }

    // The editor holds again what it held before the last step, its selection included.
    void Undo();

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

    void MoveTo(int Position, bool Extend);
    bool RemoveSelection();
    void BeginOrGoOn(TStepKind Kind);
    bool FArrowsStopAtSelectionEnds;
    TState FNow;
    std::vector<TStep> FSteps;
    bool FMoved = false;          // the cursor moved since the last change of the text
    bool FPartedFromLast = false; // an undo left a move between the last step and what comes
};

// A plain line edit with all of "ab" selected: Left takes the cursor to 0 where arrows stop at
// the selection's ends, to 1 where they move from the cursor (Windows, and the offscreen
// platform, which follows it).
bool ArrowsStopAtSelectionEnds();

} // namespace Sessions
