// The window shows where each answer came from: the answer's cells marked in the grid, the
// working in the result's tooltip, the result dimmed once it no longer holds, and the bad cell of
// an error made current.

#include "matrix/Tasks.h"
#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "testing/Pixels.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <memory>

namespace {

using TGridCells = QList<QStringList>; // row by row

// Marks written as text, one letter per cell row by row, rows separated by "/": "." none,
// "l" on the line, "c" counted, "f" found, "b" on the line and counted, "F" on the line and found.
unsigned MarksOf(QChar Letter)
{
    switch (Letter.toLatin1()) {
    case 'l':
        return TStringGrid::mkShade;
    case 'c':
        return TStringGrid::mkCorner;
    case 'b':
        return TStringGrid::mkShade | TStringGrid::mkCorner;
    case 'F':
        return TStringGrid::mkShade | TStringGrid::mkFrame;
    default:
        return 0;
    }
}

} // namespace

class WorkingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    bool Choose(TTask Task) { return UI->ChooseTask(ItemIndexOf(Task)); }

    // Creates the grid, fills it and gets the task's answer.
    void Answer(TTask Task, const TGridCells &Cells, const QString &Number)
    {
        UI->Create(QString::number(Cells.front().size()), QString::number(Cells.size()));
        UI->FillGrid(Cells);
        QVERIFY(Choose(Task));
        UI->Solve();
        if (!Number.isEmpty()) {
            UI->FocusAndType(UI->Edit("Edit3"), Number);
            UI->Find();
        }
        QVERIFY(!UI->Output().isEmpty());
    }

    QImage Shot() const { return Started->Window->grab().toImage(); }
    QPoint Device(QPointF Logical) const
    {
        return ::Device(Logical, Started->Window->devicePixelRatioF());
    }

    // How dark the darkest pixel of the result line is.
    int OutputInk() const
    {
        const QImage Image = Shot();
        const TLabel *Output = UI->Label("Output");
        const QRect Area(Device(Output->pos()), Device(Output->geometry().bottomRight()));
        int Darkest = 255;
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
            for (int X = Area.left(); X <= Area.right(); ++X)
                Darkest = std::min(Darkest, qGray(Image.pixel(X, Y)));
        return 255 - Darkest;
    }

