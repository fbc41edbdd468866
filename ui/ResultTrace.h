#pragma once

#include <QObject>
#include <QRect>
#include <memory>

class QAction;
class QWidget;
class TShownResult;
class TStringGrid;
class TTraceWindow;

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

private:
    void Keep();
    void Outdated();
    void ShowLine(int Line);
    void Closed();
    QRect ShownCells() const;

    TShownResult &FResult;
    TStringGrid &FGrid;
    QWidget &FForm;
    QAction &FOpener;
    // Made on first use. Declared last, so that it goes first: it reports to this object.
    std::unique_ptr<TTraceWindow> FWindow;
};
