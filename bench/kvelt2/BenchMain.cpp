// The program's own start-up, with the benchmark's probe attached.
//   bench_kvelt2 startup   reports the first paint of the window and closes it
//   bench_kvelt2 clicks N  times N clicks of Solve or Find for each task on a filled 9 x 9 grid
//   bench_kvelt2 instructions FIGURE [N]  one figure for callgrind to count: startup (until the
//                          first idle moment), click-task0 .. click-task4 (N clicks), edit-marked
//                          (N edits of a cell while the marks of task 1 are shown) or edit-plain
//                          (the same edits once the marks are gone)

#include "Probe.h"
#include "matrix/Tasks.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"
#include "ui/Unit1.h"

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

// One figure for callgrind: each repetition's uncounted preparation, then its counted step,
// after WarmUps uncounted rounds. Ends the process.
[[noreturn]] void CountInstructions(QWidget *Form, const std::string &Figure, int Count)
{
    BenchProbe::NoTimers();
    const TControls Controls = CreateFilledGrid(Form);
    BenchProbe::Settle();
    for (const TTask Task : AllTasks) {
        if (Figure != "click-task" + std::to_string(ItemIndexOf(Task)))
            continue;
        TButton *Answer = ChooseTask(Controls, Task);
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            ChangeCorners(Controls.Grid, I);
            BenchProbe::Settle();
            BenchProbe::CountedIf(I >= 0, [Answer] {
                BenchProbe::Click(Answer);
                BenchProbe::Settle();
            });
        }
        _exit(0);
    }
    const bool Marked = Figure == "edit-marked";
    if (!Marked && Figure != "edit-plain") {
        std::fprintf(stderr, "bench_kvelt2: no figure %s\n", Figure.c_str());
        _exit(2);
    }
    // A cell off the diagonal changed after each result: with the marks of the secondary
    // diagonal shown, or after a count that marked no cell. Either way the result line dims.
    TButton *Answer =
        ChooseTask(Controls, Marked ? TTask::MaxSecondaryDiagonal : TTask::CountGreater);
    if (!Marked)
        Controls.Number->setText("9999");
    for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
        BenchProbe::Click(Answer);
        BenchProbe::Settle();
        BenchProbe::CountedIf(I >= 0, [&Controls, I] {
            Controls.Grid->Cells().SetCell(BenchProbe::Side() / 2, 0,
                                           std::to_string(BenchProbe::EditNumber(I)));
            BenchProbe::Settle();
        });
    }
    _exit(0);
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
