// What a screen reader is told, heard in the process itself: accessibility is active and a
// recording update handler takes every event the bridge would (speech-run.sh gives it a bus). The
// real screen reader is heard by the tests under a real X server (app/tests/a11y).

#include "matrix/Tasks.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"
#include "testing/FormDriver.h"
#include "ui/Unit1.h"
#include "ui/VariantDialog.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What the recording handler has heard: each event's kind and object.
struct THeard
{
    QAccessible::Event Type;
    const QObject *Object;
};
std::vector<THeard> Heard;

// What the announcements said, in order.
QStringList Said;

void Record(QAccessibleEvent *Event)
{
    Heard.push_back({Event->type(), Event->object()});
    if (Event->type() == QAccessible::ObjectShow && Event->object() &&
        Event->object()->objectName() == QLatin1String("qt_announcer"))
        Said << static_cast<QWidget *>(Event->object())->accessibleName();
}

// Marks in Said where a box opens and closes.
class TBoxMarks : public QObject
{
public:
    TBoxMarks() { qApp->installEventFilter(this); }
    ~TBoxMarks() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (qobject_cast<QMessageBox *>(Watched) && !Event->spontaneous()) {
            if (Event->type() == QEvent::Show)
                Said << "[box]";
            else if (Event->type() == QEvent::Hide)
                Said << "[closed]";
        }
        return false;
    }
};

// What was announced since the last look, starting with Start, once the handlers have ended.
QStringList SaidOf(const QString &Start)
{
    QTest::qWait(300);
    QStringList Of;
    for (const QString &Text : std::exchange(Said, {}))
        if (Text.startsWith(Start))
            Of << Text;
    return Of;
}

// What was announced since the last look, of what was done to the grid's cells.
QStringList SaidOfCells()
{
    QCoreApplication::processEvents();
    QStringList Of;
    for (const QString &Text : std::exchange(Said, {}))
        for (const char *Done : {"Вставлено", "Удалено", "Отменено", "Повторено"})
            if (Text.startsWith(QString::fromUtf8(Done)))
                Of << Text;
    return Of;
}

// Another user of the process's update handler, which passes every event on to the one before it.
QAccessible::UpdateHandler BeforeOther = nullptr;
int OtherHeard = 0;
void Other(QAccessibleEvent *Event)
{
    ++OtherHeard;
    if (BeforeOther)
        BeforeOther(Event);
}

bool IsTextReport(QAccessible::Event Type)
{
    return Type == QAccessible::TextCaretMoved || Type == QAccessible::TextSelectionChanged ||
           Type == QAccessible::TextInserted || Type == QAccessible::TextRemoved ||
           Type == QAccessible::TextUpdated;
}

int TextReportsOn(const QObject *Object)
{
    int Count = 0;
    for (const THeard &Event : Heard)
        Count += Event.Object == Object && IsTextReport(Event.Type);
    return Count;
}

// The kinds of what was heard of Object, in order.
QString HeardOf(const QObject *Object)
{
    QStringList Kinds;
    for (const THeard &Event : Heard)
        if (Event.Object == Object)
            Kinds << QString::number(Event.Type, 16);
    return Kinds.join(u' ');
}

// Whether Object's focus was heard of, and nothing of its text before that.
bool FocusReportedFirst(const QObject *Object)
{
    const auto Focus = std::find_if(Heard.begin(), Heard.end(), [Object](const THeard &E) {
        return E.Object == Object && E.Type == QAccessible::Focus;
    });
    return Focus != Heard.end() && std::none_of(Heard.begin(), Focus, [Object](const THeard &E) {
               return E.Object == Object && IsTextReport(E.Type);
           });
}

// The update handler installed now, left installed.
QAccessible::UpdateHandler Installed()
{
    const QAccessible::UpdateHandler Now = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(Now);
    return Now;
}

} // namespace

class SpeechTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    // Ctrl+F9 on the main window, and the practice window in front with the keys.
    void StartPractice()
    {
        UI->Key(Qt::Key_F9, Qt::ControlModifier);
        auto *Practice = Started->Window->findChild<QDialog *>("PracticeWindow");
        QVERIFY(Practice);
        QTRY_VERIFY(Practice->isVisible());
        QApplication::setActiveWindow(Practice);
        QTRY_VERIFY(Practice->isActiveWindow());
    }

    // Opens the editor of a grid's cell as a double click would, and returns it.
    static QLineEdit *OpenEditor(TStringGrid *Grid, int Col, int Row)
    {
        static_cast<QAbstractItemView *>(Grid)->edit(Grid->model()->index(Row, Col));
        return Grid->viewport()->findChild<QLineEdit *>();
    }

