// The «Ход решения» window on the real main window: its lines for each task against a model of
// the task's loop written out here, stepping through them from the keyboard with each step marked
// on what the grid painted, the stale line, and the window's place on the screen.

#include "matrix/Tasks.h"
#include "platform/widgets/Application.h"
#include "testing/Colours.h"
#include "testing/FormDriver.h"
#include "testing/Pixels.h"
#include "testing/TraceFixtures.h"
#include "ui/ResultTrace.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The lines a student's trace table has, worked out from the cells' numbers with the loops as
// the tasks describe them; a line running across the table is its one text.
QList<QStringList> ModelLines(TTask Task, const TGridCells &Cells, qint64 Number)
{
    const int Rows = int(Cells.size()), Cols = int(Cells.front().size());
    const auto M = [&](int C, int R) { return Cells[R][C].toLongLong(); };
    const auto YesNo = [](bool Holds) { return QString(Holds ? "да" : "нет"); };
    const auto Step = [](int I, int C, int R, qint64 V, const QString &Test, const QString &Holds,
                         const QString &Running) {
        return QStringList{QString::number(I),
                           QString::number(C + 1),
                           QString::number(R + 1),
                           QString::number(V),
                           Test,
                           Holds,
                           Running};
    };
    QList<QStringList> Lines;
    switch (Task) {
    case TTask::CountGreater: {
        int Count = 0, I = 0;
        for (int C = 0; C < Cols; ++C)
            for (int R = 0; R < Rows; ++R) {
                const bool Greater = M(C, R) > Number;
                Count += Greater;
                Lines.push_back(Step(++I, C, R, M(C, R),
                                     QString("%1 > %2").arg(M(C, R)).arg(Number), YesNo(Greater),
                                     QString::number(Count)));
            }
        Lines.push_back(
            {QString("Матрица содержит %1 элементов больших введенному с формы").arg(Count)});
        break;
    }
    case TTask::MaxSecondaryDiagonal: {
        qint64 Max = M(0, Rows - 1);
        for (int I = 0; I < Cols; ++I) {
            const qint64 V = M(I, Rows - 1 - I);
            const bool Larger = V > Max;
            const QString Test = QString("%1 > %2").arg(V).arg(Max);
            if (Larger)
                Max = V;
            Lines.push_back(
                Step(I + 1, I, Rows - 1 - I, V, Test, YesNo(Larger), QString::number(Max)));
        }
        Lines.push_back({QString("Максимальный элемент на побочной диагонали это %1").arg(Max)});
        break;
    }
    case TTask::CountBelowRowMean: {
        const int P = int(Number) - 1;
        qint64 Sum = 0;
        for (int C = 0; C < Cols; ++C)
            Sum += M(C, P);
        // Exact when the mean ends within three decimals, otherwise to two; a decimal comma.
        const bool Exact = (Sum * 1000) % Cols == 0;
        QString Mean = QString::number(double(Sum) / Cols, 'f', Exact ? 3 : 2);
        if (Exact) {
            while (Mean.endsWith('0'))
                Mean.chop(1);
            if (Mean.endsWith('.'))
                Mean.chop(1);
        }
        Mean.replace('.', ',');
        Lines.push_back({QString("Строка %1: сумма %2, количество %3, среднее арифметическое "
                                 "%2 / %3 %4 %5")
                             .arg(P + 1)
                             .arg(Sum)
                             .arg(Cols)
                             .arg(Exact ? "=" : "≈")
                             .arg(Mean)});
        int Count = 0, I = 0;
        for (int C = 0; C < Cols; ++C)
            for (int R = 0; R < Rows; ++R) {
                const bool Below = M(C, R) * Cols < Sum; // exactly: v < Sum / Cols
                Count += Below;
                Lines.push_back(Step(++I, C, R, M(C, R), QString("%1 < %2").arg(M(C, R)).arg(Mean),
                                     YesNo(Below), QString::number(Count)));
            }
        Lines.push_back({QString("Матрица содержит %1 элементов меньших\nсреднего "
                                 "арифметического выбранной строки")
                             .arg(Count)});
        break;
    }
    case TTask::MinDiagonalColumn: {
        qint64 Best = M(0, 0);
        int Column = 0;
        for (int I = 0; I < Cols; ++I) {
            const qint64 V = M(I, I);
            const bool Smaller = V < Best;
            const QString Test = QString("%1 < %2").arg(V).arg(Best);
            if (Smaller) {
                Best = V;
                Column = I;
            }
            Lines.push_back(Step(I + 1, I, I, V, Test, YesNo(Smaller),
                                 QString("%1, в столбце %2").arg(Best).arg(Column + 1)));
        }
        Lines.push_back({QString("Минимальный элемент главной диагонали находится в %1 столбце")
                             .arg(Column + 1)});
        break;
    }
    case TTask::Transpose:
        break;
    }
    return Lines;
}

} // namespace

class TraceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    QDialog *TraceWindow() const { return Started->Window->findChild<QDialog *>("TraceWindow"); }
    QTableView *Table() const
    {
        return TraceWindow() ? TraceWindow()->findChild<QTableView *>("TraceTable") : nullptr;
    }
    QAction *TraceAction() const { return Started->Window->findChild<QAction *>("TraceAction"); }
    bool TraceShown() const { return TraceWindow() && TraceWindow()->isVisible(); }

    // Creates the grid, pastes the cells into it and gets the task's answer.
    void Answer(TTask Task, const TGridCells &Cells, const QString &Number = {})
    {
        UI->Create(QString::number(Cells.front().size()), QString::number(Cells.size()));
        QStringList Lines;
        for (const QStringList &Row : Cells)
            Lines.push_back(Row.join('\t'));
        QApplication::clipboard()->setText(Lines.join('\n'));
        UI->ClickCell(0, 0);
        UI->Key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(UI->ChooseTask(ItemIndexOf(Task)));
        UI->Solve();
        if (!Number.isEmpty()) {
            UI->FocusAndType(UI->Edit("Edit3"), Number);
            UI->Find();
        }
        QVERIFY(!UI->Output().isEmpty());
    }

    // Opens the grid's context menu with the Menu key and finds «Ход решения…» in it: whether
    // it is enabled, or nothing when the menu or the entry is not there. With Trigger, an
    // enabled entry is chosen.
    std::optional<bool> TraceEntryEnabled(bool Trigger = false)
    {
        UI->ClickCell(0, 0);
        UI->Press("{Menu}");
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!Menu || !QTest::qWaitForWindowExposed(Menu))
            return std::nullopt;
        QAction *Entry = nullptr;
        for (QAction *Action : Menu->actions())
            if (Action->text().remove(u'&') == "Ход решения…")
                Entry = Action;
        const std::optional<bool> Enabled =
            Entry ? std::optional<bool>(Entry->isEnabled()) : std::nullopt;
        // The entry shows its key, as the grid's own entries do.
        if (Entry && (Entry->shortcut() != QKeySequence(Qt::Key_F9) ||
                      !Entry->isShortcutVisibleInContextMenu()))
            return std::nullopt;
        if (Trigger && Entry && Entry->isEnabled())
            Entry->trigger();
        Menu->close();
        QCoreApplication::processEvents();
        return Enabled;
    }

    // F9 on the main window, with the focus wherever it is.
    void PressF9() { UI->Key(Qt::Key_F9); }

    void OpenTrace()
    {
        PressF9();
        QVERIFY(QTest::qWaitFor([this] { return TraceShown(); }));
        TraceWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(TraceWindow()));
    }

    // Every line as the table shows it: each column's text, or the one text of a line that runs
    // across the table.
    QList<QStringList> ShownLines() const
    {
        QList<QStringList> Lines;
        const QAbstractItemModel *Model = Table()->model();
        for (int R = 0; R < Model->rowCount(); ++R) {
            const bool Across = Table()->columnSpan(R, 0) == Model->columnCount();
            QStringList Line;
            for (int C = 0; C < (Across ? 1 : Model->columnCount()); ++C)
                Line.push_back(Model->index(R, C).data().toString());
            Lines.push_back(Line);
        }
        return Lines;
    }

    int CurrentLine() const { return Table()->currentIndex().row(); }

    // The device pixels of a line inside its cells' lines, in an image of what the trace window
    // painted; none when no part of the line is in view.
    std::optional<QRect> LinePixels(int Line, const QImage &Image) const
    {
        const QAbstractItemModel *Model = Table()->model();
        const QRect First = Table()->visualRect(Model->index(Line, 0));
        const QRect Last = Table()->visualRect(Model->index(Line, Model->columnCount() - 1));
        const QRect InView =
            First.united(Last).adjusted(1, 1, -1, -1) & Table()->viewport()->rect();
        if (InView.isEmpty())
            return std::nullopt;
        const QRect Area(Table()->viewport()->mapTo(TraceWindow(), InView.topLeft()),
                         InView.size());
        return ::Device(Area, TraceWindow()->devicePixelRatioF()) & Image.rect();
    }

    // How dark the darkest pixel of a line's texts is, as the trace window last painted them;
    // -1 when no part of the line is in view.
    int LineInk(int Line) const
    {
        Table()->scrollTo(Table()->model()->index(Line, 0));
        const QImage Image = Painted(TraceWindow());
        const std::optional<QRect> InView = LinePixels(Line, Image);
        if (!InView)
            return -1;
        const QRect Pixels = *InView;
        int Darkest = 255;
        for (int Y = Pixels.top(); Y <= Pixels.bottom(); ++Y)
            for (int X = Pixels.left(); X <= Pixels.right(); ++X)
                Darkest = std::min(Darkest, qGray(Image.pixel(X, Y)));
        return 255 - Darkest;
    }

    // The colour most of a line is painted in, as the trace window last painted it: the line's
    // background.
    QRgb LineBackground(int Line) const
    {
        const QImage Image = Painted(TraceWindow());
        const QRect Pixels = LinePixels(Line, Image).value_or(QRect());
        std::map<QRgb, int> Counts;
        for (int Y = Pixels.top(); Y <= Pixels.bottom(); ++Y)
            for (int X = Pixels.left(); X <= Pixels.right(); ++X)
                ++Counts[Image.pixel(X, Y)];
        const auto Most = std::max_element(Counts.begin(), Counts.end(),
                                           [](auto &A, auto &B) { return A.second < B.second; });
        return Most == Counts.end() ? 0 : Most->first;
    }

    // How readable a line's texts are as the trace window last painted them: the strongest
    // contrast of any pixel of its texts with the commonest colour of its cells, which is their
    // background, and a smoothed glyph's stem has the text's full colour. Each cell is read
    // inside its lines, which are not text; 0 when the line is not in view.
    double LineContrast(int Line, const QImage &Image) const
    {
        const QAbstractItemModel *Model = Table()->model();
        const qreal Ratio = TraceWindow()->devicePixelRatioF();
        QList<QRect> Cells;
        for (int C = 0; C < Model->columnCount(); C += Table()->columnSpan(Line, C)) {
            const QRect Cell = Table()->visualRect(Model->index(Line, C)).adjusted(2, 2, -2, -2) &
                               Table()->viewport()->rect();
            if (!Cell.isEmpty())
                Cells.push_back(
                    ::Device(QRect(Table()->viewport()->mapTo(TraceWindow(), Cell.topLeft()),
                                   Cell.size()),
                             Ratio) &
                    Image.rect());
        }
        std::map<QRgb, int> Counts;
        for (const QRect &Cell : Cells)
            for (int Y = Cell.top(); Y <= Cell.bottom(); ++Y)
                for (int X = Cell.left(); X <= Cell.right(); ++X)
                    ++Counts[Image.pixel(X, Y)];
        if (Counts.empty())
            return 0;
        const QRgb Ground = std::max_element(Counts.begin(), Counts.end(), [](auto &A, auto &B) {
                                return A.second < B.second;
                            })->first;
        double Strongest = 1;
        for (const auto &[Colour, Count] : Counts)
            Strongest = std::max(Strongest, Contrast(Colour, Ground));
        return Strongest;
    }

    // Whether every line of the table is in view from top to bottom, or else the current one.
    bool LinesInView(bool Every) const
    {
        const QAbstractItemModel *Model = Table()->model();
        const QRect View = Table()->viewport()->rect();
        for (int R = 0; R < Model->rowCount(); ++R)
            if (const QRect Line = Table()->visualRect(Model->index(R, 0));
                (Every || R == CurrentLine()) &&
                (Line.top() < View.top() || Line.bottom() > View.bottom()))
                return false;
        return true;
    }

    // Whether every column of the table is in view from its left to its right.
    bool ColumnsInView() const
    {
        const int Last = Table()->model()->columnCount() - 1;
        return !Table()->horizontalScrollBar()->isVisible() &&
               Table()->columnViewportPosition(0) == 0 &&
               Table()->columnViewportPosition(Last) + Table()->columnWidth(Last) <=
                   Table()->viewport()->width();
    }

    void KeyOnTable(Qt::Key Key)
    {
        QTest::keyClick(Table(), Key);
        QCoreApplication::processEvents();
    }

    QPoint Device(QPointF Logical) const
    {
        return ::Device(Logical, Started->Window->devicePixelRatioF());
    }
    QPointF CellCorner(int Col, int Row) const { return CellRect(UI->Grid(), Col, Row).topLeft(); }

    // Whether the grid painted ink at a point of a cell (from its top-left corner), against
    // the cell's own background near its top.
    bool Inked(const QImage &Image, int Col, int Row, QPointF At) const
    {
        const QPointF Corner = CellCorner(Col, Row);
        return Image.pixel(Device(Corner + At)) != Image.pixel(Device(Corner + QPointF(15.5, 2.5)));
    }
    // The step's bar along the bottom edge, checked at both ends, in the middle and just above.
    bool Underlined(const QImage &Image, int Col, int Row) const
    {
        const bool Ends = Inked(Image, Col, Row, {0.5, 22.5}) &&
                          Inked(Image, Col, Row, {15.5, 21.5}) &&
                          Inked(Image, Col, Row, {29.5, 23.5});
        return Ends && !Inked(Image, Col, Row, {15.5, 19.5});
    }
    bool AnyUnderline(const QImage &Image, int Col, int Row) const
    {
        return Inked(Image, Col, Row, {15.5, 22.5});
    }
    // The visited cell's square in the bottom-right corner, checked on every edge.
    bool Dotted(const QImage &Image, int Col, int Row) const
    {
        const bool Inside =
            Inked(Image, Col, Row, {23.5, 17.5}) && Inked(Image, Col, Row, {27.5, 21.5});
        const bool Outside =
            Inked(Image, Col, Row, {22.5, 19.5}) || Inked(Image, Col, Row, {28.5, 19.5}) ||
            Inked(Image, Col, Row, {25.5, 16.5}) || Inked(Image, Col, Row, {25.5, 22.5});
        return Inside && !Outside;
    }
    bool AnyDot(const QImage &Image, int Col, int Row) const
    {
        return Inked(Image, Col, Row, {25.5, 19.5});
    }

