#pragma once

// What the benchmark's two programs share: how they report the time of their window's first
// paint, and how they time a click to the repaint it causes. Both report to the file descriptor
// and against the start time the driver passes in KVELT_BENCH_FD and KVELT_BENCH_T0_NS.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace BenchProbe {

inline std::int64_t NowNs()
{
    timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return static_cast<std::int64_t>(T.tv_sec) * 1000000000 + T.tv_nsec;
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
            const char *T0 = std::getenv("KVELT_BENCH_T0_NS");
            const std::int64_t Start = T0 ? std::atoll(T0) : NowNs();
            Report("first_paint_ns " + std::to_string(NowNs() - Start));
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
    void Arm() { Painted = 0; }
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint && Painted == 0)
            Painted = NowNs();
        return false;
    }
    std::int64_t Painted = 0;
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
    const std::int64_t Start = NowNs();
    Click(Button);
    const std::int64_t Deadline = Start + 2000000000;
    while (Clock.Painted == 0 && NowNs() < Deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (Clock.Painted == 0)
        return -1; // nothing repainted
    return static_cast<double>(NowNs() - Start) / 1e6;
}

// "click_ms NAME v1 v2 ..." for the driver to summarise.
inline void ReportClicks(const std::string &Name, const std::vector<double> &Ms)
{
    std::string Line = "click_ms " + Name;
    for (double V : Ms) {
        char Buffer[32];
        std::snprintf(Buffer, sizeof Buffer, " %.4f", V);
        Line += Buffer;
    }
    Report(Line);
}

} // namespace BenchProbe
