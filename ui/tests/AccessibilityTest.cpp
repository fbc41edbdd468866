// What the window gives a screen reader and a keyboard-only user, as the accessibility
// interfaces report it on the real main window: the grid's name, its cells' words and places,
// the open editor's name, the boxes' spoken texts beside the texts they show, and the working
// reached with Shift+F1 or the grid's menu. What the real screen reader hears is checked by the
// program's tests under a real X server (app/tests/a11y).

#include "platform/widgets/Accessibility.h"

#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A box as a screen reader has it: what it shows and what is spoken for it.
struct TSpokenBox
{
    QString Shown;       // the box's text
    QString LabelShown;  // the text its label shows, where the label shows
    QString LabelSpoken; // the label's accessible name
    QString Description; // the box's accessible description
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    bool InView = false; // the text is in the scrolling view
};

// Records the first box that Action shows, as it is when it closes (the window's box closer
// closes it).
class TBoxRecorder : public QObject
{
public:
    std::optional<TSpokenBox> Seen;

protected:
    bool eventFilter(QObject *Object, QEvent *Event) override
    {
        auto *Box = qobject_cast<QMessageBox *>(Object);
        if (!Box || Event->type() != QEvent::Hide || Seen)
            return false;
        TSpokenBox Spoken;
        Spoken.Shown = Box->text();
        Spoken.Icon = Box->icon();
        Spoken.Description = Box->accessibleDescription();
        if (auto *Label = Box->findChild<QLabel *>("qt_msgbox_label");
            Label && !Label->isHidden()) {
            Spoken.LabelShown = Label->text();
            QAccessibleInterface *Interface = QAccessible::queryAccessibleInterface(Label);
            Spoken.LabelSpoken = Interface ? Interface->text(QAccessible::Name) : QString();
        }
        Spoken.InView = Box->findChild<QPlainTextEdit *>() != nullptr;
        Seen = Spoken;
        return false;
    }
};

std::optional<TSpokenBox> BoxDuring(const std::function<void()> &Action)
{
    TBoxRecorder Recorder;
    qApp->installEventFilter(&Recorder);
    Action();
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&Recorder);
    return Recorder.Seen;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    QAction *WorkingAction() const
    {
        return Started->Window->findChild<QAction *>("WorkingAction");
    }

    // A 3 x 3 matrix and the secondary diagonal's largest element: 9, in row 1, column 3.
    void SecondaryDiagonalAnswer()
    {
        UI->Create("3", "3");
        UI->FillGrid({{"5", "7", "9"}, {"1", "2", "3"}, {"4", "6", "8"}});
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        QVERIFY(UI->Output().endsWith(" 9"));
    }

    QAccessibleInterface *Cell(int Col, int Row) const
    {
        QAccessibleInterface *Grid = QAccessible::queryAccessibleInterface(UI->Grid());
        return Grid && Grid->tableInterface() ? Grid->tableInterface()->cellAt(Row, Col) : nullptr;
    }

