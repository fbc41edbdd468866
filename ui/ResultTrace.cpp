/*
 * Ties a shown result to the window that lists its steps and to the marks on the grid. The
 * result's signals drive it: a new result enables the opening action and refills a visible window,
 * and an outdated one disables the action and marks the window stale. In the other direction, a
 * line chosen in the window is turned into grid marks by MarksOfLine. Those marks replace the
 * result's own, so choosing the answer line or closing the window calls ShowMarks to bring them
 * back.
 */
#include "ui/ResultTrace.h"

#include "matrix/Trace.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/StringGrid.h"
#include "ui/ShownResult.h"
#include "ui/TraceWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <algorithm>
#include <utility>

namespace {

// What the marks of a step say to a screen reader, after the cell's text.
const QString StepWord = QStringLiteral("шаг ");
const QString VisitedWord = QStringLiteral("пройден");
const QString RowOfTheMean = QStringLiteral("выбранная строка");

} // namespace

TResultTrace::TResultTrace(TShownResult &Result, TStringGrid &Grid, QWidget &Form, QAction &Opener)
    : FResult(Result), FGrid(Grid), FForm(Form), FOpener(Opener)
{
    FOpener.setEnabled(false);
    connect(&FResult, &TShownResult::Shown, this, &TResultTrace::Keep);
    connect(&FResult, &TShownResult::Outdated, this, &TResultTrace::Outdated);
}

TResultTrace::~TResultTrace() = default;

void TResultTrace::Open()
{
    if (!FResult.Record() || !FResult.Holds())
        return;
    // The window is made and connected once, then reused after closing. The pointer goes null if
    // the form deletes it.
    if (!FWindow) {
        FWindow = new TTraceWindow(&FForm);
        Bind(FWindow.data(), &TTraceWindow::LineChosen, this, &TResultTrace::ShowLine);
        connect(FWindow.data(), &QDialog::finished, this, &TResultTrace::Closed);
    }
    if (!FWindow->isVisible()) {
        FWindow->Fill(*FResult.Record(), FResult.Caption());
        // The steps are marked on the grid: on a screen too small for the window, it is
        // scrolled into view.
        if (auto *Form = qobject_cast<TForm *>(&FForm))
            Form->ShowControl(&FGrid);
        // ShownCells is measured after ShowControl, since scrolling the form moves the grid on the
        // screen.
        FWindow->PlaceBeside(FForm, ShownCells(FGrid));
        FWindow->show();
    }
    FWindow->raise();
    FWindow->activateWindow();
}

void TResultTrace::Close()
{
    // Rejecting the dialog emits finished, so Closed runs here as it does when the user closes the
    // window.
    if (FWindow && FWindow->isVisible())
        FWindow->reject();
}

// The result has just been shown, with its marks and its record.
void TResultTrace::Keep()
{
    const TTrace *Record = FResult.Record();
    if (!Record)
        return;
    FOpener.setEnabled(true);
    // A hidden window is not refilled here: Open fills it before showing it.
    if (FWindow && FWindow->isVisible())
        FWindow->Fill(*Record, FResult.Caption());
}

void TResultTrace::Outdated()
{
    FOpener.setEnabled(false);
    if (FWindow)
        FWindow->SetStale(true);
}

void TResultTrace::ShowLine(int Line)
{
    // A stale trace's steps are not what the grid holds now.
    const TTrace *Record = FResult.Record();
    // Having a record is not enough, as an outdated result keeps its own; Holds tells whether the
    // grid still matches it.
    if (!Record || !FWindow || FWindow->Stale() || !FResult.Holds())
        return;
    const std::vector<TTraceLine> &Lines = FWindow->Lines();
    if (Line < 0 || Line >= static_cast<int>(Lines.size()))
        return;
    const TTraceLine &Shown = Lines[static_cast<std::size_t>(Line)];
    // MarksOfLine adds nothing for the answer, and setting its empty maps would wipe the result's
    // marks.
    if (Shown.Kind == TTraceLine::TKind::Answer) {
        FResult.ShowMarks();
        return;
    }
    TStringGrid::TCellMarks Marks;
    TStringGrid::TMarkWords Words;
    MarksOfLine(*Record, Shown, Marks, Words);
    FGrid.SetMarks(std::move(Marks));
    FGrid.SetMarkWords(std::move(Words));
}

// The grid shows the result's own marks again, unless they have gone with the result.
void TResultTrace::Closed()
{
    FResult.ShowMarks();
}

void MarksOfLine(const TTrace &Trace, const TTraceLine &Line, TStringGrid::TCellMarks &Marks,
                 TStringGrid::TMarkWords &Words)
{
    switch (Line.Kind) {
    case TTraceLine::TKind::Answer:
        return;
    case TTraceLine::TKind::Mean:
        // The row the mean is worked out from.
        for (std::int32_t C = 0; C < Trace.Cols; ++C) {
            // Keys are column first, then row.
            Marks[{C, Trace.Row}] = TStringGrid::mkShade;
            Words[{C, Trace.Row}] = RowOfTheMean;
        }
        return;
    case TTraceLine::TKind::Step: {
        // Line.Step is a zero-based index and must lie within Trace.Steps. With Step 2, the cells
        // of steps 0 and 1 get dots and that of step 2 the underline.
        for (std::int32_t I = 0; I < Line.Step; ++I) {
            const TTraceStep &Visited = Trace.Steps[static_cast<std::size_t>(I)];
            Marks[{Visited.Col, Visited.Row}] = TStringGrid::mkDot;
            Words[{Visited.Col, Visited.Row}] = VisitedWord;
        }
        const TTraceStep &Step = Trace.Steps[static_cast<std::size_t>(Line.Step)];
        // Assigned after the dots, so a cell also visited earlier ends up underlined.
        Marks[{Step.Col, Step.Row}] = TStringGrid::mkUnderline;
        // "шаг 3: 7 > 5, да", from the line's own texts.
        const auto Text = [&Line](TTraceColumn Column) {
            return QString::fromStdString(Line.Texts[static_cast<std::size_t>(Column)]);
        };
        Words[{Step.Col, Step.Row}] = StepWord + Text(TTraceColumn::Step) + QStringLiteral(": ") +
                                      Text(TTraceColumn::Test) + QStringLiteral(", ") +
                                      Text(TTraceColumn::Outcome);
        return;
    }
    }
}

QRect ShownCells(const TStringGrid &Grid)
{
    const QAbstractItemModel *Cells = Grid.model();
    const int Cols = std::min(Grid.ColCount(), Cells->columnCount());
    const int Rows = std::min(Grid.RowCount(), Cells->rowCount());
    // Starts from the visible viewport, so cells scrolled out of sight are cut off. Cells 120 wide
    // in a viewport of 300 give 120, and cells 500 wide give at most 300. A grid with no cells
    // gives the whole viewport.
    QRect Shown = Grid.viewport()->rect();
    if (Cols > 0 && Rows > 0)
        Shown &= Grid.visualRect(Cells->index(0, 0))
                     .united(Grid.visualRect(Cells->index(Rows - 1, Cols - 1)));
    return {Grid.viewport()->mapToGlobal(Shown.topLeft()), Shown.size()};
}
