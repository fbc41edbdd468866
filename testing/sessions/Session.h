#pragma once

#include "Actions.h"
#include "LineEditModel.h"
#include "testing/FormDriver.h"
#include "ui/Unit1.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Sessions {

// A range of cells, from its left column and top row to its right column and bottom row.
struct TRange
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRange &) const = default;
};

// One played session: the real window, and what it must show, worked out from what the session
// typed and clicked alone.
class TSession
{
public:
    TSession(TWarningTrap &Warnings, bool ArrowsStop);

    // Plays one action; returns a description of what went wrong, or nothing.
    std::optional<std::string> Play(const TAction &Act);
    std::optional<std::string> WarningFault();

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
    void Do(const TAction &Act);
    TEdit *VisibleField(int Number);

    // What Edit1 (columns) or Edit2 (rows) holds.
    QString &CountText(int Field) { return Field == 1 ? ColsText : RowsText; }

    void EditCell(const TAction &Act);
    void Stepped(std::optional<TShapeChange> Shape = std::nullopt);
    TShape ShapeNow() const { return {Cols, Rows, ColsText, RowsText}; }
    void Reshape(const TShapeChange &Change, const TShape &From, const TShape &To);
    void UndoRedo(THistoryKey Key);
    std::size_t StepsToTake(bool Back) const;
    bool Undone();
    bool Redone();
    void GridCommands(const TAction &Act);
    bool Acts(TGridCommand Command, const TRange &Range) const;
    bool Command(const TCommandStep &Step, TRange &Range, const std::string &Done);
    bool PickFromTheMenu(const TCommandStep &Step, const TRange &Range, const std::string &Done);
    bool Selects(const TRange &Range, const std::string &Done);
    void PressInEditor(TEditKey Key, TLineEditModel &Editor);
    void CheckEditor(const TLineEditModel &Editor, const TAction &Act, const std::string &After);
    static std::optional<std::int32_t> Count(const QString &Text);
    void Create();
    void Solve();
    void PasteCells(const TAction &Act);
    void Find();
    const std::string &ExpectedText(int Col, int Row) const;
    std::optional<std::int32_t> ExpectedValue(int Col, int Row) const;
    std::size_t CheckBoxes();
    static bool IsProgramText(const TShownBox &Box);
    std::optional<std::string> Verify();

    TStartedWindow Started;
    TForm1 *Window;
    TFormDriver *UI;
    TBoxCloser *Boxes;
    TWarningTrap *Warnings;
    bool ArrowsStop;

    // What the window must show, from what the session did.
    QString ColsText, RowsText;
    bool Created = false;
    int Creates = 0; // made by Create so far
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

} // namespace Sessions