private slots:
    void initTestCase()
    {
        Application->Initialize("ui_speech_tests");
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
    }

    void init()
    {
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
        UI = &Started->UI;
        Heard.clear();
        Said.clear();
        QAccessible::installUpdateHandler(Record);
    }

    void cleanup()
    {
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{0});
        Started.reset();
    }

    // Tab into a field that holds a text selects it all. A screen reader that hears of the
    // selection before the focus says the text, and then the field and the text again; the
    // field left says nothing of losing its selection either.
    void tabIntoAFieldWithATextReportsItsFocusFirst()
    {
        UI->Edit("Edit1")->setText("3");
        UI->Edit("Edit2")->setText("4");
        const auto Move = [&](TEdit *From, TEdit *To, Qt::KeyboardModifiers Modifiers) {
            QTRY_VERIFY(From->hasFocus());
            Heard.clear();
            QTest::keyClick(From, Qt::Key_Tab, Modifiers);
            QVERIFY(To->hasFocus());
            QVERIFY(To->hasSelectedText());
            QVERIFY2(FocusReportedFirst(To), qPrintable(HeardOf(To)));
            QVERIFY2(TextReportsOn(From) == 0, qPrintable(HeardOf(From)));
        };
        UI->Click(UI->Edit("Edit1"));
        Move(UI->Edit("Edit1"), UI->Edit("Edit2"), Qt::NoModifier);
        Move(UI->Edit("Edit2"), UI->Edit("Edit1"), Qt::ShiftModifier);
        // The text typed then is reported as ever.
        Heard.clear();
        UI->Type("5");
        QVERIFY(TextReportsOn(UI->Edit("Edit1")) > 0);
    }

    // The variant dialog opens with its first field's text selected: reported before the field
    // has the focus, that was said before the dialog itself.
    void theVariantDialogReportsItsFirstFieldsFocusBeforeItsSelection()
    {
        Heard.clear();
        TVariantDialog Dialog(TVariantDialog::TTexts(), Started->Window.get());
        auto *Variant = Dialog.findChild<QLineEdit *>("VariantEdit");
        QVERIFY(Variant);
        Dialog.show();
        QApplication::setActiveWindow(&Dialog);
        QTRY_VERIFY(Variant->hasFocus());
        QCoreApplication::processEvents();
        QVERIFY(Variant->hasSelectedText());
        QVERIFY2(FocusReportedFirst(Variant), qPrintable(HeardOf(Variant)));
        Dialog.reject();
    }

    void aHandlerInstalledWhileAnEditorOpensStays()
    {
        UI->Create("2", "2");
        OpenEditor(UI->Grid(), 0, 0);
        OtherHeard = 0;
        BeforeOther = QAccessible::installUpdateHandler(Other);
        QCoreApplication::processEvents();
        QVERIFY(Installed() == Other);
        // It still hears everything, and passes it on.
        Heard.clear();
        UI->Press("5");
        QVERIFY(OtherHeard > 0);
        QVERIFY(!Heard.empty());
    }

    void editorsOpenedInTwoGridsAtOnceAreBothHeld()
    {
        UI->Create("2", "2");
        TStringGrid Second;
        Second.resize(100, 100);
        Second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Second));
        Started->Window->activateWindow();
        QTRY_VERIFY(UI->Grid()->hasFocus());
        // In one turn of the event loop: an editor in the other window's grid, which does not
        // get the focus, and then one in the window's, which does.
        QLineEdit *Other = OpenEditor(&Second, 0, 0);
        QLineEdit *Own = OpenEditor(UI->Grid(), 0, 0);
        QVERIFY(Own && Other);
        QVERIFY(Own->hasFocus() && !Other->hasFocus());
        Heard.clear();
        Other->setText("34");
        QCOMPARE(TextReportsOn(Other), 0);
        Own->setText("12");
        QVERIFY(TextReportsOn(Own) > 0);
        QCoreApplication::processEvents();
        QVERIFY(Installed() == Record);
        // Once the loop has run, it reports its text again.
        Other->setText("3");
        QVERIFY(TextReportsOn(Other) > 0);
    }

    // Only cells that can be seen are counted, and a change of none says so.
    void undoAndRedoSayOnlyWhatCanBeSeen()
    {
        UI->Create("3", "3");
        QApplication::clipboard()->setText("1\t2\n3\t4\n");
        UI->ClickCell(1, 1);
        UI->Press("{Ctrl+V}");
        QCOMPARE(SaidOfCells(), QStringList{"Вставлено: изменено ячеек: 4."});
        UI->Create("2", "2");
        UI->ClickCell(0, 0);
        UI->Press("{Ctrl+Z}");
        QCOMPARE(SaidOfCells(), QStringList{"Отменено: строка 2, столбец 2: пусто."});
        UI->Press("{Ctrl+Y}");
        QCOMPARE(SaidOfCells(), QStringList{"Повторено: строка 2, столбец 2: 1."});
        UI->Create("1", "1");
        UI->ClickCell(0, 0);
        UI->Press("{Ctrl+Z}");
        QCOMPARE(SaidOfCells(), QStringList());
        UI->Press("{Del}");
        QCOMPARE(SaidOfCells(), QStringList{"Удалено: ничего не изменилось."});
    }

    // A result shown over a current one is said alone: the old one's going out of date, asked
    // for by the same line in the same handler, is not said first.
    void aResultShownOverAnotherIsSaidAlone()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"1", "2"}, {"3", "4"}});
        QVERIFY(UI->ChooseTask(0));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "2");
        UI->Find();
        const QStringList First = SaidOf("Матрица содержит");
        QCOMPARE(First.size(), 1);
        QVERIFY(
            First.front().startsWith("Матрица содержит 2 элементов больших введенному с формы"));
        Said.clear();
        UI->Find();
        QCOMPARE(SaidOf(""), First);
    }

    // What a handler asks to be said before it opens a box is said once the box has closed,
    // not over it.
    void nothingIsSaidWhileABoxIsOpen()
    {
        TBoxMarks Marks;
        Announce(UI->Button("Button1"), "Сказано");
        ShowMessage("Окно");
        QCOMPARE(SaidOf(""), (QStringList{"[box]", "[closed]", "Сказано"}));
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{1});
    }

    // The task list opens for a screen reader's own actions for it, and for no other.
    void onlyTheListsOwnActionsOpenIt()
    {
        UI->Create("2", "2");
        TComboBox *List = UI->Tasks();
        QAccessibleInterface *Interface = QAccessible::queryAccessibleInterface(List);
        QVERIFY(Interface && Interface->actionInterface());
        QAccessibleActionInterface *Actions = Interface->actionInterface();
        Actions->doAction(QAccessibleActionInterface::setFocusAction());
        QCoreApplication::processEvents();
        QVERIFY(!List->view()->isVisible());
        QVERIFY(List->hasFocus());
        for (const QString &Opening : {QAccessibleActionInterface::showMenuAction(),
                                       QAccessibleActionInterface::pressAction()}) {
            Actions->doAction(Opening);
            QTRY_VERIFY(List->view()->isVisible());
            List->hidePopup();
            QTRY_VERIFY(!List->view()->isVisible());
        }
    }
    void tabToAPracticeFieldReportsItsFocusFirst_data()
    {
        QTest::addColumn<int>("Task");
        QTest::addColumn<QString>("Number");
        QTest::addColumn<int>("Fields");
        QTest::addRow("a step's outcome and the largest")
            << ItemIndexOf(TTask::MaxSecondaryDiagonal) << QString() << 2;
        QTest::addRow("a step's outcome, the smallest and its column")
            << ItemIndexOf(TTask::MinDiagonalColumn) << QString() << 3;
        QTest::addRow("a mean's sum, count and mean")
            << ItemIndexOf(TTask::CountBelowRowMean) << QString("1") << 3;
    }

    // Tab and Shift+Tab between the first line's fields: each field the focus comes to reports
    // the focus before any move of its caret. A screen reader that hears of a caret move in an
    // object that has the focus takes it as the new focus without a word, and then ignores the
    // report of the focus: the student would not hear which field they are in.
    void tabToAPracticeFieldReportsItsFocusFirst()
    {
        QFETCH(int, Task);
        QFETCH(QString, Number);
        QFETCH(int, Fields);
        UI->Create("3", "3");
        UI->FillGrid({{"5", "2", "7"}, {"4", "9", "0"}, {"1", "8", "6"}});
        QVERIFY(UI->ChooseTask(Task));
        if (!Number.isEmpty()) {
            UI->Solve();
            UI->FocusAndType(UI->Edit("Edit3"), Number);
        }
        StartPractice();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        const auto Move = [&](Qt::KeyboardModifiers Modifiers) {
            QWidget *From = QApplication::focusWidget();
            Heard.clear();
            QTest::keyClick(From, Qt::Key_Tab, Modifiers);
            QCoreApplication::processEvents();
            QWidget *To = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit *>(To) && To != From);
            QVERIFY2(FocusReportedFirst(To), qPrintable(To->accessibleName() + ": " + HeardOf(To)));
        };
        for (int Field = 1; Field < Fields; ++Field)
            Move(Qt::NoModifier);
        Move(Qt::ShiftModifier);
    }
    // A practice line checked right says what it shows now, once, in the words of its columns;
    // a wrong one only its hint, and the answer only the summary and the result.
    void aPracticeLineCheckedRightSaysItsWords()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"5", "2"}, {"9", "0"}});
        QVERIFY(UI->ChooseTask(ItemIndexOf(TTask::MaxSecondaryDiagonal)));
        StartPractice();
        if (QTest::currentTestFailed())
            return;
        const auto Line = [](const QStringList &Typed) {
            for (int I = 0; I < Typed.size(); ++I) {
                if (I > 0)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClicks(QApplication::focusWidget(), Typed[I]);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        Said.clear();
        // The secondary diagonal from the bottom-left: 9, then 2.
        Line({"n", "9"});
        QCOMPARE(SaidOf(""), QStringList{"шаг 1, 9 > 9: нет, выполнено: нет, наибольший 9."});
        Line({"y", "2"});
        QCOMPARE(SaidOf(""), QStringList{"Неверно. Сравните 2 с наибольшим до этого шага."});
        Line({"n", "9"});
        QCOMPARE(SaidOf(""), QStringList{"шаг 2, 2 > 9: нет, выполнено: нет, наибольший 9."});
        Line({"9"});
        const QStringList End = SaidOf("");
        QVERIFY2(End.size() == 2 && End.front().startsWith("Верно с первой попытки"),
                 qPrintable(End.join(" | ")));
    }

    // A right value is said after the name of the field it is for: by then the keys may have
    // gone on to another field, which a screen reader has named. A hint asked for before any
    // try is no «Неверно.», on the screen or for a screen reader.
    void aPracticeHelpSaysWhichFieldItIsFor_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QList<int>>("Keys");
        QTest::addColumn<QString>("Spoken");
        QTest::addColumn<QString>("Shown");
        QTest::addColumn<QString>("FocusedName");
        const QString CellValue = "Сюда идёт элемент из столбца 1, строки 1: 5.";
        const QString CellHint = "Сюда идёт элемент матрицы из столбца 1, строки 1.";
        const QString StepValue = "9 > 9 — нет, наибольший остаётся 9.";
        const QString StepHint = "Сравните 9 с наибольшим до этого шага.";
        QTest::newRow("a cell's value by F1 after a wrong try")
            << TTask::Transpose << "7" << QList<int>{Qt::Key_Return, Qt::Key_F1}
            << "строка 1, столбец 1: " + CellValue << CellValue << "строка 1, столбец 2";
        QTest::newRow("a cell's hint by F1 before a try")
            << TTask::Transpose << "" << QList<int>{Qt::Key_F1} << CellHint << CellHint
            << "строка 1, столбец 1";
        QTest::newRow("a cell's hint after a wrong try")
            << TTask::Transpose << "7" << QList<int>{Qt::Key_Return} << "Неверно. " + CellHint
            << "Неверно. " + CellHint << "строка 1, столбец 1, неверно";
        QTest::newRow("a step's value by Enter after two wrong tries")
            << TTask::MaxSecondaryDiagonal << "y" << QList<int>{Qt::Key_Return, Qt::Key_Return}
            << "шаг 1, выполнено: " + StepValue << StepValue << "шаг 1, наибольший";
        QTest::newRow("a step's value by F1 after a wrong try")
            << TTask::MaxSecondaryDiagonal << "y" << QList<int>{Qt::Key_Return, Qt::Key_F1}
            << "шаг 1, выполнено: " + StepValue << StepValue << "шаг 1, наибольший";
        QTest::newRow("a step's hint by F1 before a try")
            << TTask::MaxSecondaryDiagonal << "" << QList<int>{Qt::Key_F1} << StepHint << StepHint
            << "шаг 1, выполнено";
    }
    void aPracticeHelpSaysWhichFieldItIsFor()
    {
        QFETCH(TTask, Task);
        QFETCH(QString, Typed);
        QFETCH(QList<int>, Keys);
        QFETCH(QString, Spoken);
        QFETCH(QString, Shown);
        QFETCH(QString, FocusedName);
        UI->Create("2", "2");
        UI->FillGrid({{"5", "2"}, {"9", "0"}});
        QVERIFY(UI->ChooseTask(ItemIndexOf(Task)));
        StartPractice();
        if (QTest::currentTestFailed())
            return;
        QTest::keyClicks(QApplication::focusWidget(), Typed);
        for (int I = 0; I < Keys.size(); ++I) {
            if (I + 1 == Keys.size())
                SaidOf("");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(Keys[I]));
        }
        QCOMPARE(SaidOf(""), QStringList{Spoken});
        auto *Practice = Started->Window->findChild<QDialog *>("PracticeWindow");
        QCOMPARE(Practice->findChild<QLabel *>("PracticeSaid")->text(), Shown);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->accessibleName(), FocusedName);
    }
};

QTEST_MAIN(SpeechTest)
#include "SpeechTest.moc"
