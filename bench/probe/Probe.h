#pragma once

// What the benchmark's two programs share: their command line, how they report the time of their
// window's first paint, and how they time a click to the repaint it causes. Both report to the
// file descriptor and against the start time the driver passes in KVELT_BENCH_FD and
// KVELT_BENCH_T0_NS.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <valgrind/callgrind.h>
#include <vector>

namespace BenchProbe {

// On Linux the steady clock is the system's monotonic clock, whose epoch every process shares:
// the driver's start time, passed as a count of its nanoseconds, is a time point here too.
using TClock = std::chrono::steady_clock;

inline TClock::time_point FromNs(std::int64_t Ns)
{
    return TClock::time_point(std::chrono::nanoseconds(Ns));
}

inline std::int64_t ToNs(TClock::duration D)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(D).count();
}

// What the driver asks a program for: "startup", "clicks N", "instructions FIGURE [N]" (one
// figure counted under callgrind, N times), or "long FIGURE [N]" (one of the program's own
// figures on long texts and many pastes, which the reference has no part in).
struct TMode
{
    bool Clicks = false;
    int Count = 200;
    std::optional<std::string> Instructions;
    std::optional<std::string> Long;
};

// Read before the toolkit starts, which is given only the program's path. Says what is wrong and
// gives nothing when the arguments are not a mode.
inline std::optional<TMode> ParseMode(int Argc, char **Argv)
{
    QStringList Arguments;
    for (int I = 0; I < Argc; ++I)
        Arguments << QString::fromLocal8Bit(Argv[I]);
    QCommandLineParser Parser;
    Parser.addPositionalArgument("mode", "startup (the default), clicks, instructions or long");
    Parser.addPositionalArgument("figure", "with instructions or long: the figure", "[figure]");
    Parser.addPositionalArgument("count", "with clicks or instructions: how many (200)", "[count]");
    const bool Parsed = Parser.parse(Arguments);
    QStringList Positional = Parser.positionalArguments();
    const QString Name = Positional.value(0, "startup");
    TMode Mode;
    Mode.Clicks = Name == "clicks";
    bool Ok = Parsed;
    if (Ok && (Name == "instructions" || Name == "long")) {
        Ok = Positional.size() >= 2;
        if (Ok)
            (Name == "long" ? Mode.Long : Mode.Instructions) = Positional.takeAt(1).toStdString();
    } else {
        Ok = Ok && (Mode.Clicks || Name == "startup");
    }
    Ok = Ok && Positional.size() <= (Name == "startup" ? 1 : 2);
    if (Ok && Positional.size() == 2)
        Mode.Count = Positional[1].toInt(&Ok);
    if (Ok && Mode.Count >= 0)
        return Mode;
    std::fprintf(stderr,
                 "%s: %s\nusage: %s [startup | clicks COUNT | instructions FIGURE [COUNT] | "
                 "long FIGURE [COUNT]]\n",
                 Argv[0],
                 Parsed ? "expected startup, clicks and a count, or instructions and a figure"
                        : qPrintable(Parser.errorText()),
                 Argv[0]);
    return std::nullopt;
}

inline void Report(const std::string &Line)
{
    const char *Fd = std::getenv("KVELT_BENCH_FD");
    const int Out = Fd ? std::atoi(Fd) : 1;
    const std::string Text = Line + "\n";
    if (write(Out, Text.data(), Text.size()) < 0)
        std::perror("report");
}

// Reports "first_paint_ns N" on the window's first paint, then closes it.
class TFirstPaint : public QObject
{
public:
    explicit TFirstPaint(QWidget *Window) : FWindow(Window) { Window->installEventFilter(this); }

    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched == FWindow && Event->type() == QEvent::Paint && !FDone) {
            FDone = true;
            const TClock::time_point Now = TClock::now();
            const char *T0 = std::getenv("KVELT_BENCH_T0_NS");
            const TClock::time_point Start = T0 ? FromNs(std::atoll(T0)) : Now;
            Report("first_paint_ns " + std::to_string(ToNs(Now - Start)));
            QTimer::singleShot(0, FWindow, [W = FWindow] { W->close(); });
        }
        return false;
    }

