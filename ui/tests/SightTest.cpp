// What a sighted newcomer must be able to see, checked on the window's pixels: the cell an error
// stopped at, wherever the focus is and in the default, a dark and a high-contrast palette; a
// text cut short, which ends in an ellipsis, in a cell and in the closed task list; and the frame
// of an open cell editor, which does not blink with its caret. And F1, which shows the keys.

#include "GridFixture.h"
#include "platform/widgets/Colours.h"
#include "testing/Colours.h"

#include <QAccessible>
#include <QStyle>
#include <cmath>
#include <limits>

namespace {

int ChannelDistance(QRgb A, QRgb B)
{
    return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)),
                     std::abs(qBlue(A) - qBlue(B))});
}

// Whether the ink in Area (device pixels) ends in an ellipsis: its last three shapes, read from
// the right, are dots, each narrow, low on the line of text and clear of the others, with the
// same space between them. Why not, in words, where it does not.
QString EllipsisAtTheEnd(const QImage &Image, const QRect &Area, qreal Ratio)
{
    const QRect Text = InkIn(Image, Area);
    if (Text.isNull())
        return "no text";
    const QRgb Under = Image.pixel(Area.right(), Area.top());
    const auto Inked = [&](int X, int Y) {
        return qAbs(qGray(Image.pixel(X, Y)) - qGray(Under)) > 60;
    };
    struct TShape
    {
        int Left = 0, Right = 0, Top = 0, Bottom = 0;
    };
    std::vector<TShape> Shapes; // from the right
    for (int X = Text.right(); X >= Text.left() && Shapes.size() < 4; --X) {
        int Top = -1, Bottom = -1;
        for (int Y = Text.top(); Y <= Text.bottom(); ++Y)
            if (Inked(X, Y)) {
                if (Top < 0)
                    Top = Y;
                Bottom = Y;
            }
        if (Top < 0)
            continue;
        if (!Shapes.empty() && Shapes.back().Left == X + 1) {
            TShape &Shape = Shapes.back();
            Shape.Left = X;
            Shape.Top = std::min(Shape.Top, Top);
            Shape.Bottom = std::max(Shape.Bottom, Bottom);
        } else {
            Shapes.push_back({X, X, Top, Bottom});
        }
    }
    if (Shapes.size() < 4)
        return "fewer than four shapes";
    QStringList Seen;
    for (const TShape &Shape : Shapes)
        Seen << QString("%1-%2 x %3-%4")
                    .arg(Shape.Left)
                    .arg(Shape.Right)
                    .arg(Shape.Top)
                    .arg(Shape.Bottom);
    const QString Said = " (shapes from the right: " + Seen.join(", ") + "; text " +
                         QString::number(Text.top()) + "-" + QString::number(Text.bottom()) + ")";
    const int LowLine = Text.top() + (Text.height() * 2) / 3;
    for (int I = 0; I < 3; ++I) {
        const TShape &Dot = Shapes[I];
        if (Dot.Right - Dot.Left + 1 > 2.5 * Ratio + 1 ||
            Dot.Bottom - Dot.Top + 1 > 2.5 * Ratio + 1)
            return "shape " + QString::number(I) + " is no dot" + Said;
        if (Dot.Top < LowLine)
            return "shape " + QString::number(I) + " is not low on the line" + Said;
    }
    const int Gap1 = Shapes[0].Left - Shapes[1].Right, Gap2 = Shapes[1].Left - Shapes[2].Right;
    if (Gap1 < 2 || qAbs(Gap1 - Gap2) > 1)
        return "the dots are not evenly spaced" + Said;
    // Something that is not a dot before them: the text that was cut.
    const QRect Before(Text.topLeft(), QPoint(Shapes[2].Left - 1, LowLine - 1));
    bool Tall = false;
    for (int Y = Before.top(); Y <= Before.bottom() && !Tall; ++Y)
        for (int X = Before.left(); X <= Before.right() && !Tall; ++X)
            Tall = Inked(X, Y);
    if (!Tall)
        return "nothing but dots" + Said;
    return {};
}

} // namespace

class SightTest : public TGridFixture
{
    Q_OBJECT

private:
    qreal Ratio() const { return Started->Window->devicePixelRatioF(); }
    // The device pixel under a point of the window.
    QRgb At(const QImage &Image, QPointF Logical) const
    {
        return Image.pixel(Device(Logical, Ratio()));
    }

