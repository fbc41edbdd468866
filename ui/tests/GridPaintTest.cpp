// What the grid shows: its tooltips, and what it paints, checked on the window's pixels; and
// what it paints when what decides its cells' looks changes (the focus, the font and the
// style), at every scale the suite runs, so on cells drawn into kept images (scales 1 and 2)
// and on cells drawn in place (1.5) alike.

#include "GridFixture.h"

#include <QProxyStyle>
#include <QStringList>
#include <tuple>
#include <utility>
#include <vector>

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

class GridPaintTest : public TGridFixture
{
    Q_OBJECT

private:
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

    // A stretch of pixels along a row that all differ from a background, or all match it.
    struct TRun
    {
        int Length;
        bool Off; // the pixels differ from the background
    };

    // The runs of Image's row Y from Left up to Right, from the left, each the other kind of
    // the one before it.
    static std::vector<TRun> RunsAlong(const QImage &Image, int Y, int Left, int Right,
                                       QRgb Background)
    {
        std::vector<TRun> Runs;
        for (int X = Left; X < Right; ++X) {
            const bool Off = Image.pixel(X, Y) != Background;
            if (Runs.empty() || Runs.back().Off != Off)
                Runs.push_back({0, Off});
            ++Runs.back().Length;
        }
        return Runs;
    }

    // "3 .2 3 .1": each run's length, a gap's after a dot.
    static QString Described(const std::vector<TRun> &Runs)
    {
        QStringList Lengths;
        for (const TRun &Run : Runs)
            Lengths << (Run.Off ? "" : ".") + QString::number(Run.Length);
        return Lengths.join(u' ');
    }

private slots:
    void initTestCase() { Application->Initialize("ui_grid_paint_tests"); }
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    // Tooltips.

