// «Проверить себя» on the real main window: a scripted student works each task out on the trace's
// fixtures, answering right, wrong twice or a mix, with the expected values and the summary's
// figures worked out here from the cells; the answer kept from the main window until the end;
// what makes a practice stale; the boxes that refuse one; and the wrong field's mark as painted.

#include "matrix/Tasks.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Controls.h"
#include "testing/Colours.h"
#include "testing/FormDriver.h"
#include "testing/TraceFixtures.h"
#include "ui/PracticeWindow.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// What a line asks for, worked out from the cells with the loops as the tasks describe them:
// each field's right value, and whether the field is an outcome (да/нет).
struct TModelLine
{
    QStringList Right;
    QList<bool> Outcome;
    bool Answer = false;
};

struct TModel
{
    QList<TModelLine> Lines;
    QString Caption; // the result line at the end; none for the transposition
};

TModel ModelOf(TTask Task, const TGridCells &Cells, qint64 Number)
{
    const int Rows = int(Cells.size()), Cols = int(Cells.front().size());
    const auto M = [&](int C, int R) { return Cells[R][C].toLongLong(); };
    const auto YesNo = [](bool Holds) { return QString(Holds ? "да" : "нет"); };
    TModel Model;
    const auto Step = [&](bool Holds, const QStringList &Running) {
        TModelLine Line{QStringList{YesNo(Holds)} + Running, {true}, false};
        for (int I = 0; I < Running.size(); ++I)
            Line.Outcome.push_back(false);
        Model.Lines.push_back(Line);
    };
    const auto Answer = [&](const QString &Value) {
        Model.Lines.push_back({{Value}, {false}, true});
    };
    switch (Task) {
    case TTask::CountGreater: {
        int Count = 0;
        for (int C = 0; C < Cols; ++C)
            for (int R = 0; R < Rows; ++R) {
                Count += M(C, R) > Number;
                Step(M(C, R) > Number, {QString::number(Count)});
            }
        Answer(QString::number(Count));
        Model.Caption =
            QString("Матрица содержит %1 элементов больших введенному с формы").arg(Count);
        break;
    }
    case TTask::MaxSecondaryDiagonal: {
        qint64 Max = M(0, Rows - 1);
        for (int I = 0; I < Cols; ++I) {
            const qint64 V = M(I, Rows - 1 - I);
            Step(V > Max, {QString::number(std::max(V, Max))});
            Max = std::max(V, Max);
        }
        Answer(QString::number(Max));
        Model.Caption = QString("Максимальный элемент на побочной диагонали это %1").arg(Max);
        break;
    }
    case TTask::CountBelowRowMean: {
        const int P = int(Number) - 1;
        qint64 Sum = 0;
        for (int C = 0; C < Cols; ++C)
            Sum += M(C, P);
        Model.Lines.push_back({{QString::number(Sum), QString::number(Cols),
                                QString::number(double(Sum) / Cols, 'f', 2)},
                               {false, false, false},
                               false});
        int Count = 0;
        for (int C = 0; C < Cols; ++C)
            for (int R = 0; R < Rows; ++R) {
                const bool Below = M(C, R) * Cols < Sum;
                Count += Below;
                Step(Below, {QString::number(Count)});
            }
        Answer(QString::number(Count));
        Model.Caption = QString("Матрица содержит %1 элементов меньших\nсреднего арифметического "
                                "выбранной строки")
                            .arg(Count);
        break;
    }
    case TTask::Transpose:
        for (int C = 0; C < Cols; ++C)
            for (int R = 0; R < Rows; ++R)
                Model.Lines.push_back({{QString::number(M(C, R))}, {false}, false});
        break;
    case TTask::MinDiagonalColumn: {
        qint64 Best = M(0, 0);
        int Column = 0;
        for (int I = 0; I < Cols; ++I) {
            const bool Smaller = M(I, I) < Best;
            if (Smaller) {
                Best = M(I, I);
                Column = I;
            }
            Step(Smaller, {QString::number(Best), QString::number(Column + 1)});
        }
        Answer(QString::number(Column + 1));
        Model.Caption =
            QString("Минимальный элемент главной диагонали находится в %1 столбце").arg(Column + 1);
        break;
    }
    }
    return Model;
}

// A wrong value for a field: the other outcome, or a number one more.
QString WrongFor(const QString &Right, bool Outcome)
{
    if (Outcome)
        return Right == "да" ? "нет" : "да";
    QString Plain = Right;
    return QString::number(Plain.replace(',', '.').toDouble() + 1, 'f',
                           Right.contains(',') ? 2 : 0);
}

// How the scripted student answers.
enum class TStudent { Right, WrongTwice, Mix };

// The words of a count of steps after «из».
QString StepsWord(int Count)
{
    return Count % 10 == 1 && Count % 100 != 11 ? "шага" : "шагов";
}

} // namespace