private slots:
    void initTestCase() { Application->Initialize("ui_working_tests"); }

    void init()
    {
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
        UI = &Started->UI;
    }

    void cleanup()
    {
        QToolTip::hideText();
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{0});
        Started.reset();
    }

    void eachAnswerMarksTheCellsItCameFrom_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<TGridCells>("Cells");
        QTest::addColumn<QString>("Number");
        QTest::addColumn<QString>("Marks");
        QTest::addColumn<QStringList>("Working"); // lines the tooltip must hold
        QTest::newRow("greater than 3: the elements counted")
            << TTask::CountGreater << TGridCells{{"1", "5"}, {"3", "4"}} << "3"
            << ".c/.c" << QStringList{"Введенное число: 3", "Элементов больше 3: 2"};
        // The fives count: greater than 3 whatever row they are in.
        QTest::newRow("secondary diagonal: every cell holding the maximum, more strongly")
            << TTask::MaxSecondaryDiagonal
            << TGridCells{{"1", "2", "9"}, {"4", "9", "6"}, {"7", "8", "0"}} << ""
            << "..F/.F./l.."
            << QStringList{"Побочная диагональ, снизу слева вверх направо:", "7, 9, 9",
                           "Наибольший элемент: 9"};
        QTest::newRow("row mean: the row, and the elements below its mean anywhere")
            << TTask::CountBelowRowMean << TGridCells{{"1", "2"}, {"3", "4"}, {"0", "8"}} << "1"
            << "bl/../c."
            << QStringList{"Элементы строки 1: 1, 2", "Сумма: 3", "Количество: 2",
                           "Среднее арифметическое: 3 / 2 = 1,5", "Элементов меньше среднего: 2"};
        QTest::newRow("main diagonal: the leftmost smallest, more strongly")
            << TTask::MinDiagonalColumn
            << TGridCells{{"5", "1", "1"}, {"1", "2", "1"}, {"1", "1", "2"}} << ""
            << "l../.F./..l"
            << QStringList{"Главная диагональ, сверху слева вниз направо:", "5, 2, 2",
                           "Наименьший элемент: 2, в столбце 2"};
    }

    void eachAnswerMarksTheCellsItCameFrom()
    {
        QFETCH(TTask, Task);
        QFETCH(TGridCells, Cells);
        QFETCH(QString, Number);
        QFETCH(QString, Marks);
        QFETCH(QStringList, Working);
        Answer(Task, Cells, Number);
        TStringGrid *Grid = UI->Grid();
        const QStringList Rows = Marks.split('/');

        // What the grid was told to draw.
        for (int R = 0; R < Rows.size(); ++R)
            for (int C = 0; C < Rows[R].size(); ++C)
                QVERIFY2(Grid->MarksAt(C, R) == MarksOf(Rows[R][C]),
                         qPrintable(QString("cell %1, %2").arg(C).arg(R)));

        // What it drew: each mark against the same window with the marks dropped.
        const QImage Marked = Shot();
        Grid->ClearMarks();
        const QImage Plain = Shot();
        for (int R = 0; R < Rows.size(); ++R)
            for (int C = 0; C < Rows[R].size(); ++C) {
                const unsigned Expected = MarksOf(Rows[R][C]);
                const QRectF Cell = CellRect(UI->Grid(), C, R);
                // The shade shows low in the cell, below any text; a corner mark or a frame shows
                // where it differs from the shade.
                const QPoint Shade = Device(Cell.bottomLeft() + QPointF(6.5, -3.5));
                const auto Shows = [&](QPointF Probe) {
                    return Marked.pixel(Device(Probe)) != Marked.pixel(Shade);
                };
                const QString Where = QString("cell %1, %2").arg(C).arg(R);
                // The current cell too: with the focus on the button pressed, it is not filled.
                QVERIFY2((Marked.pixel(Shade) != Plain.pixel(Shade)) ==
                             bool(Expected & TStringGrid::mkShade),
                         qPrintable(Where + ": shade"));
                QVERIFY2(Shows(Cell.topRight() + QPointF(-2.5, 2.5)) ==
                             bool(Expected & TStringGrid::mkCorner),
                         qPrintable(Where + ": corner"));
                QVERIFY2(Shows(Cell.topLeft() + QPointF(1.5, 12.5)) ==
                             bool(Expected & TStringGrid::mkFrame),
                         qPrintable(Where + ": frame"));
            }

        // How it was reached, in the result's tooltip; the caption stays as it was.
        const QStringList Lines = ToolTipShownOver(UI->Label("Output")).split('\n');
        for (const QString &Line : Working)
            QVERIFY2(Lines.contains(Line), qPrintable(Line));
    }

    void marksAppearAndGoAsTheGridDrawnAfresh_data() { eachAnswerMarksTheCellsItCameFrom_data(); }

    // The grid repaints only what the marks change, down to each edge of each mark: what it
    // painted through its updates is, pixel for pixel, the grid drawn afresh.
    void marksAppearAndGoAsTheGridDrawnAfresh()
    {
        QFETCH(TTask, Task);
        QFETCH(TGridCells, Cells);
        QFETCH(QString, Number);
        const int Cols = static_cast<int>(Cells.front().size());
        const int Rows = static_cast<int>(Cells.size());
        const auto SameAsAfresh = [&](const QString &When) {
            const QImage Shown = Painted(Started->Window.get());
            const QImage Afresh = Shot();
            const qreal Ratio = Afresh.devicePixelRatio();
            const QRect Grid = ::Device(
                CellRect(UI->Grid(), 0, 0) | CellRect(UI->Grid(), Cols - 1, Rows - 1), Ratio);
            for (int Y = Grid.top(); Y <= Grid.bottom(); ++Y)
                for (int X = Grid.left(); X <= Grid.right(); ++X)
                    QVERIFY2(
                        Shown.pixel(X, Y) == Afresh.pixel(X, Y),
                        qPrintable(QString("%1: device pixel %2, %3").arg(When).arg(X).arg(Y)));
        };
        Answer(Task, Cells, Number);
        QVERIFY(UI->Grid()->Marked());
        SameAsAfresh("marks shown");
        UI->Grid()->Cells().SetCell(0, 0, "77");
        QVERIFY(!UI->Grid()->Marked());
        SameAsAfresh("marks dropped");
    }

    void theTranspositionMarksNothing()
    {
        Answer(TTask::MinDiagonalColumn, {{"1", "2"}, {"3", "4"}}, "");
        QVERIFY(Choose(TTask::Transpose));
        UI->Solve();
        QVERIFY(!UI->Grid()->Marked());
    }

    void marksGoWhenTheAnswerStopsBeingTrue_data()
    {
        QTest::addColumn<QString>("Change");
        QTest::newRow("a cell's text changes") << "type";
        QTest::newRow("Create") << "create";
        QTest::newRow("a transposition that changes no text") << "transpose";
        QTest::newRow("another task chosen") << "choose";
        QTest::newRow("an error box from Solve") << "error";
    }

    // A screen reader reads the line's tooltip as its description. One that starts listening
    // after a result, and after it went stale, reads the working as the tooltip shows it.
    void aScreenReaderStartedLaterReadsTheWorkingAsTheLinesDescription()
    {
        QVERIFY(!QAccessible::isActive());
        TLabel *Line = UI->Label("Output");
        QAccessibleInterface *Said = QAccessible::queryAccessibleInterface(Line);
        QVERIFY(Said);
        for (const char *When : {"held", "stale"}) {
            if (QString(When) == "held")
                Answer(TTask::MaxSecondaryDiagonal, {{"1", "2"}, {"3", "4"}}, "");
            else
                UI->Grid()->Cells().SetCell(0, 0, "5");
            QAccessible::setActive(true);
            const QString Description = Said->text(QAccessible::Description);
            QAccessible::setActive(false);
            QVERIFY2(Description.contains("Наибольший элемент: 3"), When);
            QCOMPARE(Description.startsWith(TShownResult::OutOfDate), QString(When) == "stale");
            QCOMPARE(Description, ToolTipShownOver(Line));
            QToolTip::hideText();
        }
    }

    void marksGoWhenTheAnswerStopsBeingTrue()
    {
        QFETCH(QString, Change);
        // A symmetric matrix of plain numbers: transposing it writes every text as it was.
        Answer(TTask::MaxSecondaryDiagonal, {{"1", "2"}, {"2", "1"}}, "");
        const QString Result = UI->Output();
        const int Ink = OutputInk();
        const QString HowReached = ToolTipShownOver(UI->Label("Output"));
        QVERIFY(!HowReached.isEmpty());
        QToolTip::hideText();
        QVERIFY(UI->Grid()->Marked());
        TShownResult &Shown = Started->Window->Result();
        QVERIFY(Shown.Holds());
        QSignalSpy Outdated(&Shown, &TShownResult::Outdated);
        if (Change == "type") {
            UI->ClickCell(1, 1);
            UI->Type("7");
        } else if (Change == "create") {
            UI->Create("2", "2");
        } else if (Change == "transpose") {
            QVERIFY(Choose(TTask::Transpose));
            UI->Grid()->SetMarks({{{0, 0}, TStringGrid::mkFrame}});
            UI->Solve();
            QCOMPARE(UI->CellText(1, 0), QString("2"));
        } else if (Change == "choose") {
            QVERIFY(Choose(TTask::MinDiagonalColumn));
        } else if (Change == "error") {
            // A bad text that leaves the marks as they were until Solve reads it.
            UI->Grid()->Cells().SetCell(1, 1, "x");
            UI->Grid()->SetMarks({{{0, 0}, TStringGrid::mkFrame}});
            UI->Solve();
            QCOMPARE(Started->Boxes.Take().size(), std::size_t{1});
        }
        QVERIFY(!UI->Grid()->Marked());
        for (int C = 0; C < 2; ++C)
            for (int R = 0; R < 2; ++R)
                QCOMPARE(UI->Grid()->MarksAt(C, R), 0u);
        // Told once, however many of its sources fired.
        QVERIFY(!Shown.Holds());
        QCOMPARE(Outdated.count(), 1);
        // The result stays, drawn dimmed.
        QCOMPARE(UI->Output(), Result);
        QVERIFY2(OutputInk() < Ink - 40, qPrintable(QString("%1 -> %2").arg(Ink).arg(OutputInk())));
        // Its working says first that it no longer holds, so nobody reads it as the current one.
        QCOMPARE(ToolTipShownOver(UI->Label("Output")), "Результат устарел.\n" + HowReached);
        QToolTip::hideText();

        // The next result is drawn as before.
        QVERIFY(Choose(TTask::MaxSecondaryDiagonal));
        UI->Grid()->Cells().SetCell(1, 1, "1");
        UI->Solve();
        QVERIFY(UI->Grid()->Marked());
        QCOMPARE(OutputInk(), Ink);
        QCOMPARE(ToolTipShownOver(UI->Label("Output")), HowReached);
    }

    // Only a failed Solve or Find outdates what the last one showed: a Create refused for an
    // empty count changes nothing, so the result and its marks stay as they were.
    void aFailedCreateKeepsTheResultAndItsMarks()
    {
        Answer(TTask::MaxSecondaryDiagonal, {{"1", "2"}, {"2", "1"}}, "");
        const QString Result = UI->Output();
        const int Ink = OutputInk();
        const QImage Before = Painted(Started->Window.get());
        UI->Edit("Edit1")->clear();
        UI->Click(UI->Button("Button1"));
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{1});
        QVERIFY(Started->Window->Result().Holds());
        QCOMPARE(UI->Output(), Result);
        QCOMPARE(OutputInk(), Ink);
        // The grid as painted, marks included, is what it was.
        const QImage After = Painted(Started->Window.get());
        const QRect Grid = ::Device(UI->Grid()->geometry(), Started->Window->devicePixelRatioF());
        QVERIFY(Before.copy(Grid) == After.copy(Grid));
    }

    void aNewNumberOutdatesTheResult()
    {
        Answer(TTask::CountGreater, {{"1", "5"}, {"3", "4"}}, "3");
        const int Ink = OutputInk();
        UI->FocusAndType(UI->Edit("Edit3"), "0");
        QVERIFY(!UI->Grid()->Marked());
        QVERIFY(OutputInk() < Ink - 40);
    }

    void aStaleResultFollowsAChangeOfPalette()
    {
        // A theme changed while the result is dimmed: the result takes the new theme's dimmed
        // colour, and once a new result holds, its plain colour.
        Answer(TTask::CountGreater, {{"1", "5"}, {"3", "4"}}, "3");
        UI->FocusAndType(UI->Edit("Edit3"), "0");
        QPalette Colors = Started->Window->palette();
        Colors.setColor(QPalette::Disabled, QPalette::WindowText, QColor(220, 0, 0));
        Colors.setColor(QPalette::Active, QPalette::WindowText, QColor(0, 0, 220));
        Colors.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0, 0, 220));
        Started->Window->setPalette(Colors);
        // The most strongly coloured pixel of the result line, as the label paints it.
        const auto Strongest = [this] {
            const QImage Image = UI->Label("Output")->grab().toImage();
            QRgb Found = qRgb(128, 128, 128);
            for (int Y = 0; Y < Image.height(); ++Y)
                for (int X = 0; X < Image.width(); ++X) {
                    const QColor Pixel = Image.pixelColor(X, Y);
                    if (Pixel.hsvSaturation() > QColor(Found).hsvSaturation())
                        Found = Pixel.rgb();
                }
            return QColor(Found);
        };
        const QColor Dimmed = Strongest();
        QVERIFY2(Dimmed.red() > 150 && Dimmed.blue() < 100, qPrintable(Dimmed.name()));
        UI->Find();
        const QColor Plain = Strongest();
        QVERIFY2(Plain.blue() > 150 && Plain.red() < 100, qPrintable(Plain.name()));
    }

    void findClearsTheMarksWithTheResult()
    {
        Answer(TTask::CountGreater, {{"1", "5"}, {"3", "4"}}, "3");
        UI->Edit("Edit3")->clear();
        UI->Find();
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{1}); // the field must not be empty
        QVERIFY(!UI->Grid()->Marked());
        QCOMPARE(UI->Output(), QString());
        QCOMPARE(ToolTipShownOver(UI->Label("Output")), QString());
    }

    void aBadCellBecomesTheCurrentCell_data()
    {
        QTest::addColumn<bool>("ByFind");
        QTest::newRow("Solve") << false;
        QTest::newRow("Find") << true;
    }

    void aBadCellBecomesTheCurrentCell()
    {
        QFETCH(bool, ByFind);
        UI->Create("3", "3");
        UI->FillGrid({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "1");
        // Two bad cells: the first in column order is the one read first.
        UI->Grid()->Cells().SetCell(2, 0, "x");
        UI->Grid()->Cells().SetCell(1, 2, "y");
        QWidget *Pressed = UI->Button(ByFind ? "Button3" : "Button2");
        UI->Click(Pressed);
        const std::vector<TShownBox> Shown = Started->Boxes.Take();
        QCOMPARE(Shown.size(), std::size_t{1});
        QCOMPARE(Shown.front().Text, QString("'y' is not a valid integer value."));
        const QModelIndex Current = UI->Grid()->currentIndex();
        QCOMPARE(Current.column(), 1);
        QCOMPARE(Current.row(), 2);
        QCOMPARE(Started->Window->focusWidget(), Pressed); // where the click put it
    }

    void aFormsErrorsAreItsOwnWhenAnotherFormIsGone()
    {
        // A second window, then the first one closed for good: the second still handles its
        // own errors, as the first one did.
        auto Second = std::make_unique<TStartedWindow>();
        Started.reset();
        Started = std::move(Second);
        UI = &Started->UI;
        Answer(TTask::MaxSecondaryDiagonal, {{"1", "2"}, {"3", "4"}}, "");
        QVERIFY(UI->Grid()->Marked());
        UI->Grid()->Cells().SetCell(1, 1, "x");
        UI->Grid()->SetMarks({{{0, 0}, TStringGrid::mkFrame}});
        UI->Solve();
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{1});
        QVERIFY(!UI->Grid()->Marked());
        const QModelIndex Current = UI->Grid()->currentIndex();
        QCOMPARE(Current.column(), 1);
        QCOMPARE(Current.row(), 1);
    }
};

QTEST_MAIN(WorkingTest)
#include "WorkingTest.moc"
