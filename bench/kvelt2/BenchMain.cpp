// The program's own start-up, with the benchmark's probe attached: a library of the window and
// the probe, loaded and started by bench_kvelt2 (start/) as the program loads its window's.
//   bench_kvelt2 startup   reports the first paint of the window and closes it
//   bench_kvelt2 clicks N  times N clicks of Solve or Find for each task on a filled 9 x 9 grid
//   bench_kvelt2 instructions FIGURE [N]  one figure for callgrind to count (bench/README.md
//                          says what each is): startup (until the first idle moment),
//                          cold-task0 .. cold-task4, click-task0 .. click-task4, edit-marked,
//                          edit-plain (the same edits once the marks are gone), trace-open,
//                          trace-step, working-box, practice-check, paste, undo, redo, typed-edit,
//                          create; or results-memory, N results each with the trace opened and
//                          closed, for the peak memory it leaves (not counted)
//   bench_kvelt2 long FIGURE [N]   box (N characters in a cell, «Решить» to the error box's first
//                          paint), pastes or large-pastes (N pastes of 9 x 9 numbers or of 10 MB,
//                          and the memory after), editor (an editor on a cell of 10 MB)

#include "Probe.h"
#include "app/commandline/CommandLine.h"
#include "matrix/Tasks.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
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
    if (Figure == "practice-check") {
        // Enter on a step line of the secondary diagonal's practice, its values typed, until the
        // line's test and the grid's marks of the next step have painted.
        ChooseTask(Controls, TTask::MaxSecondaryDiagonal);
        QString Test;
        Window.WatchMade([&Test](const QWidget &W) { return BenchProbe::IsPracticeText(W, Test); });
        Window.Watch(Controls.Grid->viewport());
        QWidget *Practice = nullptr;
        for (int I = -BenchProbe::WarmUps; I < Count; ++I) {
            const int Round = BenchProbe::PracticeRound(I), Line = BenchProbe::PracticeLine(I);
            if (Line == 0) {
                // Numbers never typed, and a practice of them started afresh (Ctrl+F9).
                for (int C = 0; C < BenchProbe::Side(); ++C)
                    for (int R = 0; R < BenchProbe::Side(); ++R)
                        Controls.Grid->Cells().SetCell(
                            C, R, std::to_string(BenchProbe::PracticeNumber(Round, C, R)));
                BenchProbe::Activate(Form);
                BenchProbe::Press(Form, Qt::Key_F9, Qt::ControlModifier);
                BenchProbe::Settle();
                Practice = Form->findChild<QWidget *>("PracticeWindow");
                BenchProbe::Activate(Practice);
            }
            const BenchProbe::TPracticeStep Step = BenchProbe::PracticeStep(Round, Line);
            BenchProbe::TypePracticeStep(Practice, Step);
            Test = Step.Test;
            Window.Step(I >= 0, [Practice] {
                BenchProbe::Press(BenchProbe::Focused(Practice), Qt::Key_Return);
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
    if (Figure == "fill-variant" || Figure == "open-file")
        BenchProbe::CountDialogFill(Window, Figure, Count, Form, Controls.Grid->viewport());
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

// Long texts and many pastes: the program's own figures.

double MsSince(BenchProbe::TClock::time_point Start)
{
    return std::chrono::duration<double, std::milli>(BenchProbe::TClock::now() - Start).count();
}

// The memory the process has now, in kB.
long ResidentKb()
{
    long Pages = 0, Resident = 0;
    if (FILE *Statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(Statm, "%ld %ld", &Pages, &Resident) != 2)
            Resident = 0;
        std::fclose(Statm);
    }
    return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A key to the focused widget, as the window system delivers it; the time until the event loop
// would wait again.
double KeyMs(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
             const QString &Text = {})
{
    // After a box, the window has the focus back only once the window system says so.
    if (!QApplication::focusWidget() && Form1) {
        Form1->activateWindow();
        BenchProbe::Settle();
    }
    QWidget *To = QApplication::focusWidget();
    if (!To)
        return -1;
    const BenchProbe::TClock::time_point Start = BenchProbe::TClock::now();
    QKeyEvent Press(QEvent::KeyPress, Key, Modifiers, Text);
    QApplication::sendEvent(To, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Key, Modifiers, Text);
    if (QWidget *Now = QApplication::focusWidget())
        QApplication::sendEvent(Now, &Release);
    BenchProbe::Settle();
    return MsSince(Start);
}

// Closes each message box once it has painted, noting when it first did.
class TBoxPaint : public QObject
{
public:
    TBoxPaint() { qApp->installEventFilter(this); }
    ~TBoxPaint() override { qApp->removeEventFilter(this); }
    std::optional<BenchProbe::TClock::time_point> Painted;

    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        auto *W = qobject_cast<QWidget *>(Watched);
        auto *Box = W ? qobject_cast<QMessageBox *>(W->window()) : nullptr;
        if (Box && Event->type() == QEvent::Paint && !Painted) {
            Painted = BenchProbe::TClock::now();
            QTimer::singleShot(0, Box, &QDialog::accept);
        }
        return false;
    }
};

void Report(const std::string &Name, double Value)
{
    char Buffer[32];
    const auto End =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed, 2);
    BenchProbe::Report("long " + Name + " " + std::string(Buffer, End.ptr));
}

// Ctrl+V on the grid's current cell of a text.
double PasteMs(TStringGrid *Grid, const QString &Text)
{
    QGuiApplication::clipboard()->setText(Text);
    Grid->setFocus();
    return KeyMs(Qt::Key_V, Qt::ControlModifier);
}

// One figure on long texts or many pastes ("box", "pastes", "large-pastes", "editor",
// "number-field"); Count is the box's text length, how many pastes, or the megabytes pasted into
// the number field.
void LongFigure(QWidget *Form, const std::string &Figure, int Count)
{
    BenchProbe::NoTimers();
    const TControls Controls = CreateFilledGrid(Form);
    Controls.Grid->SetCurrentCell(0, 0);
    BenchProbe::Settle();
    if (Figure == "box") {
        // From «Решить» to the error box's first paint, for a cell of Count digits, after a
        // first box (uncounted) for a short text.
        Controls.Grid->Cells().SetCell(0, 0, "x");
        ChooseTask(Controls, TTask::MaxSecondaryDiagonal);
        {
            const TBoxPaint First;
            BenchProbe::Click(Controls.Solve);
            BenchProbe::Settle();
        }
        std::string Digits;
        for (int I = 0; I < Count; ++I)
            Digits += static_cast<char>('0' + (I * 7 + 1) % 10);
        Controls.Grid->Cells().SetCell(0, 0, Digits);
        ChooseTask(Controls, TTask::MaxSecondaryDiagonal);
        BenchProbe::Settle();
        const TBoxPaint Watch;
        const BenchProbe::TClock::time_point Start = BenchProbe::TClock::now();
        BenchProbe::Click(Controls.Solve);
        if (Watch.Painted)
            Report("box_ms " + std::to_string(Count),
                   std::chrono::duration<double, std::milli>(*Watch.Painted - Start).count());
        return;
    }
    if (Figure == "pastes" || Figure == "large-pastes") {
        // Count different blocks of 9 x 9 numbers, or Count different texts of 10 MB in one cell.
        const bool Large = Figure == "large-pastes";
        const long Before = ResidentKb();
        double Slowest = 0;
        for (int I = 0; I < Count; ++I) {
            QString Text;
            if (Large) {
                Text = QString(10'000'000, u'7');
                Text.replace(0, 8, QString::number(10'000'000 + I));
            } else {
                for (int R = 0; R < 9; ++R) {
                    for (int C = 0; C < 9; ++C)
                        Text += QString::number(I * 81 + R * 9 + C) + (C < 8 ? "\t" : "\n");
                }
            }
            Slowest = std::max(Slowest, PasteMs(Controls.Grid, Text));
        }
        QGuiApplication::clipboard()->clear();
        BenchProbe::Settle();
        const std::string Name = Large ? "10mb" : "9x9";
        Report("rss_kb_before_" + Name, static_cast<double>(Before));
        Report("rss_kb_after_" + std::to_string(Count) + "_pastes_" + Name,
               static_cast<double>(ResidentKb()));
        Report("slowest_paste_ms_" + Name, Slowest);
        for (int I = 0; I < 40; ++I)
            KeyMs(Qt::Key_Z, Qt::ControlModifier);
        Report("rss_kb_after_40_undos_" + Name, static_cast<double>(ResidentKb()));
        return;
    }
    if (Figure == "editor") {
        // An editor on a cell of 10 MB: each key and the time until the window answers again.
        // F2 says why it opens none (the box, closed once painted, counts); a key typed on the
        // cell replaces the text; Escape gives it back; Ctrl+Z brings it back after Return.
        const TBoxPaint Watch;
        Controls.Grid->Cells().SetCell(0, 0, std::string(10'000'000, '7'));
        Controls.Grid->setFocus();
        BenchProbe::Settle();
        Report("editor_ms_f2", KeyMs(Qt::Key_F2));
        Report("editor_ms_type_on_cell", KeyMs(Qt::Key_5, Qt::NoModifier, "5"));
        Report("editor_ms_escape", KeyMs(Qt::Key_Escape));
        Report("editor_ms_type_on_cell_again", KeyMs(Qt::Key_5, Qt::NoModifier, "5"));
        Report("editor_ms_end", KeyMs(Qt::Key_End));
        Report("editor_ms_type", KeyMs(Qt::Key_6, Qt::NoModifier, "6"));
        Report("editor_ms_return", KeyMs(Qt::Key_Return));
        Report("editor_ms_undo", KeyMs(Qt::Key_Z, Qt::ControlModifier));
        Report("editor_ms_redo", KeyMs(Qt::Key_Y, Qt::ControlModifier));
        return;
    }
    if (Figure == "number-field") {
        // The number field: a paste of Count MB through its menu's route, the line edit's paste;
        // a box that says it is refused is closed once painted.
        const TBoxPaint Refused;
        Controls.Tasks->setCurrentIndex(ItemIndexOf(TTask::CountGreater));
        BenchProbe::Click(Controls.Solve);
        BenchProbe::Settle();
        QGuiApplication::clipboard()->setText(QString(Count * 1'000'000, u'9'));
        Controls.Number->setFocus();
        QContextMenuEvent Asked(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                Controls.Number->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(Controls.Number, &Asked);
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *Paste = Menu ? ShowingShortcut(*Menu, QKeySequence::Paste) : nullptr;
        if (!Paste) {
            std::fprintf(stderr, "bench_kvelt2: the number field's menu has no Paste\n");
            return;
        }
        const BenchProbe::TClock::time_point Start = BenchProbe::TClock::now();
        Paste->trigger();
        Menu->close();
        BenchProbe::Settle();
        Report("number_field_paste_" + std::to_string(Count) + "mb_ms", MsSince(Start));
        Report("number_field_ms_end", KeyMs(Qt::Key_End));
        Report("number_field_ms_type", KeyMs(Qt::Key_5, Qt::NoModifier, "5"));
        const BenchProbe::TClock::time_point Found = BenchProbe::TClock::now();
        BenchProbe::Click(Controls.Find);
        Report("number_field_find_ms", MsSince(Found));
        return;
    }
    std::fprintf(stderr, "bench_kvelt2: no long figure %s\n", Figure.c_str());
}

} // namespace

// The window's library entry, as the program's own: bench_kvelt2 loads this library as kvelt2
// loads its window's, and counts that too.
extern "C" __attribute__((visibility("default"))) int kvelt2_window(int Argc, char **Argv,
                                                                    const TCommandLine &)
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
    } else if (Mode->Long) {
        QTimer::singleShot(0, Form1, [Figure = *Mode->Long, Count = Mode->Count] {
            LongFigure(Form1, Figure, Count);
            Form1->close();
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