Q_DECLARE_METATYPE(TStudent)

class PracticeTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    QDialog *Window() const { return Started->Window->findChild<QDialog *>("PracticeWindow"); }
    bool Shown() const { return Window() && Window()->isVisible(); }
    QString Said() const { return Window()->findChild<QLabel *>("PracticeSaid")->text(); }
    TPracticeEdit *Focused() const
    {
        return qobject_cast<TPracticeEdit *>(QApplication::focusWidget());
    }

    // Creates the grid, pastes the cells into it, chooses the task and, for a task that needs a
    // number, presses Solve and types it.
    void Prepare(TTask Task, const TGridCells &Cells, const QString &Number = {})
    {
        UI->Create(QString::number(Cells.front().size()), QString::number(Cells.size()));
        QStringList Lines;
        for (const QStringList &Row : Cells)
            Lines.push_back(Row.join('\t'));
        QApplication::clipboard()->setText(Lines.join('\n'));
        UI->ClickCell(0, 0);
        UI->Key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(UI->ChooseTask(ItemIndexOf(Task)));
        if (!Number.isEmpty()) {
            UI->Solve();
            UI->FocusAndType(UI->Edit("Edit3"), Number);
        }
    }

    // Ctrl+F9 on the main window, and the practice window in front with the keys.
    void StartPractice()
    {
        UI->Key(Qt::Key_F9, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([this] { return Shown(); }));
        QApplication::setActiveWindow(Window());
        QVERIFY(QTest::qWaitFor([this] { return Window()->isActiveWindow(); }));
        ExpectInsideTheScreen();
    }

    // Inside the screen, whatever its size and scale.
    void ExpectInsideTheScreen()
    {
        const QRect Screen = Window()->screen()->availableGeometry();
        QVERIFY2(Screen.contains(Window()->frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(Window()->frameGeometry().x())
                                .arg(Window()->frameGeometry().y())
                                .arg(Window()->frameGeometry().width())
                                .arg(Window()->frameGeometry().height())));
    }

    // As a click on the main window brings it to the front.
    void MainWindowInFront()
    {
        QApplication::setActiveWindow(Started->Window.get());
        QVERIFY(QTest::qWaitForWindowActive(Started->Window.get()));
    }

    // A key to the practice window's focused control.
    void Key(Qt::Key K, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), K, Modifiers);
        QCoreApplication::processEvents();
    }

    // Types Text into the focused field in place of what it holds, a key per character.
    void Fill(const QString &Text)
    {
        QWidget *Field = QApplication::focusWidget();
        QVERIFY(Field);
        QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Field, Qt::Key_Backspace);
        for (const QChar C : Text) {
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
            QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
            QApplication::sendEvent(Field, &Press);
            QApplication::sendEvent(Field, &Release);
        }
        QCoreApplication::processEvents();
    }

    // The fields of a line, one after the other with Tab, then Enter.
    void Answer(const QStringList &Values)
    {
        for (int I = 0; I < Values.size(); ++I) {
            if (I > 0)
                Key(Qt::Key_Tab);
            Fill(Values[I]);
        }
        Key(Qt::Key_Return);
    }

    // An outcome as a student types it: a key of its own, in turns д/н and Y/N.
    static QString Typed(const QString &Value, bool Outcome, int Line)
    {
        if (!Outcome)
            return Value;
        if (Line % 2)
            return Value == "да" ? "Y" : "n";
        return Value == "да" ? "д" : "н";
    }

    QStringList Values(const TModelLine &Line, bool Right, int Index) const
    {
        QStringList Result;
        for (int F = 0; F < Line.Right.size(); ++F)
            Result.push_back(Typed(Right ? Line.Right[F] : WrongFor(Line.Right[F], Line.Outcome[F]),
                                   Line.Outcome[F], Index));
        return Result;
    }

    void ExpectAnswerHidden()
    {
        QVERIFY(!UI->Label("Output")->isVisible());
        // The grid shows the current line's cell, never an answer's marks.
        for (int C = 0; C < UI->Grid()->ColCount(); ++C)
            for (int R = 0; R < UI->Grid()->RowCount(); ++R)
                QVERIFY((UI->Grid()->MarksAt(C, R) &
                         (TStringGrid::mkCorner | TStringGrid::mkFrame)) == 0);
    }

