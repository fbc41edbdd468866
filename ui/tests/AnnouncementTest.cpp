// What the window announces to a screen reader, heard in the process itself: accessibility is
// active and a recording update handler takes every event the bridge would (speech-run.sh gives
// it a bus). Each notification is recorded as it shows, with its name and description, as a
// screen reader reads them then. What the real screen reader says is checked by the tests under
// a real X server (app/tests/a11y).

#include "platform/widgets/Application.h"
#include "platform/widgets/StringGrid.h"
#include "testing/FormDriver.h"
#include "ui/Unit1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <memory>
#include <vector>

namespace {

// A notification as a screen reader takes it when it shows.
struct TNotification
{
    QString Name, Description;
};
std::vector<TNotification> Notifications;
// Focus reports on a cell of a table: the table and the cell's name.
struct TCellFocus
{
    const QObject *Table;
    QString Cell;
};
std::vector<TCellFocus> CellFoci;

void Record(QAccessibleEvent *Event)
{
    QAccessibleInterface *Source = Event->accessibleInterface();
    if (!Source)
        return;
    if (Event->type() == QAccessible::ObjectShow && Source->role() == QAccessible::Notification)
        Notifications.push_back(
            {Source->text(QAccessible::Name), Source->text(QAccessible::Description)});
    if (Event->type() == QAccessible::Focus && Source->role() == QAccessible::Cell)
        CellFoci.push_back({Event->object(), Source->text(QAccessible::Name)});
}

QStringList Said()
{
    QStringList Names;
    for (const TNotification &Note : Notifications)
        Names << Note.Name;
    return Names;
}

} // namespace

class AnnouncementTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    // What Keys announce.
    QStringList Announced(const QString &Keys)
    {
        Notifications.clear();
        UI->Press(Keys);
        QTest::qWait(50);
        return Said();
    }

    // What the window's announcers say now, as a screen reader asks them, sorted.
    QStringList AnnouncedNames() const
    {
        QStringList Names;
        for (QWidget *Announcer : Started->Window->findChildren<QWidget *>("qt_announcer"))
            Names << QAccessible::queryAccessibleInterface(Announcer)->text(QAccessible::Name);
        Names.sort();
        return Names;
    }