private slots:
    void initTestCase() { Application->Initialize("ui_trace_tests"); }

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

    void everyLineAgreesWithTheLoop_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<TGridCells>("Cells");
        QTest::addColumn<QString>("Number");
        QTest::addColumn<QString>("RunningHeading");
        const struct
        {
            const char *Name;
            TGridCells Cells;
            const char *X;
            const char *Row;
        } Fixtures[] = {
            {"3 x 3 with equal maxima", EqualMaxima, "4", "2"},
            {"4 x 4 with a negative minimum", NegativeMinimum, "0", "4"},
            {"1 x 1", OneElement, "0", "1"},
            {"9 x 9 with the 32-bit extremes", NineWithExtremes(), "2", "9"},
        };
        for (const auto &Fixture : Fixtures) {
            const QString Name = Fixture.Name;
            QTest::newRow(qPrintable(Name + ", greater than x"))
                << TTask::CountGreater << Fixture.Cells << Fixture.X << "Подсчитано";
            QTest::newRow(qPrintable(Name + ", secondary diagonal"))
                << TTask::MaxSecondaryDiagonal << Fixture.Cells << ""
                << "Наибольший";
            QTest::newRow(qPrintable(Name + ", below a row's mean"))
                << TTask::CountBelowRowMean << Fixture.Cells << Fixture.Row << "Подсчитано";
            QTest::newRow(qPrintable(Name + ", main diagonal"))
                << TTask::MinDiagonalColumn << Fixture.Cells << ""
                << "Наименьший";
        }
    }

    void everyLineAgreesWithTheLoop()
    {
        QFETCH(TTask, Task);
        QFETCH(TGridCells, Cells);
        QFETCH(QString, Number);
        QFETCH(QString, RunningHeading);
        Answer(Task, Cells, Number);
        OpenTrace();

        const QAbstractItemModel *Model = Table()->model();
        QStringList Headings;
        for (int C = 0; C < Model->columnCount(); ++C)
            Headings.push_back(Model->headerData(C, Qt::Horizontal).toString());
        QCOMPARE(Headings, (QStringList{"Шаг", "Столбец", "Строка", "Значение", "Проверка",
                                        "Выполнено", RunningHeading}));
        const QList<QStringList> Expected = ModelLines(Task, Cells, Number.toLongLong());
        const QList<QStringList> Shown = ShownLines();
        QCOMPARE(Shown.size(), Expected.size());
        for (int I = 0; I < Expected.size(); ++I)
            QVERIFY2(Shown[I] == Expected[I],
                     qPrintable(QString("line %1: \"%2\", not \"%3\"")
                                    .arg(I + 1)
                                    .arg(Shown[I].join(" | "), Expected[I].join(" | "))));
        // The last line is the answer as the result line shows it.
        QCOMPARE(Shown.back(), QStringList{UI->Output()});
        // For a screen reader, each cell of a step says what its number is, in its column's
        // heading, and the test its outcome; a line across the table says its text.
        for (int I = 0; I < Expected.size(); ++I) {
            const QStringList &Line = Expected[I];
            QStringList Words;
            if (Line.size() == 1) {
                Words = {QString(Line[0]).replace('\n', ' ')};
            } else {
                Words = {"шаг " + Line[0],
                         "столбец " + Line[1],
                         "строка " + Line[2],
                         "значение " + Line[3],
                         Line[4] + ": " + Line[5],
                         "выполнено: " + Line[5],
                         RunningHeading.toLower() + " " + Line[6]};
            }
            QStringList Said;
            for (int C = 0; C < Words.size(); ++C)
                Said.push_back(Model->index(I, C).data(Qt::AccessibleTextRole).toString());
            QVERIFY2(Said == Words, qPrintable(QString("line %1: \"%2\", not \"%3\"")
                                                   .arg(I + 1)
                                                   .arg(Said.join(" | "), Words.join(" | "))));
        }
    }

    void theStepIsMarkedOnTheGridAndTheLastLineShowsTheResult()
    {
        // Not square, so that columns and rows cannot be mixed up: 3 columns, 2 rows.
        const TGridCells Cells = {{"1", "5", "9"}, {"7", "0", "2"}};
        Answer(TTask::CountGreater, Cells, "4");
        TStringGrid *Grid = UI->Grid();
        // Where the window's controls scroll (a screen smaller than it), the grid as the trace
        // shows it when it opens, so that both pictures have it in the same place.
        Started->Window->ShowControl(Grid);
        const QImage Ordinary = Painted(Started->Window.get());
        QList<unsigned> OrdinaryMarks;
        for (int C = 0; C < 3; ++C)
            for (int R = 0; R < 2; ++R)
                OrdinaryMarks.push_back(Grid->MarksAt(C, R));
        OpenTrace();
        QCOMPARE(CurrentLine(), 0);

        // The steps go column by column: (0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1).
        const QList<QPoint> Order = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
        for (int Step = 0; Step < Order.size(); ++Step) {
            if (Step > 0)
                KeyOnTable(Qt::Key_Down);
            QCOMPARE(CurrentLine(), Step);
            const QImage Image = Painted(Started->Window.get());
            for (int I = 0; I < Order.size(); ++I) {
                const int C = Order[I].x(), R = Order[I].y();
                const QString Where = QString("step %1, cell %2, %3").arg(Step + 1).arg(C).arg(R);
                QVERIFY2(Underlined(Image, C, R) == (I == Step) &&
                             AnyUnderline(Image, C, R) == (I == Step),
                         qPrintable(Where + ": the step's bar"));
                QVERIFY2(Dotted(Image, C, R) == (I < Step) && AnyDot(Image, C, R) == (I < Step),
                         qPrintable(Where + ": the visited square"));
            }
        }

        // The last line: the result's own marks, as before the window opened.
        KeyOnTable(Qt::Key_Down);
        QCOMPARE(CurrentLine(), Order.size());
        const QImage Last = Painted(Started->Window.get());
        int Probe = 0;
        for (int C = 0; C < 3; ++C)
            for (int R = 0; R < 2; ++R) {
                QCOMPARE(Grid->MarksAt(C, R), OrdinaryMarks[Probe++]);
                for (const QPointF At :
                     {QPointF(15.5, 22.5), QPointF(25.5, 19.5), QPointF(26.5, 2.5)}) {
                    const QPoint Pixel = Device(CellCorner(C, R) + At);
                    QVERIFY2(Last.pixel(Pixel) == Ordinary.pixel(Pixel),
                             qPrintable(QString("cell %1, %2").arg(C).arg(R)));
                }
            }

        // Closing from a step leaves the grid as it was before the window opened.
        KeyOnTable(Qt::Key_Home);
        QVERIFY(Grid->MarksAt(0, 0) != OrdinaryMarks[0]);
        KeyOnTable(Qt::Key_Escape);
        QVERIFY(!TraceWindow()->isVisible());
        Probe = 0;
        for (int C = 0; C < 3; ++C)
            for (int R = 0; R < 2; ++R)
                QCOMPARE(Grid->MarksAt(C, R), OrdinaryMarks[Probe++]);
    }

    // Under the table, where the screen has room for it and a few of the table's lines: shown,
    // read by a screen reader, and not over the table or the button.
    void aLineUnderTheTableSaysWhatTheMarksMean()
    {
        Answer(TTask::CountGreater, {{"1", "5", "9"}, {"7", "0", "2"}}, "4");
        OpenTrace();
        auto *Line = TraceWindow()->findChild<QLabel *>("TraceMarks");
        QVERIFY(Line);
        const QString Words = "На матрице ячейка выбранного шага подчёркнута, а ячейки шагов до "
                              "него отмечены маленьким квадратом.";
        QAccessibleInterface *Seen = QAccessible::queryAccessibleInterface(Line);
        QVERIFY(Seen);
        const QSize Screen = TraceWindow()->screen()->availableGeometry().size();
        // 320 x 240 at scale 2 leaves 120 pixels: room for the table alone.
        if (Screen.height() < 200) {
            QVERIFY(!Line->isVisible());
            return;
        }
        QVERIFY(Line->isVisible());
        QCOMPARE(Seen->text(QAccessible::Name), Words);
        const QRect Placed(Line->mapTo(TraceWindow(), QPoint(0, 0)), Line->size());
        const QRect TableArea(Table()->mapTo(TraceWindow(), QPoint(0, 0)), Table()->size());
        auto *Close = TraceWindow()->findChild<QWidget *>("TraceClose");
        const QRect CloseArea(Close->mapTo(TraceWindow(), QPoint(0, 0)), Close->size());
        QVERIFY(Placed.top() >= TableArea.bottom() && Placed.bottom() < CloseArea.top());
        QVERIFY(TraceWindow()->rect().contains(Placed));
        // Drawn whole: ink in every line of text it takes, as wide as the words need.
        const QImage Image = Painted(TraceWindow());
        const QRect Ink = InkIn(Image, ::Device(Placed, TraceWindow()->devicePixelRatioF()));
        QVERIFY(!Ink.isNull());
        const int Needed = Line->fontMetrics().horizontalAdvance(Words);
        QVERIFY2(Ink.width() * (Needed > Placed.width() ? 2 : 1) >=
                     (std::min(Needed, Placed.width()) - 4) * TraceWindow()->devicePixelRatioF(),
                 qPrintable(QString("ink %1 wide, the words %2, the line %3")
                                .arg(Ink.width())
                                .arg(Needed)
                                .arg(Placed.width())));
    }

    void theKeysStepThroughTheLines()
    {
        Answer(TTask::CountGreater, NineWithExtremes(), "0");
        OpenTrace();
        const int Last = Table()->model()->rowCount() - 1;
        QCOMPARE(Last, 81);
        QCOMPARE(TraceWindow()->focusWidget(), Table());
        KeyOnTable(Qt::Key_Down);
        KeyOnTable(Qt::Key_Down);
        QCOMPARE(CurrentLine(), 2);
        // The third step: column 1, row 3.
        QCOMPARE(UI->Grid()->MarksAt(0, 2), unsigned(TStringGrid::mkUnderline));
        QCOMPARE(UI->Grid()->MarksAt(0, 1), unsigned(TStringGrid::mkDot));
        // And in words, after the cells' texts, for a screen reader.
        const auto Said = [this](int Col, int Row) {
            return UI->Grid()->model()->index(Row, Col).data(Qt::AccessibleTextRole).toString();
        };
        QCOMPARE(Said(0, 2), QString("3, шаг 3: 3 > 0, да"));
        QCOMPARE(Said(0, 1), QString("0, пройден"));
        // A cell without a mark says its text alone.
        QCOMPARE(Said(1, 0), NineWithExtremes()[0][1]);
        KeyOnTable(Qt::Key_Up);
        QCOMPARE(CurrentLine(), 1);
        KeyOnTable(Qt::Key_End);
        QCOMPARE(CurrentLine(), Last);
        KeyOnTable(Qt::Key_Home);
        QCOMPARE(CurrentLine(), 0);
        KeyOnTable(Qt::Key_PageDown);
        const int Page = CurrentLine();
        // A page of lines, or one where the screen leaves room for no more.
        const int Rows = Table()->viewport()->height() / Table()->rowHeight(1);
        QVERIFY2(Page >= std::max(1, Rows - 1), qPrintable(QString::number(Page)));
        KeyOnTable(Qt::Key_PageDown);
        QVERIFY(CurrentLine() > Page || CurrentLine() == Last);
        KeyOnTable(Qt::Key_PageUp);
        KeyOnTable(Qt::Key_PageUp);
        QCOMPARE(CurrentLine(), 0);
        // The line chosen is in view.
        KeyOnTable(Qt::Key_End);
        QVERIFY(Table()->viewport()->rect().intersects(
            Table()->visualRect(Table()->model()->index(Last, 0))));

        // Tab goes round the window's controls and stays in it.
        auto *Close = TraceWindow()->findChild<QPushButton *>("TraceClose");
        QTest::keyClick(TraceWindow()->focusWidget(), Qt::Key_Tab);
        QCOMPARE(TraceWindow()->focusWidget(), Close);
        QTest::keyClick(TraceWindow()->focusWidget(), Qt::Key_Tab);
        QCOMPARE(TraceWindow()->focusWidget(), Table());
        QTest::keyClick(TraceWindow()->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(Close, Qt::Key_Space);
        QVERIFY(!TraceWindow()->isVisible());

        // F9 opens it again from the first line, with the keys in the table as the first time,
        // however it was left: by the button, or by Escape from the button.
        OpenTrace();
        QCOMPARE(CurrentLine(), 0);
        QCOMPARE(TraceWindow()->focusWidget(), Table());
        QTest::keyClick(Table(), Qt::Key_Tab);
        QCOMPARE(TraceWindow()->focusWidget(), Close);
        QTest::keyClick(Close, Qt::Key_Escape);
        QVERIFY(!TraceWindow()->isVisible());
        // And after a new result.
        UI->Solve();
        UI->Find();
        QVERIFY(TraceAction()->isEnabled());
        OpenTrace();
        QCOMPARE(CurrentLine(), 0);
        QCOMPARE(TraceWindow()->focusWidget(), Table());
        QVERIFY(Table()->hasFocus());
        KeyOnTable(Qt::Key_Down);
        QCOMPARE(CurrentLine(), 1);
        QTest::keyClick(Table(), Qt::Key_Escape);
        QVERIFY(!TraceWindow()->isVisible());
    }

    void withoutAResultTheItemIsDisabledAndF9SaysSoInABox()
    {
        // F9 while there is nothing to trace: no trace, and a plain box says why.
        const auto SaysNoResult = [this] {
            Started->Boxes.Take();
            PressF9();
            const std::vector<TShownBox> Boxes = Started->Boxes.Take();
            return !TraceShown() && Boxes.size() == 1 && Boxes[0].Text == "Нет результата." &&
                   Boxes[0].Icon == QMessageBox::NoIcon && Boxes[0].Modal;
        };
        QVERIFY(TraceAction());
        QCOMPARE(TraceAction()->text().remove(u'&'), QString("Ход решения…"));
        QVERIFY(SaysNoResult());
        QVERIFY(!TraceAction()->isEnabled());

        UI->Create("2", "2");
        QVERIFY(SaysNoResult());
        QCOMPARE(TraceEntryEnabled(), std::optional<bool>(false));
        // The transposition has no trace.
        QVERIFY(UI->ChooseTask(ItemIndexOf(TTask::Transpose)));
        UI->Solve();
        QVERIFY(SaysNoResult());
        QVERIFY(!TraceAction()->isEnabled());

        QVERIFY(UI->ChooseTask(ItemIndexOf(TTask::MaxSecondaryDiagonal)));
        UI->Solve();
        QVERIFY(TraceAction()->isEnabled());
        QCOMPARE(TraceEntryEnabled(), std::optional<bool>(true));
        // A changed cell outdates the result: nothing to trace any more.
        UI->ClickCell(1, 1);
        UI->Type("5");
        UI->Key(Qt::Key_Return);
        QVERIFY(!TraceAction()->isEnabled());
        QVERIFY(SaysNoResult());
        QCOMPARE(TraceEntryEnabled(), std::optional<bool>(false));
        // F9 from the cell editor, once there is a result again.
        UI->Solve();
        UI->ClickCell(0, 0);
        UI->Key(Qt::Key_F2);
        PressF9();
        QVERIFY(QTest::qWaitFor([this] { return TraceShown(); }));
    }

    void theGridsMenuOpensTheTrace()
    {
        Answer(TTask::CountGreater, EqualMaxima, "4");
        QCOMPARE(TraceEntryEnabled(true), std::optional<bool>(true));
        QVERIFY(QTest::qWaitFor([this] { return TraceShown(); }));
        QCOMPARE(ShownLines().size(), 10);
    }

    // One step at a time: a click with Ctrl or Shift on another line chooses that line alone.
    void theTraceChoosesOneLineAtATime()
    {
        Answer(TTask::MaxSecondaryDiagonal, EqualMaxima);
        OpenTrace();
        const auto ClickLine = [this](int Line, Qt::KeyboardModifiers Modifiers) {
            QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Modifiers,
                              Table()->visualRect(Table()->model()->index(Line, 0)).center());
        };
        ClickLine(0, {});
        ClickLine(2, Qt::ControlModifier);
        ClickLine(1, Qt::ShiftModifier);
        QCOMPARE(Table()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(Table()->selectionModel()->selectedRows().front().row(), 1);
    }

    // The headings are the same whichever line is chosen: a chosen line makes none of them bold.
    void theHeadingsStayAsTheyAreWhenALineIsChosen()
    {
        Answer(TTask::MaxSecondaryDiagonal, EqualMaxima);
        OpenTrace();
        const QHeaderView *Headings = Table()->horizontalHeader();
        const auto HeadingPixels = [&] {
            const QImage Image = Painted(TraceWindow());
            const QRect Area(Headings->mapTo(TraceWindow(), QPoint(0, 0)), Headings->size());
            return Image.copy(::Device(Area, TraceWindow()->devicePixelRatioF()) & Image.rect());
        };
        Table()->clearSelection();
        QCoreApplication::processEvents();
        const QImage None = HeadingPixels();
        for (const int Line : {0, 1, 2}) {
            Table()->selectRow(Line);
            QCoreApplication::processEvents();
            QVERIFY(Table()->selectionModel()->isRowSelected(Line, {}));
            QVERIFY2(HeadingPixels() == None, qPrintable(QString("line %1 chosen").arg(Line)));
        }
    }

    // The line of a row's mean shades the whole row on the grid, from its first cell to its
    // last, and nothing of the other row; a step's line shades none. Not square: 3 columns,
    // 2 rows.
    void theMeanLineShadesTheWholeRow()
    {
        Answer(TTask::CountBelowRowMean, {{"1", "5", "9"}, {"7", "0", "2"}}, "2");
        Started->Window->ShowControl(UI->Grid());
        OpenTrace();
        QVERIFY(ShownLines().front().front().startsWith("Строка 2: "));
        const auto GridWithLine = [this](int Line) {
            Table()->setCurrentIndex(Table()->model()->index(Line, 0));
            QCoreApplication::processEvents();
            return Painted(Started->Window.get());
        };
        const QImage Step = GridWithLine(1);
        const QImage Mean = GridWithLine(0);
        for (int C = 0; C < 3; ++C)
            for (int R = 0; R < 2; ++R)
                for (const QPointF At : {QPointF(2.5, 2.5), QPointF(3.5, 20.5)}) {
                    const QPoint Pixel = Device(CellCorner(C, R) + At);
                    QVERIFY2((Mean.pixel(Pixel) != Step.pixel(Pixel)) == (R == 1),
                             qPrintable(QString("cell %1, %2").arg(C).arg(R)));
                }
    }

    // A screen reader is told that a stale trace is stale, on the table it reads.
    void aStaleTraceSaysSoToAScreenReader()
    {
        Answer(TTask::MaxSecondaryDiagonal, EqualMaxima);
        OpenTrace();
        const auto Description = [this] {
            return QAccessible::queryAccessibleInterface(Table())->text(QAccessible::Description);
        };
        QCOMPARE(Description(), QString());
        UI->ClickCell(0, 0);
        UI->Type("1");
        UI->Key(Qt::Key_Return);
        QCOMPARE(Description(), QString("Результат устарел."));
        UI->Solve();
        QCOMPARE(Description(), QString());
    }

    // F9 on an open trace takes the keys there again, to the table.
    void f9OnAnOpenTraceTakesTheKeysToIt()
    {
        Answer(TTask::MaxSecondaryDiagonal, EqualMaxima);
        OpenTrace();
        UI->ClickCell(1, 1);
        QVERIFY(QTest::qWaitForWindowActive(Started->Window.get()));
        PressF9();
        QVERIFY(QTest::qWaitForWindowActive(TraceWindow()));
        QTRY_VERIFY(Table()->hasFocus());
    }

    void anEditOutdatesTheTraceUntilTheNextResult()
    {
        Answer(TTask::MinDiagonalColumn, NegativeMinimum);
        OpenTrace();
        auto *StaleLine = TraceWindow()->findChild<QLabel *>("TraceStale");
        QVERIFY(StaleLine && !StaleLine->isVisible());
        const QList<QStringList> Before = ShownLines();
        KeyOnTable(Qt::Key_Down);
        const int InkBefore = LineInk(3);
        QVERIFY(InkBefore > 100 || InkBefore == -1);

        // Back in the main window, a cell changes.
        UI->ClickCell(3, 3);
        UI->Type("1");
        UI->Key(Qt::Key_Return);
        QVERIFY(TraceWindow()->isVisible());
        QVERIFY(StaleLine->isVisible());
        QCOMPARE(StaleLine->text(), QString("Результат устарел."));
        QCOMPARE(ShownLines(), Before);
        // As the window painted it, without being asked to paint again; on a screen with room
        // for the line.
        const int InkAfter = LineInk(3);
        if (InkBefore != -1 && InkAfter != -1)
            QVERIFY2(InkAfter < InkBefore - 40,
                     qPrintable(QString("%1, then %2").arg(InkBefore).arg(InkAfter)));
        // Stepping now shows nothing on the grid: it no longer holds what the steps read.
        TraceWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(TraceWindow()));
        KeyOnTable(Qt::Key_Down);
        for (int C = 0; C < 4; ++C)
            for (int R = 0; R < 4; ++R)
                QCOMPARE(UI->Grid()->MarksAt(C, R), 0u);

        // The next result fills it anew.
        UI->Solve();
        QVERIFY(!StaleLine->isVisible());
        QCOMPARE(CurrentLine(), 0);
        QCOMPARE(ShownLines()[1][3], QString("-4"));
        QCOMPARE(ShownLines()[3][3], QString("1")); // the cell changed: column 4, row 4
        QCOMPARE(ShownLines().back(),
                 QStringList{"Минимальный элемент главной диагонали находится в 2 столбце"});
    }

    // The line «Результат устарел.» takes no room from the table: the lines in view stay in
    // view, the chosen one above all; and the chosen line is dimmed with the others.
    void theStaleLineKeepsTheTableAsItWas_data()
    {
        QTest::addColumn<int>("Task");
        QTest::addColumn<TGridCells>("Cells");
        QTest::addColumn<QString>("Number");
        QTest::addColumn<int>("Downs");
        QTest::newRow("3 x 3, secondary diagonal")
            << static_cast<int>(TTask::MaxSecondaryDiagonal) << EqualMaxima << QString() << 1;
        QTest::newRow("9 x 9, the last step")
            << static_cast<int>(TTask::CountGreater) << NineWithExtremes() << QString("0") << 81;
    }
    void theStaleLineKeepsTheTableAsItWas()
    {
        QFETCH(int, Task);
        QFETCH(TGridCells, Cells);
        QFETCH(QString, Number);
        QFETCH(int, Downs);
        Answer(static_cast<TTask>(Task), Cells, Number);
        OpenTrace();
        for (int I = 0; I < Downs; ++I)
            KeyOnTable(Qt::Key_Down);
        const int Chosen = CurrentLine();
        QVERIFY(Chosen > 0);
        const bool EveryLine = LinesInView(true);
        QVERIFY(LinesInView(false));
        const bool Scrolls = Table()->horizontalScrollBar()->isVisible() ||
                             Table()->verticalScrollBar()->isVisible();
        const QSize View = Table()->viewport()->size();
        const QRgb Selected = LineBackground(Chosen);
        const QRgb Plain = LineBackground(Chosen == 0 ? 1 : 0);
        QVERIFY(Selected != Plain);

        UI->ClickCell(0, 0);
        UI->Type("1");
        UI->Key(Qt::Key_Return);
        QVERIFY(TraceWindow()->findChild<QLabel *>("TraceStale")->isVisible());
        // Heard on coming back to the window, where the line and the description are not.
        QCOMPARE(QAccessible::queryAccessibleInterface(Table())->text(QAccessible::Name),
                 QString("Шаги решения. Результат устарел."));
        QCOMPARE(CurrentLine(), Chosen);
        QCOMPARE(Table()->viewport()->size(), View);
        QCOMPARE(LinesInView(true), EveryLine);
        QVERIFY(LinesInView(false));
        if (!Scrolls)
            QVERIFY(!Table()->horizontalScrollBar()->isVisible() &&
                    !Table()->verticalScrollBar()->isVisible());
        // The chosen line as painted: no longer in the full colour of a selection, yet still
        // apart from the other lines.
        const QRgb Dimmed = LineBackground(Chosen);
        QVERIFY2(Dimmed != Selected, qPrintable(QString::number(Dimmed, 16)));
        QVERIFY(Dimmed != LineBackground(Chosen == 0 ? 1 : 0));
        const auto Saturation = [](QRgb C) { return QColor(C).hsvSaturation(); };
        QVERIFY2(
            Saturation(Dimmed) < Saturation(Selected),
            qPrintable(QString("%1, then %2").arg(Saturation(Selected)).arg(Saturation(Dimmed))));
        // The next result brings the full colour back.
        UI->Solve();
        if (!Number.isEmpty()) {
            UI->FocusAndType(UI->Edit("Edit3"), Number);
            UI->Find();
        }
        QVERIFY(!TraceWindow()->findChild<QLabel *>("TraceStale")->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(Table())->text(QAccessible::Name),
                 QString("Шаги решения"));
        Table()->setFocus();
        TraceWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(TraceWindow()));
        KeyOnTable(Qt::Key_Down);
        // (An active window's selection and an inactive one's differ a little.)
        QVERIFY(std::abs(Saturation(LineBackground(CurrentLine())) - Saturation(Selected)) <= 8);
    }

    // Dimmed, a stale trace stays readable: the chosen line with a contrast of at least 4.5 (as
    // WCAG asks of text), the others of at least 3; in the style's palette, a dark one and a
    // high-contrast one, with the window in the background and in front.
    void theStaleLinesStayReadable_data()
    {
        QTest::addColumn<QString>("Palette");
        for (const char *Palette : {"default", "dark", "high contrast"})
            QTest::newRow(Palette) << QString(Palette);
    }
    void theStaleLinesStayReadable()
    {
        QFETCH(QString, Palette);
        const TStyleKept Kept;
        if (Palette == "dark") {
            QApplication::setStyle("Fusion");
            Started->Window->setPalette(DarkPalette());
        } else if (Palette == "high contrast") {
            Started->Window->setPalette(HighContrastPalette());
        }
        Answer(TTask::MaxSecondaryDiagonal, EqualMaxima);
        OpenTrace();
        KeyOnTable(Qt::Key_Down);
        const int Lines = Table()->model()->rowCount();
        // Each line in view; the chosen one is. Before the result goes stale, the chosen line
        // has the style's own colours, whatever their contrast.
        const auto Readable = [&](const QString &When) {
            const QImage Image = Painted(TraceWindow());
            for (int Line = 0; Line < Lines; ++Line) {
                const bool Chosen = Line == CurrentLine();
                const double Seen = LineContrast(Line, Image);
                if ((Seen == 0 && !Chosen) || (Chosen && When == "current"))
                    continue;
                const double Least = Chosen ? 4.5 : 3;
                QVERIFY2(Seen >= Least, qPrintable(QString("%1, line %2%3: contrast %4")
                                                       .arg(When)
                                                       .arg(Line + 1)
                                                       .arg(Chosen ? ", chosen" : "")
                                                       .arg(Seen)));
            }
        };
        Readable("current");

        UI->ClickCell(0, 0);
        UI->Type("1");
        UI->Key(Qt::Key_Return);
        QVERIFY(TraceWindow()->findChild<QLabel *>("TraceStale")->isVisible());
        Readable("stale, behind the main window");
        TraceWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(TraceWindow()));
        KeyOnTable(Qt::Key_End);
        Readable("stale, in front, on the last line");
        KeyOnTable(Qt::Key_Home);
        Readable("stale, in front, on the first line");
        // The theme changes while the trace is stale: its lines look as those of a trace that
        // went stale under the new theme.
        const QPalette Other = Palette == "dark" ? QPalette() : DarkPalette();
        if (Palette != "dark")
            QApplication::setStyle("Fusion");
        Started->Window->setPalette(Other);
        Readable("stale, after a change of theme");
        const auto Contrasts = [&] {
            const QImage Image = Painted(TraceWindow());
            QList<double> Each;
            for (int Line = 0; Line < Lines; ++Line)
                Each << LineContrast(Line, Image);
            return Each;
        };
        const QList<double> Switched = Contrasts();
        UI->Solve();
        UI->ClickCell(0, 0);
        UI->Type("2");
        UI->Key(Qt::Key_Return);
        TraceWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(TraceWindow()));
        KeyOnTable(Qt::Key_Home);
        const QList<double> StaleUnderIt = Contrasts();
        QCOMPARE(StaleUnderIt.size(), Switched.size());
        for (int Line = 0; Line < Lines; ++Line)
            QVERIFY2(std::abs(Switched[Line] - StaleUnderIt[Line]) < 0.2,
                     qPrintable(QString("line %1: contrast %2, stale under the theme %3")
                                    .arg(Line + 1)
                                    .arg(Switched[Line])
                                    .arg(StaleUnderIt[Line])));
    }

    void theWindowIsOwnedNamedAndInsideTheScreen()
    {
        Answer(TTask::CountBelowRowMean, NineWithExtremes(), "3");
        OpenTrace();
        QDialog *Window = TraceWindow();
        QCOMPARE(Window->windowTitle(), QString("Ход решения"));
        QCOMPARE(Window->accessibleName(), QString("Ход решения"));
        QVERIFY(!Table()->accessibleName().isEmpty());
        QCOMPARE(Window->parentWidget(), Started->Window.get());
        QVERIFY(Window->isWindow());
        QVERIFY(!Window->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        // The main window still takes input.
        UI->ClickCell(1, 1);
        QVERIFY(Started->Window->isActiveWindow());

        const QRect Available = Window->screen()->availableGeometry();
        QVERIFY2(Available.contains(Window->frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                                .arg(Window->frameGeometry().x())
                                .arg(Window->frameGeometry().y())
                                .arg(Window->frameGeometry().width())
                                .arg(Window->frameGeometry().height())
                                .arg(Available.width())
                                .arg(Available.height())));
        // Where there is room, beside the main window rather than over it, and tall enough for
        // every line or as tall as the screen allows.
        const QRect Form = Started->Window->frameGeometry();
        if (Available.right() - Form.right() >= Window->frameGeometry().width())
            QVERIFY(!Window->frameGeometry().intersects(Form));
        const int Lines = Table()->model()->rowCount();
        const int LastBottom = Table()->visualRect(Table()->model()->index(Lines - 1, 0)).bottom();
        QVERIFY(LastBottom < Table()->viewport()->height() ||
                Window->frameGeometry().height() >= Available.height() - 16);
        // Every column is wide enough for its texts, and the table for a line across it.
        const QFontMetrics Metrics(Table()->font());
        const QList<QStringList> Shown = ShownLines();
        int Across = 0;
        for (int C = 0; C < Table()->model()->columnCount(); ++C)
            Across += Table()->columnWidth(C);
        for (int R = 0; R < Shown.size(); ++R)
            for (int C = 0; C < Shown[R].size(); ++C)
                for (const QString &Part : Shown[R][C].split('\n'))
                    QVERIFY2(Metrics.horizontalAdvance(Part) <
                                 (Shown[R].size() == 1 ? Across : Table()->columnWidth(C)),
                             qPrintable(QString("line %1, column %2").arg(R + 1).arg(C + 1)));
    }

    // The window is there to show the steps on the grid: it covers as little of the grid's
    // cells as any place on the screen would, and shows its whole table wherever the screen
    // leaves room for it.
    void theWindowLeavesTheGridInView_data()
    {
        QTest::addColumn<int>("Task");
        QTest::addColumn<TGridCells>("Cells");
        QTest::addColumn<QString>("Number");
        QTest::newRow("3 x 3, main diagonal")
            << static_cast<int>(TTask::MinDiagonalColumn) << EqualMaxima << QString();
        QTest::newRow("9 x 9, below a row's mean")
            << static_cast<int>(TTask::CountBelowRowMean) << NineWithExtremes() << QString("3");
        QTest::newRow("9 x 9, main diagonal")
            << static_cast<int>(TTask::MinDiagonalColumn) << NineSmall() << QString();
    }
    void theWindowLeavesTheGridInView()
    {
        QFETCH(int, Task);
        QFETCH(TGridCells, Cells);
        QFETCH(QString, Number);
        Answer(static_cast<TTask>(Task), Cells, Number);
        OpenTrace();
        const QDialog *Window = TraceWindow();
        const QRect Available = Window->screen()->availableGeometry();
        const QRect Placed = Window->frameGeometry();
        QVERIFY(Available.contains(Placed));

        // The cells as the screen shows them.
        const TStringGrid *Grid = UI->Grid();
        const QRect InWindow =
            CellRect(Grid, 0, 0).united(CellRect(Grid, Grid->ColCount() - 1, Grid->RowCount() - 1));
        const QRect Shown(Grid->viewport()->mapToGlobal(QPoint(0, 0)), Grid->viewport()->size());
        const QRect GridCells =
            QRect(Started->Window->mapToGlobal(InWindow.topLeft()), InWindow.size()) & Shown &
            Available;
        QVERIFY(!GridCells.isEmpty());
        // The cells the window keeps clear are these, to the last column and the last line.
        QCOMPARE(ShownCells(*Grid),
                 QRect(Started->Window->mapToGlobal(InWindow.topLeft()), InWindow.size()) & Shown);
        const auto Covered = [&GridCells](const QRect &Place) {
            const QRect Over = Place & GridCells;
            return Over.isEmpty() ? 0LL : static_cast<long long>(Over.width()) * Over.height();
        };
        long long Least = Covered(Placed);
        for (int Y = Available.top(); Y + Placed.height() - 1 <= Available.bottom(); Y += 2)
            for (int X = Available.left(); X + Placed.width() - 1 <= Available.right(); X += 2)
                Least = std::min(Least, Covered(QRect(QPoint(X, Y), Placed.size())));
        QVERIFY2(Covered(Placed) <= Least,
                 qPrintable(QString("at %1,%2 %3x%4 it covers %5 of the cells' %6x%7 at %8,%9; "
                                    "%10 would do")
                                .arg(Placed.x())
                                .arg(Placed.y())
                                .arg(Placed.width())
                                .arg(Placed.height())
                                .arg(Covered(Placed))
                                .arg(GridCells.width())
                                .arg(GridCells.height())
                                .arg(GridCells.x())
                                .arg(GridCells.y())
                                .arg(Least)));

        // Narrower than the screen: every column in view; lower: every line.
        if (Placed.width() < Available.width())
            QVERIFY(!Table()->horizontalScrollBar()->isVisible());
        if (Placed.height() < Available.height())
            QVERIFY(!Table()->verticalScrollBar()->isVisible());
        const int Lines = Table()->model()->rowCount();
        if (!Table()->verticalScrollBar()->isVisible())
            QVERIFY(Table()->visualRect(Table()->model()->index(Lines - 1, 0)).bottom() <
                    Table()->viewport()->height());

        // Wherever the screen is wide enough for the columns, its frame and the scroll bar the
        // lines may need, with a few pixels around, every column is in view.
        const int Columns = Table()->model()->columnCount();
        int Across = 2 * Table()->frameWidth() + 8;
        for (int C = 0; C < Columns; ++C)
            Across += Table()->columnWidth(C);
        if (Table()->verticalScrollBar()->isVisible())
            Across += Table()->verticalScrollBar()->width();
        if (Across <= Available.width())
            QVERIFY2(ColumnsInView(),
                     qPrintable(QString("%1 wide for %2 of table on a screen %3 wide")
                                    .arg(Placed.width())
                                    .arg(Across)
                                    .arg(Available.width())));
        // No room is kept over the table, which may have to scroll for want of it: the table
        // starts as far from the window's top as from its left.
        QCOMPARE(Table()->y(), Table()->x());

        // A window manager may give the window a pixel less than asked, as where the scale is
        // not a whole number: what was in view stays in view.
        const bool EveryColumn = ColumnsInView(), EveryLine = LinesInView(true);
        TraceWindow()->resize(TraceWindow()->size() - QSize(1, 1));
        QCoreApplication::processEvents();
        QCOMPARE(ColumnsInView(), EveryColumn);
        QCOMPARE(LinesInView(true), EveryLine);
    }
};

QTEST_MAIN(TraceTest)
#include "TraceTest.moc"
