// The program's own start-up, with the benchmark's probe attached.
//   bench_kvelt2 startup   reports the first paint of the window and closes it
//   bench_kvelt2 clicks N  times N clicks of Solve or Find for each task on a filled 9 x 9 grid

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

void TimeClicks(QWidget *Form, int Count)
{
    auto *Grid = Form->findChild<TStringGrid *>("StringGrid1");
    auto *Tasks = Form->findChild<TComboBox *>("ComboBox1");
    auto *Solve = Form->findChild<TButton *>("Button2");
    auto *Find = Form->findChild<TButton *>("Button3");
    auto *Number = Form->findChild<TEdit *>("Edit3");
    Form->findChild<TEdit *>("Edit1")->setText("9");
    Form->findChild<TEdit *>("Edit2")->setText("9");
    BenchProbe::Click(Form->findChild<TButton *>("Button1"));
    for (int C = 0; C < 9; ++C)
        for (int R = 0; R < 9; ++R)
            Grid->Cells().SetCell(C, R, std::to_string(C * 10 - R * 7));

    BenchProbe::TPaintClock Clock;
    Clock.Watch(Form->findChild<TLabel *>("Output"));
    Clock.Watch(Grid->viewport());
    for (const TTask Task : AllTasks) {
        Tasks->setCurrentIndex(ItemIndexOf(Task));
        const bool AsksNumber = Task == TTask::CountGreater || Task == TTask::CountBelowRowMean;
        if (AsksNumber) {
            BenchProbe::Click(Solve);
            Number->setText("3");
        }
        std::vector<double> Ms;
        for (int I = 0; I < Count; ++I) {
            // A result that differs from the last one, so that the label has to repaint.
            Grid->Cells().SetCell(0, 8, std::to_string(I % 2 ? 1000 : -1000));
            Grid->Cells().SetCell(0, 0, std::to_string(I % 2 ? -1000 : 1000));
            QCoreApplication::processEvents();
            Ms.push_back(BenchProbe::ClickToPaintMs(AsksNumber ? Find : Solve, Clock));
        }
        BenchProbe::ReportClicks("task" + std::to_string(ItemIndexOf(Task)), Ms);
    }
}

} // namespace

int main(int Argc, char *Argv[])
{
    const std::optional<BenchProbe::TMode> Mode = BenchProbe::ParseMode(Argc, Argv);
    if (!Mode)
        return 2;
    Application->Initialize(Argv[0]);
    Application->CreateForm(Form1);
    if (Mode->Clicks) {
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