private slots:
    void initTestCase()
    {
        Application->Initialize("ui_announcement_tests");
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
    }

    void init()
    {
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
        UI = &Started->UI;
        Notifications.clear();
        CellFoci.clear();
        QAccessible::installUpdateHandler(Record);
    }

    void cleanup()
    {
        QAccessible::installUpdateHandler(nullptr);
        Started.reset();
    }

    // Once, in the name alone: a description would be read again after it.
    void aResultIsAnnouncedOnceWithAShortWorking()
    {
        UI->Create("3", "3");
        UI->FillGrid({{"5", "7", "9"}, {"1", "2", "3"}, {"4", "6", "8"}});
        QVERIFY(UI->ChooseTask(1));
        Notifications.clear();
        UI->Solve();
        QTest::qWait(50);
        QCOMPARE(Notifications.size(), std::size_t{1});
        QCOMPARE(Notifications[0].Name, QString("Максимальный элемент на побочной диагонали это 9. "
                                                "Сравнено элементов побочной диагонали: 3, "
                                                "наибольший: 9."));
        QCOMPARE(Notifications[0].Description, QString());
    }

    // A busy screen reader asks for the words as the notification arrives and again when it
    // comes to speak them: they stay, read or not, until a later announcement has shown, and
    // that earlier one stays a while longer, for a reader still behind.
    void anAnnouncementStaysReadableForALateReader()
    {
        UI->Create("2", "2");
        UI->ClickCell(0, 0);
        QCOMPARE(Announced("{Ctrl+C}"), QStringList{"Скопировано: 1 ячейка."});
        QCOMPARE(AnnouncedNames(), QStringList{"Скопировано: 1 ячейка."});
        QTest::qWait(3000);
        QCOMPARE(AnnouncedNames(), QStringList{"Скопировано: 1 ячейка."});
        QCOMPARE(Announced("{Shift+Right}{Ctrl+C}"), QStringList{"Скопировано: 2 ячейки."});
        QCOMPARE(AnnouncedNames(),
                 (QStringList{"Скопировано: 1 ячейка.", "Скопировано: 2 ячейки."}));
    }

    // Each window here takes seconds to start on a bare X server: one window for the table.
    void copySaysHowManyCellsItCopied()
    {
        const struct
        {
            const char *Name, *Keys, *Said;
        } Cases[] = {
            {"one", "{Ctrl+C}", "Скопировано: 1 ячейка."},
            {"two", "{Shift+Right}{Ctrl+C}", "Скопировано: 2 ячейки."},
            {"six", "{Shift+Right}{Shift+Right}{Shift+Down}{Ctrl+C}", "Скопировано: 6 ячеек."},
            {"all nine", "{Ctrl+A}{Ctrl+C}", "Скопировано: 9 ячеек."},
        };
        UI->Create("3", "3");
        for (const auto &Case : Cases) {
            UI->ClickCell(0, 0);
            QVERIFY2(Announced(Case.Keys) == QStringList{Case.Said}, Case.Name);
        }
    }

    // A key that does nothing now says so in a box, as the other refusals do; the box is read
    // as it opens, so nothing announces it a second time.
    void theWorkingsAndTheTracesKeysWithoutAResultSaySo()
    {
        UI->Create("2", "2");
        Started->Boxes.Take();
        for (const QString Key : {"{F9}", "{Shift+F1}"}) {
            QCOMPARE(Announced(Key), QStringList());
            const std::vector<TShownBox> Boxes = Started->Boxes.Take();
            QCOMPARE(Boxes.size(), std::size_t{1});
            QCOMPARE(Boxes[0].Text, QString("Нет результата."));
            QCOMPARE(Boxes[0].Icon, QMessageBox::NoIcon);
            QVERIFY(Boxes[0].Modal);
        }
        QVERIFY(!Started->Window->findChild<QDialog *>("TraceWindow") ||
                !Started->Window->findChild<QDialog *>("TraceWindow")->isVisible());
    }

    // The open list says its items and the closed box its text: nothing says the task again.
    // On the closed box, the keys' choice is said.
    void aTaskPickedFromTheOpenListIsNotAnnouncedAgain()
    {
        UI->Create("2", "2");
        Notifications.clear();
        QVERIFY(UI->ChooseTask(1));
        QTest::qWait(50);
        QCOMPARE(Said(), QStringList());
        UI->Tasks()->setFocus();
        QCOMPARE(Announced("{Down}"), QStringList{UI->Tasks()->itemText(2)});
    }

    // The number field and «Найти» are said to appear when they do; a second «Решить», with
    // them shown already, asks for the number again, and after another task they appear again.
    void theNumberFieldIsSaidToAppearOnlyWhenItDoes()
    {
        const QString Row = "Введите номер строки:";
        const QString Appeared = " Появились поле для числа и кнопка «Найти».";
        UI->Create("2", "2");
        QVERIFY(UI->ChooseTask(2));
        const struct
        {
            const char *Name;
            QString Said;
        } Solves[] = {{"first", Row + Appeared}, {"second", Row}, {"third", Row}};
        for (const auto &Solve : Solves) {
            Notifications.clear();
            UI->Solve();
            QTest::qWait(50);
            QVERIFY2(Said() == QStringList{Solve.Said},
                     qPrintable(Solve.Name + QString(": ") + Said().join(" | ")));
        }
        QVERIFY(UI->ChooseTask(1));
        QVERIFY(UI->ChooseTask(0));
        Notifications.clear();
        UI->Solve();
        QTest::qWait(50);
        QCOMPARE(Said(), QStringList{"Введите число:" + Appeared});
    }

    // An answer shown during a practice is heard, and then that it ended the practice: for
    // «Найти», which empties the result line first, as for «Решить». One window for the table.
    void anAnswerShownDuringAPracticeIsHeardAsEndingIt()
    {
        const struct
        {
            const char *Name;
            int Task;
            const char *Number;
            const char *Result;
        } Cases[] = {
            {"Решить", 1, "",
             "Максимальный элемент на побочной диагонали это 9. Сравнено элементов побочной "
             "диагонали: 3, наибольший: 9."},
            {"Найти", 0, "4",
             "Матрица содержит 5 элементов больших введенному с формы. Элементов больше 4: 5."},
        };
        UI->Create("3", "3");
        UI->FillGrid({{"5", "7", "9"}, {"1", "2", "3"}, {"4", "6", "8"}});
        for (const auto &Case : Cases) {
            QVERIFY(UI->ChooseTask(Case.Task));
            if (*Case.Number) {
                UI->Solve();
                UI->FocusAndType(UI->Edit("Edit3"), Case.Number);
            }
            UI->Press("{Ctrl+F9}");
            auto *Practice = Started->Window->findChild<QDialog *>("PracticeWindow");
            QVERIFY(Practice);
            QVERIFY(QTest::qWaitForWindowExposed(Practice));
            Notifications.clear();
            if (*Case.Number)
                UI->Find();
            else
                UI->Solve();
            QTest::qWait(50);
            QVERIFY2(Said() == (QStringList{Case.Result, "Ответ показан в главном окне."}),
                     qPrintable(Case.Name + QString(": ") + Said().join(" | ")));
            Practice->close();
        }
    }

    // The trace opens saying its current line: a focus report on the line's first cell.
    void theTraceSaysItsLineAsItOpens()
    {
        UI->Create("3", "3");
        UI->FillGrid({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        QVERIFY(UI->ChooseTask(2));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "2");
        UI->Find();
        CellFoci.clear();
        UI->Press("{F9}");
        auto *Trace = Started->Window->findChild<QDialog *>("TraceWindow");
        QVERIFY(Trace);
        QVERIFY(QTest::qWaitForWindowExposed(Trace));
        QApplication::setActiveWindow(Trace);
        auto *Table = Trace->findChild<QTableView *>("TraceTable");
        QTRY_VERIFY(Table->hasFocus());
        QTRY_VERIFY(!CellFoci.empty());
        QCOMPARE(CellFoci.back().Table, Table);
        QCOMPARE(CellFoci.back().Cell,
                 QString("Строка 2: сумма 15, количество 3, среднее арифметическое 15 / 3 = 5"));
        Trace->close();
    }
};

QTEST_MAIN(AnnouncementTest)
#include "AnnouncementTest.moc"
