// Where «Ход решения» opens beside the main window, to the pixel, on screens of several shapes
// and with the main window in several places. The positions are worked out by hand from the
// rule: the least of the cells covered, then of the main window, then the nearest to the place
// right of the main window, 8 pixels from it.

#include "ui/TraceWindow.h"

#include <QTest>

class PlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void theTraceOpensWhereItCoversTheLeast_data()
    {
        QTest::addColumn<QRect>("Available"); // the screen's, without its panels
        QTest::addColumn<QRect>("Owner");     // the main window's frame
        QTest::addColumn<QRect>("Keep");      // its cells, on the screen
        QTest::addColumn<QSize>("Outer");     // the trace window's, frame and all
        QTest::addColumn<QPoint>("Place");    // where its frame goes
        const QSize Trace(400, 300);
        QTest::newRow("room on the right")
            << QRect(0, 0, 1280, 1024) << QRect(192, 125, 353, 431) << QRect(200, 173, 128, 104)
            << Trace << QPoint(553, 125);
        QTest::newRow("a panel on the left, the window against it")
            << QRect(64, 0, 1216, 1024) << QRect(64, 0, 353, 431) << QRect(72, 48, 128, 104)
            << Trace << QPoint(425, 0);
        // Above it and as far right as the screen allows: beside it on the right would cover
        // some of it, and on the left (192, 300) is further away.
        QTest::newRow("no room on the right, the window low and to the right")
            << QRect(0, 0, 1280, 1024) << QRect(600, 300, 353, 431) << QRect(608, 348, 128, 104)
            << Trace << QPoint(880, 0);
        QTest::newRow("a panel on the right, the window low and to the right")
            << QRect(0, 0, 1100, 1024) << QRect(600, 300, 353, 431) << QRect(608, 348, 128, 104)
            << Trace << QPoint(700, 0);
        // Below the main window, where neither side has room, as far right as it may.
        QTest::newRow("no room on either side")
            << QRect(0, 0, 800, 1024) << QRect(200, 0, 353, 431) << QRect(208, 48, 128, 104)
            << Trace << QPoint(400, 439);
        // A screen smaller than the main window: as little of the cells as the screen allows,
        // then at the top.
        QTest::newRow("a screen smaller than the main window")
            << QRect(0, 0, 320, 240) << QRect(0, 0, 353, 431) << QRect(8, 48, 64, 52)
            << QSize(300, 200) << QPoint(20, 0);
    }

    void theTraceOpensWhereItCoversTheLeast()
    {
        QFETCH(QRect, Available);
        QFETCH(QRect, Owner);
        QFETCH(QRect, Keep);
        QFETCH(QSize, Outer);
        QFETCH(QPoint, Place);
        QCOMPARE(PlaceBeside(Available, Owner, Keep, Outer), Place);
    }
};

QTEST_MAIN(PlacementTest)
#include "PlacementTest.moc"