    void aCellWhoseTextIsCutShowsItWholeInItsTooltip_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("Cut");
        QTest::newRow("the smallest integer") << "-2147483648" << true;
        QTest::newRow("markup is shown as text") << "<b>12345678</b>" << true;
        QTest::newRow("a short number") << "-12" << false;
        QTest::newRow("an empty cell") << "" << false;
    }

    void aCellWhoseTextIsCutShowsItWholeInItsTooltip()
    {
        QFETCH(QString, Text);
        QFETCH(bool, Cut);
        UI->Create("2", "2");
        TStringGrid *Grid = UI->Grid();
        // The test's own measure: the text against the cell's width, less a few for margins.
        const int CellWidth = Grid->DefaultColWidth();
        const int Width = QFontMetrics(Grid->font()).horizontalAdvance(Text);
        QVERIFY(Cut ? Width > CellWidth : Width < CellWidth - 10);
        Grid->Cells().SetCell(1, 0, Text.toStdString());
        HoverCell(1, 0);
        if (!Cut) {
            QVERIFY(!QToolTip::isVisible());
            return;
        }
        QVERIFY(QToolTip::isVisible());
        QTextDocument Shown;
        Shown.setHtml(QToolTip::text());
        QCOMPARE(Qt::mightBeRichText(QToolTip::text()) ? Shown.toPlainText() : QToolTip::text(),
                 Text);
        // Moving on to a cell whose text fits hides it.
        HoverCell(0, 0);
        QVERIFY(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    }

    // The tooltip's label as it shows, once it shows.
    static QLabel *ShownToolTip()
    {
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (auto *Label = qobject_cast<QLabel *>(Top);
                Label && Top->objectName() == "qtooltip_label" && Top->isVisible())
                return QTest::qWaitForWindowExposed(Label) ? Label : nullptr;
        return nullptr;
    }

    void aTooltipTooWideForTheScreenIsWrappedWithinIt_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("AtSpaces"); // every line but the last ends at a space
        const QString Digits = QString("1234567890").repeated(4000);
        QTest::newRow("40 000 digits") << Digits << false;
        QTest::newRow("2 000 digits") << Digits.left(2000) << false;
        QTest::newRow("numbers and spaces") << QString("1234567 ").repeated(250) << true;
        QTest::newRow("markup shown as text") << "<b>" + Digits.left(2000) + "</b>" << false;
    }

    void aTooltipTooWideForTheScreenIsWrappedWithinIt()
    {
        QFETCH(QString, Text);
        QFETCH(bool, AtSpaces);
        UI->Create("2", "2");
        UI->Grid()->Cells().SetCell(1, 0, Text.toStdString());
        HoverCell(1, 0);
        QLabel *Tip = ShownToolTip();
        QVERIFY(Tip);
        const QRect Screen = Tip->screen()->availableGeometry();
        QVERIFY2(Screen.contains(Tip->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3 x %4")
                                                                       .arg(Tip->x())
                                                                       .arg(Tip->y())
                                                                       .arg(Tip->width())
                                                                       .arg(Tip->height())));
        // Whole lines: the label has room for all it holds.
        QVERIFY(Tip->width() >= Tip->sizeHint().width());
        QVERIFY(Tip->height() >= Tip->sizeHint().height());
        QString Shown = Tip->text();
        if (Qt::mightBeRichText(Shown)) {
            QTextDocument Document;
            Document.setHtml(Shown);
            Shown = Document.toPlainText();
        }
        const QStringList Lines = Shown.split(u'\n');
        QVERIFY(Lines.size() > 1);
        const QFontMetrics Metrics(Tip->font());
        for (const QString &Line : Lines)
            QVERIFY2(Metrics.horizontalAdvance(Line) <= Tip->contentsRect().width(),
                     qPrintable(Line.left(20)));
        if (AtSpaces)
            for (qsizetype I = 0; I + 1 < Lines.size(); ++I)
                QVERIFY2(Lines[I].endsWith(u' '), qPrintable(Lines[I]));
        // The text as typed, with line ends only; a text too long for the whole screen as far as
        // the screen holds it, ending in an ellipsis.
        const QString Joined = Lines.join(QString());
        if (Joined != Text) {
            QVERIFY(Joined.endsWith(QChar(0x2026)));
            QVERIFY(Text.startsWith(Joined.chopped(1)));
            QVERIFY(Tip->height() > Screen.height() / 2);
        }
        // What the label painted inside its frame and margin: as many bands of text as lines.
        const QImage Painted = Tip->grab().toImage();
        const qreal Ratio = Painted.devicePixelRatio();
        const QRect Lettered = Tip->contentsRect().marginsRemoved(
            QMargins(Tip->margin(), Tip->margin(), Tip->margin(), Tip->margin()));
        const QRect Inside(Lettered.topLeft() * Ratio, Lettered.bottomRight() * Ratio);
        std::map<QRgb, int> Seen;
        for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y)
            for (int X = Inside.left(); X <= Inside.right(); ++X)
                ++Seen[Painted.pixel(X, Y)];
        const QRgb Paper =
            std::max_element(Seen.begin(), Seen.end(), [](const auto &A, const auto &B) {
                return A.second < B.second;
            })->first;
        int Bands = 0;
        bool InBand = false;
        for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y) {
            bool Ink = false;
            for (int X = Inside.left(); X <= Inside.right() && !Ink; ++X)
                Ink = qGray(Painted.pixel(X, Y)) < qGray(Paper) - 96;
            Bands += Ink && !InBand;
            InBand = Ink;
        }
        QCOMPARE(Bands, Lines.size());
    }

    // A text of as many lines as the screen holds is shown whole, with no ellipsis; a digit
    // more and it ends in one. The longest text shown whole leaves no room for another line.
    void aTooltipThatExactlyFillsTheScreenIsShownWhole()
    {
        UI->Create("2", "2");
        const QString Digits = QString("1234567890").repeated(4000);
        const auto Tip = [&](qsizetype Length) {
            QToolTip::hideText();
            UI->Grid()->Cells().SetCell(1, 0, Digits.left(Length).toStdString());
            HoverCell(1, 0);
            return ShownToolTip();
        };
        const auto Whole = [&](qsizetype Length) {
            QLabel *Label = Tip(Length);
            return Label && QString(Label->text()).remove(u'\n') == Digits.left(Length);
        };
        qsizetype Fits = 20, Over = Digits.size();
        QVERIFY(Whole(Fits) && !Whole(Over));
        while (Over - Fits > 1) {
            const qsizetype Middle = (Fits + Over) / 2;
            (Whole(Middle) ? Fits : Over) = Middle;
        }
        QLabel *Label = Tip(Fits);
        QVERIFY(Label);
        const QRect Screen = Label->screen()->availableGeometry();
        QVERIFY(Screen.contains(Label->frameGeometry()));
        QVERIFY2(Label->height() + QFontMetrics(Label->font()).lineSpacing() > Screen.height() - 8,
                 qPrintable(QString("%1 high with %2 digits on a screen %3 high")
                                .arg(Label->height())
                                .arg(Fits)
                                .arg(Screen.height())));
        QVERIFY(Tip(Fits + 1)->text().endsWith(QChar(0x2026)));
    }

    // A framed cell's text is bold and has a wider margin, so it is cut sooner than a plain
    // cell's: some text shows a tooltip on a framed cell and none on a plain one. The grid is
    // not square, so that no cell stands in for another with its column and row swapped.
    void aFramedCellsTooltipGoesByItsOwnFrame()
    {
        UI->Create("3", "2");
        TStringGrid *Grid = UI->Grid();
        const auto Tip = [&](int Col, int Row, const QString &Text) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return true;
            Grid->Cells().SetCell(Col, Row, Text.toStdString());
            // A change to the cells drops the marks, as a result's go with it.
            Grid->SetMarks({{{2, 0}, TStringGrid::mkFrame}, {{0, 1}, TStringGrid::mkFrame}});
            HoverCell(Col, Row);
            return QToolTip::isVisible();
        };
        for (const QPoint Framed : {QPoint(2, 0), QPoint(0, 1)}) {
            QString Between;
            // Wide digits and then narrow ones, for steps of a few pixels.
            for (int Wide = 1; Wide <= 12 && Between.isEmpty(); ++Wide)
                for (int Narrow = 0; Narrow <= 3 && Between.isEmpty(); ++Narrow) {
                    const QString Text = QString(Wide, u'8') + QString(Narrow, u'1');
                    if (Tip(Framed.x(), Framed.y(), Text) && !Tip(1, 1, Text))
                        Between = Text;
                }
            QVERIFY2(!Between.isEmpty(),
                     qPrintable(QString("cell %1, %2").arg(Framed.x()).arg(Framed.y())));
        }
    }

    // Painting.

    void eachTextIsPaintedInsideItsCell()
    {
        UI->Create("3", "3");
        UI->Click(UI->Edit("Edit1")); // the focused grid's frame has a test of its own
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QRect Grid = Device(UI->Grid()->geometry(), Ratio);
        for (int Cell = 0; Cell < 9; ++Cell) {
            const int Col = Cell % 3, Row = Cell / 3;
            for (int C = 0; C < 3; ++C)
                for (int R = 0; R < 3; ++R)
                    UI->Grid()->Cells().SetCell(C, R, C == Col && R == Row ? "-88" : "");
            const QImage Image = Shot();
            const QRect Inside = Device(CellRect(UI->Grid(), Col, Row), Ratio);
            const QRect Ink = InkIn(Image, Inside);
            QVERIFY2(Ink.width() > 8 * Ratio && Ink.height() > 5 * Ratio,
                     qPrintable(QString("cell %1 shows no text").arg(Cell)));
            // Nothing else in the grid but its lines.
            for (int C = 0; C < 3; ++C)
                for (int R = 0; R < 3; ++R)
                    if (C != Col || R != Row)
                        QVERIFY(InkIn(Image, Device(CellRect(UI->Grid(), C, R), Ratio)).isNull());
            QVERIFY(Grid.contains(Ink));
        }
    }

    // What the grid painted in the event loop, not what a grab paints afresh: each mark on each
    // cell of grids that are not square appears whole, every edge of it, at once, and leaves
    // nothing behind when the marks are dropped; no other cell changes.
    void marksArePaintedWholeAndGoAgain_data()
    {
        QTest::addColumn<int>("Cols");
        QTest::addColumn<int>("Rows");
        QTest::newRow("3 x 1") << 3 << 1;
        QTest::newRow("1 x 3") << 1 << 3;
        QTest::newRow("3 x 2") << 3 << 2;
    }

    void marksArePaintedWholeAndGoAgain()
    {
        QFETCH(int, Cols);
        QFETCH(int, Rows);
        UI->Create(QString::number(Cols), QString::number(Rows));
        UI->Click(UI->Edit("Edit1")); // the focused grid's frame has a test of its own
        TStringGrid *Grid = UI->Grid();
        QWidget *Window = Started->Window.get();
        const qreal Ratio = Window->devicePixelRatioF();
        const QRect GridArea = Device(Grid->geometry(), Ratio);
        const QImage Plain = Painted(Window);
        constexpr int Triangle = 7; // the corner mark's side
        const bool Whole = Ratio == qFloor(Ratio);
        for (int C = 0; C < Cols; ++C)
            for (int R = 0; R < Rows; ++R)
                for (const unsigned Kind :
                     {TStringGrid::mkShade, TStringGrid::mkCorner, TStringGrid::mkFrame}) {
                    const QString Where =
                        QString("mark %1 on cell %2, %3: ").arg(Kind).arg(C).arg(R);
                    Grid->SetMarks({{{C, R}, Kind}});
                    const QImage Marked = Painted(Window);
                    const QRect Cell = CellRect(Grid, C, R);
                    // Any device pixel of a logical one; or, for a pixel that must not change,
                    // the one at its centre. At a fractional scale the grid puts each cell on
                    // whole device pixels, half a device pixel from its logical place.
                    const auto Changed = [&](int X, int Y) {
                        for (int DY = qFloor(Y * Ratio); DY < qCeil((Y + 1) * Ratio); ++DY)
                            for (int DX = qFloor(X * Ratio); DX < qCeil((X + 1) * Ratio); ++DX)
                                if (Marked.pixel(DX, DY) != Plain.pixel(DX, DY))
                                    return true;
                        return false;
                    };
                    const auto Kept = [&](int X, int Y) {
                        const QPoint At = Device(QPointF(X + 0.5, Y + 0.5), Ratio);
                        return Marked.pixel(At) == Plain.pixel(At);
                    };
                    const bool Current = Grid->currentIndex() == Grid->model()->index(R, C);
                    if (Kind == TStringGrid::mkShade && !Current)
                        for (const QPoint Probe : {Cell.topLeft() + QPoint(2, 2), Cell.center(),
                                                   Cell.bottomRight() - QPoint(2, 2)})
                            QVERIFY2(Changed(Probe.x(), Probe.y()), qPrintable(Where + "shade"));
                    if (Kind == TStringGrid::mkFrame) {
                        for (int X = Cell.left(); X <= Cell.right(); ++X) {
                            QVERIFY2(Changed(X, Cell.top()), qPrintable(Where + "top edge"));
                            QVERIFY2(Changed(X, Cell.bottom()), qPrintable(Where + "bottom edge"));
                        }
                        for (int Y = Cell.top(); Y <= Cell.bottom(); ++Y) {
                            QVERIFY2(Changed(Cell.left(), Y), qPrintable(Where + "left edge"));
                            QVERIFY2(Changed(Cell.right(), Y), qPrintable(Where + "right edge"));
                        }
                        QVERIFY2(Kept(Cell.center().x(), Cell.center().y()),
                                 qPrintable(Where + "inside the frame"));
                    }
                    if (Kind == TStringGrid::mkCorner)
                        for (int Row = 0; Row < Triangle; ++Row) {
                            // Each row of the triangle one pixel shorter than the one above.
                            const int Y = Cell.top() + Row;
                            for (int Back = 0; Back < Triangle - Row; ++Back)
                                QVERIFY2(Changed(Cell.right() - Back, Y),
                                         qPrintable(Where + QString("corner row %1").arg(Row)));
                            // Clear of it by one pixel: at a fractional scale the triangle's
                            // edge lies on whole device pixels, within a pixel of its place.
                            QVERIFY2(Kept(Cell.right() - (Triangle - Row) - (Whole ? 0 : 1), Y),
                                     qPrintable(Where + QString("past corner row %1").arg(Row)));
                        }
                    // Nothing outside the marked cell.
                    const QRect Own = Device(Cell, Ratio).adjusted(-1, -1, 1, 1);
                    for (int Y = GridArea.top(); Y <= GridArea.bottom(); ++Y)
                        for (int X = GridArea.left(); X <= GridArea.right(); ++X)
                            if (!Own.contains(X, Y) && Marked.pixel(X, Y) != Plain.pixel(X, Y))
                                QFAIL(qPrintable(
                                    Where + QString("device pixel %1, %2 changed").arg(X).arg(Y)));
                    Grid->ClearMarks();
                    QVERIFY2(Painted(Window).copy(GridArea) == Plain.copy(GridArea),
                             qPrintable(Where + "it stays on the screen"));
                }
    }

    void marksLookTheSameEachTimeTheyAreDrawn_data()
    {
        QTest::addColumn<bool>("Focused");
        QTest::newRow("the grid without the focus") << false;
        QTest::newRow("the grid with the focus") << true;
    }

    // Marks shown once, again and a third time, on a grid that is not square, texts cut and
    // whole among them: the first time a marked look is drawn it is drawn in place (or as the
    // unmarked look with the corner added), the second time into an image kept for it, and
    // from then on copied from that image. The grid shows the same pixels each time, and what
    // it shows is what it draws afresh.
    void marksLookTheSameEachTimeTheyAreDrawn()
    {
        QFETCH(bool, Focused);
        UI->Create("3", "2");
        UI->FillGrid({{"-2147483648", "7", "80"}, {"12", "-2147483647", ""}});
        TStringGrid *Grid = UI->Grid();
        if (Focused)
            ClickCell(1, 0);
        else
            UI->Click(UI->Edit("Edit1"));
        QCOMPARE(Grid->hasFocus(), Focused);
        QWidget *Window = Started->Window.get();
        const QRect GridArea = Device(Grid->geometry(), Window->devicePixelRatioF());
        const TStringGrid::TCellMarks Marks = {
            {{0, 0}, TStringGrid::mkCorner},
            {{1, 0}, TStringGrid::mkCorner | TStringGrid::mkShade},
            {{2, 0}, TStringGrid::mkShade | TStringGrid::mkFrame},
            {{0, 1}, TStringGrid::mkShade},
            {{1, 1}, TStringGrid::mkFrame | TStringGrid::mkCorner},
            {{2, 1}, TStringGrid::mkCorner}};
        const QImage Plain = Painted(Window).copy(GridArea);
        QImage First;
        for (const char *Time : {"first", "second", "third"}) {
            Grid->SetMarks(Marks);
            const QImage Marked = Painted(Window).copy(GridArea);
            QVERIFY2(Marked != Plain, Time);
            if (First.isNull())
                First = Marked;
            QVERIFY2(Marked == First, qPrintable(QString("marks shown the %1 time").arg(Time)));
            Grid->ClearMarks();
            QVERIFY2(Painted(Window).copy(GridArea) == Plain,
                     qPrintable(QString("marks dropped the %1 time").arg(Time)));
        }
        Grid->SetMarks(Marks);
        QImage Afresh = Shot().convertToFormat(QImage::Format_RGB32).copy(GridArea);
        Afresh.setDevicePixelRatio(1);
        QVERIFY(Afresh == First);
    }

    // Marked looks drawn for the first time in a paint of the whole window (drawn in place, as
    // the first time they are) show the lines on their right and below, as their kept images
    // do the next time: a paint of the marks alone leaves those lines as they are.
    void marksFirstDrawnInAWholePaintShowTheirLines()
    {
        UI->Create("3", "2");
        UI->FillGrid({{"5", "-2147483648", "7"}, {"12", "", "80"}});
        UI->Click(UI->Edit("Edit1"));
        TStringGrid *Grid = UI->Grid();
        QWidget *Window = Started->Window.get();
        const QRect GridArea = Device(Grid->geometry(), Window->devicePixelRatioF());
        const auto WholeGrid = [&] {
            QImage Image = Shot().convertToFormat(QImage::Format_RGB32).copy(GridArea);
            Image.setDevicePixelRatio(1);
            return Image;
        };
        Painted(Window);
        const TStringGrid::TCellMarks Marks = {
            {{0, 0}, TStringGrid::mkShade},
            {{1, 0}, TStringGrid::mkFrame | TStringGrid::mkShade},
            {{2, 1}, TStringGrid::mkCorner | TStringGrid::mkShade},
            {{1, 1}, TStringGrid::mkFrame}};
        Grid->SetMarks(Marks);
        const QImage First = WholeGrid();
        Painted(Window);
        QVERIFY(WholeGrid() == First);
    }

    // A framed text too wide for its cell is cut in bold alike whether or not its plain look
    // was drawn just before: the plain look's layout tells that it is cut at once, a framed
    // cell drawn first lays the whole text out to see.
    void aFramedTextIsCutAlikeWithOrWithoutItsPlainLookBefore()
    {
        UI->Create("3", "2");
        UI->Click(UI->Edit("Edit1"));
        TStringGrid *Grid = UI->Grid();
        QWidget *Window = Started->Window.get();
        const QRect Cell = DeviceCell(1, 0);
        const QString Wide = "-3000123456";
        QVERIFY(QFontMetrics(Grid->font()).horizontalAdvance(Wide) > CellRect(Grid, 1, 0).width());
        Grid->Cells().SetCell(1, 0, Wide.toStdString());
        const QImage Plain = Painted(Window).copy(Cell);
        const TStringGrid::TCellMarks Framed = {{{1, 0}, TStringGrid::mkFrame}};
        Grid->SetMarks(Framed);
        const QImage AfterPlain = Painted(Window).copy(Cell);
        QVERIFY(AfterPlain != Plain);
        Grid->ClearMarks();
        QVERIFY(Painted(Window).copy(Cell) == Plain);
        // A change of font drops every layout and look; the frame goes on before any paint.
        const QFont Font = Grid->font();
        QFont Other = Font;
        Other.setPixelSize(20);
        Grid->setFont(Other);
        Grid->setFont(Font);
        Grid->SetMarks(Framed);
        QVERIFY(Painted(Window).copy(Cell) == AfterPlain);
    }

    // A font taller than the rows, put on while marks are shown, draws every look again: a
    // marked one is drawn within its cell's own pixels the first time, as its image holds them
    // the next, and no text reaches into the cells around.
    void marksInAFontTallerThanTheRowsStayInTheirCells()
    {
        UI->Create("3", "3");
        TStringGrid *Grid = UI->Grid();
        for (int C = 0; C < 3; ++C)
            for (int R = 0; R < 3; ++R)
                Grid->Cells().SetCell(C, R, std::to_string(C + 3 * R));
        UI->Click(UI->Edit("Edit1"));
        QWidget *Window = Started->Window.get();
        const QRect GridArea = Device(Grid->geometry(), Window->devicePixelRatioF());
        Grid->SetMarks({{{1, 1}, TStringGrid::mkShade},
                        {{0, 1}, TStringGrid::mkShade | TStringGrid::mkCorner},
                        {{2, 2}, TStringGrid::mkFrame}});
        QFont Tall = Grid->font();
        Tall.setPixelSize(3 * CellRect(Grid, 0, 0).height() / 2);
        Grid->setFont(Tall);
        const QImage First = Painted(Window).copy(GridArea);
        Grid->viewport()->update();
        QVERIFY(Painted(Window).copy(GridArea) == First);
        QVERIFY(Grid->Marked());
    }

    // A palette with another selection colour, the cells' own colours kept, repaints a
    // cornered cell's corner in the new colour at once: as a cell marked only after the change
    // has it, and not as before.
    void aPaletteChangeRepaintsTheCorners()
    {
        UI->Create("3", "2");
        UI->Click(UI->Edit("Edit1"));
        TStringGrid *Grid = UI->Grid();
        QWidget *Window = Started->Window.get();
        const qreal Ratio = Window->devicePixelRatioF();
        Grid->SetMarks({{{2, 1}, TStringGrid::mkCorner}});
        // Inside the triangle, by its right angle, on a pixel wholly its own at any scale.
        const auto CornerPixel = [&](int Col, int Row) {
            const QRect Cell = CellRect(Grid, Col, Row);
            return Painted(Window).pixel(
                Device(QPointF(Cell.right() - 1.5, Cell.top() + 1.5), Ratio));
        };
        const QRgb Before = CornerPixel(2, 1);
        QPalette Green = Grid->palette();
        for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive})
            Green.setColor(Group, QPalette::Highlight, QColor(0x00, 0x70, 0x20));
        Grid->setPalette(Green);
        QCoreApplication::processEvents();
        const QRgb After = CornerPixel(2, 1);
        QVERIFY(After != Before);
        Grid->SetMarks({{{2, 1}, TStringGrid::mkCorner}, {{0, 0}, TStringGrid::mkCorner}});
        QCOMPARE(CornerPixel(0, 0), After);
        Grid->setPalette(QPalette());
        QCoreApplication::processEvents();
        QCOMPARE(CornerPixel(2, 1), Before);
    }

    // After the grid's font changes, a framed text is drawn in the new font's bold: its ink is
    // as large as the text's drawn alone in that face, not as in the bold of the font before.
    void aFontChangeFramesTextsInTheNewBoldFace()
    {
        UI->Create("3", "2");
        UI->Click(UI->Edit("Edit1"));
        TStringGrid *Grid = UI->Grid();
        QWidget *Window = Started->Window.get();
        Grid->Cells().SetCell(1, 1, "88");
        Grid->SetMarks({{{1, 1}, TStringGrid::mkFrame}});
        const auto FramedInk = [&] {
            // Inside the frame and the pixel next to it.
            const int Inset = qCeil(3 * Ratio());
            return InkIn(Painted(Window), DeviceCell(1, 1).adjusted(Inset, Inset, -Inset, -Inset));
        };
        QFont Bold = Grid->font();
        Bold.setBold(true);
        QCOMPARE(FramedInk().size(), InkIn(DrawnAlone("88", Bold, Ratio())).size());
        QFont Larger = Grid->font();
        Larger.setPixelSize(Larger.pixelSize() + 4);
        Grid->setFont(Larger);
        Bold = Larger;
        Bold.setBold(true);
        QVERIFY(Grid->Marked());
        QCOMPARE(FramedInk().size(), InkIn(DrawnAlone("88", Bold, Ratio())).size());
    }

    // A palette whose cells are dark repaints the lines in a colour that stands out from them
    // at once, and the palette before gives the lines before back.
    void aPaletteChangeRepaintsTheLines()
    {
        UI->Create("3", "2");
        UI->Click(UI->Edit("Edit1"));
        TStringGrid *Grid = UI->Grid();
        QWidget *Window = Started->Window.get();
        const qreal Ratio = Window->devicePixelRatioF();
        // The middle of the line on the right of cell (0, 0), and the middle of that cell.
        const auto Pixels = [&] {
            const QRect Cell = CellRect(Grid, 0, 0);
            const QImage Image = Painted(Window);
            return std::pair{
                QColor(Image.pixel(Device(QPointF(Cell.right() + 1.5, Cell.center().y()), Ratio))),
                QColor(Image.pixel(Device(QPointF(Cell.center()), Ratio)))};
        };
        const QColor Before = Pixels().first;
        QPalette Dark = Grid->palette();
        for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
            Dark.setColor(Group, QPalette::Base, QColor(0x20, 0x20, 0x20));
            Dark.setColor(Group, QPalette::Window, QColor(0x20, 0x20, 0x20));
            Dark.setColor(Group, QPalette::Text, Qt::white);
        }
        Grid->setPalette(Dark);
        QCoreApplication::processEvents();
        const auto [Line, Cell] = Pixels();
        QCOMPARE(Cell, QColor(0x20, 0x20, 0x20));
        QVERIFY2(Line != Before && Line.lightness() > Cell.lightness() + 20,
                 qPrintable(Line.name()));
        Grid->setPalette(QPalette());
        QCoreApplication::processEvents();
        QCOMPARE(Pixels().first, Before);
    }

    // Where no tint keeps a text readable (a grey text), the selection is still a tenth of the
    // way from the cells' colour to the selection's, not fainter.
    void theSelectionIsNeverFainterThanATenth()
    {
        UI->Create("3", "2");
        TStringGrid *Grid = UI->Grid();
        QPalette Grey = Grid->palette();
        for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
            Grey.setColor(Group, QPalette::Base, Qt::white);
            Grey.setColor(Group, QPalette::Text, QColor(0x80, 0x80, 0x80));
            Grey.setColor(Group, QPalette::Highlight, QColor(0x00, 0x00, 0xff));
        }
        Grid->setPalette(Grey);
        ClickCell(1, 0);
        ClickCell(2, 1, Qt::ShiftModifier);
        const QImage Image = Painted(Started->Window.get());
        const QColor Plain = Image.pixel(DeviceCell(0, 1).center());
        QCOMPARE(Plain, QColor(Qt::white));
        // Neither the current cell nor its focus frame: a selected cell of the range.
        const QColor Selected = Image.pixel(DeviceCell(2, 0).center());
        QVERIFY2(Plain.red() - Selected.red() >= 25 && Plain.green() - Selected.green() >= 25 &&
                     Selected.blue() == 255,
                 qPrintable(Selected.name()));
    }

    // Every grid line runs the grid's whole width or height, on grids that are not square, as
    // the grid painted them.
    void linesRunTheWholeGrid_data()
    {
        QTest::addColumn<int>("Cols");
        QTest::addColumn<int>("Rows");
        QTest::newRow("3 x 1") << 3 << 1;
        QTest::newRow("1 x 3") << 1 << 3;
        QTest::newRow("4 x 2") << 4 << 2;
    }

    void linesRunTheWholeGrid()
    {
        QFETCH(int, Cols);
        QFETCH(int, Rows);
        UI->Create(QString::number(Cols), QString::number(Rows));
        UI->Click(UI->Edit("Edit1"));
        const TStringGrid *Grid = UI->Grid();
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QImage Shown = Painted(Started->Window.get());
        const QRect First = CellRect(Grid, 0, 0), Last = CellRect(Grid, Cols - 1, Rows - 1);
        // The cells' white and the window's grey are not line; every cell shows its white.
        const QRgb Cell = Shown.pixel(Device(QPointF(Last.center()) + QPointF(0.5, 0.5), Ratio));
        const QRgb Window =
            Shown.pixel(Device(QPointF(Grid->x() - 3.5, First.center().y()), Ratio));
        QVERIFY(Cell != Window);
        for (int C = 0; C < Cols; ++C)
            for (int R = 0; R < Rows; ++R) {
                const QRect Inside = CellRect(Grid, C, R);
                if (C == 0 && R == 0)
                    continue; // the current cell's highlight
                QCOMPARE(Shown.pixel(Device(QPointF(Inside.center()) + QPointF(0.5, 0.5), Ratio)),
                         Cell);
            }
        const auto IsLine = [&](QRgb Pixel) { return Pixel != Cell && Pixel != Window; };
        // A line's device pixels: the run of line pixels nearest its logical place.
        const auto DeviceLine = [&](int Logical, bool Across, int Through) {
            const int Near = qRound(Logical * Ratio);
            for (int D : {Near, Near - 1, Near + 1})
                if (IsLine(Across ? Shown.pixel(Through, D) : Shown.pixel(D, Through)))
                    return D;
            return -1;
        };
        const int Top = qCeil((First.top() - 1) * Ratio) + 1;
        const int Bottom = qFloor((Last.bottom() + 1) * Ratio) - 1;
        const int Left = qCeil((First.left() - 1) * Ratio) + 1;
        const int Right = qFloor((Last.right() + 1) * Ratio) - 1;
        for (int C = 0; C <= Cols; ++C) {
            const int X = DeviceLine(First.left() - 1 + C * (First.width() + 1), false,
                                     Device(QPointF(First.center()), Ratio).y());
            QVERIFY2(X >= 0, qPrintable(QString("no line %1 down").arg(C)));
            for (int Y = Top; Y <= Bottom; ++Y)
                QVERIFY2(IsLine(Shown.pixel(X, Y)),
                         qPrintable(QString("line %1 down stops at device row %2").arg(C).arg(Y)));
        }
        for (int R = 0; R <= Rows; ++R) {
            const int Y = DeviceLine(First.top() - 1 + R * (First.height() + 1), true,
                                     Device(QPointF(First.center()), Ratio).x());
            QVERIFY2(Y >= 0, qPrintable(QString("no line %1 across").arg(R)));
            for (int X = Left; X <= Right; ++X)
                QVERIFY2(
                    IsLine(Shown.pixel(X, Y)),
                    qPrintable(QString("line %1 across stops at device column %2").arg(R).arg(X)));
        }
    }

    void linesFallBetweenTheCellsWithOneDeviceWidth()
    {
        UI->Create("9", "9");
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QImage Image = Shot();
        // Rows and columns through the middle of cells that are not the current one.
        const TStringGrid *Grid = UI->Grid();
        const QPoint GridPlace = Grid->pos();
        const QSize Pitch(Grid->DefaultColWidth() + 1, Grid->DefaultRowHeight() + 1);
        const QPoint Middle = Device(CellRect(Grid, 1, 1), Ratio).center();
        const QRgb Background = Image.pixel(Middle);
        // The window's own colour, left of the grid; it also shows below and right of the cells.
        const QRgb Window = Image.pixel(qRound((GridPlace.x() - 4) * Ratio), Middle.y());
        const auto LineRuns = [&](bool Across, int At) {
            // The runs of line pixels along one device row (Across) or column through the grid.
            QList<QPair<int, int>> Runs; // start, length
            const int From = qRound((Across ? GridPlace.x() : GridPlace.y()) * Ratio);
            const int To =
                qRound((Across ? Grid->x() + Grid->width() : Grid->y() + Grid->height()) * Ratio);
            for (int I = From; I < To; ++I) {
                const QRgb Pixel = Across ? Image.pixel(I, At) : Image.pixel(At, I);
                if (Pixel == Background || Pixel == Window)
                    continue;
                if (!Runs.isEmpty() && Runs.back().first + Runs.back().second == I)
                    ++Runs.back().second;
                else
                    Runs.push_back({I, 1});
            }
            return Runs;
        };
        for (bool Across : {true, false}) {
            const auto Runs = LineRuns(Across, Across ? Middle.y() : Middle.x());
            QCOMPARE(Runs.size(), 10); // the closing line and one after each cell
            for (int I = 0; I < Runs.size(); ++I) {
                QCOMPARE(Runs[I].second, Runs[0].second);
                const int Expected = qRound(((Across ? GridPlace.x() : GridPlace.y()) +
                                             I * (Across ? Pitch.width() : Pitch.height())) *
                                            Ratio);
                QVERIFY2(
                    qAbs(Runs[I].first - Expected) <= 1,
                    qPrintable(
                        QString("line %1 at %2, not %3").arg(I).arg(Runs[I].first).arg(Expected)));
            }
        }
    }

    void theCurrentCellIsHighlighted()
    {
        UI->Create("3", "3");
        UI->ClickCell(2, 1);
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QImage Image = Shot();
        const QRgb Plain = Image.pixel(Device(CellRect(UI->Grid(), 0, 0), Ratio).center());
        const QRgb Current = Image.pixel(Device(CellRect(UI->Grid(), 2, 1), Ratio).center());
        QVERIFY(Current != Plain);
        QCOMPARE(Image.pixel(Device(CellRect(UI->Grid(), 1, 1), Ratio).center()), Plain);
        QCOMPARE(Image.pixel(Device(CellRect(UI->Grid(), 2, 2), Ratio).center()), Plain);
    }

    void theCurrentCellShowsWhetherTheGridHasTheFocus()
    {
        UI->Create("3", "3");
        UI->ClickCell(1, 1);
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QRect Cell = Device(CellRect(UI->Grid(), 1, 1), Ratio);
        const QImage Focused = Shot();
        UI->Click(UI->Edit("Edit1"));
        const QImage Unfocused = Shot();
        // Near the cell's top, where no text is drawn, the focused cell has a frame.
        const int Y = qFloor((CellRect(UI->Grid(), 1, 1).top() + 1.5) * Ratio);
        int Differing = 0;
        for (int X = Cell.left(); X <= Cell.right(); ++X)
            Differing += Focused.pixel(X, Y) != Unfocused.pixel(X, Y);
        QVERIFY2(Differing >= Cell.width() / 4, qPrintable(QString::number(Differing)));
    }

    // What decides a cell's look.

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

    // In a framed cell (the answer's) the focus frame runs inside the frame mark, 2 pixels
    // further in, where it is not hidden under the mark. The line is drawn with a pen a pixel
    // wide, so its dots are as long as a pixel is at the scale: one device pixel or several.
    void theFocusFrameShowsInsideAFramedCell()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"1", "2"}, {"3", "4"}});
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        TStringGrid *Grid = UI->Grid();
        int Col = -1, Row = -1;
        for (int C = 0; C < 2; ++C)
            for (int R = 0; R < 2; ++R)
                if (Grid->MarksAt(C, R) & TStringGrid::mkFrame)
                    std::tie(Col, Row) = std::pair(C, R);
        QVERIFY(Col >= 0);
        ClickCell(Col, Row);
        QVERIFY(Grid->hasFocus());
        const QImage Image = Shot();
        // Between the frame mark's sides, along the rows 2.5 and 3.5 pixels inside the cell.
        const QRect Cell = DeviceCell(Col, Row);
        const QRgb Background = Image.pixel(Cell.center());
        const int Inside = qCeil(4 * Ratio());
        const auto RunsAt = [&](qreal Inset) {
            const int Y = qFloor((CellRect(Grid, Col, Row).top() + Inset) * Ratio());
            return RunsAlong(Image, Y, Cell.left() + Inside, Cell.right() - Inside, Background);
        };
        // Inside the frame mark, apart from it: a row of the cell's background only.
        const std::vector<TRun> Apart = RunsAt(2.5);
        QVERIFY2(Apart.size() == 1 && !Apart.front().Off, qPrintable(Described(Apart)));
        // Then a dotted line all along: dots and gaps in turn, each dot and a gap beside it
        // shorter than 4 pixels together, and no longer stretch at either end, where the line
        // is cut.
        const std::vector<TRun> Line = RunsAt(3.5);
        const qreal Period = 4 * Ratio();
        QVERIFY2(Line.size() >= 7, qPrintable(Described(Line)));
        QVERIFY2(Line.front().Length < Period && Line.back().Length < Period,
                 qPrintable(Described(Line)));
        for (std::size_t I = 1; I + 2 < Line.size(); ++I)
            QVERIFY2(Line[I].Length + Line[I + 1].Length < Period, qPrintable(Described(Line)));
    }

    void aNewFontShowsInTheCellsAtOnce()
    {
        UI->Create("1", "1");
        // Short enough to fit the cell in the larger font too, where it is not cut short.
        UI->FillGrid({{"88"}});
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

    // A change of many cells at once (a paste, Delete, Undo, Redo) after a result: what the grid
    // painted in the event loop shows the new texts of every cell it changed, and no mark of the
    // result any more; that is, it is what a fresh grab paints, and dropping the marks again
    // changes nothing.
    void aChangeOfManyCellsIsPaintedWholeAndDropsTheMarks_data()
    {
        QTest::addColumn<QString>("Before"); // pressed at cell 0, 0 before the result
        QTest::addColumn<QString>("After");  // pressed at cell 0, 0 after it
        QTest::newRow("paste of a column") << ""
                                           << "{Ctrl+V}";
        QTest::newRow("Delete of a column") << ""
                                            << "{Shift+Down}{Delete}";
        QTest::newRow("Undo of a pasted column") << "{Ctrl+V}"
                                                 << "{Ctrl+Z}";
        QTest::newRow("Redo of a pasted column") << "{Ctrl+V}{Ctrl+Z}"
                                                 << "{Ctrl+Y}";
    }

    void aChangeOfManyCellsIsPaintedWholeAndDropsTheMarks()
    {
        QFETCH(QString, Before);
        QFETCH(QString, After);
        UI->Create("3", "3");
        UI->FillGrid({{"5", "-1", "9"}, {"3", "8", "-2"}, {"7", "4", "6"}});
        QApplication::clipboard()->setText("1\n2");
        UI->ClickCell(0, 0);
        Press(Before);
        QVERIFY(UI->ChooseTask(1)); // marks the diagonal and frames its maximum
        UI->ClickCell(0, 0);
        QWidget *Window = Started->Window.get();
        const QRect Area = Device(UI->Grid()->geometry(), Ratio());
        const QImage Unmarked = Painted(Window).copy(Area);
        UI->Solve();
        UI->ClickCell(0, 0);
        QVERIFY2(Painted(Window).copy(Area) != Unmarked, "the result marks no cell");
        const QList<QStringList> Typed = Texts(3, 3);
        Press(After);
        QVERIFY(Texts(3, 3) != Typed);
        const QImage Shown = Painted(Window).copy(Area);
        QVERIFY2(Shown == Shot().copy(Area), "a changed cell was not painted again");
        UI->Grid()->ClearMarks();
        QVERIFY2(Painted(Window).copy(Area) == Shown, "the result's marks were still shown");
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