    void SetPalette(const QString &Palette)
    {
        if (Palette == "dark") {
            QApplication::setStyle("Fusion");
            Started->Window->setPalette(DarkPalette());
        } else if (Palette == "high contrast") {
            Started->Window->setPalette(HighContrastPalette());
        }
    }

private slots:
    void initTestCase() { Application->Initialize("ui_sight_tests"); }
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    // How far apart two colours are decides the grid's and the trace's colours: WCAG's ratio, on
    // the sRGB curve as the power function gives it, for every value a channel holds. The same to
    // the last digit for 8-bit values, which a palette and the blends of it are; within a few
    // units of the last digit for the others.
    void theContrastOfTwoColoursIsWcags()
    {
        const auto Linear = [](double V) {
            return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
        };
        const QColor Black(0, 0, 0);
        for (int V = 0; V <= 0xffff; ++V) {
            // As the toolkit gives a channel: in single precision.
            const double Channel = static_cast<float>(V) / 65535.0f;
            const double Weights[] = {0.2126, 0.7152, 0.0722};
            const auto Value = static_cast<quint16>(V);
            const QColor Colours[] = {QColor::fromRgba64(Value, 0, 0),
                                      QColor::fromRgba64(0, Value, 0),
                                      QColor::fromRgba64(0, 0, Value)};
            for (int C = 0; C < 3; ++C) {
                const double Wanted = (Weights[C] * Linear(Channel) + 0.05) / 0.05;
                const double Seen = Contrast(Colours[C], Black);
                const double Off = std::abs(Seen - Wanted);
                const bool EightBit = V % 0x101 == 0;
                QVERIFY2(EightBit ? Off == 0
                                  : Off <= 4 * Wanted * std::numeric_limits<double>::epsilon(),
                         qPrintable(QString("channel %1 of %2: %3, not %4")
                                        .arg(C)
                                        .arg(V)
                                        .arg(Seen, 0, 'g', 17)
                                        .arg(Wanted, 0, 'g', 17)));
            }
        }
    }

    // The cell an error stopped at.

