// The grid as a person meets it: editing a cell as in any line edit, the keys that move in and
// out of the grid, and what the grid paints, checked on the window's pixels.

#include "platform/widgets/Application.h"
#include "ui/Unit1.h"
#include "ui/testing/FormDriver.h"

#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

// Where the window's stored description puts the grid, and the size of a cell without its line.
constexpr QPoint GridPlace(8, 48);
constexpr int CellWidth = 30;
constexpr int CellHeight = 24;

// A cell's own pixels in window coordinates: the grid starts with a closing line on the left and
// at the top, and each cell has its line on the right and below.
QRect CellRect(int Col, int Row)
{
    return {GridPlace.x() + 1 + Col * (CellWidth + 1), GridPlace.y() + 1 + Row * (CellHeight + 1),
            CellWidth, CellHeight};
}

// Keys written as text: plain characters, and names in braces ("{Left}", "{Shift+Home}").
struct TKeyStroke
{
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    char Character; // 0 for a named key
};

QList<TKeyStroke> ParseKeys(const QString &Keys)
{
    static const QHash<QString, Qt::Key> Names = {
        {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
        {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},
        {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete},
        {"Enter", Qt::Key_Return},
        {"Escape", Qt::Key_Escape},
        {"Tab", Qt::Key_Tab},
        {"Down", Qt::Key_Down},
        {"Up", Qt::Key_Up},
        {"F2", Qt::Key_F2},
        {"Z", Qt::Key_Z},
        {"Y", Qt::Key_Y},
    };
    QList<TKeyStroke> Strokes;
    static const QRegularExpression Token("\\{([A-Za-z0-9+]+)\\}|(.)");
    for (const QRegularExpressionMatch &Match : Token.globalMatch(Keys)) {
        if (Match.captured(2).size() == 1) {
            Strokes.push_back({Qt::Key_unknown, {}, Match.captured(2).front().toLatin1()});
            continue;
        }
        QStringList Parts = Match.captured(1).split('+');
        Qt::KeyboardModifiers Modifiers;
        for (int I = 0; I + 1 < Parts.size(); ++I)
            Modifiers |= Parts[I] == "Shift" ? Qt::ShiftModifier : Qt::ControlModifier;
        Strokes.push_back({Names.value(Parts.back(), Qt::Key_unknown), Modifiers, 0});
    }
    return Strokes;
}

// Pixels that are not (nearly) the colour of an empty cell.
bool IsInk(QRgb Pixel, QRgb Background)
{
    return qAbs(qGray(Pixel) - qGray(Background)) > 60;
}

} // namespace

class GridTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    void Press(const QString &Keys)
    {
        for (const TKeyStroke &Stroke : ParseKeys(Keys)) {
            if (Stroke.Character)
                UI->Type(QString(QChar(Stroke.Character)));
            else
                UI->Key(Stroke.Key, Stroke.Modifiers);
        }
    }

    QWidget *Focused() const { return QApplication::focusWidget(); }
    QLineEdit *OpenEditor() const
    {
        auto *Editor = qobject_cast<QLineEdit *>(Focused());
        return Editor && UI->Grid()->isAncestorOf(Editor) ? Editor : nullptr;
    }

    // The window as painted, with one image pixel per device pixel.
    QImage Shot() const { return Started->Window->grab().toImage(); }
    static QRect Device(const QRect &Logical, qreal Ratio)
    {
        return {qRound(Logical.x() * Ratio), qRound(Logical.y() * Ratio),
                qRound(Logical.width() * Ratio), qRound(Logical.height() * Ratio)};
    }
    // The bounding box of the pixels in a cell that differ from its background, which its corner
    // shows (a text keeps a margin).
    static QRect InkIn(const QImage &Image, const QRect &Area)
    {
        const QRgb Background = Image.pixel(Area.topLeft());
        QRect Box;
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
            for (int X = Area.left(); X <= Area.right(); ++X)
                if (IsInk(Image.pixel(X, Y), Background))
                    Box |= QRect(X, Y, 1, 1);
        return Box;
    }

