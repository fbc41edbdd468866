// A step in the «Ход решения» window repaints only what changes on it: the line left and the
// line chosen, not the other lines nor the headings. What the window then shows (its backing
// store, as last painted) is what a full repaint of it would draw.

#include "matrix/Tasks.h"
#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "testing/Pixels.h"
#include "ui/Unit1.h"

#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QPaintEvent>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// The regions painted on each widget watched, since it was last emptied.
class TPaintRecorder : public QObject
{
public:
    void Watch(QWidget *W)
    {
        W->installEventFilter(this);
        Painted[W] = QRegion();
    }
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            Painted[static_cast<QWidget *>(Watched)] += static_cast<QPaintEvent *>(Event)->region();
        return false;
    }
    void Clear()
    {
        for (QRegion &Region : Painted)
            Region = QRegion();
    }
    QHash<QWidget *, QRegion> Painted;
};

} // namespace

class TraceRepaintTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;

    QDialog *TraceWindow() const { return Started->Window->findChild<QDialog *>("TraceWindow"); }
    QTableView *Table() const { return TraceWindow()->findChild<QTableView *>("TraceTable"); }

    // A 9 x 9 grid's secondary diagonal, its trace open on its first line.
    void OpenNineByNineTrace()
    {
        TFormDriver &UI = Started->UI;
        UI.Create("9", "9");
        QStringList Lines;
        for (int R = 0; R < 9; ++R) {
            QStringList Row;
            for (int C = 0; C < 9; ++C)
                Row << QString::number((C * 5 + R * 3) % 7 - 3);
            Lines << Row.join('\t');
        }
        QApplication::clipboard()->setText(Lines.join('\n'));
        UI.ClickCell(0, 0);
        UI.Key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(UI.ChooseTask(ItemIndexOf(TTask::MaxSecondaryDiagonal)));
        UI.Solve();
        UI.Key(Qt::Key_F9);
        QVERIFY(QTest::qWaitFor([this] { return TraceWindow() && TraceWindow()->isVisible(); }));
        TraceWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(TraceWindow()));
        QVERIFY(QTest::qWaitForWindowExposed(TraceWindow()));
    }

    // Line Row of the table, in its viewport, its cell lines included.
    QRect LineRect(int Row) const
    {
        const QAbstractItemModel *Model = Table()->model();
        return Table()
            ->visualRect(Model->index(Row, 0))
            .united(Table()->visualRect(Model->index(Row, Model->columnCount() - 1)))
            .adjusted(-1, -1, 1, 1);
    }

    // What a full repaint of the window draws, as the backing store holds it.
    QImage Repainted() const
    {
        QImage Image = TraceWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        Image.setDevicePixelRatio(1);
        return Image;
    }

private slots:
    void initTestCase() { Application->Initialize("ui_trace_repaint_tests"); }

    void init()
    {
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
    }

    void cleanup()
    {
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{0});
        Started.reset();
    }

    void aStepRepaintsTheTwoLinesAndNotTheHeadings()
    {
        OpenNineByNineTrace();
        TPaintRecorder Recorder;
        QWidget *Lines = Table()->viewport();
        QWidget *Headings = Table()->horizontalHeader()->viewport();
        Recorder.Watch(Lines);
        Recorder.Watch(Headings);
        QCOMPARE(Painted(TraceWindow()), Repainted());
        // Down to the answer's line and up again, so that every line is left and chosen.
        const int Last = Table()->model()->rowCount() - 1;
        int Line = 0;
        for (int Step = 0; Step < 2 * Last; ++Step) {
            const bool Down = Step < Last;
            Recorder.Clear();
            QTest::keyClick(Table(), Down ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
            const int Chosen = Line + (Down ? 1 : -1);
            QCOMPARE(Table()->currentIndex().row(), Chosen);
            const QString Where = QString("from line %1 to %2").arg(Line).arg(Chosen);
            QVERIFY2(Recorder.Painted[Headings].isEmpty(), qPrintable(Where));
            const QRegion Both = QRegion(LineRect(Line)) + LineRect(Chosen);
            QVERIFY2(!Recorder.Painted[Lines].isEmpty(), qPrintable(Where));
            QVERIFY2((Recorder.Painted[Lines] - Both).isEmpty(), qPrintable(Where));
            QVERIFY2(Painted(TraceWindow()) == Repainted(), qPrintable(Where));
            Line = Chosen;
        }
    }
};

QTEST_MAIN(TraceRepaintTest)
#include "TraceRepaintTest.moc"