    void theBadCellShowsWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("Palette");
        QTest::addColumn<QString>("FocusOn");
        for (const char *Palette : {"default", "dark", "high contrast"})
            for (const char *FocusOn : {"Button2", "Edit1", "StringGrid1"})
                QTest::addRow("%s, the focus on %s", Palette, FocusOn)
                    << QString(Palette) << QString(FocusOn);
    }

    void theBadCellShowsWhereverTheFocusIs()
    {
        QFETCH(QString, Palette);
        QFETCH(QString, FocusOn);
        const TStyleKept Kept;
        SetPalette(Palette);
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "1,5", "6"}, {"7", "8", "9"}});
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{1});
        BackToTheWindow(Started->Window.get());
        TStringGrid *Grid = UI->Grid();
        if (FocusOn == "StringGrid1")
            UI->ClickCell(0, 0);
        else if (FocusOn != "Button2")
            UI->Click(UI->Find<QWidget>(qPrintable(FocusOn)));
        QCOMPARE(Focused(), UI->Find<QWidget>(qPrintable(FocusOn)));
        const QImage Shown = Painted(Started->Window.get());

        // Probed low on the right, where no text or focus frame is: the cell's own background.
        const QRectF Bad = CellRect(Grid, 1, 1);
        const auto Inside = [](const QRectF &Cell) {
            return QPointF(Cell.right() - 7.5, Cell.bottom() - 6.5);
        };
        const QRgb Under = At(Shown, Inside(Bad));
        const QRgb Plain = At(Shown, Inside(CellRect(Grid, 2, 1)));
        // A colour: the cell is tinted...
        QVERIFY2(ChannelDistance(Under, Plain) >= 12,
                 qPrintable(QString("bad cell %1, plain %2").arg(Under, 0, 16).arg(Plain, 0, 16)));
        // ...and a shape: two lines round it, each standing out from the cell (3, as for any
        // shape), with the cell's own colour between them, in the middle of each edge. Whole
        // scales only for the gap, which at 1.5 is one and a half device pixels.
        const QPointF Middle = Bad.center();
        struct TEdge
        {
            const char *Name;
            QPointF Outline; // on the cell's outline
            QPointF Inward;  // one pixel towards the middle
        };
        const TEdge Edges[] = {
            {"top", {Middle.x(), Bad.top()}, {0, 1}},
            {"bottom", {Middle.x(), Bad.bottom()}, {0, -1}},
            {"left", {Bad.left(), Middle.y()}, {1, 0}},
            {"right", {Bad.right(), Middle.y()}, {-1, 0}},
        };
        const bool WholeScale = Ratio() == std::round(Ratio());
        for (const TEdge &Edge : Edges) {
            // Away from the cell's outermost device pixels, which a grid line drawn on whole
            // device pixels may cover at a fractional scale.
            for (const qreal Depth : {1.0, 1.5, 3.5}) {
                const double Seen = Contrast(At(Shown, Edge.Outline + Edge.Inward * Depth), Under);
                QVERIFY2(Seen >= 3, qPrintable(QString("%1 edge at depth %2: contrast %3")
                                                   .arg(Edge.Name)
                                                   .arg(Depth)
                                                   .arg(Seen)));
            }
            if (WholeScale) {
                const double Gap = Contrast(At(Shown, Edge.Outline + Edge.Inward * 2.5), Under);
                QVERIFY2(Gap < 1.2, qPrintable(QString("%1 edge, between the lines: contrast %2")
                                                   .arg(Edge.Name)
                                                   .arg(Gap)));
            }
        }
        // Its text stays readable on the tint.
        double Strongest = 1;
        for (qreal Y = Bad.top() + 6.5; Y < Bad.bottom() - 6; ++Y)
            for (qreal X = Bad.left() + 6.5; X < Bad.right() - 6; ++X)
                Strongest = std::max(Strongest, Contrast(At(Shown, {X, Y}), Under));
        QVERIFY2(Strongest >= 4.5, qPrintable(QString("text contrast %1").arg(Strongest)));
        // Its neighbours look as they did: no frame.
        for (const QPoint Neighbour : {QPoint(0, 1), QPoint(2, 1), QPoint(1, 2)}) {
            const QRectF Cell = CellRect(Grid, Neighbour.x(), Neighbour.y());
            QVERIFY(Contrast(At(Shown, {Cell.center().x(), Cell.top() + 1}), Plain) < 1.2);
        }
    }

    void theBadCellsMarkGoesOnceItIsEdited()
    {
        UI->Create("2", "2");
        SetTexts({{"1", "y"}, {"3", "4"}});
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{1});
        const QRectF Bad = CellRect(UI->Grid(), 1, 0);
        const QPointF OnFrame(Bad.center().x(), Bad.top() + 0.5);
        const QPointF Under(Bad.right() - 7.5, Bad.bottom() - 6.5);
        const QImage Before = Painted(Started->Window.get());
        QVERIFY(Contrast(At(Before, OnFrame), At(Before, Under)) >= 3);
        UI->ClickCell(1, 0);
        Press("7{Return}");
        QCOMPARE(UI->CellText(1, 0), QString("7"));
        const QImage After = Painted(Started->Window.get());
        QVERIFY(Contrast(At(After, OnFrame), At(After, Under)) < 1.2);
    }

    void theBadCellsMarkGoesAtTheNextSolveOrFind_data()
    {
        QTest::addColumn<bool>("Find");
        QTest::newRow("solve") << false;
        QTest::newRow("find") << true;
    }

    // Find reads the grid as Solve does: after a Solve that asked for the number, the bad cell
    // is typed, and Find stops at it.
    void theBadCellsMarkGoesAtTheNextSolveOrFind()
    {
        QFETCH(bool, Find);
        UI->Create("2", "2");
        TStringGrid *Grid = UI->Grid();
        SetTexts({{"1", "2"}, {"3", "4"}});
        QVERIFY(UI->ChooseTask(Find ? 0 : 1));
        if (Find) {
            UI->Solve();
            QCOMPARE(Started->Boxes.Take().size(), std::size_t{0});
            UI->FocusAndType(UI->Edit("Edit3"), "3");
        }
        const auto Try = [&] {
            if (Find)
                UI->Find();
            else
                UI->Solve();
            return Started->Boxes.Take().size();
        };
        Grid->Cells().SetCell(0, 0, "y");
        QCOMPARE(Try(), std::size_t{1});
        // Off the secondary diagonal and counting nothing, so no mark of a result lands on it.
        const QRectF Bad = CellRect(Grid, 0, 0);
        const QPointF OnFrame(Bad.center().x(), Bad.top() + 0.5);
        const QPointF Under(Bad.right() - 7.5, Bad.bottom() - 6.5);
        const auto Marked = [&] {
            const QImage Shown = Painted(Started->Window.get());
            return Contrast(At(Shown, OnFrame), At(Shown, Under)) >= 3;
        };
        QVERIFY(Marked());
        // Another cell's change leaves it marked.
        Grid->Cells().SetCell(1, 1, "5");
        QVERIFY(Marked());
        // The next try reads the grid afresh: the same bad cell is marked again.
        QCOMPARE(Try(), std::size_t{1});
        QVERIFY(Marked());
        // Fixed as a paste from outside would fix it, and tried again: no mark.
        Grid->Cells().SetCell(0, 0, "0");
        QVERIFY(!Marked());
        Grid->Cells().SetCell(1, 0, "z");
        QCOMPARE(Try(), std::size_t{1});
        QVERIFY(!Marked());
        Grid->Cells().SetCell(1, 0, "1");
        QCOMPARE(Try(), std::size_t{0});
        QVERIFY(!Marked());
    }

    // Texts cut short.

    void aCellTooNarrowForItsTextEndsInAnEllipsis()
    {
        UI->Create("2", "1");
        SetTexts({{"-2147483648", "-12"}});
        UI->Click(UI->Edit("Edit1"));
        TStringGrid *Grid = UI->Grid();
        const QImage Shown = Painted(Started->Window.get());
        const QRect Cut = Device(CellRect(Grid, 0, 0).adjusted(1, 2, -1, -2), Ratio());
        const QString Why = EllipsisAtTheEnd(Shown, Cut, Ratio());
        QVERIFY2(Why.isEmpty(), qPrintable(Why));
        // A text that fits is drawn whole.
        const QRect Whole = Device(CellRect(Grid, 1, 0).adjusted(1, 2, -1, -2), Ratio());
        QVERIFY(!EllipsisAtTheEnd(Shown, Whole, Ratio()).isEmpty());
        // A screen reader hears it whole.
        QAccessibleInterface *Table = QAccessible::queryAccessibleInterface(Grid);
        QVERIFY(Table && Table->tableInterface());
        QAccessibleInterface *Cell = Table->tableInterface()->cellAt(0, 0);
        QVERIFY(Cell);
        QVERIFY2(Cell->text(QAccessible::Name).startsWith("-2147483648"),
                 qPrintable(Cell->text(QAccessible::Name)));
    }

    void theClosedTaskListEndsACutTaskInAnEllipsis()
    {
        UI->Create("2", "2");
        TComboBox *Tasks = UI->Tasks();
        for (int Task = 0; Task < Tasks->count(); ++Task) {
            QVERIFY(UI->ChooseTask(Task));
            const QImage Shown = Tasks->grab().toImage();
            QStyleOptionComboBox Option;
            Option.initFrom(Tasks);
            const QRect Field = Tasks->style()->subControlRect(QStyle::CC_ComboBox, &Option,
                                                               QStyle::SC_ComboBoxEditField, Tasks);
            const QString Text = Tasks->itemText(Task);
            const bool Fits = Tasks->fontMetrics().horizontalAdvance(Text) <= Field.width() - 2;
            const QString Why =
                EllipsisAtTheEnd(Shown, Device(Field.adjusted(0, 2, 0, -2), Ratio()), Ratio());
            QVERIFY2(Why.isEmpty() != Fits, qPrintable(QString("%1: %2").arg(
                                                Text, Fits ? "fits, and ends in dots" : Why)));
            // What a screen reader hears is the whole task.
            QAccessibleInterface *Box = QAccessible::queryAccessibleInterface(Tasks);
            QVERIFY(Box);
            QCOMPARE(Box->text(QAccessible::Value), Text);
        }
    }

    // The open editor's frame.

    void anOpenEditorHasAFrameThatDoesNotBlink()
    {
        UI->Create("3", "2");
        UI->ClickCell(1, 0);
        Press("{F2}");
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);
        TStringGrid *Grid = UI->Grid();
        const QRectF Cell = CellRect(Grid, 1, 0);
        const QPointF Inside(Cell.right() - 7.5, Cell.bottom() - 6.5);
        // Twice, half a blink apart: once with the caret shown, once without.
        const int Blink = std::max(QApplication::cursorFlashTime(), 200);
        for (int Look = 0; Look < 2; ++Look) {
            if (Look)
                QTest::qWait(Blink / 2 + 50);
            const QImage Shown = Painted(Started->Window.get());
            const QRgb Under = At(Shown, Inside);
            for (const QPointF &OnFrame : {QPointF(Cell.center().x(), Cell.top() + 0.5),
                                           QPointF(Cell.center().x(), Cell.top() + 1.5),
                                           QPointF(Cell.center().x(), Cell.bottom() - 0.5),
                                           QPointF(Cell.left() + 0.5, Cell.center().y()),
                                           QPointF(Cell.right() - 0.5, Cell.center().y())}) {
                const double Seen = Contrast(At(Shown, OnFrame), Under);
                QVERIFY2(Seen >= 3, qPrintable(QString("look %1 at %2, %3: contrast %4")
                                                   .arg(Look)
                                                   .arg(OnFrame.x())
                                                   .arg(OnFrame.y())
                                                   .arg(Seen)));
            }
        }
        // Only while it is open.
        Press("{Return}");
        QVERIFY(!OpenEditor());
        const QImage Closed = Painted(Started->Window.get());
        QVERIFY(Contrast(At(Closed, {Cell.center().x(), Cell.top() + 0.5}), At(Closed, Inside)) <
                1.2);
    }

    // F1.

    void f1ShowsTheKeysAndTheVersionFromAnywhereInTheWindow_data()
    {
        QTest::addColumn<QString>("FocusOn");
        for (const char *FocusOn : {"Edit1", "StringGrid1", "an open cell", "ComboBox1", "Button2"})
            QTest::newRow(FocusOn) << QString(FocusOn);
    }

    void f1ShowsTheKeysAndTheVersionFromAnywhereInTheWindow()
    {
        QFETCH(QString, FocusOn);
        UI->Create("2", "2");
        if (FocusOn == "an open cell") {
            UI->ClickCell(0, 0);
            Press("12");
            QVERIFY(OpenEditor());
        } else if (FocusOn == "StringGrid1") {
            UI->ClickCell(0, 0);
        } else if (FocusOn == "ComboBox1") {
            // Left on the closed list once a task is chosen from it.
            QVERIFY(UI->ChooseTask(0));
        } else {
            UI->Click(UI->Find<QWidget>(qPrintable(FocusOn)));
        }
        const QPointer<QWidget> Before = Focused();
        UI->Key(Qt::Key_F1);
        const std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QCOMPARE(Boxes.size(), std::size_t{1});
        const QString Help = Boxes.front().Text;
        QVERIFY2(Help.startsWith("Квелт 2, версия " KVELT_VERSION "\n"), qPrintable(Help));
        for (const char *Line :
             {"F9 — ход решения", "Ctrl+F9 — проверить себя", "Shift+F1 — как получен ответ",
              "Ctrl+Tab, Ctrl+Shift+Tab — выйти из таблицы", "F1 — подсказка к полю"})
            QVERIFY2(Help.contains(Line), Line);
        // Every key the window and its grid have for an action is there.
        for (QWidget *Owner :
             {static_cast<QWidget *>(Started->Window.get()), static_cast<QWidget *>(UI->Grid())})
            for (const QAction *Action : Owner->actions())
                if (!Action->shortcut().isEmpty())
                    QVERIFY2(
                        Help.contains(Action->shortcut().toString(QKeySequence::PortableText) +
                                      " — ") ||
                            Help.contains(Action->shortcut().toString(QKeySequence::PortableText) +
                                          ", "),
                        qPrintable(Action->shortcut().toString()));
        // The focus goes back where it was (to the grid, where the box closed an open cell's
        // editor, as any box does); an open cell keeps its text.
        BackToTheWindow(Started->Window.get());
        if (FocusOn == "an open cell") {
            QVERIFY(Focused() == Before || Focused() == UI->Grid());
            QCOMPARE(UI->CellText(0, 0), QString("12"));
        } else {
            QCOMPARE(Focused(), Before.data());
        }
    }
};

QTEST_MAIN(SightTest)
#include "SightTest.moc"
