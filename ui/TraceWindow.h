#pragma once

#include "ui/working/TraceText.h"

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class TTraceModel;

// The «Ход решения» window: the trace of the current result as a table, one line per step,
// a line under it saying what the grid's underline and small square mean, and a line saying so
// once the result no longer holds. It is a window of its own, not modal,
// owned by the main window; closing it (Escape, «Закрыть», the title bar) only hides it.
//
// The line chosen in the table is the current step: the window says which (LineChosen) and
// leaves it to its owner to show it. It knows nothing of the grid.
class TTraceWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TTraceWindow(QWidget *Owner);
    ~TTraceWindow() override;

    // Shows a fresh result's trace: the lines replace the old ones, nothing is dimmed, and the
    // first line becomes current.
    void Fill(const TTrace &Trace, const std::string &Answer);
    const std::vector<TTraceLine> &Lines() const;
    // The current line's index in Lines(), or -1 when there is none.
    int CurrentLine() const;
    void SetCurrentLine(int Line);

    // Whether the grid still holds what the result came from; a stale trace keeps its lines,
    // dimmed, under the line «Результат устарел.».
    void SetStale(bool Stale);
    bool Stale() const;

    // Puts the window beside Form, or where it covers the least of Keep (the part of Form the
    // window is there to show, on the screen) that the screen allows, sized to its table but
    // never larger than the screen.
    void PlaceBeside(const QWidget &Form, const QRect &Keep);

signals:
    void LineChosen(int Line);

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FitToTable();
    int ColumnsWidth() const;
    void FitInto(const QSize &Room);

    TTraceModel *FModel;
    QLabel *FStaleLine;
    QTableView *FTable;
    // Under the table: what the grid's marks of a step mean, in words.
    QLabel *FMarksLine;
    QPushButton *FClose;
};

// Where a window of Outer's size (its frame included) goes beside Form: on Form's screen, where
// it covers the least of Keep (the part of Form it is there to show, on the screen), then of
// Form, and nearest the right of Form. The window's frame goes there.
QPoint PlaceBesideForm(const QWidget &Form, const QRect &Keep, const QSize &Outer);
// The same for a main window whose frame is Owner, on a screen whose available area is
// Available: the places tried are beside or below the main window or Keep, or against an edge
// of the area, each moved inside the area as far as it fits.
QPoint PlaceBeside(const QRect &Available, const QRect &Owner, const QRect &Keep,
                   const QSize &Outer);
