// What the grid paints when what decides its cells' looks changes: the focus, the font and the
// style. Checked on the window's pixels at every scale the suite runs, so on cells drawn into
// kept images (scales 1 and 2) and on cells drawn in place (1.5) alike.

#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "testing/Pixels.h"
#include "ui/Unit1.h"

#include <QImage>
#include <QProxyStyle>
#include <QTest>
#include <QtMath>
#include <memory>

namespace {

// A style whose text margin in a cell is wider than its base style's by Extra pixels.
class TWiderMargins : public QProxyStyle
{
public:
    TWiderMargins(const QString &Base, int Extra) : QProxyStyle(Base), FExtra(Extra) {}

    int pixelMetric(PixelMetric Metric, const QStyleOption *Option,
                    const QWidget *Widget) const override
    {
        const int Base = QProxyStyle::pixelMetric(Metric, Option, Widget);
        return Metric == PM_FocusFrameHMargin ? Base + FExtra : Base;
    }

private:
    int FExtra;
};

} // namespace

class GridPaintTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    QImage Shot() const { return Started->Window->grab().toImage(); }
    qreal Ratio() const { return Started->Window->devicePixelRatioF(); }
    QRect DeviceCell(int Col, int Row) const
    {
        return Device(CellRect(UI->Grid(), Col, Row), Ratio());
    }

    void ClickCell(int Col, int Row, Qt::KeyboardModifiers Modifiers = {})
    {
        TStringGrid *Grid = UI->Grid();
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Modifiers,
                          Grid->visualRect(Grid->model()->index(Row, Col)).center());
        QCoreApplication::processEvents();
    }

    // How many device pixels of a cell's row, Inset logical pixels below its top, differ from
    // the cell's own background, as seen at its centre. At a fractional scale the cell's
    // outermost device pixels may be shared with its lines, so they are left out.
    int OffBackground(const QImage &Image, int Col, int Row, qreal Inset) const
    {
        const QRect Cell = DeviceCell(Col, Row);
        const QRgb Background = Image.pixel(Cell.center());
        const int Y = qFloor((CellRect(UI->Grid(), Col, Row).top() + Inset) * Ratio());
        int Differing = 0;
        for (int X = Cell.left() + 1; X < Cell.right(); ++X)
            Differing += Image.pixel(X, Y) != Background;
        return Differing;
    }

private slots:
    void initTestCase() { Application->Initialize("ui_grid_paint_tests"); }

    void init()
    {
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
        UI = &Started->UI;
    }

    void cleanup()
    {
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{0});
        Started.reset();
    }

    void theFocusedCurrentCellHasADottedFrame()
    {
        UI->Create("3", "3");
        // Three selected cells, the last one current: all three equally tinted.
        ClickCell(0, 0);
        ClickCell(2, 0, Qt::ShiftModifier);
        QVERIFY(UI->Grid()->hasFocus());
        const QImage Image = Shot();
        // The frame's line runs 1.5 pixels inside the cell; a dotted line covers about half of
        // the pixels along it.
        const int Framed = OffBackground(Image, 2, 0, 1.5);
        QVERIFY2(Framed >= DeviceCell(2, 0).width() / 4, qPrintable(QString::number(Framed)));
        QCOMPARE(OffBackground(Image, 1, 0, 1.5), 0);
    }

    void aNewFontShowsInTheCellsAtOnce()
    {
        UI->Create("1", "1");
        UI->FillGrid({{"888"}});
        UI->Click(UI->Edit("Edit1"));
        TStringGrid *Grid = UI->Grid();
        const QRect Before = InkIn(Shot(), DeviceCell(0, 0));
        QVERIFY(!Before.isNull());
        QFont Larger = Grid->font();
        if (Larger.pixelSize() > 0)
            Larger.setPixelSize(Larger.pixelSize() * 3 / 2);
        else
            Larger.setPointSizeF(Larger.pointSizeF() * 1.5);
        Grid->setFont(Larger);
        const QRect After = InkIn(Shot(), DeviceCell(0, 0));
        QVERIFY2(
            After.height() >= Before.height() * 5 / 4,
            qPrintable(
                QString("%1 then %2 device pixels high").arg(Before.height()).arg(After.height())));
    }

    void aNewStylesMarginsShowInTheCellsAtOnce()
    {
        UI->Create("1", "1");
        UI->FillGrid({{"1"}});
        UI->Click(UI->Edit("Edit1"));
        TStringGrid *Grid = UI->Grid();
        const QRect Before = InkIn(Shot(), DeviceCell(0, 0));
        QVERIFY(!Before.isNull());
        constexpr int Extra = 6;
        TWiderMargins Wider(QApplication::style()->name(), Extra);
        Grid->setStyle(&Wider);
        const QRect After = InkIn(Shot(), DeviceCell(0, 0));
        Grid->setStyle(nullptr);
        const int Moved = After.left() - Before.left();
        QVERIFY2(std::abs(Moved - qRound(Extra * Ratio())) <= 1,
                 qPrintable(QString("moved %1 device pixels").arg(Moved)));
    }
};

QTEST_MAIN(GridPaintTest)
#include "GridPaintTest.moc"