private slots:
    void initTestCase() { Application->Initialize("ui_accessibility_tests"); }

    void init()
    {
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
        UI = &Started->UI;
    }

    void cleanup()
    {
        QToolTip::hideText();
        Started.reset();
    }

    void theGridHasANameThatNothingShows()
    {
        QAccessibleInterface *Grid = QAccessible::queryAccessibleInterface(UI->Grid());
        QVERIFY(Grid);
        QCOMPARE(Grid->text(QAccessible::Name), QString("Матрица"));
        QCOMPARE(Grid->role(), QAccessible::Table);
    }

    // A screen reader reads a closed list's chosen item from its text; the list keeps the
    // role, the actions and the child a drop-down list has.
    void theTaskListGivesItsChosenTaskAsItsText()
    {
        QAccessibleInterface *List = QAccessible::queryAccessibleInterface(UI->Tasks());
        QVERIFY(List);
        QCOMPARE(List->role(), QAccessible::ComboBox);
        QVERIFY(List->state().expandable);
        QVERIFY(List->actionInterface() && List->actionInterface()->actionNames().contains(
                                               QAccessibleActionInterface::showMenuAction()));
        QCOMPARE(List->childCount(), 1);
        QCOMPARE(List->child(0)->object(), UI->Tasks()->view());
        QCOMPARE(List->indexOfChild(List->child(0)), 0);
        for (const int Task : {0, 3, 4}) {
            QVERIFY(UI->ChooseTask(Task));
            const QString Chosen = UI->Tasks()->itemText(Task);
            QAccessibleTextInterface *Text = List->textInterface();
            QVERIFY(Text);
            QCOMPARE(Text->text(0, Text->characterCount()), Chosen);
            QCOMPARE(List->text(QAccessible::Value), Chosen);
        }
    }

    void cellsSayTheirMarksThenTheirPlace()
    {
        SecondaryDiagonalAnswer();
        QVERIFY(Cell(2, 0) && Cell(0, 0) && Cell(1, 1) && Cell(2, 2));
        QCOMPARE(Cell(2, 0)->text(QAccessible::Name),
                 QString("9, побочная диагональ, ответ: наибольший"));
        QCOMPARE(Cell(1, 1)->text(QAccessible::Name), QString("2, побочная диагональ"));
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name), QString("5"));
        QCOMPARE(Cell(2, 0)->text(QAccessible::Description), QString("строка 1, столбец 3"));
        QCOMPARE(Cell(2, 2)->text(QAccessible::Description), QString("строка 3, столбец 3"));
        // A changed cell ends the result, and the words go with its marks.
        UI->ClickCell(0, 0);
        UI->Press("6{Return}");
        QCOMPARE(Cell(2, 0)->text(QAccessible::Name), QString("9"));
        QCOMPARE(Cell(1, 1)->text(QAccessible::Name), QString("2"));
    }

    // Every cell's name starts with its value: an empty one says so, and one a result marked
    // says the 0 it counted as, so that no value sounds like its neighbour's.
    void emptyCellsAreNeverSilent()
    {
        UI->Create("3", "3");
        UI->FillGrid({{"5", "", ""}, {"", "-2", "3"}, {"-4", "6", ""}});
        QCOMPARE(Cell(1, 0)->text(QAccessible::Name), QString("пусто"));
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name), QString("5"));
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        QVERIFY(UI->Output().endsWith(" 0"));
        // The diagonal -4, -2 and the empty cell: the answer is the 0 it counts as.
        QCOMPARE(Cell(2, 0)->text(QAccessible::Name),
                 QString("0, побочная диагональ, ответ: наибольший"));
        QCOMPARE(Cell(1, 1)->text(QAccessible::Name), QString("-2, побочная диагональ"));
        QCOMPARE(Cell(1, 0)->text(QAccessible::Name), QString("пусто"));
        QCOMPARE(Cell(2, 2)->text(QAccessible::Name), QString("пусто"));
        QCOMPARE(Cell(2, 0)->text(QAccessible::Description), QString("строка 1, столбец 3"));
        // Spaces alone are no number and not empty either: they are counted.
        for (const auto &[Spaces, Said] :
             {std::pair{" ", "1 пробел"}, std::pair{"   ", "3 пробела"},
              std::pair{"      ", "6 пробелов"}}) {
            UI->Grid()->Cells().SetCell(0, 2, Spaces);
            QCOMPARE(Cell(0, 2)->text(QAccessible::Name), QString(Said));
        }
    }

    // Spaces around a value are said after it, as speech says nothing for them and a space
    // after a number is what makes it no number; the grid still shows the text as it is.
    void spacesAroundAValueAreSaidAfterIt_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Said");
        QTest::newRow("a number alone") << "7"
                                        << "7";
        QTest::newRow("a space after") << "7 "
                                       << "7, пробел в конце";
        QTest::newRow("a space before") << " 8"
                                        << "8, пробел в начале";
        QTest::newRow("one either side") << " 9 "
                                         << "9, пробел в начале, пробел в конце";
        QTest::newRow("several either side") << "  -5   "
                                             << "-5, 2 пробела в начале, 3 пробела в конце";
        QTest::newRow("five after") << "12     "
                                    << "12, 5 пробелов в конце";
        QTest::newRow("spaces inside") << "1 2"
                                       << "1 2";
        QTest::newRow("inside and after") << "1 2 "
                                          << "1 2, пробел в конце";
        QTest::newRow("a word") << "abc "
                                << "abc, пробел в конце";
    }

    void spacesAroundAValueAreSaidAfterIt()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, Said);
        UI->Create("2", "1");
        UI->FillGrid({{Typed, "1"}});
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name), Said);
        QCOMPARE(Cell(0, 0)->text(QAccessible::Description), QString("строка 1, столбец 1"));
        QCOMPARE(UI->CellText(0, 0), Typed);
        QCOMPARE(UI->Grid()->model()->index(0, 0).data().toString(), Typed);
        QCOMPARE(Cell(1, 0)->text(QAccessible::Name), QString("1"));
    }

    // A tab splits a paste into cells, so no cell holds one; the spaces at the tab are said.
    void spacesAtAPastedTabAreSaidInBothCells()
    {
        UI->Create("2", "1");
        UI->ClickCell(0, 0);
        QApplication::clipboard()->setText(" 7\t8 ");
        UI->Press("{Ctrl+V}");
        QCOMPARE(UI->CellText(0, 0), QString(" 7"));
        QCOMPARE(UI->CellText(1, 0), QString("8 "));
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name), QString("7, пробел в начале"));
        QCOMPARE(Cell(1, 0)->text(QAccessible::Name), QString("8, пробел в конце"));
    }

    // A number after spaces is read, and marked; its spaces are still said.
    void aMarkedCellSaysItsSpaces()
    {
        UI->Create("1", "1");
        UI->FillGrid({{" 5"}});
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        QVERIFY(UI->Output().endsWith(" 5"));
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name),
                 QString("5, пробел в начале, побочная диагональ, ответ: наибольший"));
    }

    void countedCellsSayWhatTheyWereCountedFor()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"5", "1"}, {"7", "3"}});
        QVERIFY(UI->ChooseTask(0));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "4");
        UI->Find();
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name), QString("5, посчитан: больше 4"));
        QCOMPARE(Cell(0, 1)->text(QAccessible::Name), QString("7, посчитан: больше 4"));
        QCOMPARE(Cell(1, 0)->text(QAccessible::Name), QString("1"));
    }

    void anOpenEditorIsNamedWithItsCell()
    {
        UI->Create("3", "2");
        UI->ClickCell(1, 0);
        UI->Type("4");
        QWidget *Editor = QApplication::focusWidget();
        QVERIFY(Editor && Editor != UI->Grid());
        QCOMPARE(Editor->accessibleName(), QString("строка 1, столбец 2"));
        // Tab goes on editing in the next cell, whose editor says where it is.
        UI->Press("{Tab}");
        Editor = QApplication::focusWidget();
        QVERIFY(Editor && Editor != UI->Grid());
        QCOMPARE(Editor->accessibleName(), QString("строка 1, столбец 3"));
        UI->Press("{Return}");
    }

    // A screen reader builds a field's selected text from its runs of attributes: the whole
    // text is one run, asked for at any offset in it or at its end, so that none of it is lost.
    void aFieldsTextIsOneRunOfAttributes_data()
    {
        QTest::addColumn<QString>("Field"); // a field's name, or "" for the open cell
        QTest::addColumn<QString>("Text");
        QTest::newRow("columns") << "Edit1"
                                 << "4";
        QTest::newRow("rows, empty") << "Edit2"
                                     << "";
        QTest::newRow("number") << "Edit3"
                                << "17";
        QTest::newRow("open cell") << ""
                                   << "-36";
        QTest::newRow("open cell, empty") << ""
                                          << "";
    }

    void aFieldsTextIsOneRunOfAttributes()
    {
        QFETCH(QString, Field);
        QFETCH(QString, Text);
        QWidget *Edit = nullptr;
        if (Field.isEmpty()) {
            UI->Create("2", "2");
            UI->Grid()->Cells().SetCell(1, 0, Text.toStdString());
            UI->ClickCell(1, 0);
            UI->Press("{F2}");
            Edit = QApplication::focusWidget();
            QVERIFY(Edit && Edit != UI->Grid());
        } else {
            UI->Edit(qPrintable(Field))->setText(Text);
            Edit = UI->Edit(qPrintable(Field));
        }
        QAccessibleInterface *Interface = QAccessible::queryAccessibleInterface(Edit);
        QVERIFY(Interface && Interface->textInterface());
        QAccessibleTextInterface *Runs = Interface->textInterface();
        const int Count = static_cast<int>(Text.size());
        QCOMPARE(Runs->characterCount(), Count);
        for (int Offset = 0; Offset <= Count; ++Offset) {
            int Start = -2, End = -2;
            QCOMPARE(Runs->attributes(Offset, &Start, &End), QString());
            QCOMPARE(std::pair(Start, End), std::pair(0, Count));
        }
        for (const int Outside : {-1, Count + 1}) {
            int Start = -2, End = -2;
            QCOMPARE(Runs->attributes(Outside, &Start, &End), QString());
            QCOMPARE(std::pair(Start, End), std::pair(-1, -1));
        }
        if (Field.isEmpty())
            UI->Press("{Escape}");
    }

    // A cell says a long text by its beginning and its length, also while it is being edited;
    // the editor's own text is whole, to be read character by character.
    void aLongCellIsSpokenByItsBeginningAndLength_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Spoken");
        const QString Longest(40, u'1');
        QTest::newRow("40 digits") << Longest << Longest;
        QTest::newRow("41 digits") << QString(41, u'1') << "1111… (41 знак)";
        QTest::newRow("signed, with a word") << "x -" + QString(100, u'5') << "x -555… (101 знак)";
        QTest::newRow("as long as an editor takes")
            << "2914" + QString(MaxShown - 4, u'0') << "2914… (65 536 знаков)";
    }

    void aLongCellIsSpokenByItsBeginningAndLength()
    {
        QFETCH(QString, Text);
        QFETCH(QString, Spoken);
        UI->Create("2", "2");
        UI->Grid()->Cells().SetCell(1, 0, Text.toStdString());
        QVERIFY(Cell(1, 0));
        QCOMPARE(Cell(1, 0)->text(QAccessible::Name), Spoken);
        UI->ClickCell(1, 0);
        UI->Press("{F2}");
        QWidget *Editor = QApplication::focusWidget();
        QVERIFY(Editor && Editor != UI->Grid());
        QCOMPARE(Cell(1, 0)->text(QAccessible::Name), Spoken);
        QAccessibleInterface *Field = QAccessible::queryAccessibleInterface(Editor);
        QVERIFY(Field && Field->textInterface());
        QCOMPARE(Field->textInterface()->characterCount(), Text.size());
        QCOMPARE(Field->textInterface()->text(0, static_cast<int>(Text.size())), Text);
        UI->Press("{Escape}");
        QCOMPARE(UI->CellText(1, 0), Text);
    }

    void theNumberFieldSteersNothing()
    {
        QAccessibleInterface *Field = QAccessible::queryAccessibleInterface(UI->Edit("Edit3"));
        QVERIFY(Field);
        QVERIFY(Field->relations(QAccessible::Controlled).isEmpty());
    }

    void aBadCellsBoxSaysWhereTheCellIs()
    {
        UI->Create("3", "3");
        UI->FillGrid({{"1", "2", "x"}, {"", "", ""}, {"", "", ""}});
        QVERIFY(UI->ChooseTask(1));
        const std::optional<TSpokenBox> Box = BoxDuring([&] { UI->Solve(); });
        QVERIFY(Box);
        QCOMPARE(Box->Shown, QString("'x' is not a valid integer value."));
        QCOMPARE(Box->LabelShown, Box->Shown);
        QCOMPARE(Box->LabelSpoken,
                 QString("'x' is not a valid integer value. Ячейка: строка 1, столбец 3."));
        QCOMPARE(Box->Icon, QMessageBox::Critical);
    }

    // Speech says nothing for the spaces a bad cell's box quotes: the box says them after where
    // the cell is. What it shows is the message alone.
    void aBadCellsBoxSaysItsSpaces_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("After");
        QTest::newRow("a space after") << "7 "
                                       << " В ней: пробел в конце.";
        QTest::newRow("around a word") << " x  "
                                       << " В ней: пробел в начале, 2 пробела в конце.";
        QTest::newRow("spaces alone") << "   "
                                      << " В ней: 3 пробела.";
        QTest::newRow("spaces inside") << "7 8"
                                       << "";
    }

    void aBadCellsBoxSaysItsSpaces()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, After);
        UI->Create("1", "1");
        UI->FillGrid({{Typed}});
        QVERIFY(UI->ChooseTask(1));
        const std::optional<TSpokenBox> Box = BoxDuring([&] { UI->Solve(); });
        QVERIFY(Box);
        const QString Message = "'" + Typed + "' is not a valid integer value.";
        QCOMPARE(Box->Shown, Message);
        QCOMPARE(Box->LabelShown, Message);
        QCOMPARE(Box->LabelSpoken, Message + " Ячейка: строка 1, столбец 1." + After);
    }

    // The cell a reading stopped at says so after its text, as its frame shows it, until its
    // text changes.
    void aBadCellSaysItsValueIsInvalidUntilItChanges()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"1", ""}, {"", "12a"}});
        QVERIFY(UI->ChooseTask(1));
        QVERIFY(BoxDuring([&] { UI->Solve(); }));
        QCOMPARE(UI->Grid()->currentIndex().column(), 1);
        QCOMPARE(UI->Grid()->currentIndex().row(), 1);
        QCOMPARE(Cell(1, 1)->text(QAccessible::Name), QString("12a, недопустимое значение"));
        QCOMPARE(Cell(1, 1)->text(QAccessible::Description), QString("строка 2, столбец 2"));
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name), QString("1"));
        UI->ClickCell(1, 1);
        UI->Press("{F2}");
        QVERIFY(QApplication::focusWidget() != UI->Grid());
        QCOMPARE(Cell(1, 1)->text(QAccessible::Name), QString("12a, недопустимое значение"));
        UI->Press("{End}{Backspace}{Return}");
        QCOMPARE(UI->CellText(1, 1), QString("12"));
        QCOMPARE(Cell(1, 1)->text(QAccessible::Name), QString("12"));
    }

    // The box shows the message alone; a listener also hears which field it is about, and the
    // focus is back in that field once the box is closed.
    void aBadFieldsBoxSaysWhichField_data()
    {
        QTest::addColumn<QString>("Cols");
        QTest::addColumn<QString>("Rows");
        QTest::addColumn<QString>("Number"); // pasted into the number field, when given
        QTest::addColumn<QString>("Spoken");
        QTest::addColumn<QString>("Field");
        QTest::newRow("no columns")
            << ""
            << "3" << QString() << "'' is not a valid integer value. Поле «Столбцы»."
            << "Edit1";
        QTest::newRow("no rows") << "3"
                                 << "" << QString()
                                 << "'' is not a valid integer value. Поле «Строки»."
                                 << "Edit2";
        QTest::newRow("a bad number") << "2"
                                      << "2"
                                      << "x"
                                      << "'x' is not a valid integer value. Поле «Введите число»."
                                      << "Edit3";
    }

    void aBadFieldsBoxSaysWhichField()
    {
        QFETCH(QString, Cols);
        QFETCH(QString, Rows);
        QFETCH(QString, Number);
        QFETCH(QString, Spoken);
        QFETCH(QString, Field);
        UI->FocusAndType(UI->Edit("Edit1"), Cols);
        UI->FocusAndType(UI->Edit("Edit2"), Rows);
        std::optional<TSpokenBox> Box;
        if (Number.isEmpty()) {
            UI->Button("Button1")->setFocus();
            Box = BoxDuring([&] { UI->Press("{Space}"); });
        } else {
            UI->Click(UI->Button("Button1"));
            QVERIFY(UI->ChooseTask(0));
            UI->Solve();
            QVERIFY(PasteThroughTheContextMenu(UI->Edit("Edit3"), Number));
            UI->Button("Button3")->setFocus();
            Box = BoxDuring([&] { UI->Press("{Space}"); });
        }
        QVERIFY(Box);
        QCOMPARE(Box->Shown, Spoken.left(Spoken.indexOf(u'.') + 1));
        QCOMPARE(Box->LabelShown, Box->Shown);
        QCOMPARE(Box->LabelSpoken, Spoken);
        QCOMPARE(Box->Icon, QMessageBox::Critical);
        QCOMPARE(Started->Window->focusWidget(),
                 static_cast<QWidget *>(UI->Edit(qPrintable(Field))));
    }

    // A NUL character (pasted) would end a text where it crosses to a screen reader: the cell,
    // its open editor and the box about it give it as the symbol for null, one character for
    // one, with all that follows it.
    void aNulCharacterIsGivenWithWhatFollowsIt()
    {
        const QString WithNul = QStringLiteral("5") + QChar(0) + QStringLiteral("7");
        const QString Given = QStringLiteral("5\u24007");
        UI->Create("2", "2");
        QApplication::clipboard()->setText(WithNul);
        UI->Press("{Ctrl+V}");
        QCOMPARE(UI->CellText(0, 0), WithNul);
        QVERIFY(Cell(0, 0));
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name), Given);
        QCOMPARE(SpokenCellChanges("Вставлено", {{0, 0, "", WithNul.toStdString()}},
                                   &TCellChange::After),
                 QString("Вставлено: строка 1, столбец 1: 5\u24007."));

        UI->Press("{F2}");
        QWidget *Editor = QApplication::focusWidget();
        QVERIFY(Editor && Editor != UI->Grid());
        QAccessibleInterface *Field = QAccessible::queryAccessibleInterface(Editor);
        QVERIFY(Field && Field->textInterface());
        QAccessibleTextInterface *Text = Field->textInterface();
        QCOMPARE(Text->characterCount(), 3);
        QCOMPARE(Text->text(0, Text->characterCount()), Given);
        QCOMPARE(Text->text(1, 2), QString(u'\u2400'));
        int Start = -1, End = -1;
        QCOMPARE(Text->textAtOffset(1, QAccessible::CharBoundary, &Start, &End),
                 QString(u'\u2400'));
        QCOMPARE(std::pair(Start, End), std::pair(1, 2));
        QCOMPARE(Text->textAtOffset(0, QAccessible::LineBoundary, &Start, &End), Given);
        QCOMPARE(Field->text(QAccessible::Value), Given);
        UI->Press("{Escape}");
        QCOMPARE(UI->CellText(0, 0), WithNul);

        QVERIFY(UI->ChooseTask(1));
        const std::optional<TSpokenBox> Box = BoxDuring([&] { UI->Solve(); });
        QVERIFY(Box);
        QCOMPARE(Box->Shown, "'" + WithNul + "' is not a valid integer value.");
        QCOMPARE(Box->LabelSpoken,
                 "'" + Given + "' is not a valid integer value. Ячейка: строка 1, столбец 1.");
    }

    void aLongTextIsSpokenByItsBeginningAndLength()
    {
        const QString Long(5000, u'7');
        UI->FocusAndType(UI->Edit("Edit1"), "1");
        UI->FocusAndType(UI->Edit("Edit2"), "1");
        UI->Click(UI->Button("Button1"));
        UI->Grid()->Cells().SetCell(0, 0, Long.toStdString());
        QVERIFY(UI->ChooseTask(1));
        const std::optional<TSpokenBox> Box = BoxDuring([&] { UI->Solve(); });
        QVERIFY(Box);
        // The view shows the whole text; a screen reader reads the box's description.
        QVERIFY(Box->InView);
        QCOMPARE(Box->Shown, "'" + Long + "' is not a valid integer value.");
        QCOMPARE(Box->Description, QString("'7777…' (5 000 знаков) is not a valid integer value. "
                                           "Ячейка: строка 1, столбец 1."));
    }

    void spokenTexts_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Spoken");
        const QString Forty(40, u'1');
        // Short words stay as they are.
        QTest::newRow("plain") << "'12' is not a valid integer value."
                               << "'12' is not a valid integer value.";
        QTest::newRow("forty characters") << Forty << Forty;
        // Longer ones: four characters, then the length, with Russian's three plural forms.
        QTest::newRow("41") << Forty + "2"
                            << "1111… (41 знак)";
        QTest::newRow("42") << Forty + "22"
                            << "1111… (42 знака)";
        QTest::newRow("45") << Forty + "22222"
                            << "1111… (45 знаков)";
        QTest::newRow("111") << QString(111, u'3') << "3333… (111 знаков)";
        QTest::newRow("112") << QString(112, u'3') << "3333… (112 знаков)";
        QTest::newRow("114") << QString(114, u'3') << "3333… (114 знаков)";
        QTest::newRow("121") << QString(121, u'3') << "3333… (121 знак)";
        QTest::newRow("122") << QString(122, u'3') << "3333… (122 знака)";
        QTest::newRow("124") << QString(124, u'3') << "3333… (124 знака)";
        QTest::newRow("125") << QString(125, u'3') << "3333… (125 знаков)";
        QTest::newRow("thousands") << QString(12345, u'9') << "9999… (12 345 знаков)";
        // Quotes and punctuation stay around it; the spaces between words stay as they were.
        QTest::newRow("quoted") << "'" + QString(50, u'5') + "'.  Next\nline"
                                << "'5555…'. (50 знаков)  Next\nline";
        QTest::newRow("sign and hexadecimal") << "-$" + QString(45, u'F') << "-$FF… (47 знаков)";
    }

    void spokenTexts()
    {
        QFETCH(QString, Text);
        QFETCH(QString, Spoken);
        QCOMPARE(SpokenText(Text), Spoken);
    }

    void shownTexts_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Shown");
        const QString Whole(MaxShown, u'7');
        QTest::newRow("at the bound: whole") << Whole << Whole;
        QTest::newRow("one past it, no quotes") << Whole + "8"
                                                << "7777… (65 537 знаков)";
        QTest::newRow("the quoted part") << "'" + Whole + "' is not a valid integer value."
                                         << "'7777…' (65 536 знаков) is not a valid integer value.";
        QTest::newRow("quotes inside the quoted part") << "''" + Whole + "'x' is not"
                                                       << "''777…' (65 539 знаков) is not";
        QTest::newRow("what lies outside the quotes is too long")
            << "'1'" + Whole << "'1'7… (65 539 знаков)";
        QTest::newRow("lines") << QString("1\n").repeated(40000) << "1\n1\n… (80 000 знаков)";
        QTest::newRow("a character of two units is kept whole")
            << QString("123") + QChar(0xD83D) + QChar(0xDE00) + Whole
            << QString("123") + QChar(0xD83D) + QChar(0xDE00) + "… (65 541 знак)";
    }

    // What a box shows of a text: whole, or past the bound its beginning and its length.
    void shownTexts()
    {
        QFETCH(QString, Text);
        QFETCH(QString, Shown);
        QCOMPARE(ShownText(Text), Shown);
    }

    // What Paste, Delete, Undo and Redo on the grid say.
    void spokenCellChanges_data()
    {
        QTest::addColumn<QString>("Done");
        QTest::addColumn<std::vector<TCellChange>>("Changes");
        QTest::addColumn<bool>("Before"); // the texts before the change are said, not after
        QTest::addColumn<QString>("Spoken");
        const std::vector<TCellChange> One = {{2, 1, "7", "5"}};
        QTest::newRow("one cell") << "Вставлено" << One << false
                                  << "Вставлено: строка 2, столбец 3: 5.";
        QTest::newRow("one cell undone")
            << "Отменено" << One << true << "Отменено: строка 2, столбец 3: 7.";
        QTest::newRow("one cell emptied") << "Удалено" << std::vector<TCellChange>{{0, 0, "4", ""}}
                                          << false << "Удалено: строка 1, столбец 1: пусто.";
        QTest::newRow("spaces pasted") << "Вставлено" << std::vector<TCellChange>{{1, 0, "4", "  "}}
                                       << false << "Вставлено: строка 1, столбец 2: 2 пробела.";
        QTest::newRow("a block") << "Вставлено"
                                 << std::vector<TCellChange>{{0, 0, "", "1"}, {1, 0, "", "2"}}
                                 << false << "Вставлено: изменено ячеек: 2.";
        QTest::newRow("nothing changed") << "Вставлено" << std::vector<TCellChange>{} << false
                                         << "Вставлено: ничего не изменилось.";
        QTest::newRow("a long text")
            << "Повторено" << std::vector<TCellChange>{{0, 3, "", std::string(50, '8')}} << false
            << "Повторено: строка 4, столбец 1: 8888… (50 знаков).";
        QTest::newRow("a long text of short words")
            << "Вставлено"
            << std::vector<TCellChange>{{0, 0, "",
                                         QString("1 ").repeated(MaxShown / 2).toStdString() + "1"}}
            << false << "Вставлено: строка 1, столбец 1: 1 1 … (65 537 знаков).";
        QTest::newRow("a long run of spaces before a number")
            << "Вставлено" << std::vector<TCellChange>{{0, 0, "", std::string(MaxShown, ' ') + "1"}}
            << false << "Вставлено: строка 1, столбец 1: 1, 65 536 пробелов в начале.";
    }

    void spokenCellChanges()
    {
        QFETCH(QString, Done);
        QFETCH(std::vector<TCellChange>, Changes);
        QFETCH(bool, Before);
        QFETCH(QString, Spoken);
        QCOMPARE(
            SpokenCellChanges(Done, Changes, Before ? &TCellChange::Before : &TCellChange::After),
            Spoken);
    }

    void shiftF1ShowsTheWorkingFromAnywhereInTheWindow_data()
    {
        QTest::addColumn<QString>("Focus");
        QTest::newRow("column field") << "Edit1";
        QTest::newRow("grid") << "StringGrid1";
        QTest::newRow("task list") << "ComboBox1";
        QTest::newRow("Solve") << "Button2";
    }

    void shiftF1ShowsTheWorkingFromAnywhereInTheWindow()
    {
        QFETCH(QString, Focus);
        SecondaryDiagonalAnswer();
        auto *Control = Started->Window->findChild<QWidget *>(Focus);
        QVERIFY(Control);
        Control->setFocus(Qt::TabFocusReason);
        const std::optional<TSpokenBox> Box = BoxDuring([&] { UI->Press("{Shift+F1}"); });
        QVERIFY(Box);
        QCOMPARE(Box->Shown, ToolTipShownOver(UI->Label("Output")));
        QVERIFY(Box->Shown.contains("Наибольший элемент: 9"));
        QCOMPARE(Box->Icon, QMessageBox::NoIcon);
    }

    // Without a current result Shift+F1 shows no working: a plain box says there is none.
    void theWorkingIsThereOnlyWithACurrentResult()
    {
        const auto SaysNoResult = [&] {
            const std::optional<TSpokenBox> Box = BoxDuring([&] { UI->Press("{Shift+F1}"); });
            return Box && Box->Shown == "Нет результата." && Box->Icon == QMessageBox::NoIcon;
        };
        QVERIFY(WorkingAction());
        QVERIFY(!WorkingAction()->isEnabled());
        UI->Create("3", "3");
        QVERIFY(SaysNoResult());
        SecondaryDiagonalAnswer();
        QVERIFY(WorkingAction()->isEnabled());
        // Another task outdates the result.
        QVERIFY(UI->ChooseTask(4));
        QVERIFY(!WorkingAction()->isEnabled());
        QVERIFY(SaysNoResult());
    }

    // The menu has a name, and each entry gives its shortcut as the third part of its key
    // binding, after its mnemonic: where a screen reader looks for an entry's key.
    void theGridsMenuSaysItsNameAndEachEntrysKey()
    {
        SecondaryDiagonalAnswer();
        UI->ClickCell(0, 0);
        UI->Press("{Menu}");
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(Menu);
        QVERIFY(QTest::qWaitForWindowExposed(Menu));
        QAccessibleInterface *Spoken = QAccessible::queryAccessibleInterface(Menu);
        QVERIFY(Spoken);
        QCOMPARE(Spoken->text(QAccessible::Name), QString("Меню матрицы"));
        QCOMPARE(Spoken->childCount(), Menu->actions().size());
        const auto Native = [](const QKeySequence &Key) {
            return Key.toString(QKeySequence::NativeText);
        };
        const struct
        {
            const char *Name;
            QString Binding;
        } Entries[] = {
            {"Отменить действие", "о;;" + Native(QKeySequence::Undo)},
            {"Копировать", "к;;" + Native(QKeySequence::Copy)},
            {"Вставить", "с;;" + Native(QKeySequence::Paste)},
            {"Удалить", ";;" + Native(QKeySequence::Delete)},
            {"Как получен ответ", "л;;" + Native(Qt::SHIFT | Qt::Key_F1)},
            {"Ход решения…", "х;;" + Native(Qt::Key_F9)},
        };
        for (const auto &Entry : Entries) {
            QAccessibleInterface *Found = nullptr;
            for (int I = 0; I < Spoken->childCount(); ++I)
                if (Spoken->child(I)->text(QAccessible::Name) == Entry.Name)
                    Found = Spoken->child(I);
            QVERIFY2(Found, Entry.Name);
            QCOMPARE(Found->role(), QAccessible::MenuItem);
            QCOMPARE(Found->parent(), Spoken);
            QCOMPARE(Spoken->child(Spoken->indexOfChild(Found)), Found);
            QAccessibleActionInterface *Acts = Found->actionInterface();
            QVERIFY2(Acts, Entry.Name);
            QCOMPARE(Acts->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                     QStringList{Entry.Binding});
        }
        // The entry the menu opened on has the focus.
        QVERIFY(Spoken->focusChild());
        QVERIFY(Spoken->focusChild()->state().focused);
        Menu->close();
    }

    // A grid of 0 columns or rows shows no cell, though it keeps one column or row inside: it
    // reports 0 of them and no cells, and a listener hears that it has none.
    void aGridWithoutCellsReportsNone_data()
    {
        QTest::addColumn<QString>("Cols");
        QTest::addColumn<QString>("Rows");
        QTest::addColumn<int>("Columns"); // reported
        QTest::addColumn<int>("Lines");   // rows reported
        QTest::newRow("3 x 2") << "3"
                               << "2" << 3 << 2;
        QTest::newRow("no columns") << "0"
                                    << "3" << 0 << 3;
        QTest::newRow("no rows") << "2"
                                 << "0" << 2 << 0;
        QTest::newRow("neither") << "0"
                                 << "0" << 0 << 0;
    }

    void aGridWithoutCellsReportsNone()
    {
        QFETCH(QString, Cols);
        QFETCH(QString, Rows);
        QFETCH(int, Columns);
        QFETCH(int, Lines);
        UI->Create(Cols, Rows);
        QAccessibleInterface *Grid = QAccessible::queryAccessibleInterface(UI->Grid());
        QVERIFY(Grid && Grid->tableInterface());
        QCOMPARE(Grid->role(), QAccessible::Table);
        QCOMPARE(Grid->text(QAccessible::Name), QString("Матрица"));
        QAccessibleTableInterface *Table = Grid->tableInterface();
        QCOMPARE(Table->columnCount(), Columns);
        QCOMPARE(Table->rowCount(), Lines);
        const bool Cells = Columns > 0 && Lines > 0;
        QCOMPARE(Grid->text(QAccessible::Description), Cells ? QString() : "Ячеек нет.");
        QCOMPARE(Table->cellAt(0, 0) != nullptr, Cells);
        QCOMPARE(Grid->childCount() > 0, Cells);
        if (Cells) {
            QCOMPARE(Table->cellAt(0, 0)->parent(), Grid);
            QCOMPARE(Grid->child(Grid->indexOfChild(Table->cellAt(0, 0))), Table->cellAt(0, 0));
        }
        // Back to cells: the same interface has them again.
        UI->Create("2", "2");
        QCOMPARE(QAccessible::queryAccessibleInterface(UI->Grid()), Grid);
        QCOMPARE(Table->columnCount(), 2);
        QCOMPARE(Table->rowCount(), 2);
        QVERIFY(Table->cellAt(1, 1));
        QCOMPARE(Table->cellAt(1, 1)->text(QAccessible::Description),
                 QString("строка 2, столбец 2"));
    }

    void theGridsMenuHasTheWorkingBeforeTheTrace()
    {
        SecondaryDiagonalAnswer();
        UI->ClickCell(0, 0);
        UI->Press("{Menu}");
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(Menu);
        QVERIFY(QTest::qWaitForWindowExposed(Menu));
        QStringList Texts;
        QAction *Working = nullptr;
        for (QAction *Action : Menu->actions()) {
            Texts << Action->text().remove(u'&');
            if (Action->text().remove(u'&') == "Как получен ответ")
                Working = Action;
        }
        QVERIFY2(Working, qPrintable(Texts.join(", ")));
        QVERIFY(Working->isEnabled());
        QCOMPARE(Working->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
        QVERIFY(Texts.indexOf("Как получен ответ") < Texts.indexOf("Ход решения…"));
        Menu->close();
        QCoreApplication::processEvents();
        const std::optional<TSpokenBox> Box = BoxDuring([&] { Working->trigger(); });
        QVERIFY(Box);
        QCOMPARE(Box->Shown, ToolTipShownOver(UI->Label("Output")));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
