// The marks on the grid stay visible on selected cells and on the current cell, with the grid
// focused or not, in the default palette, a dark one and a high-contrast one. Checked on what
// the window itself painted, edge by edge of each shape.

#include "platform/widgets/Application.h"
#include "testing/Colours.h"
#include "testing/FormDriver.h"
#include "testing/Pixels.h"
#include "ui/Unit1.h"

#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

int ChannelDistance(QRgb A, QRgb B)
{
    return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)),
                     std::abs(qBlue(A) - qBlue(B))});
}

} // namespace

class MarksTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    // The device pixel under a point of the window.
    static QRgb At(const QImage &Image, QPointF Logical, qreal Ratio)
    {
        return Image.pixel(qFloor(Logical.x() * Ratio), qFloor(Logical.y() * Ratio));
    }

    // Mouse clicks on a cell; with Shift, they extend the selection to it.
    void ClickCell(int Col, int Row, Qt::KeyboardModifiers Modifiers = {})
    {
        TStringGrid *Grid = UI->Grid();
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Modifiers,
                          Grid->visualRect(Grid->model()->index(Row, Col)).center());
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { Application->Initialize("ui_marks_tests"); }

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

    void marksShowOnSelectedCells_data()
    {
        QTest::addColumn<QString>("Palette");
        QTest::addColumn<bool>("Focused");
        QTest::addColumn<bool>("FrameOnCurrent"); // else the corner is on the current cell
        for (const char *Palette : {"default", "dark", "high contrast"})
            for (const bool Focused : {true, false})
                for (const bool FrameOnCurrent : {true, false})
                    QTest::addRow("%s, %s, the %s on the current cell", Palette,
                                  Focused ? "focused" : "not focused",
                                  FrameOnCurrent ? "frame" : "corner")
                        << QString(Palette) << Focused << FrameOnCurrent;
    }

    void marksShowOnSelectedCells()
    {
        QFETCH(QString, Palette);
        QFETCH(bool, Focused);
        QFETCH(bool, FrameOnCurrent);
        const TStyleKept Kept;
        if (Palette == "dark") {
            QApplication::setStyle("Fusion");
            Started->Window->setPalette(DarkPalette());
        } else if (Palette == "high contrast") {
            Started->Window->setPalette(HighContrastPalette());
        }

        // Three columns, two rows: a framed answer in bold and a counted cell with a corner,
        // both on shaded cells, and both in a selected range, one of them the current cell.
        UI->Create("3", "2");
        TStringGrid *Grid = UI->Grid();
        Grid->Cells().SetCell(1, 0, "8");
        Grid->Cells().SetCell(0, 1, "-3");
        const QPoint Framed(1, 0), Cornered(0, 1);
        const QPoint Current = FrameOnCurrent ? Framed : Cornered;
        const QPoint Other = FrameOnCurrent ? Cornered : Framed;
        ClickCell(Other.x(), Other.y());
        ClickCell(Current.x(), Current.y(), Qt::ShiftModifier);
        QCOMPARE(Grid->currentIndex(), Grid->model()->index(Current.y(), Current.x()));
        QVERIFY(Grid->selectionModel()->isSelected(Grid->model()->index(Other.y(), Other.x())));
        Grid->SetMarks(
            {{{Framed.x(), Framed.y()}, TStringGrid::mkShade | TStringGrid::mkFrame},
             {{Cornered.x(), Cornered.y()}, TStringGrid::mkShade | TStringGrid::mkCorner}});
        if (!Focused)
            UI->Click(UI->Edit("Edit1"));
        QCOMPARE(Grid->hasFocus(), Focused);

        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QImage Marked = Painted(Started->Window.get());
        QCOMPARE(Marked.size(), (QSizeF(Started->Window->size()) * Ratio).toSize());
        Grid->ClearMarks();
        const QImage Plain = Painted(Started->Window.get());

        // Low on the right, where no text, mark or focus frame is drawn: the cell's background.
        const auto Background = [Grid](QPoint Cell) {
            const QRect R = CellRect(Grid, Cell.x(), Cell.y());
            return QPointF(R.right() - 4.5, R.bottom() - 4.5);
        };
        const auto Verify = [](bool Holds, const QString &What) {
            if (!Holds)
                QTest::qFail(qPrintable(What), __FILE__, __LINE__);
            return Holds;
        };

        // The current cell of a grid without the focus is not filled; with the focus, it is, as
        // every other selected cell is.
        const QRgb Unselected = At(Plain, Background({2, 0}), Ratio);
        const QRgb CurrentPlain = At(Plain, Background(Current), Ratio);
        const QRgb OtherPlain = At(Plain, Background(Other), Ratio);
        QVERIFY2((CurrentPlain == Unselected) == !Focused,
                 qPrintable(QString("current %1, unselected %2")
                                .arg(CurrentPlain, 0, 16)
                                .arg(Unselected, 0, 16)));
        QVERIFY2(ChannelDistance(OtherPlain, Unselected) >= 12,
                 qPrintable(QString("selected %1, unselected %2")
                                .arg(OtherPlain, 0, 16)
                                .arg(Unselected, 0, 16)));
        // So too while marked, as painted when the focus moved, not only once the marks went:
        // both cells are shaded, and only a selection's tint can tell them apart.
        const QRgb CurrentMarked = At(Marked, Background(Current), Ratio);
        const QRgb OtherMarked = At(Marked, Background(Other), Ratio);
        QVERIFY2((CurrentMarked == OtherMarked) == Focused,
                 qPrintable(QString("marked: current %1, other selected %2")
                                .arg(CurrentMarked, 0, 16)
                                .arg(OtherMarked, 0, 16)));

        for (const QPoint Cell : {Framed, Cornered}) {
            const QString Name = Cell == Framed ? "framed cell" : "cornered cell";
            const QRect R = CellRect(Grid, Cell.x(), Cell.y());
            const QRgb Under = At(Marked, Background(Cell), Ratio);
            // The shade shows through the selection.
            if (!Verify(ChannelDistance(Under, At(Plain, Background(Cell), Ratio)) >= 12,
                        Name + ": no shade"))
                return;
            // The text stands out from the cell.
            double Strongest = 1;
            for (int Y = R.top() + 4; Y <= R.bottom() - 4; ++Y)
                for (int X = R.left() + 4; X <= R.right() - 6; ++X)
                    Strongest = std::max(
                        Strongest, Contrast(At(Marked, QPointF(X + 0.5, Y + 0.5), Ratio), Under));
            if (!Verify(Strongest >= 4.5, Name + ": text contrast " + QString::number(Strongest)))
                return;
        }

        // The frame: both of its pixels, at both ends and the middle of each edge, stand out
        // from the cell, and the pixel inside it is the cell's own. Probed away from the pixels'
        // edges, which a grid line drawn on whole device pixels may cover at a fractional scale.
        const QRectF F = CellRect(Grid, Framed.x(), Framed.y());
        const QRgb FramedUnder = At(Marked, Background(Framed), Ratio);
        struct TEdge
        {
            const char *Name;
            QPointF Start;  // where the edge starts, on the cell's outline
            QPointF Along;  // one pixel along the edge
            QPointF Inward; // one pixel towards the cell's middle
            qreal Length;
        };
        const TEdge Edges[] = {
            {"top", F.topLeft(), {1, 0}, {0, 1}, F.width()},
            {"bottom", F.bottomLeft(), {1, 0}, {0, -1}, F.width()},
            {"left", F.topLeft(), {0, 1}, {1, 0}, F.height()},
            {"right", F.topRight(), {0, 1}, {-1, 0}, F.height()},
        };
        for (const TEdge &Edge : Edges)
            for (const qreal Step : {2.5, std::floor(Edge.Length / 2) + 0.5, Edge.Length - 2.5}) {
                const QPointF Outline = Edge.Start + Edge.Along * Step;
                for (const qreal Depth : {0.75, 1.5}) {
                    const double Seen =
                        Contrast(At(Marked, Outline + Edge.Inward * Depth, Ratio), FramedUnder);
                    if (!Verify(Seen >= 3, QString("frame's %1 edge at %2, depth %3: contrast %4")
                                               .arg(Edge.Name)
                                               .arg(Step)
                                               .arg(Depth)
                                               .arg(Seen)))
                        return;
                }
                const double Inside =
                    Contrast(At(Marked, Outline + Edge.Inward * 2.5, Ratio), FramedUnder);
                if (!Verify(Inside < 1.5, QString("inside the frame's %1 edge at %2: contrast %3")
                                              .arg(Edge.Name)
                                              .arg(Step)
                                              .arg(Inside)))
                    return;
            }
        // Its digits are bold: clearly more ink than the same digit plain, summed over every
        // device pixel of the text's area as how far each is from the cell's background.
        const auto Ink = [&](const QImage &Image) {
            const QRgb Under = At(Image, Background(Framed), Ratio);
            const QRect Area(qFloor((F.left() + 4) * Ratio), qFloor((F.top() + 4) * Ratio),
                             qFloor((F.width() - 9) * Ratio), qFloor((F.height() - 8) * Ratio));
            qint64 Sum = 0;
            for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
                for (int X = Area.left(); X <= Area.right(); ++X)
                    Sum += ChannelDistance(Image.pixel(X, Y), Under);
            return Sum;
        };
        QVERIFY2(Ink(Marked) * 10 > Ink(Plain) * 12,
                 qPrintable(QString("ink %1, plain %2").arg(Ink(Marked)).arg(Ink(Plain))));

        // The corner: every device row of the triangle, at its left and right end, stands out
        // from the cell, and the pixel left of each row below the focus frame's line is the
        // cell's own. The triangle is drawn on device pixels from the cell's top-right corner,
        // one device pixel shorter each row.
        const QRectF C = CellRect(Grid, Cornered.x(), Cornered.y());
        const QRgb CorneredUnder = At(Marked, Background(Cornered), Ratio);
        constexpr int Side = 7;
        // Where the cell's corner falls on device pixels: a widget placed at a fractional device
        // pixel may be painted half a pixel either way, so the triangle's own top-right pixel is
        // taken, near the cell's corner.
        int RightEdge = -1, TopEdge = -1;
        const int Right = static_cast<int>(std::round(C.right() * Ratio));
        const int Top = static_cast<int>(std::round(C.top() * Ratio));
        for (int Y = Top - 1; Y <= Top + 1 && TopEdge < 0; ++Y)
            for (int X = Right + 1; X >= Right - 1; --X)
                if (Contrast(Marked.pixel(X - 1, Y), CorneredUnder) >= 3) {
                    RightEdge = X;
                    TopEdge = Y;
                    break;
                }
        if (!Verify(TopEdge >= 0, "no corner at the cell's top-right"))
            return;
        // As many rows as its side is device pixels long, give or take one for the rounding.
        int Rows = 0;
        while (Contrast(Marked.pixel(RightEdge - 1 - Rows, TopEdge), CorneredUnder) >= 3)
            ++Rows;
        if (!Verify(std::abs(Rows - Side * Ratio) <= 1,
                    QString("the corner's top row is %1 device pixels").arg(Rows)))
            return;
        for (int Row = 0; Row < Rows; ++Row) {
            const int Y = TopEdge + Row;
            const int First = RightEdge - (Rows - Row); // the row's first device pixel
            for (const int X : {RightEdge - 1, First}) {
                const double Seen = Contrast(Marked.pixel(X, Y), CorneredUnder);
                if (!Verify(Seen >= 3, QString("corner's device row %1 at %2: contrast %3")
                                           .arg(Row)
                                           .arg(X)
                                           .arg(Seen)))
                    return;
            }
            // Clear of the focus frame's line, which runs 1.5 pixels inside the cell.
            if (Row >= 2 * Ratio && First - 1 <= RightEdge - 2.5 * Ratio) {
                const double Left = Contrast(Marked.pixel(First - 1, Y), CorneredUnder);
                if (!Verify(Left < 1.5, QString("left of the corner's device row %1: contrast %2")
                                            .arg(Row)
                                            .arg(Left)))
                    return;
            }
        }
    }

    // Drawn in device pixels, the corner's triangle shortens by one device pixel a row at every
    // scale; drawn in the layout's pixels it would step by two device pixels at scale 2.
    void theCornerIsAStaircaseOfDevicePixels()
    {
        UI->Create("3", "2");
        TStringGrid *Grid = UI->Grid();
        UI->Click(UI->Edit("Edit1"));
        Grid->SetMarks({{{2, 1}, TStringGrid::mkCorner}});
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QImage Image = Painted(Started->Window.get());
        const QRect Cell = Device(CellRect(Grid, 2, 1), Ratio);
        const QRgb Under = Image.pixel(Cell.left() + Cell.width() / 2, Cell.bottom() - 2);
        // Each device row of the cell's top, read from the right: how many pixels are ink.
        QList<int> Widths;
        for (int Y = Cell.top() - 1; Y <= Cell.top() + qCeil(10 * Ratio); ++Y) {
            int Width = 0;
            for (int X = Cell.right() + 1; X >= Cell.right() - qCeil(10 * Ratio); --X)
                if (Contrast(Image.pixel(X, Y), Under) >= 3)
                    ++Width;
                else if (Width > 0)
                    break;
            Widths << Width;
        }
        while (!Widths.isEmpty() && Widths.front() == 0)
            Widths.removeFirst();
        while (!Widths.isEmpty() && Widths.back() == 0)
            Widths.removeLast();
        const QString Seen = [&] {
            QStringList Each;
            for (const int W : Widths)
                Each << QString::number(W);
            return Each.join(' ');
        }();
        // As many rows as the side is device pixels long, give or take one for the rounding.
        QVERIFY2(qAbs(Widths.size() - 7 * Ratio) <= 1, qPrintable(Seen));
        for (int Row = 0; Row < Widths.size(); ++Row)
            QVERIFY2(Widths[Row] == Widths.size() - Row, qPrintable(Seen));
    }

    // The grid keeps a few hundred cells' looks, and once it keeps enough it drops those no cell
    // shows now or showed just before. Rounds of numbers on a 9 x 9 grid take it past that: all
    // new each round, or a third kept, a third going back and forth between two and the rest new.
    // The last round must then look as it does on a grid that never kept so many.
    void aGridPastItsKeptLooksPaintsAsAFreshOne_data()
    {
        QTest::addColumn<bool>("Mixed");
        QTest::addColumn<int>("Rounds");
        QTest::newRow("all new") << false << 4;
        QTest::newRow("kept, back and forth, new") << true << 12;
    }

    void aGridPastItsKeptLooksPaintsAsAFreshOne()
    {
        QFETCH(bool, Mixed);
        QFETCH(int, Rounds);
        const auto Fill = [Mixed](TFormDriver &On, int Round) {
            for (int Row = 0; Row < 9; ++Row)
                for (int Col = 0; Col < 9; ++Col) {
                    const int Cell = Row * 9 + Col;
                    const int Number = !Mixed          ? Round * 100 + Cell
                                       : Cell % 3 == 0 ? Cell
                                       : Cell % 3 == 1 ? 1000 + Cell * 2 + Round % 2
                                                       : 5000 + Round * 100 + Cell;
                    On.Grid()->Cells().SetCell(Col, Row, std::to_string(Number));
                }
        };
        const auto GridPixels = [](TStartedWindow &Shown) {
            TStringGrid *Grid = Shown.UI.Grid();
            const QImage Image = Painted(Shown.Window.get());
            const qreal Ratio = Shown.Window->devicePixelRatioF();
            return Image.copy(
                Device(QRect(Grid->mapTo(Shown.Window.get(), QPoint(0, 0)), Grid->size()), Ratio));
        };
        UI->Create("9", "9");
        UI->Click(UI->Edit("Edit1"));
        for (int Round = 0; Round < Rounds; ++Round) {
            Fill(*UI, Round);
            QVERIFY(!GridPixels(*Started).isNull());
        }
        const QImage Seen = GridPixels(*Started);

        TStartedWindow Fresh;
        Fresh.UI.Create("9", "9");
        Fresh.UI.Click(Fresh.UI.Edit("Edit1"));
        Fill(Fresh.UI, Rounds - 1);
        QCOMPARE(Seen, GridPixels(Fresh));
    }

    void gridLinesStandOutInEveryPalette_data()
    {
        QTest::addColumn<QString>("Palette");
        for (const char *Palette : {"default", "dark", "high contrast"})
            QTest::newRow(Palette) << QString(Palette);
    }

    void gridLinesStandOutInEveryPalette()
    {
        QFETCH(QString, Palette);
        const TStyleKept Kept;
        QApplication::setStyle("Fusion");
        if (Palette == "dark")
            Started->Window->setPalette(DarkPalette());
        else if (Palette == "high contrast")
            Started->Window->setPalette(HighContrastPalette());
        UI->Create("3", "3");
        TStringGrid *Grid = UI->Grid();
        UI->Click(UI->Edit("Edit1"));
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QImage Image = Painted(Started->Window.get());
        const QRect Cell = Device(CellRect(Grid, 1, 1), Ratio);
        const QRgb Under = Image.pixel(Cell.center());
        // At least as distinct from the cells as Fusion's own lines are in its light palette.
        const auto Strongest = [&](QPoint From, QPoint Step) {
            double Most = 1;
            for (QPoint At = From; Cell.adjusted(-4, -4, 4, 4).contains(At); At += Step)
                Most = std::max(Most, Contrast(Image.pixel(At), Under));
            return Most;
        };
        const double Down = Strongest({Cell.right() - 1, Cell.center().y()}, {1, 0});
        const double Across = Strongest({Cell.center().x(), Cell.bottom() - 1}, {0, 1});
        QVERIFY2(Down >= 1.6 && Across >= 1.6,
                 qPrintable(QString("contrast %1 down, %2 across").arg(Down).arg(Across)));
    }
};

QTEST_MAIN(MarksTest)
#include "MarksTest.moc"
