// The program's own start-up, with the benchmark's probe attached.
//   bench_kvelt2 startup   reports the first paint of the window and closes it
//   bench_kvelt2 clicks N  times N clicks of Solve or Find for each task on a filled 9 x 9 grid
//   bench_kvelt2 instructions FIGURE [N]  one figure for callgrind to count (bench/README.md
//                          says what each is): startup (until the first idle moment),
//                          cold-task0 .. cold-task4, click-task0 .. click-task4, edit-marked,
//                          edit-plain (the same edits once the marks are gone), trace-open,
//                          trace-step, working-box, paste, undo, redo, typed-edit, create; or
//                          results-memory, N results each with the trace opened and closed, for
//                          the peak memory it leaves (not counted)

#include "Probe.h"
#include "matrix/Tasks.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

namespace {

struct TControls
{
    TStringGrid *Grid;
    TComboBox *Tasks;
    TButton *Solve;
    TButton *Find;
    TEdit *Number;
};

// A grid of Side() x Side() (9 x 9 unless the driver asks otherwise), created and filled; the
// reference's grid holds the same numbers.
TControls CreateFilledGrid(QWidget *Form)
{
    const TControls Controls{
        Form->findChild<TStringGrid *>("StringGrid1"), Form->findChild<TComboBox *>("ComboBox1"),
        Form->findChild<TButton *>("Button2"), Form->findChild<TButton *>("Button3"),
        Form->findChild<TEdit *>("Edit3")};
    const int Side = BenchProbe::Side();
    Form->findChild<TEdit *>("Edit1")->setText(QString::number(Side));
    Form->findChild<TEdit *>("Edit2")->setText(QString::number(Side));
    BenchProbe::Click(Form->findChild<TButton *>("Button1"));
    for (int C = 0; C < Side; ++C)
        for (int R = 0; R < Side; ++R)
            Controls.Grid->Cells().SetCell(C, R, std::to_string(BenchProbe::GridNumber(C, R)));
    return Controls;
}

// Chooses the task; one that asks for a number is given AskedNumber(). Gives the button that
// answers.
TButton *ChooseTask(const TControls &Controls, TTask Task)
{
    Controls.Tasks->setCurrentIndex(ItemIndexOf(Task));
    if (Task != TTask::CountGreater && Task != TTask::CountBelowRowMean)
        return Controls.Solve;
    BenchProbe::Click(Controls.Solve);
    Controls.Number->setText(QString::number(BenchProbe::AskedNumber()));
    return Controls.Find;
}

// A result that differs from the last one, so that the label has to repaint.
void ChangeCorners(TStringGrid *Grid, int I)
{
    Grid->Cells().SetCell(0, BenchProbe::Side() - 1, std::to_string(BenchProbe::CornerNumber(I)));
    Grid->Cells().SetCell(0, 0, std::to_string(BenchProbe::CornerNumber(I)));
}

void TimeClicks(QWidget *Form, int Count)
{
    const TControls Controls = CreateFilledGrid(Form);
    BenchProbe::TPaintClock Clock;
    Clock.Watch(Form->findChild<TLabel *>("Output"));
    Clock.Watch(Controls.Grid->viewport());
    for (const TTask Task : AllTasks) {
        TButton *Answer = ChooseTask(Controls, Task);
        std::vector<double> Ms;
        for (int I = 0; I < Count; ++I) {
            ChangeCorners(Controls.Grid, I);
            QCoreApplication::processEvents();
            Ms.push_back(BenchProbe::ClickToPaintMs(Answer, Clock));
        }
        BenchProbe::ReportClicks("task" + std::to_string(ItemIndexOf(Task)), Ms);
    }
}

// The «Ход решения» window, once opened: the form owns it.
QWidget *TraceWindow(QWidget *Form)
{
    return Form->findChild<QWidget *>("TraceWindow");
}

// One figure for callgrind: each repetition's uncounted preparation, then its counted step,
// after WarmUps uncounted rounds (none for a figure of the first time, counted once). Ends the
// process.
[[noreturn]] void CountInstructions(QWidget *Form, const std::string &Figure, int Count)
{
    BenchProbe::NoTimers();
    BenchProbe::TCountedWindow Window;
    auto *Output = Form->findChild<TLabel *>("Output");
    if (Figure == "create") {
        auto *Grid = Form->findChild<TStringGrid *>("StringGrid1");
        for (const char *Field : {"Edit1", "Edit2"})
            Form->findChild<TEdit *>(Field)->setText(QString::number(BenchProbe::Side()));
        BenchProbe::Settle();
        Window.Watch(Grid->viewport());
        Window.Step(true, [Form] { BenchProbe::Click(Form->findChild<TButton *>("Button1")); });
        _exit(0);
    }
    const TControls Controls = CreateFilledGrid(Form);
    BenchProbe::Settle();
    for (const TTask Task : AllTasks) {
        const std::string Number = std::to_string(ItemIndexOf(Task));
        const bool Cold = Figure == "cold-task" + Number;
        if (!Cold && Figure != "click-task" + Number)
            continue;
        TButton *Answer = ChooseTask(Controls, Task);
        Window.Watch(Task == TTask::Transpose ? Controls.Grid->viewport() : Output);
        for (int I = Cold ? 0 : -BenchProbe::WarmUps; I < (Cold ? 1 : Count); ++I) {
            ChangeCorners(Controls.Grid, I);
            BenchProbe::Settle();
            Window.Step(I >= 0, [Answer] { BenchProbe::Click(Answer); });
        }
        _exit(0);
    }
    const bool Marked = Figure == "edit-marked";
    if (Marked || Figure == "edit-plain") {
        // A cell off the diagonal changed after each result: with the marks of the secondary
        // diagonal shown, or after a count that marked no cell. Either way the result line dims.
        TButton *Answer =
            ChooseTask(Controls, Marked ? TTask::MaxSecondaryDiagonal : TTask::CountGreater);
        if (!Marked)
            Controls.Number->setText("9999");
        Window.Watch(Controls.Grid->viewport());
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            BenchProbe::Click(Answer);
            BenchProbe::Settle();
            Window.Step(I >= 0, [&Controls, I] {
                Controls.Grid->Cells().SetCell(BenchProbe::Side() / 2, 0,
                                               std::to_string(BenchProbe::EditNumber(I)));
            });
        }
        _exit(0);
    }
    if (Figure == "trace-open" || Figure == "trace-step" || Figure == "working-box") {
        // The marks and the trace of the secondary diagonal, a line a step.
        BenchProbe::Click(ChooseTask(Controls, TTask::MaxSecondaryDiagonal));
        BenchProbe::Settle();
        if (Figure == "working-box") {
            Window.WatchMade(BenchProbe::IsBoxText);
            for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
                BenchProbe::Activate(Form);
                Window.Step(I >= 0,
                            [Form] { BenchProbe::Press(Form, Qt::Key_F1, Qt::ShiftModifier); });
            }
            _exit(0);
        }
        if (Figure == "trace-open") {
            // The first time the user asks for it.
            Window.WatchMade(BenchProbe::IsTraceLines);
            Window.Step(true, [Form] { BenchProbe::Press(Form, Qt::Key_F9); });
            _exit(0);
        }
        BenchProbe::Press(Form, Qt::Key_F9);
        BenchProbe::Settle();
        auto *Table = TraceWindow(Form)->findChild<QTableView *>("TraceTable");
        Window.Watch(Table->viewport());
        Window.Watch(Controls.Grid->viewport());
        // Down through the steps and up again, never onto the answer's line.
        const int Steps = BenchProbe::Side();
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            const bool Down = BenchProbe::StepsDown(I, Steps);
            Window.Step(I >= 0, [Table, Down] {
                BenchProbe::Press(Table, Down ? Qt::Key_Down : Qt::Key_Up);
            });
        }
        _exit(0);
    }
    if (Figure == "results-memory") {
        TButton *Answer = ChooseTask(Controls, TTask::MaxSecondaryDiagonal);
        for (int I = 0; I < Count; ++I) {
            ChangeCorners(Controls.Grid, I);
            BenchProbe::Click(Answer);
            BenchProbe::Activate(Form);
            BenchProbe::Press(Form, Qt::Key_F9);
            BenchProbe::Settle();
            if (!TraceWindow(Form) || !TraceWindow(Form)->isVisible())
                _exit(BenchProbe::TCountedWindow::NotPainted);
            BenchProbe::Press(TraceWindow(Form), Qt::Key_Escape);
            BenchProbe::Settle();
        }
        _exit(0);
    }
    if (Figure == "paste" || Figure == "undo" || Figure == "redo") {
        Controls.Grid->setFocus();
        Window.Watch(Controls.Grid->viewport());
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            Controls.Grid->SetCurrentCell(0, 0);
            QGuiApplication::clipboard()->setText(BenchProbe::PastedBlock(I));
            BenchProbe::Settle();
            const auto Paste = [&Controls] {
                BenchProbe::Press(Controls.Grid, Qt::Key_V, Qt::ControlModifier);
            };
            const auto Undo = [&Controls] {
                BenchProbe::Press(Controls.Grid, Qt::Key_Z, Qt::ControlModifier);
            };
            const auto Redo = [&Controls] {
                BenchProbe::Press(Controls.Grid, Qt::Key_Y, Qt::ControlModifier);
            };
            Window.Step(I >= 0 && Figure == "paste", Paste);
            if (Figure == "paste")
                continue;
            Window.Step(I >= 0 && Figure == "undo", Undo);
            if (Figure == "redo")
                Window.Step(I >= 0, Redo);
        }
        _exit(0);
    }
    if (Figure == "fill-variant" || Figure == "open-file") {
        // «Заполнить» in the variant dialog (Ctrl+R) with a variant no fill has asked for, or a
        // matrix file of numbers no file has given, named in the file dialog (Ctrl+O): from
        // the Enter that accepts the dialog until the grid has painted the numbers.
        const QTemporaryDir Files;
        Window.Watch(Controls.Grid->viewport());
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            const QString Path = Files.filePath(QString::number(I + BenchProbe::WarmUps) + ".tsv");
            if (Figure == "open-file")
                BenchProbe::WriteMatrixFile(Path, I);
            BenchProbe::Activate(Form);
            Window.Step(
                I >= 0,
                [Form, &Window, &Figure, &Path, I] {
                    if (Figure == "open-file")
                        BenchProbe::AnswerDialog(Form, Qt::CTRL | Qt::Key_O, "fileNameEdit", Path,
                                                 Window);
                    else
                        BenchProbe::AnswerDialog(Form, Qt::CTRL | Qt::Key_R, "VariantEdit",
                                                 QString::number(BenchProbe::VariantNumber(I)),
                                                 Window);
                },
                true);
        }
        _exit(0);
    }
    if (Figure == "typed-edit") {
        Controls.Grid->setFocus();
        Window.Watch(Controls.Grid->viewport());
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            Controls.Grid->SetCurrentCell(BenchProbe::Side() / 2, BenchProbe::Side() / 2);
            BenchProbe::Settle();
            Window.Step(I >= 0, [&Controls, I] { BenchProbe::TypeEdit(Controls.Grid, I); });
        }
        _exit(0);
    }
    std::fprintf(stderr, "bench_kvelt2: no figure %s\n", Figure.c_str());
    _exit(2);
}

} // namespace

int main(int Argc, char *Argv[])
{
    const std::optional<BenchProbe::TMode> Mode = BenchProbe::ParseMode(Argc, Argv);
    if (!Mode)
        return 2;
    Application->Initialize(Argv[0]);
    Application->CreateForm(Form1);
    if (Mode->Instructions && *Mode->Instructions == "startup") {
        new BenchProbe::TExitWhenIdle(Form1);
    } else if (Mode->Instructions) {
        QTimer::singleShot(0, Form1, [Figure = *Mode->Instructions, Count = Mode->Count] {
            CountInstructions(Form1, Figure, Count);
        });
    } else if (Mode->Clicks) {
        QTimer::singleShot(0, Form1, [Count = Mode->Count] {
            TimeClicks(Form1, Count);
            Form1->close();
        });
    } else {
        new BenchProbe::TFirstPaint(Form1);
    }
    Application->Run();
    return 0;
}