private slots:
    void initTestCase() { Application->Initialize("ui_grid_tests"); }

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

    // Editing.

    void editingACellWorksAsInALineEdit_data()
    {
        QTest::addColumn<QString>("Before");
        QTest::addColumn<QString>("Keys");
        QTest::addColumn<QString>("After");
        QTest::newRow("typing after Left") << ""
                                           << "12{Left}34{Enter}"
                                           << "1342";
        QTest::newRow("typing after Home") << ""
                                           << "123{Home}9{Enter}"
                                           << "9123";
        QTest::newRow("Backspace mid-text") << ""
                                            << "123{Left}{Backspace}{Enter}"
                                            << "13";
        QTest::newRow("Delete mid-text") << ""
                                         << "123{Home}{Delete}{Enter}"
                                         << "23";
        QTest::newRow("Shift selects, typing replaces") << ""
                                                        << "123{Left}{Shift+Home}7{Enter}"
                                                        << "73";
        QTest::newRow("Ctrl+Z undoes the typing") << "5"
                                                  << "12{Ctrl+Z}{Enter}"
                                                  << "5";
        QTest::newRow("Ctrl+Z after moving undoes the last step") << ""
                                                                  << "12{Home}9{Ctrl+Z}{Enter}"
                                                                  << "12";
        QTest::newRow("F2 keeps the text, End appends") << "40"
                                                        << "{F2}{End}1{Enter}"
                                                        << "401";
        QTest::newRow("Escape after moving gives the text back") << "8"
                                                                 << "12{Left}3{Escape}"
                                                                 << "8";
        QTest::newRow("a long text is kept whole") << "" << QString(40, '7') + "{Home}-{Enter}"
                                                   << "-" + QString(40, '7');
    }

    void editingACellWorksAsInALineEdit()
    {
        QFETCH(QString, Before);
        QFETCH(QString, Keys);
        QFETCH(QString, After);
        UI->Create("2", "2");
        UI->Grid()->Cells().SetCell(1, 1, Before.toStdString());
        UI->ClickCell(1, 1);
        Press(Keys);
        QCOMPARE(UI->CellText(1, 1), After);
        QVERIFY(!OpenEditor());
    }

    void anEditInProgressKeepsItsCursorWhileTheCellFollowsIt()
    {
        UI->Create("1", "1");
        UI->ClickCell(0, 0);
        Press("12{Left}3");
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);
        QCOMPARE(UI->CellText(0, 0), QString("132"));
        QCOMPARE(Editor->cursorPosition(), 2);
        QVERIFY(Editor->isUndoAvailable());
    }

    void aLongTextIsNotCut()
    {
        UI->Create("1", "1");
        UI->ClickCell(0, 0);
        const QString Long = QString(40000, ' ') + "5";
        QLineEdit *Editor = nullptr;
        Press("1");
        Editor = OpenEditor();
        QVERIFY(Editor);
        // As a paste would put it, in one go.
        Editor->selectAll();
        Editor->insert(Long);
        UI->Key(Qt::Key_Return);
        QCOMPARE(UI->CellText(0, 0), Long);
    }

    void theEditorStaysInsideItsCell()
    {
        UI->Create("3", "3");
        UI->ClickCell(1, 1);
        Press(QString(25, '8'));
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);
        const QRect Cell = CellRect(1, 1);
        QCOMPARE(QRect(Editor->mapTo(Started->Window.get(), QPoint(0, 0)), Editor->size()), Cell);

        // On the screen: the neighbouring cells stay empty.
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QImage Image = Shot();
        for (const QRect &Neighbour :
             {CellRect(0, 1), CellRect(2, 1), CellRect(1, 0), CellRect(1, 2)})
            QVERIFY(InkIn(Image, Device(Neighbour, Ratio)).isNull());
        QVERIFY(!InkIn(Image, Device(Cell, Ratio)).isNull());
    }

    // Keys that move.

    void arrowsWhileEditing_data()
    {
        QTest::addColumn<QString>("Keys");
        QTest::addColumn<bool>("StillEditing");
        QTest::addColumn<QPoint>("Current");
        QTest::newRow("Left and Right stay in the text")
            << "12{Left}{Left}{Left}{Right}" << true << QPoint(1, 1);
        QTest::newRow("Down ends the edit and moves down") << "12{Down}" << false << QPoint(1, 2);
        QTest::newRow("Up ends the edit and moves up") << "12{Up}" << false << QPoint(1, 0);
    }

    void arrowsWhileEditing()
    {
        QFETCH(QString, Keys);
        QFETCH(bool, StillEditing);
        QFETCH(QPoint, Current);
        UI->Create("3", "3");
        UI->ClickCell(1, 1);
        Press(Keys);
        QCOMPARE(OpenEditor() != nullptr, StillEditing);
        QCOMPARE(UI->Grid()->currentIndex().column(), Current.x());
        QCOMPARE(UI->Grid()->currentIndex().row(), Current.y());
        QCOMPARE(UI->CellText(1, 1), QString("12"));
    }

    void tabStaysInTheGridAndWrapsAtEverySize_data()
    {
        QTest::addColumn<int>("Cols");
        QTest::addColumn<int>("Rows");
        QTest::newRow("1 x 1") << 1 << 1;
        QTest::newRow("2 x 1") << 2 << 1;
        QTest::newRow("1 x 2") << 1 << 2;
        QTest::newRow("3 x 2") << 3 << 2;
    }

    void tabStaysInTheGridAndWrapsAtEverySize()
    {
        QFETCH(int, Cols);
        QFETCH(int, Rows);
        UI->Create(QString::number(Cols), QString::number(Rows));
        TStringGrid *Grid = UI->Grid();
        const int Cells = Cols * Rows;
        for (int I = 1; I <= Cells + 1; ++I) {
            UI->Key(Qt::Key_Tab);
            QCOMPARE(Focused(), Grid);
            const int At = I % Cells;
            QCOMPARE(Grid->currentIndex().column(), At % Cols);
            QCOMPARE(Grid->currentIndex().row(), At / Cols);
        }
        for (int I = 0; I < Cells + 1; ++I) {
            UI->Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focused(), Grid);
        }
        QCOMPARE(Grid->currentIndex().column(), 0);
        QCOMPARE(Grid->currentIndex().row(), 0);
    }

    void ctrlTabLeavesTheGridEitherWay_data()
    {
        QTest::addColumn<bool>("Editing");
        QTest::newRow("from the grid") << false;
        QTest::newRow("from an open editor") << true;
    }

    void ctrlTabLeavesTheGridEitherWay()
    {
        QFETCH(bool, Editing);
        UI->Create("2", "2");
        const auto EnterGrid = [&] {
            UI->ClickCell(1, 0);
            if (Editing)
                Press("9");
            QCOMPARE(OpenEditor() != nullptr, Editing);
        };
        EnterGrid();
        UI->Key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Focused(), UI->Button("Button1"));
        EnterGrid();
        UI->Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Focused(), UI->Edit("Edit2"));
        QCOMPARE(UI->CellText(1, 0), Editing ? QString("9") : QString());
    }

    void enterOpensTheEditorAndClosesIt()
    {
        UI->Create("2", "2");
        UI->Grid()->Cells().SetCell(0, 1, "15");
        UI->ClickCell(0, 1);
        UI->Key(Qt::Key_Return);
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);
        QCOMPARE(Editor->text(), QString("15"));
        Press("{End}0{Enter}");
        QVERIFY(!OpenEditor());
        QCOMPARE(Focused(), UI->Grid());
        QCOMPARE(UI->CellText(0, 1), QString("150"));
    }

    void enterFollowedAtOnceByAnotherKeyIsHandledOnce_data()
    {
        QTest::addColumn<int>("Next");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void enterFollowedAtOnceByAnotherKeyIsHandledOnce()
    {
        QFETCH(int, Next);
        UI->Create("2", "2");
        UI->ClickCell(0, 0);
        Press("5");
        QVERIFY(OpenEditor());
        // Faster than the event loop turns: no input is handled in between.
        QTest::keyClick(Focused(), Qt::Key_Return);
        QTest::keyClick(Focused(), static_cast<Qt::Key>(Next));
        QCoreApplication::processEvents();
        QCOMPARE(UI->CellText(0, 0), QString("5"));
    }

    // Painting.

    void eachTextIsPaintedInsideItsCell()
    {
        UI->Create("3", "3");
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QRect Grid = Device(QRect(GridPlace, QSize(3 * 32, 3 * 26)), Ratio);
        for (int Cell = 0; Cell < 9; ++Cell) {
            const int Col = Cell % 3, Row = Cell / 3;
            for (int C = 0; C < 3; ++C)
                for (int R = 0; R < 3; ++R)
                    UI->Grid()->Cells().SetCell(C, R, C == Col && R == Row ? "-88" : "");
            const QImage Image = Shot();
            const QRect Inside = Device(CellRect(Col, Row), Ratio);
            const QRect Ink = InkIn(Image, Inside);
            QVERIFY2(Ink.width() > 8 * Ratio && Ink.height() > 5 * Ratio,
                     qPrintable(QString("cell %1 shows no text").arg(Cell)));
            // Nothing else in the grid but its lines.
            for (int C = 0; C < 3; ++C)
                for (int R = 0; R < 3; ++R)
                    if (C != Col || R != Row)
                        QVERIFY(InkIn(Image, Device(CellRect(C, R), Ratio)).isNull());
            QVERIFY(Grid.contains(Ink));
        }
    }

    void linesFallBetweenTheCellsWithOneDeviceWidth()
    {
        UI->Create("9", "9");
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QImage Image = Shot();
        // Rows and columns through the middle of cells that are not the current one.
        const QPoint Middle = Device(CellRect(1, 1), Ratio).center();
        const QRgb Background = Image.pixel(Middle);
        // The window's own colour, left of the grid; it also shows below and right of the cells.
        const QRgb Window = Image.pixel(qRound((GridPlace.x() - 4) * Ratio), Middle.y());
        const auto LineRuns = [&](bool Across, int At) {
            // The runs of line pixels along one device row (Across) or column through the grid.
            QList<QPair<int, int>> Runs; // start, length
            const int From = qRound((Across ? GridPlace.x() : GridPlace.y()) * Ratio);
            const int To =
                qRound((Across ? GridPlace.x() + 9 * 32 : GridPlace.y() + 9 * 26) * Ratio);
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
                const int Expected = qRound(
                    ((Across ? GridPlace.x() : GridPlace.y()) + I * (Across ? 31 : 25)) * Ratio);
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
        const QRgb Plain = Image.pixel(Device(CellRect(0, 0), Ratio).center());
        const QRgb Current = Image.pixel(Device(CellRect(2, 1), Ratio).center());
        QVERIFY(Current != Plain);
        QCOMPARE(Image.pixel(Device(CellRect(1, 1), Ratio).center()), Plain);
        QCOMPARE(Image.pixel(Device(CellRect(2, 2), Ratio).center()), Plain);
    }
};

QTEST_MAIN(GridTest)
#include "GridTest.moc"