private:
    QPointer<QWidget> FWindow;
    bool FDone = false;
};

// Notes that one of the watched widgets has begun to paint.
class TPaintClock : public QObject
{
public:
    void Watch(QWidget *W) { W->installEventFilter(this); }
    void Arm() { Painted.reset(); }
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint && !Painted)
            Painted = TClock::now();
        return false;
    }
    std::optional<TClock::time_point> Painted;
};

// A left click on the middle of a widget, as the window system would deliver it.
inline void Click(QWidget *W)
{
    const QPointF Local(W->width() / 2.0, W->height() / 2.0);
    const QPointF Global = W->mapToGlobal(Local);
    QMouseEvent Press(QEvent::MouseButtonPress, Local, Global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent Release(QEvent::MouseButtonRelease, Local, Global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(W, &Press);
    QApplication::sendEvent(W, &Release);
}

// Clicks and waits for the repaint the click causes; the time from the click until the pass of
// the event loop that painted (and flushed) the result is over.
inline double ClickToPaintMs(QWidget *Button, TPaintClock &Clock)
{
    Clock.Arm();
    const TClock::time_point Start = TClock::now();
    Click(Button);
    const TClock::time_point Deadline = Start + std::chrono::seconds(2);
    while (!Clock.Painted && TClock::now() < Deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!Clock.Painted)
        return -1; // nothing repainted
    return std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
}

// "click_ms NAME v1 v2 ..." for the driver to summarise. Written without the C library's
// formatting, which follows the toolkit's locale: the driver reads a full stop.
inline void ReportClicks(const std::string &Name, const std::vector<double> &Ms)
{
    std::string Line = "click_ms " + Name;
    for (double V : Ms) {
        char Buffer[32];
        const auto End =
            std::to_chars(Buffer, Buffer + sizeof Buffer, V, std::chars_format::fixed, 4);
        Line += ' ';
        Line.append(Buffer, End.ptr);
    }
    Report(Line);
}

// Instruction counts. The driver runs a figure under valgrind's callgrind with collection off
// (--collect-atstart=no), and TCountedWindow turns it on for each counted step; start-up is
// counted whole, from the first instruction to the exit at the first idle moment.

// Uncounted rounds before a figure's counted ones: both states of the corners that change
// between clicks, so that what is counted is the steady cost of a click, not a first one.
inline constexpr int WarmUps = 2;

// Delivers what the last step caused (posted events, repaints and their flush) until the event
// loop would wait for more.
inline void Settle()
{
    QAbstractEventDispatcher *Dispatcher = QAbstractEventDispatcher::instance();
    for (int Pass = 0; Pass < 10 && Dispatcher->processEvents(QEventLoop::AllEvents); ++Pass) {
    }
}

// Counts one step at a time: from the step's first instruction until the event loop would wait
// once every watched widget has painted (at the end of the step's own events, or in the loop of
// a modal box it opened). A step after which a watched widget has not painted ends the process
// with status NotPainted: its figure would count less than the user waits for.
class TCountedWindow : public QObject
{
public:
    static constexpr int NotPainted = 3;

    TCountedWindow()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] {
                    if (!FInStep || !AllPainted())
                        return;
                    if (FCounting)
                        Stop();
                    // A modal box waits for its user: the benchmark closes it, uncounted.
                    if (QWidget *Box = QApplication::activeModalWidget())
                        QTimer::singleShot(0, Box, [Box] { Box->close(); });
                });
    }

    // What the step must have painted: each widget given, and for each Is given a widget that
    // the step makes (a box, a window opened the first time).
    void Watch(QWidget *W)
    {
        W->installEventFilter(this);
        FWatched.push_back(W);
        FPainted.assign(FWatched.size() + FMade.size(), false);
    }
    void WatchMade(std::function<bool(const QWidget &)> Is)
    {
        if (FMade.empty())
            QCoreApplication::instance()->installEventFilter(this);
        FMade.push_back(std::move(Is));
        FPainted.assign(FWatched.size() + FMade.size(), false);
    }

    // With StartsItself the step's counting begins where its action calls StartHere (inside a
    // dialog's own loop, once its fields are filled) rather than at its first instruction.
    template <class F> void Step(bool Count, F &&Action, bool StartsItself = false)
    {
        FPainted.assign(FWatched.size() + FMade.size(), false);
        FPaintedInWindow = false;
        FInStep = true;
        FCountThis = Count;
        if (Count && !StartsItself)
            Start();
        Action();
        Settle();
        if (FCounting)
            Stop();
        FInStep = false;
        if (Count && !FPaintedInWindow) {
            std::fprintf(stderr, "bench: the counted step did not paint all it was asked for\n");
            _exit(NotPainted);
        }
    }

    void StartHere()
    {
        if (FCountThis && !FCounting)
            Start();
    }

    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::Paint || FPainted.size() != FWatched.size() + FMade.size())
            return false;
        for (std::size_t I = 0; I < FWatched.size(); ++I)
            if (Watched == FWatched[I])
                FPainted[I] = true;
        if (!FMade.empty() && Watched->isWidgetType())
            for (std::size_t I = 0; I < FMade.size(); ++I)
                if (FMade[I](*static_cast<QWidget *>(Watched)))
                    FPainted[FWatched.size() + I] = true;
        return false;
    }

