// A class's work on the real window: a variant filled from the grid's menu or Ctrl+R.

#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "ui/Unit1.h"
#include "ui/VariantDialog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

using TCellRows = QList<QStringList>;

// Variant 17 of a 3 x 3 matrix in -99..99, row by row, as the generator's rule gives it.
const TCellRows Variant17 = {{"-36", "12", "-82"}, {"-22", "-23", "-98"}, {"-62", "97", "-60"}};

// Runs Steps on the variant dialog once it is open and active, from inside its own loop.
void OnTheDialog(const std::function<void(TVariantDialog &)> &Steps)
{
    auto *Timer = new QTimer;
    Timer->setInterval(10);
    QObject::connect(Timer, &QTimer::timeout, [Timer, Steps] {
        auto *Dialog = qobject_cast<TVariantDialog *>(QApplication::activeModalWidget());
        if (!Dialog || !Dialog->isVisible())
            return;
        Timer->stop();
        Timer->deleteLater();
        Steps(*Dialog);
    });
    Timer->start();
}

QLineEdit *Field(TVariantDialog &Dialog, const char *Name)
{
    return Dialog.findChild<QLineEdit *>(Name);
}

void Retype(QLineEdit *Edit, const QString &Text)
{
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Delete);
    QTest::keyClicks(Edit, Text);
}

QPushButton *ButtonOf(TVariantDialog &Dialog, const QString &Text)
{
    for (auto *Button : Dialog.findChildren<QPushButton *>())
        if (Button->text() == Text)
            return Button;
    return nullptr;
}

} // namespace

class ClassworkTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    TCellRows Cells(int Cols, int Rows) const
    {
        TCellRows Shown;
        for (int R = 0; R < Rows; ++R) {
            Shown.append(QStringList());
            for (int C = 0; C < Cols; ++C)
                Shown.back().append(UI->CellText(C, R));
        }
        return Shown;
    }

    // Fills in the dialog and presses «Заполнить».
    static void FillIn(const QString &Variant, const QString &From, const QString &To)
    {
        OnTheDialog([=](TVariantDialog &Dialog) {
            Retype(Field(Dialog, "VariantEdit"), Variant);
            Retype(Field(Dialog, "FromEdit"), From);
            Retype(Field(Dialog, "ToEdit"), To);
            QTest::mouseClick(ButtonOf(Dialog, "Заполнить"), Qt::LeftButton);
        });
    }

