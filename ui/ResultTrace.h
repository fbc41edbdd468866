#pragma once

#include "platform/widgets/StringGrid.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>

class QAction;
class QWidget;
class TShownResult;
class TTraceWindow;
struct TTrace;
struct TTraceLine;

// The trace of the shown result and the «Ход решения» window that shows it.
//
// Each result shown comes with its record, which is its trace; the window, where it is open,
// shows it at once. Once the result no longer holds, its trace stays in the window, dimmed,
// until the next result, and the action that opens the window is disabled. The line chosen in the
// window is shown on the grid: a step's cell underlined, the cells visited before it dotted, and
// the result's own marks on any other line and again once the window closes.
//
// It observes the result, the grid, the form and the action, which must outlive it: the form
// holds it as a member declared after the result.
class TResultTrace : public QObject
{
    Q_OBJECT

public:
    TResultTrace(TShownResult &Result, TStringGrid &Grid, QWidget &Form, QAction &Opener);
    ~TResultTrace() override;

    // Opens the window on the current result's trace, or brings it to the front where it is
    // open; nothing without a current result.
    void Open();
    // Closes the window where it is open.
    void Close();

private:
    void Keep();
    void Outdated();
    void ShowLine(int Line);
    void Closed();

    TShownResult &FResult;
    TStringGrid &FGrid;
    QWidget &FForm;
    QAction &FOpener;
    // Made on first use, as a window of the form, which owns it; its reports to this object are
    // connected with this object as their context, so they end with it.
    QPointer<TTraceWindow> FWindow;
};

// How the grid shows a line of Trace: a step's cell underlined and the cells visited before it
// dotted, the mean's row shaded; nothing for the answer. [out] Marks, Words: the line's marks and
// their words are added.
void MarksOfLine(const TTrace &Trace, const TTraceLine &Line, TStringGrid::TCellMarks &Marks,
                 TStringGrid::TMarkWords &Words);

// The grid's cells as the screen shows them, where the steps are marked.
QRect ShownCells(const TStringGrid &Grid);