private:
    bool AllPainted() const
    {
        return std::all_of(FPainted.begin(), FPainted.end(), [](bool P) { return P; });
    }
    void Start()
    {
        FCounting = true;
        CALLGRIND_TOGGLE_COLLECT;
    }
    void Stop()
    {
        CALLGRIND_TOGGLE_COLLECT;
        FCounting = false;
        FPaintedInWindow = AllPainted();
    }

    std::vector<QWidget *> FWatched;
    std::vector<std::function<bool(const QWidget &)>> FMade;
    std::vector<bool> FPainted; // the watched widgets, then the made ones

    bool FInStep = false, FCountThis = false, FCounting = false, FPaintedInWindow = false;
};

// Keys as the window system would deliver them, shortcuts included.
inline void Press(QWidget *W, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::keyClick(W, Key, Modifiers);
}

// Makes Window the active one again, as its user would by clicking it: a box or a window that
// closed leaves none active, and a window's shortcuts work only in the active one.
inline void Activate(QWidget *Window)
{
    Window->activateWindow();
    Settle();
}

// The variant a fill at repetition I (from -WarmUps on) asks for: one no fill has asked for.
inline int VariantNumber(int I)
{
    return 100 + WarmUps + I;
}

// A dialog answered by its user: Key on Form opens it, its field Field gets Text, and Enter in
// the field accepts it. The step's count (StartsItself) begins at that Enter.
inline void AnswerDialog(QWidget *Form, QKeyCombination Key, const char *Field, const QString &Text,
                         TCountedWindow &Window)
{
    QTimer::singleShot(0, Form, [Field, Text, &Window] {
        auto *Edit = QApplication::activeModalWidget()->findChild<QLineEdit *>(Field);
        Edit->setText(Text);
        Window.StartHere();
        QTest::keyClick(Edit, Qt::Key_Return);
    });
    QTest::keyClick(Form, Key.key(), Key.keyboardModifiers());
}

// Where the keys go: the widget with the focus (an open editor), else Fallback.
inline QWidget *Focused(QWidget *Fallback)
{
    QWidget *Focus = QApplication::focusWidget();
    return Focus ? Focus : Fallback;
}

// A text of a message box, painted.
inline bool IsBoxText(const QWidget &W)
{
    return W.window()->inherits("QMessageBox") && W.inherits("QLabel");
}