private slots:
    void initTestCase() { Application->Initialize("ui_classwork_window_tests"); }

    void init()
    {
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
        UI = &Started->UI;
    }

    void cleanup() { Started.reset(); }

    void ctrlROnTheGridFillsAVariantAsOneUndoStep()
    {
        UI->Create("3", "3");
        UI->FillGrid({{"1", "", "x"}});
        FillIn("17", "-99", "99");
        UI->Press("{Ctrl+R}");
        QCOMPARE(Cells(3, 3), Variant17);
        Started->Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Started->Window.get()));
        QVERIFY(UI->Grid()->hasFocus());
        UI->Press("{Ctrl+Z}");
        QCOMPARE(Cells(3, 3), (TCellRows{{"1", "", "x"}, {"", "", ""}, {"", "", ""}}));
        UI->Press("{Ctrl+Y}");
        QCOMPARE(Cells(3, 3), Variant17);
        QVERIFY(Started->Boxes.Take().empty());
    }

    void theGridsMenuOffersTheFillWithItsKey()
    {
        UI->Create("3", "3");
        auto *Action = Started->Window->findChild<QAction *>("VariantAction");
        QVERIFY(Action);
        QVERIFY(UI->Grid()->actions().contains(Action));
        QCOMPARE(Action->text().remove(u'&'), QString("Заполнить вариант…"));
        QCOMPARE(Action->shortcut(), QKeySequence("Ctrl+R"));
        FillIn("17", "-99", "99");
        Action->trigger();
        QCOMPARE(Cells(3, 3), Variant17);
    }

    // The same numbers wherever the grid is filled from: only the shown cells, and cells
    // outside them keep their texts.
    void onlyTheShownCellsAreFilled()
    {
        UI->Create("3", "3");
        FillIn("17", "-99", "99");
        UI->Press("{Ctrl+R}");
        UI->Create("2", "1");
        FillIn("5", "0", "1");
        UI->Press("{Ctrl+R}");
        QCOMPARE(Cells(2, 1), (TCellRows{{"0", "1"}}));
        UI->Create("3", "3");
        QCOMPARE(Cells(3, 3), (TCellRows{{"0", "1", "-82"}, Variant17[1], Variant17[2]}));
    }

    // What `kvelt2 --variant 17 --cols 3 --rows 3` starts the window with.
    void theCommandLinesVariantIsCreatedAndFilledAsOneStep()
    {
        Started->Window->StartWithVariant(3, 3, {17, -99, 99});
        QCOMPARE(UI->Edit("Edit1")->text(), QString("3"));
        QCOMPARE(UI->Edit("Edit2")->text(), QString("3"));
        QVERIFY(UI->Grid()->isVisible() && UI->Tasks()->isVisible());
        QCOMPARE(UI->Grid()->size(), UI->GridSizeFor(3, 3));
        QCOMPARE(Cells(3, 3), Variant17);
        QString Variant;
        OnTheDialog([&](TVariantDialog &Dialog) {
            Variant = Field(Dialog, "VariantEdit")->text();
            Dialog.reject();
        });
        UI->Press("{Ctrl+R}");
        QCOMPARE(Variant, QString("17"));
        UI->Press("{Ctrl+Z}");
        QCOMPARE(Cells(3, 3), (TCellRows{{"", "", ""}, {"", "", ""}, {"", "", ""}}));
    }

    // The same answers as the answer key prints for variant 17 with --x 0 --row 2 (its tests
    // work them out by hand).
    void theWindowAnswersVariant17AsTheKeyDoes()
    {
        Started->Window->StartWithVariant(3, 3, {17, -99, 99});
        QVERIFY(UI->ChooseTask(0));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "0");
        UI->Find();
        QCOMPARE(UI->Output(), QString("Матрица содержит 2 элементов больших введенному с формы"));
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        QCOMPARE(UI->Output(), QString("Максимальный элемент на побочной диагонали это -23"));
        QVERIFY(UI->ChooseTask(2));
        UI->Solve();
        UI->Click(UI->Edit("Edit3"));
        UI->Key(Qt::Key_End);
        UI->Key(Qt::Key_Backspace);
        UI->Type("2");
        UI->Find();
        QCOMPARE(UI->Output(), QString("Матрица содержит 4 элементов меньших\nсреднего "
                                       "арифметического выбранной строки"));
        QVERIFY(UI->ChooseTask(4));
        UI->Solve();
        QCOMPARE(UI->Output(),
                 QString("Минимальный элемент главной диагонали находится в 3 столбце"));
        QVERIFY(UI->ChooseTask(3));
        UI->Solve();
        QCOMPARE(Cells(3, 3),
                 (TCellRows{{"-36", "-22", "-62"}, {"12", "-23", "97"}, {"-82", "-98", "-60"}}));
        QVERIFY(Started->Boxes.Take().empty());
    }

    void theDialogRemembersWhatItWasGiven()
    {
        UI->Create("2", "2");
        FillIn("3", "10", "20");
        UI->Press("{Ctrl+R}");
        QString Variant, From, To;
        OnTheDialog([&](TVariantDialog &Dialog) {
            Variant = Field(Dialog, "VariantEdit")->text();
            From = Field(Dialog, "FromEdit")->text();
            To = Field(Dialog, "ToEdit")->text();
            Dialog.reject();
        });
        UI->Press("{Ctrl+R}");
        QCOMPARE(QStringList({Variant, From, To}), QStringList({"3", "10", "20"}));
    }

    void theDialogStartsWithTheFirstVariantAndTheDefaultRange()
    {
        UI->Create("2", "2");
        QString Variant, From, To;
        OnTheDialog([&](TVariantDialog &Dialog) {
            Variant = Field(Dialog, "VariantEdit")->text();
            From = Field(Dialog, "FromEdit")->text();
            To = Field(Dialog, "ToEdit")->text();
            QTest::mouseClick(ButtonOf(Dialog, "Отмена"), Qt::LeftButton);
        });
        UI->Press("{Ctrl+R}");
        QCOMPARE(QStringList({Variant, From, To}), QStringList({"1", "-99", "99"}));
        QCOMPARE(Cells(2, 2), (TCellRows{{"", ""}, {"", ""}}));
    }

    void badInputIsSaidAndChangesNothing_data()
    {
        QTest::addColumn<QString>("Variant");
        QTest::addColumn<QString>("From");
        QTest::addColumn<QString>("To");
        QTest::addColumn<QString>("Message");
        QTest::addColumn<QString>("FocusOn");
        const QString BadNumber = "Номер варианта должен быть целым числом от 1 до 9999.";
        const QString BadBounds =
            "Границы диапазона должны быть целыми числами от -2147483648 до 2147483647.";
        QTest::newRow("variant 0") << "0"
                                   << "-99"
                                   << "99" << BadNumber << "VariantEdit";
        QTest::newRow("no variant") << ""
                                    << "-99"
                                    << "99" << BadNumber << "VariantEdit";
        QTest::newRow("a bound past 32 bits") << "4"
                                              << "-99"
                                              << "2147483648" << BadBounds << "FromEdit";
        QTest::newRow("the wrong way round") << "4"
                                             << "9"
                                             << "1"
                                             << "Начало диапазона (9) больше его конца (1)."
                                             << "FromEdit";
    }

    void badInputIsSaidAndChangesNothing()
    {
        QFETCH(QString, Variant);
        QFETCH(QString, From);
        QFETCH(QString, To);
        QFETCH(QString, Message);
        QFETCH(QString, FocusOn);
        UI->Create("2", "2");
        UI->FillGrid({{"1", "2"}, {"3", ""}});
        bool StillOpen = false;
        QString Focused;
        OnTheDialog([&](TVariantDialog &Dialog) {
            Retype(Field(Dialog, "VariantEdit"), Variant);
            Retype(Field(Dialog, "FromEdit"), From);
            Retype(Field(Dialog, "ToEdit"), To);
            QTest::mouseClick(ButtonOf(Dialog, "Заполнить"), Qt::LeftButton);
            StillOpen = Dialog.isVisible();
            QWidget *Focus = Dialog.focusWidget();
            Focused = Focus ? Focus->objectName() : QString("none");
            Dialog.reject();
        });
        UI->Press("{Ctrl+R}");
        const std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QCOMPARE(Boxes.size(), std::size_t{1});
        QCOMPARE(Boxes.front().Text, Message);
        QVERIFY(StillOpen);
        QCOMPARE(Focused, FocusOn);
        QCOMPARE(Cells(2, 2), (TCellRows{{"1", "2"}, {"3", ""}}));
        // The last step is still the last cell typed.
        UI->Press("{Ctrl+Z}");
        QCOMPARE(Cells(2, 2), (TCellRows{{"1", "2"}, {"", ""}}));
    }
};

QTEST_MAIN(ClassworkTest)
#include "ClassworkTest.moc"
