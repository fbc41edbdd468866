#include "ui/PracticeSession.h"

#include "matrix/Matrix.h"
#include "matrix/Trace.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/StringGrid.h"
#include "ui/PracticeWindow.h"
#include "ui/ResultTrace.h"
#include "ui/ShownResult.h"
#include "ui/TraceWindow.h"
#include "ui/working/PracticeText.h"

#include <utility>

namespace {

// What the current cell's mark says to a screen reader, after the cell's text: the step alone,
// not its outcome, which is the student's to work out.
const QString StepWord = QStringLiteral("шаг ");
const QString AnswerShown = QStringLiteral("Ответ показан в главном окне.");

} // namespace

const QString TPracticeSession::MatrixChanged = QStringLiteral("Матрица изменилась.");

TPracticeSession::TPracticeSession(TShownResult &Result, TResultTrace &Trace, TStringGrid &Grid,
                                   QWidget &Output, QWidget &Form)
    : FResult(Result), FTrace(Trace), FGrid(Grid), FOutput(Output), FForm(Form)
{
    // The grid drops the current line's marks itself when a text or a count changes.
    connect(&FGrid, &TStringGrid::MarksCleared, this, [this] {
        if (!FClearing)
            Outdate(MatrixChanged);
    });
    connect(&FResult, &TShownResult::Shown, this, [this] { Outdate(AnswerShown); });
}

TPracticeSession::~TPracticeSession() = default;

void TPracticeSession::Start(const std::string &Caption, TTrace Record)
{
    TPractice Practice = PracticeOf(Record, Caption);
    FCaption = Caption;
    FRecord = std::make_unique<TTrace>(std::move(Record));
    Open(std::move(Practice));
}

void TPracticeSession::StartTransposition()
{
    FCaption.clear();
    FRecord.reset();
    Open(TranspositionPractice(Matrix));
}

void TPracticeSession::Open(TPractice Practice)
{
    FTrace.Close();
    if (!FWindow) {
        FWindow = std::make_unique<TPracticeWindow>(&FForm);
        Bind(FWindow.get(), &TPracticeWindow::LineChosen, this, &TPracticeSession::ShowLine);
        Bind(FWindow.get(), &TPracticeWindow::Finished, this, &TPracticeSession::Ended);
        connect(FWindow.get(), &TPracticeWindow::RestartAsked, this,
                &TPracticeSession::RestartAsked);
        connect(FWindow.get(), &QDialog::finished, this, &TPracticeSession::Closed);
    }
    FHiding = true;
    FOutput.hide();
    const bool Shown = FWindow->isVisible();
    FWindow->Fill(std::move(Practice));
    if (!Shown) {
        FWindow->move(
            PlaceBesideForm(FForm, ShownCells(FGrid), FWindow->size().grownBy(FrameOf(FForm))));
        FWindow->show();
    }
    FWindow->raise();
    FWindow->activateWindow();
}

void TPracticeSession::ClearResult()
{
    FClearing = true;
    FResult.Clear();
    FClearing = false;
    // The current line's cell is marked again: while a practice goes on the grid holds its
    // marks, and their going is what tells it of a change.
    if (FHiding)
        ShowLine(FWindow->CurrentLine());
}

void TPracticeSession::ShowLine(int Line)
{
    if (!FHiding || !FWindow || Line < 0)
        return;
    const TPractice &Practice = FWindow->Practice();
    const TPracticeLine &Shown = Practice.Lines.at(static_cast<std::size_t>(Line));
    TStringGrid::TCellMarks Marks;
    TStringGrid::TMarkWords Words;
    const QString Step = StepWord + QString::number(Line + 1);
    switch (Shown.Kind) {
    case TPracticeLine::TKind::Cell:
        Marks[{Shown.FromCol, Shown.FromRow}] = TStringGrid::mkUnderline;
        Words[{Shown.FromCol, Shown.FromRow}] = Step;
        break;
    case TPracticeLine::TKind::Step: {
        MarksOfLine(Practice.Trace, Shown.Whole, Marks, Words);
        const std::pair<int, int> Cell{Shown.Col, Shown.Row};
        Words[Cell] = StepWord + QString::fromStdString(Shown.Whole.Texts.front());
        break;
    }
    case TPracticeLine::TKind::Mean:
    case TPracticeLine::TKind::Answer:
        // The mean's row shaded; for the answer, no mark that would give it.
        MarksOfLine(Practice.Trace, Shown.Whole, Marks, Words);
        break;
    }
    FGrid.SetMarks(std::move(Marks));
    FGrid.SetMarkWords(std::move(Words));
}

void TPracticeSession::Outdate(const QString &Why)
{
    if (!FHiding)
        return;
    FHiding = false;
    Restore();
    FWindow->SetStale(Why);
}

// The practice is over: the main window shows its answer, as Solve or Find would.
void TPracticeSession::Ended()
{
    if (!FHiding)
        return;
    FHiding = false;
    FOutput.show();
    if (!FRecord) {
        emit TranspositionDone();
        return;
    }
    FResult.Show(FCaption, *FRecord);
}

void TPracticeSession::Closed()
{
    if (!FHiding)
        return;
    FHiding = false;
    Restore();
}

// The main window as it was before the practice.
void TPracticeSession::Restore()
{
    FOutput.show();
    if (FResult.Holds())
        FResult.ShowMarks();
    else
        FGrid.ClearMarks();
}