// The lines of the «Ход решения» window's table, painted: both programs name the window and
// the table alike.
inline bool IsTraceLines(const QWidget &W)
{
    return W.window()->objectName() == QLatin1String("TraceWindow") && W.parent() &&
           W.parent()->objectName() == QLatin1String("TraceTable");
}

// The side of both programs' square grids: 9, or what KVELT_BENCH_SIDE says (1 to 9), to see how a
// figure grows with the grid.
inline int Side()
{
    const char *Given = std::getenv("KVELT_BENCH_SIDE");
    const int N = Given ? std::atoi(Given) : 9;
    return N < 1 || N > 9 ? 9 : N;
}

// The number the tasks that ask for one are given: a threshold for task 0, a row for task 2.
inline int AskedNumber()
{
    return Side() < 3 ? Side() : 3;
}

// The numbers both programs' grids hold, column C and row R.
inline int GridNumber(int C, int R)
{
    return C * 10 - R * 7;
}

// What the first column's two corners hold before click I (from -WarmUps on): both larger or
// both smaller than every other number by turns, so that every task's result differs from the
// last one, and a number no click has shown before, so that no look the grid keeps is reused.
inline int CornerNumber(int I)
{
    const int New = 3000 + WarmUps + I;
    return I % 2 ? New : -New;
}

// What an edited cell holds after repetition I's edit: always a new text.
inline int EditNumber(int I)
{
    return 50 + I % 2;
}

// What a paste at repetition I (from -WarmUps on) puts into column C and row R: a number no
// paste has given before.
inline int PastedNumber(int I, int C, int R)
{
    return 1000 + (WarmUps + I) * 100 + C * 10 + R;
}

// The Side() x Side() block a paste at repetition I puts into the grid, as a spreadsheet copies
// it: tabs between cells, a line end after each row.
inline QString PastedBlock(int I)
{
    QString Block;
    for (int R = 0; R < Side(); ++R) {
        for (int C = 0; C < Side(); ++C) {
            if (C > 0)
                Block += u'\t';
            Block += QString::number(PastedNumber(I, C, R));
        }
        Block += u'\n';
    }
    return Block;
}

// A matrix file at Path of the numbers a paste at repetition I would give.
inline void WriteMatrixFile(const QString &Path, int I)
{
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(PastedBlock(I).toUtf8()) < 0) {
        std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(Path));
        _exit(1);
    }
}

// Whether step I (from -WarmUps on) through a trace of Steps step lines goes down: from the
// first line down to the last step's and up again, never onto the answer's line (unless there is
// only one step).
inline bool StepsDown(int I, int Steps)
{
    const int Period = 2 * std::max(Steps - 1, 1);
    return (WarmUps + I) % Period < Period / 2;
}

// A typed edit of the grid's current cell: the digits of a number no edit has typed before,
// each key delivered and painted, then Enter.
inline void TypeEdit(QWidget *Grid, int I)
{
    for (const QChar Digit : QString::number(7000 + WarmUps + I)) {
        QTest::keyClick(Focused(Grid), Digit.toLatin1());
        Settle();
    }
    QTest::keyClick(Focused(Grid), Qt::Key_Return);
}

// The practice of the secondary diagonal's task («Проверить себя»): check I (from -WarmUps on)
// is of step line PracticeLine(I) of round PracticeRound(I). Each round checks every step line of
// a practice started afresh, its answer's line never; in round K every cell holds
// PracticeNumber(K, C, R), so that no check is of values typed before.
inline int PracticeRound(int I)
{
    return (WarmUps + I) / Side();
}
inline int PracticeLine(int I)
{
    return (WarmUps + I) % Side();
}
inline int PracticeNumber(int Round, int C, int R)
{
    return GridNumber(C, R) + 1000 * Round;
}