private slots:
    void initTestCase() { Application->Initialize("ui_practice_tests"); }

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

    void aStudentWorksEachTaskOut_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<TGridCells>("Cells");
        QTest::addColumn<QString>("Number");
        QTest::addColumn<TStudent>("Student");
        const struct
        {
            const char *Name;
            TGridCells Cells;
            const char *X;
            const char *Row;
        } Fixtures[] = {
            {"3 x 3 with equal maxima", EqualMaxima, "4", "2"},
            {"4 x 4 with a negative minimum", NegativeMinimum, "0", "2"},
            {"1 x 1", OneElement, "5", "1"},
            {"9 x 9 with the 32-bit extremes", NineWithExtremes(), "2147483646", "5"},
        };
        const struct
        {
            const char *Name;
            TStudent Student;
        } Students[] = {{"right", TStudent::Right},
                        {"wrong twice", TStudent::WrongTwice},
                        {"mix", TStudent::Mix}};
        for (const auto &Fixture : Fixtures)
            for (const auto &Student : Students)
                for (const TTask Task : AllTasks) {
                    const char *Number = Task == TTask::CountGreater        ? Fixture.X
                                         : Task == TTask::CountBelowRowMean ? Fixture.Row
                                                                            : "";
                    QTest::addRow("task %d, %s, %s", ItemIndexOf(Task), Fixture.Name, Student.Name)
                        << Task << Fixture.Cells << QString(Number) << Student.Student;
                }
    }
    void aStudentWorksEachTaskOut()
    {
        QFETCH(TTask, Task);
        QFETCH(TGridCells, Cells);
        QFETCH(QString, Number);
        QFETCH(TStudent, Student);
        Prepare(Task, Cells, Number);
        StartPractice();
        const TModel Model = ModelOf(Task, Cells, Number.toLongLong());
        int Steps = 0, RightFirst = 0, Hints = 0;
        QString AnswerWord;
        for (int L = 0; L < Model.Lines.size(); ++L) {
            const TModelLine &Line = Model.Lines[L];
            ExpectAnswerHidden();
            QVERIFY2(Focused(), qPrintable(QString("line %1 has the keys").arg(L + 1)));
            const int Pattern = Student == TStudent::Right        ? 0
                                : Student == TStudent::WrongTwice ? 3
                                                                  : L % 3;
            bool First = false;
            switch (Pattern) {
            case 0: // right at once
                Answer(Values(Line, true, L));
                First = true;
                break;
            case 1: // every field wrong, then right: a hint for each
                Answer(Values(Line, false, L));
                QVERIFY2(Said().startsWith("Неверно."), qPrintable(Said()));
                QVERIFY(Focused() && Focused()->Wrong());
                Answer(Values(Line, true, L));
                Hints += int(Line.Right.size());
                break;
            case 2: // help with the first field, then right
                Key(Qt::Key_F1);
                // Nothing was tried: the hint alone.
                QVERIFY2(!Said().isEmpty() && !Said().startsWith("Неверно."), qPrintable(Said()));
                Answer(Values(Line, true, L));
                Hints += 1;
                break;
            case 3: // wrong twice: the hint, then the right value shown
                Answer(Values(Line, false, L));
                QVERIFY2(Said().startsWith("Неверно."), qPrintable(Said()));
                Answer(Values(Line, false, L));
                QVERIFY2(!Said().startsWith("Неверно."), qPrintable(Said()));
                Hints += int(Line.Right.size());
                break;
            }
            if (Line.Answer) {
                AnswerWord = Pattern == 0   ? "верно"
                             : Pattern == 3 ? "неверно"
                                            : "верно с подсказкой";
                continue;
            }
            ++Steps;
            RightFirst += First;
        }
        QString Summary = QString("Верно с первой попытки: %1 из %2 %3. Подсказок: %4.")
                              .arg(RightFirst)
                              .arg(Steps)
                              .arg(StepsWord(Steps))
                              .arg(Hints);
        if (!AnswerWord.isEmpty())
            Summary += QString(" Ответ: %1.").arg(AnswerWord);
        QVERIFY2(Said().endsWith(Summary), qPrintable(Said() + " / " + Summary));
        // The main window shows the answer as Solve or Find would, with its marks.
        QVERIFY(UI->Label("Output")->isVisible());
        if (Task == TTask::Transpose) {
            for (int C = 0; C < Cells.front().size(); ++C)
                for (int R = 0; R < Cells.size(); ++R)
                    QCOMPARE(UI->CellText(R, C), QString::number(Cells[R][C].toLongLong()));
            return;
        }
        QCOMPARE(UI->Output(), Model.Caption);
        QVERIFY(Started->Window->Result().Holds());
        // «Ход решения» opens on it.
        MainWindowInFront();
        UI->Key(Qt::Key_F9);
        auto *Trace = Started->Window->findChild<QDialog *>("TraceWindow");
        QVERIFY(Trace && Trace->isVisible());
    }

    // No element to visit: only the count is asked for.
    void anEmptyMatrixAsksOnlyForTheCount()
    {
        UI->Create("0", "2");
        QVERIFY(UI->ChooseTask(ItemIndexOf(TTask::CountGreater)));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "5");
        StartPractice();
        QCOMPARE(Window()->findChildren<TPracticeEdit *>().size(), 1);
        Answer({"0"});
        QCOMPARE(Said(),
                 QString("Верно с первой попытки: 0 из 0 шагов. Подсказок: 0. Ответ: верно."));
        QCOMPARE(UI->Output(), QString("Матрица содержит 0 элементов больших введенному с формы"));
    }

    // The table is the matrix turned round: as many columns as the grid has rows.
    void theTranspositionIsTypedIntoTheTurnedShape()
    {
        Prepare(TTask::Transpose, {{"1", "2"}, {"3", "4"}, {"5", "6"}});
        StartPractice();
        QSet<int> Lefts, Tops;
        const auto Fields = Window()->findChildren<TPracticeEdit *>();
        for (const TPracticeEdit *Field : Fields) {
            const QPoint At = Field->mapTo(Window(), QPoint());
            Lefts.insert(At.x());
            Tops.insert(At.y());
        }
        QCOMPARE(Fields.size(), 6);
        QCOMPARE(Lefts.size(), 3);
        QCOMPARE(Tops.size(), 2);
        QCOMPARE(Focused()->accessibleName(), QString("строка 1, столбец 1"));
    }

    void anEditMakesThePracticeStale_data()
    {
        QTest::addColumn<QString>("Change");
        for (const char *Change : {"cell edited", "create", "another task", "transposition"})
            QTest::newRow(Change) << QString(Change);
    }
    void anEditMakesThePracticeStale()
    {
        QFETCH(QString, Change);
        const TTask Task =
            Change == "transposition" ? TTask::Transpose : TTask::MaxSecondaryDiagonal;
        Prepare(Task, EqualMaxima);
        StartPractice();
        Answer(Task == TTask::Transpose ? QStringList{"4"} : QStringList{"н", "5"});
        MainWindowInFront();
        if (Change == "cell edited") {
            UI->ClickCell(1, 1);
            UI->Type("9");
            UI->Key(Qt::Key_Return);
        } else if (Change == "create") {
            UI->Click(UI->Button("Button1"));
        } else if (Change == "another task") {
            QVERIFY(UI->ChooseTask(ItemIndexOf(TTask::MinDiagonalColumn)));
        } else {
            UI->Solve();
        }
        auto *Stale = Window()->findChild<QLabel *>("PracticeStale");
        QVERIFY(Stale->isVisible());
        QCOMPARE(Stale->text(), QString("Матрица изменилась."));
        QVERIFY(UI->Label("Output")->isVisible());
        for (TPracticeEdit *Field : Window()->findChildren<TPracticeEdit *>())
            QVERIFY(!Field->isEnabled());
        // Starting again works the task out on the grid as it is now.
        auto *Restart = Window()->findChild<QPushButton *>("PracticeRestart");
        QVERIFY(Restart->isVisible());
        if (Change == "another task")
            QVERIFY(UI->ChooseTask(ItemIndexOf(TTask::MaxSecondaryDiagonal)));
        QTest::mouseClick(Restart, Qt::LeftButton);
        QVERIFY(!Stale->isVisible());
        ExpectAnswerHidden();
    }

    // An answer shown meanwhile in the main window ends the practice on that answer, whether
    // «Решить» shows it or «Найти», which empties the result line first: the matrix is as it was.
    void anAnswerShownMeanwhileEndsThePractice_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<QString>("Number");
        QTest::newRow("Решить") << TTask::MaxSecondaryDiagonal << QString();
        QTest::newRow("Найти, x") << TTask::CountGreater << "4";
        QTest::newRow("Найти, row") << TTask::CountBelowRowMean << "2";
    }
    void anAnswerShownMeanwhileEndsThePractice()
    {
        QFETCH(TTask, Task);
        QFETCH(QString, Number);
        Prepare(Task, EqualMaxima, Number);
        StartPractice();
        ExpectAnswerHidden();
        MainWindowInFront();
        if (Number.isEmpty())
            UI->Solve();
        else
            UI->Find();
        auto *Stale = Window()->findChild<QLabel *>("PracticeStale");
        QVERIFY(Stale->isVisible());
        QCOMPARE(Stale->text(), QString("Ответ показан в главном окне."));
        for (TPracticeEdit *Field : Window()->findChildren<TPracticeEdit *>())
            QVERIFY(!Field->isEnabled());
        QVERIFY(Window()->findChild<QPushButton *>("PracticeRestart")->isVisible());
        // The main window shows that answer, with its marks.
        QVERIFY(UI->Label("Output")->isVisible());
        QCOMPARE(UI->Output(), ModelOf(Task, EqualMaxima, Number.toLongLong()).Caption);
        QVERIFY(Started->Window->Result().Holds());
        int Marked = 0;
        for (int C = 0; C < 3; ++C)
            for (int R = 0; R < 3; ++R)
                Marked += (UI->Grid()->MarksAt(C, R) &
                           (TStringGrid::mkCorner | TStringGrid::mkFrame)) != 0;
        QVERIFY(Marked > 0);
    }

    // Started again from the window's own button or from Ctrl+F9 on the main window, the practice
    // is laid out as the first time, with the keys in its first field.
    void startingAgainLaysTheTableOutAsAtFirst_data()
    {
        QTest::addColumn<bool>("FromMainWindow");
        QTest::newRow("Начать заново") << false;
        QTest::newRow("Ctrl+F9") << true;
    }
    void startingAgainLaysTheTableOutAsAtFirst()
    {
        QFETCH(bool, FromMainWindow);
        Prepare(TTask::MaxSecondaryDiagonal, EqualMaxima);
        StartPractice();
        const QSize Size = Window()->size();
        QVERIFY(Focused());
        const QString First = Focused()->accessibleName();
        Answer({"н", "5"});
        MainWindowInFront();
        UI->ClickCell(0, 0);
        UI->Type("9");
        UI->Key(Qt::Key_Return);
        if (FromMainWindow)
            UI->Key(Qt::Key_F9, Qt::ControlModifier);
        QApplication::setActiveWindow(Window());
        QVERIFY(QTest::qWaitFor([this] { return Window()->isActiveWindow(); }));
        if (!FromMainWindow)
            QTest::mouseClick(Window()->findChild<QPushButton *>("PracticeRestart"),
                              Qt::LeftButton);
        QCoreApplication::processEvents();
        // The line that said it was stale keeps no room once it is hidden.
        QCOMPARE(Window()->size(), Size);
        ExpectInsideTheScreen();
        QVERIFY(Focused());
        QCOMPARE(Focused()->accessibleName(), First);
    }

    // A line checked shows its texts in the room its fields took: each line is checked in turn,
    // and the table as painted after it is the table before it (no row and no column moved) but
    // for that line and the next, which becomes current.
    void aCheckedLineKeepsItsRoom_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<TGridCells>("Cells");
        QTest::addColumn<QString>("Number");
        for (const TTask Task : AllTasks)
            QTest::addRow("task %d, 3 x 3", ItemIndexOf(Task))
                << Task << EqualMaxima
                << QString(Task == TTask::CountGreater        ? "4"
                           : Task == TTask::CountBelowRowMean ? "2"
                                                              : "");
        // Tests as wide as the 32-bit extremes make them.
        for (const TTask Task : {TTask::MaxSecondaryDiagonal, TTask::MinDiagonalColumn})
            QTest::addRow("task %d, 9 x 9 with the 32-bit extremes", ItemIndexOf(Task))
                << Task << NineWithExtremes() << QString();
    }
    void aCheckedLineKeepsItsRoom()
    {
        QFETCH(TTask, Task);
        QFETCH(TGridCells, Cells);
        QFETCH(QString, Number);
        Prepare(Task, Cells, Number);
        StartPractice();
        QWidget *Table = Window()->findChild<QWidget *>("PracticeTable");
        auto *Grid = qobject_cast<QGridLayout *>(Table->layout());
        QVERIFY(Grid);
        // The layout's row a field is in.
        const auto RowOf = [Grid, Table](QWidget *Field) {
            while (Field && Field->parentWidget() != Table)
                Field = Field->parentWidget();
            int Row = -1, Col = 0, Rows = 0, Cols = 0;
            if (const int At = Grid->indexOf(Field); At >= 0)
                Grid->getItemPosition(At, &Row, &Col, &Rows, &Cols);
            return Row;
        };
        const TModel Model = ModelOf(Task, Cells, Number.toLongLong());
        for (int L = 0; L < Model.Lines.size(); ++L) {
            QVERIFY(Focused());
            const int Current = RowOf(Focused());
            QList<QRect> Places;
            for (int R = 0; R < Grid->rowCount(); ++R)
                Places.push_back(Grid->cellRect(R, 0));
            const QImage Before = Table->grab().toImage();
            Answer(Values(Model.Lines[L], true, L));
            const int Next = Focused() ? RowOf(Focused()) : Current;
            const QImage After = Table->grab().toImage();
            // The line under the table may take a pixel more from its bottom once it says
            // something.
            QCOMPARE(After.width(), Before.width());
            const int Height = std::min(Before.height(), After.height());
            // From the line before's bottom to the line after the next one's top.
            const qreal Ratio = Before.devicePixelRatio();
            const int From = Current > 0 ? Places[Current - 1].bottom() + 1 : 0;
            const int To = Next + 1 < Places.size() ? Places[Next + 1].top() : Table->height();
            int Moved = -1;
            for (int Y = 0; Y < Height && Moved < 0; ++Y)
                if ((Y < int(From * Ratio) || Y >= int(std::ceil(To * Ratio))) &&
                    std::memcmp(Before.constScanLine(Y), After.constScanLine(Y),
                                std::size_t(Before.bytesPerLine())) != 0)
                    Moved = Y;
            QVERIFY2(Moved < 0, qPrintable(QString("line %1 checked: pixel row %2 changed, "
                                                   "outside %3..%4")
                                               .arg(L + 1)
                                               .arg(Moved)
                                               .arg(From)
                                               .arg(To)));
        }
    }

    // Closed before its end, the practice leaves the main window as it found it.
    void closingEarlyPutsTheResultBack()
    {
        Prepare(TTask::MaxSecondaryDiagonal, EqualMaxima);
        UI->Solve();
        const QString Caption = UI->Output();
        const auto Marks = [this] {
            QList<unsigned> All;
            for (int C = 0; C < 3; ++C)
                for (int R = 0; R < 3; ++R)
                    All.push_back(UI->Grid()->MarksAt(C, R));
            return All;
        };
        const QList<unsigned> Before = Marks();
        StartPractice();
        ExpectAnswerHidden();
        Answer({"н", "5"});
        Key(Qt::Key_Escape);
        QVERIFY(!Shown());
        QVERIFY(UI->Label("Output")->isVisible());
        QCOMPARE(UI->Output(), Caption);
        QVERIFY(Started->Window->Result().Holds());
        QCOMPARE(Marks(), Before);
    }

    // Each refusal is the box Solve or Find gives on the same grid, and no practice starts.
    void badInputGivesTheBoxOfSolveOrFind_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<TGridCells>("Cells");
        QTest::addColumn<QString>("Number");
        QTest::addColumn<QString>("Box");
        QTest::newRow("empty number")
            << TTask::CountGreater << EqualMaxima << QString() << "Поле не должно быть пустым";
        QTest::newRow("row out of range") << TTask::CountBelowRowMean << EqualMaxima << "4"
                                          << "Номер строки должен быть от 1 до 3";
        QTest::newRow("bad cell") << TTask::CountGreater << TGridCells{{"1", "x"}, {"2", "3"}}
                                  << "1"
                                  << "'x' is not a valid integer value.";
        QTest::newRow("not square") << TTask::MinDiagonalColumn << TGridCells{{"1", "2"}}
                                    << QString() << "Матрица должна быть квадратной";
        QTest::newRow("number too large") << TTask::CountGreater << EqualMaxima << "99999999999"
                                          << "'99999999999' is not a valid integer value.";
    }
    void badInputGivesTheBoxOfSolveOrFind()
    {
        QFETCH(TTask, Task);
        QFETCH(TGridCells, Cells);
        QFETCH(QString, Number);
        QFETCH(QString, Box);
        const bool NeedsNumber = Task == TTask::CountGreater || Task == TTask::CountBelowRowMean;
        Prepare(Task, Cells, Number);
        if (NeedsNumber && Number.isEmpty())
            UI->Solve();
        Started->Boxes.Take();
        UI->Key(Qt::Key_F9, Qt::ControlModifier);
        const std::vector<TShownBox> ByPractice = Started->Boxes.Take();
        QVERIFY(!Shown());
        if (NeedsNumber)
            UI->Find();
        else
            UI->Solve();
        const std::vector<TShownBox> BySolving = Started->Boxes.Take();
        QCOMPARE(ByPractice.size(), std::size_t{1});
        QCOMPARE(BySolving.size(), std::size_t{1});
        QCOMPARE(ByPractice[0].Text, Box);
        QCOMPARE(ByPractice[0].Text, BySolving[0].Text);
        QCOMPARE(ByPractice[0].Title, BySolving[0].Title);
        QCOMPARE(ByPractice[0].Icon, BySolving[0].Icon);
    }

    // Without a task no practice starts, and a box says why, as the other refusals do.
    void withoutATaskABoxSaysWhy()
    {
        UI->Create("2", "2");
        Started->Boxes.Take();
        UI->Key(Qt::Key_F9, Qt::ControlModifier);
        const std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QVERIFY(!Shown());
        QCOMPARE(Boxes.size(), std::size_t{1});
        QCOMPARE(Boxes[0].Text, QString("Задача не выбрана: проверять нечего."));
        QCOMPARE(Boxes[0].Icon, QMessageBox::NoIcon);
        QVERIFY(Boxes[0].Modal);
    }

    // The grid's menu has the entry, with its key.
    void theGridsMenuStartsAPractice()
    {
        Prepare(TTask::MaxSecondaryDiagonal, EqualMaxima);
        UI->ClickCell(0, 0);
        UI->Press("{Menu}");
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(Menu && QTest::qWaitForWindowExposed(Menu));
        QAction *Entry = nullptr;
        for (QAction *Action : Menu->actions())
            if (Action->text().remove(u'&') == "Проверить себя…")
                Entry = Action;
        QVERIFY(Entry);
        QCOMPARE(Entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
        Entry->trigger();
        Menu->close();
        QVERIFY(QTest::qWaitFor([this] { return Shown(); }));
    }

    // The words of the practice window's texts in its accessibility tree, those hidden or those
    // shown: what a tool reading the tree finds there.
    QStringList TreeWords(bool Hidden) const
    {
        QStringList Words;
        for (QAccessibleInterface *Node : TreeTexts())
            if (Node->state().invisible == Hidden)
                for (const QAccessible::Text Kind :
                     {QAccessible::Name, QAccessible::Description, QAccessible::Value})
                    if (const QString Said = Node->text(Kind); !Said.isEmpty())
                        Words.push_back(Said);
        return Words;
    }

    // The practice window's texts in its accessibility tree.
    std::vector<QAccessibleInterface *> TreeTexts() const
    {
        std::vector<QAccessibleInterface *> Texts;
        std::vector<QAccessibleInterface *> Left{QAccessible::queryAccessibleInterface(Window())};
        while (!Left.empty()) {
            QAccessibleInterface *Node = Left.back();
            Left.pop_back();
            if (!Node)
                continue;
            if (Node->role() == QAccessible::StaticText)
                Texts.push_back(Node);
            for (int I = 0; I < Node->childCount(); ++I)
                Left.push_back(Node->child(I));
        }
        return Texts;
    }

    // The answer's line and the mean's line keep their words out of the tree until they show.
    void theTreeHidesWhatThePracticeHides_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<QString>("Number");
        QTest::newRow("secondary diagonal") << TTask::MaxSecondaryDiagonal << QString();
        QTest::newRow("row mean") << TTask::CountBelowRowMean << "1";
        QTest::newRow("diagonal column") << TTask::MinDiagonalColumn << QString();
    }
    void theTreeHidesWhatThePracticeHides()
    {
        QFETCH(TTask, Task);
        QFETCH(QString, Number);
        Prepare(Task, {{"1", "5"}, {"3", "2"}}, Number);
        StartPractice();
        QCOMPARE(TreeWords(true), QStringList());
    }
    void theAnswerIsInTheTreeOnceShown()
    {
        const QString Caption = "Максимальный элемент на побочной диагонали это 7";
        Prepare(TTask::MaxSecondaryDiagonal, {{"7"}});
        StartPractice();
        Answer({"н", "7"});
        QVERIFY(!TreeWords(true).contains(Caption));
        QVERIFY(!TreeWords(false).contains(Caption));
        Answer({"7"});
        QVERIFY(TreeWords(false).contains(Caption));
    }

    // The shown texts of the practice window that label nothing, of three words or more: what a
    // screen reader (Orca) reads with the window each time it presents a notification in it, a
    // hint or the summary.
    QStringList UnrelatedTexts() const
    {
        QStringList Texts;
        for (QAccessibleInterface *Node : TreeTexts()) {
            const QString Name = Node->text(QAccessible::Name);
            if (!Node->state().invisible && Node->relations().isEmpty() &&
                Name.split(' ', Qt::SkipEmptyParts).size() >= 3)
                Texts.push_back(Name);
        }
        return Texts;
    }

    // A checked line's texts stay in the tree for a screen reader to go to, but as the labels of
    // the line's fields: they are not read again before each hint, the line after it, the summary.
    void theCheckedLinesAreNotReadWithEachHint_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<QString>("Number");
        QTest::newRow("count greater") << TTask::CountGreater << "0";
        QTest::newRow("secondary diagonal") << TTask::MaxSecondaryDiagonal << QString();
        QTest::newRow("row mean") << TTask::CountBelowRowMean << "1";
        QTest::newRow("diagonal column") << TTask::MinDiagonalColumn << QString();
    }
    void theCheckedLinesAreNotReadWithEachHint()
    {
        QFETCH(TTask, Task);
        QFETCH(QString, Number);
        Prepare(Task, {{"7", "-5"}, {"3", "2"}}, Number);
        StartPractice();
        const QStringList Before = TreeWords(false);
        // F1 twice on each field gives its hint and then its right value: every line is checked.
        auto *Practice = static_cast<TPracticeWindow *>(Window());
        for (int Presses = 0; !Practice->Over() && Presses < 100; ++Presses)
            Key(Qt::Key_F1);
        QVERIFY(Practice->Over());
        const QStringList After = TreeWords(false);
        QVERIFY2(After.size() > Before.size(), qPrintable(After.join(" | ")));
        const QStringList Unrelated = UnrelatedTexts();
        QVERIFY2(Unrelated.isEmpty(), qPrintable(Unrelated.join(" | ")));
    }

    void aPasteIsTakenWholeOrRefusedWithAWord_data()
    {
        QTest::addColumn<int>("Pasted");
        QTest::addColumn<bool>("Taken");
        QTest::addColumn<bool>("ByMenu");
        for (const bool ByMenu : {false, true}) {
            const char *Route = ByMenu ? "the field's menu" : "Ctrl+V";
            QTest::addRow("%s, past the line edit's own limit of 32 767", Route)
                << 40000 << true << ByMenu;
            QTest::addRow("%s, as long as a field takes", Route)
                << int{MaxEdited} << true << ByMenu;
            QTest::addRow("%s, longer", Route) << int{MaxEdited} + 1 << false << ByMenu;
        }
    }

    // A field takes a paste whole, as long as the program's other fields take one; a longer one
    // is refused with their word, and the field keeps its text. Nothing is cut, by the keys or
    // by the menu the field opens on Shift+F10.
    void aPasteIsTakenWholeOrRefusedWithAWord()
    {
        QFETCH(int, Pasted);
        QFETCH(bool, Taken);
        QFETCH(bool, ByMenu);
        Prepare(TTask::MaxSecondaryDiagonal, {{"7", "-5"}, {"3", "2"}});
        StartPractice();
        Key(Qt::Key_Tab);
        auto *Field = qobject_cast<TPracticeEdit *>(QApplication::focusWidget());
        QVERIFY(Field);
        QCOMPARE(Field->accessibleName(), QString("шаг 1, наибольший"));
        const QString Long(Pasted, u'9');
        if (ByMenu) {
            QVERIFY(PasteThroughTheFieldsOwnMenu(Field, Long));
        } else {
            QApplication::clipboard()->setText(Long);
            Key(Qt::Key_V, Qt::ControlModifier);
        }
        if (Taken) {
            QCOMPARE(Field->text().size(), Long.size());
            QCOMPARE(Started->Boxes.Take().size(), std::size_t{0});
            return;
        }
        // Said before the line edit takes any of it.
        const std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QCOMPARE(Boxes.size(), std::size_t{1});
        QCOMPARE(Boxes.front().Text,
                 QString("Вставка не сделана: текст в 65 537 знаков слишком длинный для "
                         "правки, правится не больше 65 536 знаков."));
        QCOMPARE(Field->text(), QString());
    }

    // Ctrl+C gives the table and the summary as tab-separated lines.
    void copyGivesTheTableAndTheSummary()
    {
        Prepare(TTask::MaxSecondaryDiagonal, {{"7"}});
        StartPractice();
        Answer({"н", "7"});
        Answer({"7"});
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("Шаг\tСтолбец\tСтрока\tЗначение\tПроверка\tВыполнено\tНаибольший\n"
                         "1\t1\t1\t7\t7 > 7\tнет\t7\n"
                         "Максимальный элемент на побочной диагонали это 7\n"
                         "Верно с первой попытки: 1 из 1 шага. Подсказок: 0. Ответ: верно.\n"));
    }

    // The mark is a shape that stands out from the field's ground in every palette.
    void aWrongFieldIsMarked_data()
    {
        QTest::addColumn<QString>("Palette");
        for (const char *Palette : {"default", "dark", "high contrast"})
            QTest::newRow(Palette) << QString(Palette);
    }
    void aWrongFieldIsMarked()
    {
        QFETCH(QString, Palette);
        const TStyleKept Kept;
        if (Palette == "dark") {
            QApplication::setStyle("Fusion");
            Started->Window->setPalette(DarkPalette());
        } else if (Palette == "high contrast") {
            Started->Window->setPalette(HighContrastPalette());
        }
        Prepare(TTask::MaxSecondaryDiagonal, EqualMaxima);
        StartPractice();
        TPracticeEdit *Field = Focused();
        QVERIFY(Field);
        Fill("д");
        const QImage Before = Field->grab().toImage();
        Key(Qt::Key_Return);
        QVERIFY(Field->Wrong());
        QCOMPARE(Field->text(), QString("да"));
        QCOMPARE(Field->accessibleName(), QString("шаг 1, выполнено, неверно"));
        const QImage After = Field->grab().toImage();
        QCOMPARE(After.size(), Before.size());
        const QColor Ground = Field->palette().color(QPalette::Base);
        // The notch in the top-right corner, where no text is.
        const qreal Ratio = After.devicePixelRatio();
        const QRect Corner = QRect(Field->width() - 9, 2, 6, 3).translated(0, 0);
        int Seen = 0;
        for (int Y = int(Corner.top() * Ratio); Y < int(Corner.bottom() * Ratio); ++Y)
            for (int X = int(Corner.left() * Ratio); X < int(Corner.right() * Ratio); ++X) {
                QVERIFY(Contrast(Before.pixel(X, Y), Ground.rgb()) < 1.5);
                Seen += Contrast(After.pixel(X, Y), Ground.rgb()) >= 3;
            }
        QVERIFY2(Seen > 0, "the notch is seen");
        // A hint under the table, which does not give the value.
        QCOMPARE(Said(), QString("Неверно. Сравните 5 с наибольшим до этого шага."));
        // The second try gives the right value with its reason.
        Fill("д");
        Key(Qt::Key_Return);
        QCOMPARE(Said(), QString("5 > 5 — нет, наибольший остаётся 5."));
        QVERIFY(!Field->Wrong());
    }
};

QTEST_MAIN(PracticeTest)
#include "PracticeTest.moc"