// What the student types into step line Line's fields in round Round, and the test its line then
// shows: the secondary diagonal from the bottom-left, the largest so far from its first element.
struct TPracticeStep
{
    QString Outcome, Running, Test;
};
inline TPracticeStep PracticeStep(int Round, int Line)
{
    const auto Value = [Round](int I) { return PracticeNumber(Round, I, Side() - 1 - I); };
    int Largest = Value(0);
    for (int I = 0; I < Line; ++I)
        Largest = std::max(Largest, Value(I));
    const int V = Value(Line);
    return {QString::fromUtf8(V > Largest ? "да" : "нет"), QString::number(std::max(V, Largest)),
            QString::number(V) + QStringLiteral(" > ") + QString::number(Largest)};
}

// The current line's fields of the practice window, in their order: the enabled ones shown.
inline std::vector<QLineEdit *> PracticeFields(QWidget *Practice)
{
    std::vector<QLineEdit *> Fields;
    for (QLineEdit *Edit : Practice->findChildren<QLineEdit *>())
        if (Edit->isEnabled() && Edit->isVisible())
            Fields.push_back(Edit);
    return Fields;
}

// The step's fields filled as the student would: its outcome, then the largest so far.
inline void TypePracticeStep(QWidget *Practice, const TPracticeStep &Step)
{
    const std::vector<QLineEdit *> Fields = PracticeFields(Practice);
    if (Fields.size() != 2) {
        std::fprintf(stderr, "bench: the practice's line has %zu fields, not 2\n", Fields.size());
        _exit(1);
    }
    if (QApplication::focusWidget() != Fields[0]) {
        std::fprintf(stderr, "bench: the practice's line does not have the keys\n");
        _exit(1);
    }
    Fields[0]->setText(Step.Outcome);
    Fields[1]->setText(Step.Running);
    Settle();
}

// A text of the practice window's table, painted, that reads Text: both programs name the window
// and the table alike.
inline bool IsPracticeText(const QWidget &W, const QString &Text)
{
    const auto *Label = qobject_cast<const QLabel *>(&W);
    return Label && W.window()->objectName() == QLatin1String("PracticeWindow") && W.parent() &&
           W.parent()->objectName() == QLatin1String("PracticeTable") && Label->text() == Text;
}

// Ends the process, without tearing anything down, the first time the event loop is about to
// wait once Window has painted: start-up is over.
class TExitWhenIdle : public QObject
{
public:
    explicit TExitWhenIdle(QWidget *Window) : FWindow(Window)
    {
        Window->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] {
                    if (FPainted)
                        _exit(0);
                });
    }

    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched == FWindow && Event->type() == QEvent::Paint)
            FPainted = true;
        return false;
    }

private:
    QWidget *FWindow;
    bool FPainted = false;
};

inline void NoTimers()
{
    // A blinking cursor would repaint at moments that depend on how fast the machine runs.
    QApplication::setCursorFlashTime(0);
}

// «Заполнить» in the variant dialog (Ctrl+R) with a variant no fill has asked for, or a matrix
// file of numbers no file has given, named in the file dialog (Ctrl+O): from the Enter that
// accepts the dialog until Cells has painted the numbers. Ends the process.
[[noreturn]] inline void CountDialogFill(TCountedWindow &Window, const std::string &Figure,
                                         int Count, QWidget *Form, QWidget *Cells)
{
    const QTemporaryDir Files;
    Window.Watch(Cells);
    for (int I = -WarmUps; I < Count; ++I) {
        const QString Path = Files.filePath(QString::number(I + WarmUps) + ".tsv");
        if (Figure == "open-file")
            WriteMatrixFile(Path, I);
        Activate(Form);
        Window.Step(
            I >= 0,
            [Form, &Window, &Figure, &Path, I] {
                if (Figure == "open-file")
                    AnswerDialog(Form, Qt::CTRL | Qt::Key_O, "fileNameEdit", Path, Window);
                else
                    AnswerDialog(Form, Qt::CTRL | Qt::Key_R, "VariantEdit",
                                 QString::number(VariantNumber(I)), Window);
            },
            true);
    }
    _exit(0);
}

} // namespace BenchProbe
