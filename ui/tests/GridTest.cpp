// The grid as a person meets it: editing a cell as in any line edit, the keys that move in and
// out of the grid, and what the grid paints, checked on the window's pixels.

#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "testing/Pixels.h"
#include "ui/Unit1.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QtMath>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

// Drives the started application window through a form driver with clicks, keys and drags, then
// compares the cell store, the clipboard, the focus and the painted pixels with what a person
// should find. Qt Test calls init() before each test function and data row to build a fresh window
// and attach checks to the grid's model; cleanup() then requires that no message box is left
// untaken and destroys the window. A typical test sets the counts with Create, fills the store
// directly, clicks a cell to make it current, presses keys and reads the store back. Slots ending
// in _data supply the rows for the slot of the same name without that ending. UI points into
// Started, so both are usable only between init() and cleanup().
class GridTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each data row, so a test may leave the grid in whatever state it likes. The
    // clipboard belongs to the application and not to the window, so its content does carry over
    // from row to row: a test that pastes must first put there what it needs.
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    // Plain characters are typed and a name in braces is one key, with its modifiers joined by
    // plus signs. "12{Left}3" types 1 and 2, steps back over the 2 and types 3, which leaves 132
    // in an editor.
    void Press(const QString &Keys) { UI->Press(Keys); }

    // Null while no window of the application is active. That can be so after a menu has closed,
    // which is why one test below asks the window itself for its focus widget instead.
    QWidget *Focused() const { return QApplication::focusWidget(); }

    // The texts of the cells in the first Cols columns of the first Rows rows of the store, shown
    // or not, row by row.
    QList<QStringList> Texts(int Cols, int Rows) const
    {
        // Cols and Rows are independent of the grid's own counts. Tests use that to look at cells
        // a smaller grid hides: with a 1 x 1 grid, Texts(3, 3) still returns three rows of three
        // texts.
        QList<QStringList> Shown;
        for (int R = 0; R < Rows; ++R) {
            // The reference stays good because the next row is appended only after this one has
            // been filled; growing the list may move its elements.
            QStringList &Row = Shown.emplace_back();
            for (int C = 0; C < Cols; ++C)
                Row << UI->CellText(C, R);
        }
        return Shown;
    }
    // Writes past the editor and the keyboard, and the undo tests count on it leaving no step
    // behind: one Ctrl+Z after it takes back the step made by the keys and not the filling. Rows
    // may differ in length, and only listed cells are written: {{"1"}, {"", "7"}} sets three cells
    // and leaves the others as they were.
    void SetTexts(const QList<QStringList> &Rows)
    {
        for (int R = 0; R < Rows.size(); ++R)
            for (int C = 0; C < Rows[R].size(); ++C)
                UI->Grid()->Cells().SetCell(C, R, Rows[R][C].toStdString());
    }

    // A mouse drag across the cells from one to another, as a person selects a range.
    void Drag(QPoint From, QPoint To)
    {
        TStringGrid *Grid = UI->Grid();
        // Points here are (column, row), as in the driver's calls, while a model index takes the
        // row first; hence y before x.
        const auto Centre = [Grid](QPoint Cell) {
            return Grid->visualRect(Grid->model()->index(Cell.y(), Cell.x())).center();
        };
        // The events go to the viewport, the child of a scroll area that receives the mouse, and
        // visualRect() gives its rectangles in the viewport's coordinates. The move with the
        // button down is what stretches the selection: a press and a release at different places
        // without it would not be a drag.
        QTest::mousePress(Grid->viewport(), Qt::LeftButton, {}, Centre(From));
        QTest::mouseMove(Grid->viewport(), Centre(To));
        QTest::mouseRelease(Grid->viewport(), Qt::LeftButton, {}, Centre(To));
        // Lets queued events be handled before the caller presses a key on the selected range.
        QCoreApplication::processEvents();
    }

    // Asks the grid for the tooltip at a cell's centre, as hovering there does.
    void HoverCell(int Col, int Row)
    {
        TStringGrid *Grid = UI->Grid();
        const QPoint At = Grid->visualRect(Grid->model()->index(Row, Col)).center();
        // A help event carries its place twice: in the coordinates of the widget that receives it,
        // to find the cell, and on the screen, to place the tooltip.
        QHelpEvent Help(QEvent::ToolTip, At, Grid->viewport()->mapToGlobal(At));
        // Sending the event straight to the viewport skips the hover delay, and sendEvent()
        // returns only after the event is handled, so the event may live on the stack and the
        // caller can look for the tooltip at once.
        QApplication::sendEvent(Grid->viewport(), &Help);
    }
    QLineEdit *OpenEditor() const
    {
        // An editor counts as open only while it has the focus. The ancestor check keeps the
        // form's own fields out: with the focus in Edit1 the cast succeeds, yet the result is null
        // because Edit1 is not inside the grid.
        auto *Editor = qobject_cast<QLineEdit *>(Focused());
        return Editor && UI->Grid()->isAncestorOf(Editor) ? Editor : nullptr;
    }

    // A right-click at a point of a control, through the window as the platform delivers it, so
    // that the window turns it into a context menu request as it does on a desktop.
    static void RightClick(QWidget *Control, QPoint At)
    {
        // The click goes to the native window, which exists only once the widget's window has been
        // created. A native window takes points in the top-level widget's coordinates, so the
        // point is mapped up from the control first.
        QWidget *Window = Control->window();
        QTest::mouseClick(Window->windowHandle(), Qt::RightButton, {}, Control->mapTo(Window, At));
        QCoreApplication::processEvents();
    }
    // The popup menu that is open, once it shows.
    static QMenu *ShownMenu()
    {
        // Null covers three cases alike: no popup is open, the popup is not a menu, or it was not
        // exposed in time. Callers check the result before touching it.
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return Menu && QTest::qWaitForWindowExposed(Menu) ? Menu : nullptr;
    }
    static QString ShownKeys(QKeySequence::StandardKey Key)
    {
        // Takes the platform's first binding for a standard key, in its native spelling.
        // Expectations built from it hold where Redo is Ctrl+Y as well as where it is
        // Ctrl+Shift+Z.
        return QKeySequence(Key).toString(QKeySequence::NativeText);
    }
    // The key a menu entry shows beside its words: its shortcut, or what follows a tab in its
    // text (Qt's own text-field menus).
    static QString KeysShownBy(const QAction *Action)
    {
        // A shortcut that the menu does not display gives an empty string, since a person would
        // see no key there. Without a shortcut the text is cut at the tab: "Paste\tCtrl+V" gives
        // "Ctrl+V", and a text with no tab gives an empty string, which matches no real key.
        if (!Action->shortcut().isEmpty())
            return Action->isShortcutVisibleInContextMenu()
                       ? Action->shortcut().toString(QKeySequence::NativeText)
                       : QString();
        return Action->text().section(u'\t', 1);
    }
    // The first entry that can be chosen, which a menu opened from the keyboard starts on.
    static QAction *FirstEntry(const QMenu *Menu)
    {
        // The list is in the order shown, so the first match is the topmost one. Separators are
        // actions too, and can be visible and enabled, so they are ruled out separately. Null
        // means that nothing in the menu can be chosen.
        for (QAction *Action : Menu->actions())
            if (Action->isVisible() && Action->isEnabled() && !Action->isSeparator())
                return Action;
        return nullptr;
    }
    // Control only names the window to activate again after the menu is gone; it must outlive the
    // menu's closing, since it is used after that.
    static void CloseMenu(QMenu *Menu, QWidget *Control)
    {
        Menu->close();
        BackToTheWindow(Control);
    }

    // Opens a control's context menu with a right-click and triggers the entry that shows the
    // given standard shortcut; false when the menu did not open or had no such enabled entry.
    static bool TriggerInContextMenu(QWidget *Control, QKeySequence::StandardKey Shortcut,
                                     std::optional<QPoint> At = std::nullopt)
    {
        // Lets a caller pass OpenEditor() directly: with no editor open the answer is false
        // instead of a crash on the next line.
        if (!Control)
            return false;
        // The default is the control's centre. For the grid a caller gives the centre of a
        // particular cell, because a right-click elsewhere would make another cell current and
        // change what the entry acts on.
        RightClick(Control, At.value_or(Control->rect().center()));
        QMenu *Menu = ShownMenu();
        if (!Menu)
            return false;
        // Entries are matched by the key they show and not by their words, so the same helper
        // serves the grid's own menu and the one Qt builds for text fields, whatever language that
        // one is in.
        for (QAction *Action : Menu->actions())
            if (KeysShownBy(Action) == ShownKeys(Shortcut) && Action->isEnabled()) {
                // Triggering from code runs the action but leaves the menu open, so the menu is
                // closed right after. The function returns from inside the loop, and the list of
                // actions is not walked any further once the menu has closed.
                Action->trigger();
                CloseMenu(Menu, Control);
                return true;
            }
        CloseMenu(Menu, Control);
        return false;
    }
    // A window manager activates the window again when its popup closes; the offscreen platform
    // does not.
    static void BackToTheWindow(QWidget *Control)
    {
        // The closing of the popup is handled first; activating the window before that could be
        // overtaken by it.
        QCoreApplication::processEvents();
        Control->window()->activateWindow();
        // Inside a helper this macro returns from the helper alone. The test is recorded as failed
        // but its body runs on, so later failures may merely follow from this one.
        QVERIFY(QTest::qWaitForWindowActive(Control->window()));
    }

    // The window as painted, with one image pixel per device pixel.
    QImage Shot() const { return Started->Window->grab().toImage(); }
    // What the user sees of a grid's shape: its cells as shown, its size and the count fields.
    struct TShapeSeen
    {
        int Cols = 0, Rows = 0;
        QSize Size;
        QString ColsField, RowsField;
        QList<QStringList> Shown;
        // Compares member by member, texts included, so one differing field or pixel count makes
        // two shapes unequal. A new member takes part in the comparison by itself, but not in
        // Describe().
        bool operator==(const TShapeSeen &) const = default;
        // Used for the failure messages, since the test library can't print this type. Cells of a
        // row are joined by spaces and rows by slashes, so an empty cell shows as two spaces in a
        // row.
        QString Describe() const
        {
            QStringList Lines;
            for (const QStringList &Row : Shown)
                Lines << Row.join(u' ');
            // The last call fills its three places in one pass. With three separate calls, a cell
            // text that contained a percent sign and a digit could be taken for a place still to
            // be filled.
            return QStringLiteral("%1 x %2 cells, %3 x %4 pixels, fields %5 %6: %7")
                .arg(Cols)
                .arg(Rows)
                .arg(Size.width())
                .arg(Size.height())
                .arg(ColsField, RowsField, Lines.join(" / "));
        }
    };
    TShapeSeen ShapeSeen() const
    {
        TStringGrid *Grid = UI->Grid();
        // Filled by position, so the order here must follow the order in which the members are
        // declared. The texts are read only as far as the grid's own counts, so hidden cells of
        // the store don't take part.
        return {Grid->ColCount(),
                Grid->RowCount(),
                Grid->size(),
                UI->Edit("Edit1")->text(),
                UI->Edit("Edit2")->text(),
                Texts(Grid->ColCount(), Grid->RowCount())};
    }

private slots:
    // Runs once, ahead of the first init(), so the application is set up before the first window
    // is built.
    void initTestCase() { Application->Initialize("ui_grid_tests"); }

    void init()
    {
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
        UI = &Started->UI;
        // Checks every notice the model gives against its counts and indexes, and fails the
        // test where Qt's idea of the grid's size would drift from the grid's own.
        QAbstractItemModel *Model = UI->Grid()->model();
        // The model is also the tester's parent, so the tester is destroyed along with it and
        // needs no owner here.
        new QAbstractItemModelTester(Model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     Model);
        // The tester follows rows only: the columns' notices are checked the same way here.
        auto Expected = std::make_shared<int>(0);
        // Growing may only add columns at the right-hand end, and the notice must come while the
        // old count still stands. From 2 to 5 columns: First is 2, Last is 4, and the count
        // expected afterwards is 2 + 4 - 2 + 1 = 5. The number is shared by these connections and
        // lives as long as the last of them.
        connect(Model, &QAbstractItemModel::columnsAboutToBeInserted, Model,
                [Model, Expected](const QModelIndex &, int First, int Last) {
                    QCOMPARE(First, Model->columnCount());
                    *Expected = Model->columnCount() + Last - First + 1;
                });
        // Shrinking may only take columns from the right-hand end, again with the old count still
        // in force. From 5 columns to 1: Last is 4, First is 1, and 5 - (4 - 1 + 1) leaves 1.
        connect(Model, &QAbstractItemModel::columnsAboutToBeRemoved, Model,
                [Model, Expected](const QModelIndex &, int First, int Last) {
                    QCOMPARE(Last, Model->columnCount() - 1);
                    *Expected = Model->columnCount() - (Last - First + 1);
                });
        // Both signals have the same signature, so one loop connects them. Each compares the new
        // count with the number its "about to" notice left, which also fails when a change is
        // announced with one size and carried out with another.
        for (const auto Done :
             {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(Model, Done, Model,
                    [Model, Expected] { QCOMPARE(Model->columnCount(), *Expected); });
    }

    void cleanup()
    {
        // Taking the boxes also empties the record, so a test that expects a message takes it
        // itself. What is found here was shown without the test having asked for it.
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{0});
        Started.reset();
    }

    // Lifetimes.

    void aModelThatOutlivesItsGridStillReadsItsCells()
    {
        // Whoever holds on to the grid's model (an accessibility bridge may) holds on to the
        // cells it shows, not to memory the grid has given back.
        auto Grid = std::make_unique<TStringGrid>();
        // A grid made on its own, without a window or Create, already has a cell (0, 0) to write
        // and read.
        Grid->Cells().SetCell(0, 0, "17");
        // Turns null by itself if the model is destroyed, so the check below can tell a living
        // model from a dangling pointer.
        QPointer<QAbstractItemModel> Model = Grid->model();
        // Takes the model out of the grid's ownership. As a child of the grid it would be deleted
        // with it, and the test could not ask what a surviving model reads.
        Model->setParent(nullptr);
        Grid.reset();
        QVERIFY(Model);
        QCOMPARE(Model->index(0, 0).data().toString(), QString("17"));
        // With its parent removed the model has no owner left, so the test has to delete it.
        delete Model.data();
    }

    void aCopyOfTheCellsOutlivesTheGrid()
    {
        auto Grid = std::make_unique<TStringGrid>();
        Grid->Cells().SetCell(1, 0, "5");
        // Copied while the grid still exists, since Cells() refers to the grid's own store. A copy
        // that took along the link by which the store tells the grid of changes would call into a
        // destroyed grid at the SetCell below.
        TCellStore Copy = Grid->Cells();
        Grid.reset();
        // The copy has the texts and nobody to tell of a change.
        Copy.SetCell(1, 0, "6");
        QCOMPARE(Copy.Cell(1, 0), std::string("6"));
    }

    // Editing.

    void editingACellWorksAsInALineEdit_data()
    {
        // Before is the cell's text when it is clicked, Keys what is pressed from then on, and
        // After the text once the editor has closed. Each row ends with Return or Escape, so the
        // test can also require a closed editor.
        QTest::addColumn<QString>("Before");
        QTest::addColumn<QString>("Keys");
        QTest::addColumn<QString>("After");
        // After 12 and Left the cursor stands between the two digits, so 34 goes in there: 1, 34,
        // 2.
        QTest::newRow("typing after Left") << ""
                                           << "12{Left}34{Return}"
                                           << "1342";
        QTest::newRow("typing after Home") << ""
                                           << "123{Home}9{Return}"
                                           << "9123";
        QTest::newRow("Backspace mid-text") << ""
                                            << "123{Left}{Backspace}{Return}"
                                            << "13";
        QTest::newRow("Delete mid-text") << ""
                                         << "123{Home}{Del}{Return}"
                                         << "23";
        // Left puts the cursor between 2 and 3 and Shift+Home selects the 12 before it; the 7
        // replaces those two digits and the 3 stays.
        QTest::newRow("Shift selects, typing replaces") << ""
                                                        << "123{Left}{Shift+Home}7{Return}"
                                                        << "73";
        // Typing on a cell replaces its text, and that replacement is part of what the editor can
        // undo. One Ctrl+Z goes back past the first digit to the 5 and not to an empty editor.
        QTest::newRow("Ctrl+Z undoes the typing") << "5"
                                                  << "12{Ctrl+Z}{Return}"
                                                  << "5";
        // Moving the cursor splits the typing into separate undo steps. The text is 912 when
        // Ctrl+Z comes, and just the 9 is taken back.
        QTest::newRow("Ctrl+Z after moving undoes the last step") << ""
                                                                  << "12{Home}9{Ctrl+Z}{Return}"
                                                                  << "12";
        // F2 opens the editor on the present text, whereas a digit would have replaced it. End
        // then drops any selection and sets the cursor behind the 40.
        QTest::newRow("F2 keeps the text, End appends") << "40"
                                                        << "{F2}{End}1{Return}"
                                                        << "401";
        // The store follows the editor while it is open, so Escape has to write the old 8 back;
        // closing the editor alone would not be enough.
        QTest::newRow("Escape after moving gives the text back") << "8"
                                                                 << "12{Left}3{Esc}"
                                                                 << "8";
        QTest::newRow("a long text is kept whole") << "" << QString(40, '7') + "{Home}-{Return}"
                                                   << "-" + QString(40, '7');
    }

    void editingACellWorksAsInALineEdit()
    {
        QFETCH(QString, Before);
        QFETCH(QString, Keys);
        QFETCH(QString, After);
        UI->Create("2", "2");
        UI->Grid()->Cells().SetCell(1, 1, Before.toStdString());
        // Create leaves cell (0, 0) current, so the click on (1, 1) has to move the current cell
        // and the edit can't succeed merely by landing on the starting cell.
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
        // The store already holds the text although nothing has been committed. Were each change
        // sent back into the editor with setText(), the cursor would jump to the end, position 3,
        // and the undo history would be cleared; position 2, just behind the typed 3, and an
        // available undo rule that out.
        QCOMPARE(UI->CellText(0, 0), QString("132"));
        QCOMPARE(Editor->cursorPosition(), 2);
        QVERIFY(Editor->isUndoAvailable());
    }

    void aLongTextIsNotCut()
    {
        UI->Create("1", "1");
        UI->ClickCell(0, 0);
        // 40001 characters, more than the 32767 a QLineEdit accepts by default, so the editor's
        // limit has to be raised for this to pass. The 5 at the very end shows whether the tail
        // was cut, and the leading spaces whether the text was trimmed.
        const QString Long = QString(40000, ' ') + "5";
        QLineEdit *Editor = nullptr;
        // One digit serves to open the editor; it is replaced below, so it must not appear in the
        // result.
        Press("1");
        Editor = OpenEditor();
        QVERIFY(Editor);
        // As a paste would put it, in one go.
        Editor->selectAll();
        // Inserting replaces the selection, here the digit 1, so the editor then holds the long
        // text and nothing else.
        Editor->insert(Long);
        UI->Key(Qt::Key_Return);
        QCOMPARE(UI->CellText(0, 0), Long);
    }

    void theEditorStaysInsideItsCell()
    {
        UI->Create("3", "3");
        UI->ClickCell(1, 1);
        // Far wider than the cell, so an editor that grew with its text would reach over its
        // neighbours.
        Press(QString(25, '8'));
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);
        const QRect Cell = CellRect(UI->Grid(), 1, 1);
        // The editor's corner is mapped to the window because CellRect is compared in the window's
        // coordinates. Equality is exact: neither one pixel over the grid line nor one short of it
        // passes.
        QCOMPARE(QRect(Editor->mapTo(Started->Window.get(), QPoint(0, 0)), Editor->size()), Cell);

        // On the screen: the neighbouring cells stay empty.
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QImage Image = Shot();
        // Left, right, above and below, given as column and row. A null rectangle means that no
        // ink was found.
        for (const QRect &Neighbour : {CellRect(UI->Grid(), 0, 1), CellRect(UI->Grid(), 2, 1),
                                       CellRect(UI->Grid(), 1, 0), CellRect(UI->Grid(), 1, 2)})
            QVERIFY(InkIn(Image, Device(Neighbour, Ratio)).isNull());
        // The counterpart of the check above: without it, an image in which nothing was painted
        // would pass.
        QVERIFY(!InkIn(Image, Device(Cell, Ratio)).isNull());
    }

    // Keys that move.

    void arrowsWhileEditing_data()
    {
        QTest::addColumn<QString>("Keys");
        QTest::addColumn<bool>("StillEditing");
        QTest::addColumn<QPoint>("Current");
        // The cursor starts at position 2 and goes to 1, 0, stays at 0 and returns to 1. The third
        // Left, pressed at the very start of the text, is the interesting one: it must not leave
        // the cell.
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
        // Holds in all rows, whether the edit was ended by Up or Down or is still open, because
        // the store follows the editor as it is typed in.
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
        // One step more than there are cells, to see the wrap and the step after it. In a 3 x 2
        // grid the sixth Tab gives 6 % 6 = 0, the first cell again, and the seventh gives cell 1.
        // A 1 x 1 grid stays on cell 0 throughout and must still keep the focus.
        for (int I = 1; I <= Cells + 1; ++I) {
            UI->Key(Qt::Key_Tab);
            QCOMPARE(Focused(), Grid);
            const int At = I % Cells;
            // Cells are numbered row by row: in a grid of 3 columns, number 4 is column 4 % 3 = 1
            // and row 4 / 3 = 1.
            QCOMPARE(Grid->currentIndex().column(), At % Cols);
            QCOMPARE(Grid->currentIndex().row(), At / Cols);
        }
        // The forward loop ended one cell past the start, at (Cells + 1) % Cells, and the same
        // number of steps back returns to cell 0 after wrapping once in the other direction.
        for (int I = 0; I < Cells + 1; ++I) {
            // Qt reports Shift+Tab as its own key, Backtab, with the Shift modifier still set; a
            // Tab with Shift would not be what a keyboard delivers.
            UI->Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focused(), Grid);
        }
        QCOMPARE(Grid->currentIndex().column(), 0);
        QCOMPARE(Grid->currentIndex().row(), 0);
    }

    void tabInAnOpenEditorMovesOnToTheNextCell()
    {
        UI->Create("2", "2");
        UI->ClickCell(0, 1);
        Press("5");
        QVERIFY(OpenEditor());
        UI->Key(Qt::Key_Tab);
        // In the grid still, the next cell's editor open or not.
        QVERIFY(Focused() == UI->Grid() || UI->Grid()->isAncestorOf(Focused()));
        // The driver's click took column 0 and row 1, while index() takes the row first: this is
        // column 1 of the same row.
        QCOMPARE(UI->Grid()->currentIndex(), UI->Grid()->model()->index(1, 1));
        // Moving on by Tab commits the edit, as Return would.
        QCOMPARE(UI->CellText(0, 1), QString("5"));
    }

    // Each Create tells the model's users of every column and row it adds or takes away; the
    // model tester set up in init() checks each notice against the counts.
    void theModelTellsEveryChangeOfSize()
    {
        // Each pair is columns by rows. The order mixes growing and shrinking, both at once and
        // one at a time: {3, 1} to {1, 4} drops two columns while it adds three rows, and {0, 0}
        // goes through the empty matrix and back.
        const QSize Sizes[] = {{2, 2}, {5, 3}, {1, 1}, {9, 9}, {3, 1}, {1, 4}, {0, 0}, {4, 2}};
        for (const QSize Size : Sizes) {
            UI->Create(QString::number(Size.width()), QString::number(Size.height()));
            // The model keeps at least one column and one row even where a typed count is zero, so
            // 0 x 0 is expected as 1 x 1 here. Whether a cell is shown in such a grid is a
            // separate question.
            QCOMPARE(UI->Grid()->model()->columnCount(), std::max(Size.width(), 1));
            QCOMPARE(UI->Grid()->model()->rowCount(), std::max(Size.height(), 1));
        }
    }

    // After a Create that takes away the current cell's column, the current cell is the one the
    // grid shows highlighted, and Ctrl+C and Delete act on it.
    void copyAndDeleteActOnTheCurrentCellAfterAShrink()
    {
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        UI->ClickCell(2, 0);
        // Takes away column 2, which holds the current cell (2, 0), so the grid has to choose
        // another.
        UI->Create("2", "3");
        TStringGrid *Grid = UI->Grid();
        UI->Click(Grid);
        // The test does not fix which cell the grid picks; it reads the choice and measures
        // everything below against it. The one demand is that there is a current cell.
        const QModelIndex Current = Grid->currentIndex();
        QVERIFY(Current.isValid());
        // With the selection gone, copying and deleting have nothing but the current cell to go
        // by.
        Grid->selectionModel()->clearSelection();
        const QString Text = UI->CellText(Current.column(), Current.row());
        Press("{Ctrl+C}");
        // A copied cell ends with a line end, as in "5\n", hence the trimming before the
        // comparison. The text was read beforehand because Delete empties the cell.
        QCOMPARE(QApplication::clipboard()->text().trimmed(), Text);
        Press("{Del}");
        QCOMPARE(UI->CellText(Current.column(), Current.row()), QString());
        // Every other cell keeps its text.
        const QList<QStringList> Before = {{"1", "2"}, {"4", "5"}, {"7", "8"}};
        for (int R = 0; R < 3; ++R)
            for (int C = 0; C < 2; ++C)
                if (C != Current.column() || R != Current.row())
                    QCOMPARE(UI->CellText(C, R), Before[R][C]);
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
        // Used once for each direction, since leaving the grid ends the edit. It checks that the
        // starting state is the one the row asks for, so that an editor that failed to open isn't
        // mistaken for a success.
        const auto EnterGrid = [&] {
            UI->ClickCell(1, 0);
            if (Editing)
                Press("9");
            QCOMPARE(OpenEditor() != nullptr, Editing);
        };
        EnterGrid();
        UI->Key(Qt::Key_Tab, Qt::ControlModifier);
        // Forwards the way out leads to Button1 and backwards, below, to Edit2. Plain Tab can't do
        // this, as it wraps within the grid.
        QCOMPARE(Focused(), UI->Button("Button1"));
        EnterGrid();
        UI->Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Focused(), UI->Edit("Edit2"));
        // In the editing row the 9 was typed into the same cell on both visits; leaving by
        // Ctrl+Tab keeps it.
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
        // Enter opens the editor on the present text and replaces nothing, so the 0 added behind
        // it makes 150.
        QCOMPARE(Editor->text(), QString("15"));
        Press("{End}0{Return}");
        QVERIFY(!OpenEditor());
        // After the edit the focus is back on the grid itself, so that the next arrow key moves in
        // the grid.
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
        // The focus is asked for again after Return: the key goes to whatever has it at that
        // moment, the grid or an editor that has not yet gone. An edit ended twice, or an Escape
        // that takes back what Return has just committed, would show in the cell's text.
        QTest::keyClick(Focused(), static_cast<Qt::Key>(Next));
        QCoreApplication::processEvents();
        // Just the text is compared. Where the second key leads differs by row, since Tab and Down
        // move on and Enter may open the editor again.
        QCOMPARE(UI->CellText(0, 0), QString("5"));
    }

    // The clipboard and Delete.

    void pasteFillsTheGridFromTheCurrentCell_data()
    {
        // Two digits, the columns first: "32" means 3 columns and 2 rows. The test takes them
        // apart with left(1) and right(1), so each count has to be a single digit.
        QTest::addColumn<QString>("Size"); // columns and rows
        QTest::addColumn<QPoint>("From");  // the current cell
        QTest::addColumn<QString>("Pasted");
        QTest::addColumn<QList<QStringList>>("After"); // the store's first 4 x 4 cells
        const QStringList Zeros(4, "0");
        QTest::newRow("tabs, as a spreadsheet copies")
            << "33" << QPoint(0, 0) << "1\t-2\t3\n4\t5\t6\n"
            << QList<QStringList>{{"1", "-2", "3", "0"}, {"4", "5", "6", "0"}, Zeros, Zeros};
        // Spaces before the first and after the last number make no empty cells, so the first line
        // gives two pieces and not three or four.
        QTest::newRow("runs of spaces, as a text file has them")
            << "33" << QPoint(0, 0) << "  1   2\n3 4  \n"
            << QList<QStringList>{{"1", "2", "0", "0"}, {"3", "4", "0", "0"}, Zeros, Zeros};
        // The second line has an empty piece before each semicolon, so the zeros in its first two
        // cells are cleared and the 9 lands in the third. That differs from a cell beyond the
        // pasted line, which keeps its text.
        QTest::newRow("semicolons, spaces trimmed, an empty piece clears")
            << "33" << QPoint(0, 0) << "1; 2 ;3\n;;9"
            << QList<QStringList>{{"1", "2", "3", "0"}, {"", "", "9", "0"}, Zeros, Zeros};
        QTest::newRow("CR LF line ends")
            << "33" << QPoint(0, 0) << "7\t8\r\n9\t10\r\n"
            << QList<QStringList>{{"7", "8", "0", "0"}, {"9", "10", "0", "0"}, Zeros, Zeros};
        QTest::newRow("from the current cell on")
            << "33" << QPoint(1, 1) << "1 2\n3 4\n"
            << QList<QStringList>{Zeros, {"0", "1", "2", "0"}, {"0", "3", "4", "0"}, Zeros};
        // The third piece of each line and the whole third line have no cell in a 2 x 2 grid. They
        // are dropped; they neither wrap into the next row nor reach the hidden cells.
        QTest::newRow("a block larger than the grid is cut at its edges")
            << "22" << QPoint(0, 0) << "1 2 3\n4 5 6\n7 8 9\n"
            << QList<QStringList>{{"1", "2", "0", "0"}, {"4", "5", "0", "0"}, Zeros, Zeros};
        QTest::newRow("a block from the last cell takes one cell")
            << "33" << QPoint(2, 2) << "1\t2\n3\t4\n"
            << QList<QStringList>{Zeros, Zeros, {"0", "0", "1", "0"}, Zeros};
        // Where tabs separate the pieces, spaces belong to them: " 7" keeps its space, although
        // semicolons have theirs trimmed. 2147483648 is one more than a signed 32-bit integer can
        // hold, so a paste that went through numbers could not give it back.
        QTest::newRow("texts are taken as they are")
            << "33" << QPoint(0, 0) << "abc\t 7\t2147483648\n"
            << QList<QStringList>{{"abc", " 7", "2147483648", "0"}, Zeros, Zeros, Zeros};
        QTest::newRow("an empty clipboard changes nothing")
            << "33" << QPoint(0, 0) << "" << QList<QStringList>{Zeros, Zeros, Zeros, Zeros};
        // Grids that are not square: the block is cut by the columns on the right and the rows
        // below, each count its own.
        QTest::newRow("a column pasted into the third column of a wide grid")
            << "32" << QPoint(2, 0) << "1\n2\n3\n"
            << QList<QStringList>{{"0", "0", "1", "0"}, {"0", "0", "2", "0"}, Zeros, Zeros};
        // 2 columns by 3 rows. The third row exists and the third column does not, so 1 and 2 go
        // in and 3 is cut. With the two counts mixed up, the paste would find no row there.
        QTest::newRow("a row pasted into the third row of a tall grid")
            << "23" << QPoint(0, 2) << "1\t2\t3\n"
            << QList<QStringList>{
                   {"0", "0", "0", "0"}, {"0", "0", "0", "0"}, {"1", "2", "0", "0"}, Zeros};
    }

    void pasteFillsTheGridFromTheCurrentCell()
    {
        QFETCH(QString, Size);
        QFETCH(QPoint, From);
        QFETCH(QString, Pasted);
        QFETCH(QList<QStringList>, After);
        UI->Create(Size.left(1), Size.right(1));
        // Fills 4 x 4 cells although the grids in the rows are at most 3 x 3. The zeros outside
        // the grid are what shows a paste that writes past the right or the lower edge.
        SetTexts(QList<QStringList>(4, QStringList(4, "0")));
        UI->ClickCell(From.x(), From.y());
        QApplication::clipboard()->setText(Pasted);
        Press("{Ctrl+V}");
        QVERIFY(!OpenEditor());
        QCOMPARE(Texts(4, 4), After);
    }

    void pasteOverASelectedRangeStartsAtItsTopLeftCell_data()
    {
        QTest::addColumn<QPoint>("From"); // the cell clicked
        QTest::addColumn<QString>("Keys");
        QTest::addColumn<QList<QStringList>>("After");
        // The keys leave cell (1, 1) current while the range began at (0, 0), so a paste that
        // started from the current cell would land one row and one column too far.
        QTest::newRow("selected down and to the right")
            << QPoint(0, 0) << "{Shift+Right}{Shift+Down}"
            << QList<QStringList>{{"1", "2", ""}, {"3", "4", ""}, {"", "", ""}};
        // Here the corner clicked is the lower right one, (2, 2). A paste that started where the
        // selection began would fit one cell and lose the other three.
        QTest::newRow("selected up and to the left")
            << QPoint(2, 2) << "{Shift+Up}{Shift+Left}"
            << QList<QStringList>{{"", "", ""}, {"", "1", "2"}, {"", "3", "4"}};
        // The range is one column wide and three rows high, yet all four pasted cells appear: the
        // range decides where the paste starts and not how much of it is taken.
        QTest::newRow("a column selected downwards")
            << QPoint(1, 0) << "{Shift+Down}{Shift+Down}"
            << QList<QStringList>{{"", "1", "2"}, {"", "3", "4"}, {"", "", ""}};
    }

    void pasteOverASelectedRangeStartsAtItsTopLeftCell()
    {
        QFETCH(QPoint, From);
        QFETCH(QString, Keys);
        QFETCH(QList<QStringList>, After);
        UI->Create("3", "3");
        UI->ClickCell(From.x(), From.y());
        QApplication::clipboard()->setText("1\t2\n3\t4\n");
        Press(Keys + "{Ctrl+V}");
        QCOMPARE(Texts(3, 3), After);
    }

    void aPastedMatrixIsWhatFindReads()
    {
        UI->Create("3", "2");
        UI->ClickCell(0, 0);
        QApplication::clipboard()->setText("1\t5\t9\r\n-3\t7\t2\r\n");
        Press("{Ctrl+V}");
        QVERIFY(UI->ChooseTask(0));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "4");
        UI->Find();
        // The pasted rows are 1, 5, 9 and -3, 7, 2, and the limit typed is 4. Three of them are
        // greater, namely 5, 9 and 7. The CR of the line ends must not have stayed in the last
        // cell of a row, or that cell would not read as a number.
        QCOMPARE(UI->Output(), QString("Матрица содержит 3 элементов больших введенному с формы"));
    }

    void copyTakesTheSelectedRangeAsTabbedRows_data()
    {
        QTest::addColumn<QPoint>("From");
        QTest::addColumn<QString>("Keys"); // from the cell clicked
        QTest::addColumn<QString>("Copied");
        // One cell is copied as one row, so its text is followed by a line end, and an empty cell
        // gives the line end alone.
        QTest::newRow("the current cell") << QPoint(1, 1) << ""
                                          << "5\n";
        QTest::newRow("an empty cell") << QPoint(2, 2) << ""
                                       << "\n";
        QTest::newRow("a row") << QPoint(0, 0) << "{Shift+Right}{Shift+Right}"
                               << "1\t2\t3\n";
        // The third row has an empty text and still gets its line end. Without it, the copied
        // column would be one row short when pasted.
        QTest::newRow("a column with an empty cell") << QPoint(2, 0) << "{Shift+Down}{Shift+Down}"
                                                     << "3\n6\n\n";
        // The range runs from (1, 1) to (2, 2) whichever corner it was started from. The tab
        // before the empty last cell stays, so both rows have two pieces.
        QTest::newRow("a range selected upwards and to the left")
            << QPoint(2, 2) << "{Shift+Up}{Shift+Left}"
            << "5\t6\n8\t\n";
        // Shift+Right leaves (1, 0) current with two cells selected. Down without Shift goes to
        // (1, 1) and drops the range, so the 5 is copied alone.
        QTest::newRow("moving after a range selects one cell again")
            << QPoint(0, 0) << "{Shift+Right}{Down}"
            << "5\n";
    }

    void copyTakesTheSelectedRangeAsTabbedRows()
    {
        QFETCH(QPoint, From);
        QFETCH(QString, Keys);
        QFETCH(QString, Copied);
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", ""}});
        UI->ClickCell(From.x(), From.y());
        Press(Keys + "{Ctrl+C}");
        QCOMPARE(QApplication::clipboard()->text(), Copied);
        QVERIFY(!OpenEditor());
    }

    void aRangeDraggedWithTheMouseIsCopied()
    {
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        // From column 1, row 0 to column 2, row 2: two columns over three rows, hence three lines
        // of two texts.
        Drag({1, 0}, {2, 2});
        Press("{Ctrl+C}");
        QCOMPARE(QApplication::clipboard()->text(), QString("2\t3\n5\t6\n8\t9\n"));
    }

    // Tab and Shift+Tab in an open editor move the edit on; a range by Shift and the arrows then
    // starts from the cell the edit moved to, as after any other move.
    void aRangeAfterTabInAnOpenEditorStartsFromItsNewCell_data()
    {
        QTest::addColumn<int>("Key");
        QTest::addColumn<QString>("Then");
        QTest::addColumn<QString>("Copied");
        // The edit starts in (0, 1), and Tab moves it to (1, 1), where 66 is typed. Shift+Left
        // from there covers both cells. Had the range still started in (0, 1), where the edit
        // began, it would end in the cell it started from and copy 44 alone.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "{Return}{Shift+Left}"
                             << "44\t66\n";
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << "{Return}{Shift+Right}"
                                   << "66\t44\n";
    }

    void aRangeAfterTabInAnOpenEditorStartsFromItsNewCell()
    {
        QFETCH(int, Key);
        QFETCH(QString, Then);
        QFETCH(QString, Copied);
        UI->Create("3", "3");
        // Tab starts in the left cell and Shift+Tab in the right one, so that each has a neighbour
        // to move to within the same row.
        UI->ClickCell(Key == Qt::Key_Tab ? 0 : 1, 1);
        Press("44");
        UI->Key(static_cast<Qt::Key>(Key),
                Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        // Typing 66 works whether the edit has moved on with its editor open or the next cell is
        // merely current, so the test doesn't depend on which it is.
        Press("66" + Then + "{Ctrl+C}");
        QCOMPARE(QApplication::clipboard()->text(), Copied);
    }

    void aCopiedRangePastesBackElsewhere()
    {
        UI->Create("4", "4");
        SetTexts({{"1", "", "-3"}, {" 4", "abc", "6"}});
        UI->ClickCell(0, 0);
        // Three columns by two rows, with an empty cell, a leading space and a text that is no
        // number among them, each of which a paste that reinterpreted the text could lose.
        Press("{Shift+Right}{Shift+Right}{Shift+Down}{Ctrl+C}");
        UI->ClickCell(1, 2);
        Press("{Ctrl+V}");
        // The block now starts at column 1, row 2, and just fits into the 4 x 4 grid. The source
        // is compared as well: copying takes nothing away.
        QCOMPARE(Texts(4, 4), (QList<QStringList>{{"1", "", "-3", ""},
                                                  {" 4", "abc", "6", ""},
                                                  {"", "1", "", "-3"},
                                                  {"", " 4", "abc", "6"}}));
    }

    // The grid's own copies paste back as they were, even a cell or a column whose texts hold
    // spaces or ";", which the same text from elsewhere splits at.
    void whatTheGridCopiedPastesBackAsItWas_data()
    {
        QTest::addColumn<QString>("Copy");   // keys from cell (0, 0), ending with the copy
        QTest::addColumn<QString>("Paste");  // keys from cell (0, 1)
        QTest::addColumn<bool>("Elsewhere"); // the copied text put on the clipboard as plain text
        QTest::addColumn<QList<QStringList>>("After");
        QTest::newRow("a cell holding a space")
            << "{Ctrl+C}"
            << "{Ctrl+V}" << false
            << QList<QStringList>{{"1 0", "a;b", ""}, {"1 0", "5", ""}, {" 2 ", "", ""}};
        // Column 1 is copied as "a;b", "5" and an empty text and pasted from (2, 1) on. Two rows
        // are left there, so "a;b" and "5" go in and the empty third text is cut. The semicolon
        // must not split the first into two cells.
        QTest::newRow("a column holding ; and spaces")
            << "{Right}{Shift+Down}{Shift+Down}{Ctrl+C}"
            << "{Right}{Right}{Ctrl+V}" << false
            << QList<QStringList>{{"1 0", "a;b", ""}, {"", "5", "a;b"}, {" 2 ", "", "5"}};
        // The typed 7 is not kept: the copied cell replaces the whole text and the editor closes,
        // where a plain text without tabs or line ends would have been inserted beside the 7.
        QTest::newRow("a cell, into an open editor")
            << "{Ctrl+C}"
            << "{F2}7{Ctrl+V}" << false
            << QList<QStringList>{{"1 0", "a;b", ""}, {"1 0", "5", ""}, {" 2 ", "", ""}};
        // The counterpart of the first row: the text is the same, "1 0", but with nothing to tell
        // that the grid copied it, the space separates two cells.
        QTest::newRow("the same text from elsewhere splits by the rules")
            << "{Ctrl+C}"
            << "{Ctrl+V}" << true
            << QList<QStringList>{{"1 0", "a;b", ""}, {"1", "0", ""}, {" 2 ", "", ""}};
    }

    void whatTheGridCopiedPastesBackAsItWas()
    {
        QFETCH(QString, Copy);
        QFETCH(QString, Paste);
        QFETCH(bool, Elsewhere);
        QFETCH(QList<QStringList>, After);
        UI->Create("3", "3");
        SetTexts({{"1 0", "a;b"}, {"", "5"}, {" 2 "}});
        UI->ClickCell(0, 0);
        Press(Copy);
        // Putting the text back as plain text replaces the whole content of the clipboard, so
        // whatever the grid had stored beside the text is gone and the text alone remains.
        if (Elsewhere)
            QApplication::clipboard()->setText(QApplication::clipboard()->text());
        UI->ClickCell(0, 1);
        Press(Paste);
        QVERIFY(!OpenEditor());
        QCOMPARE(Texts(3, 3), After);
    }

    void deleteClearsTheSelectedCells_data()
    {
        QTest::addColumn<QPoint>("From");
        QTest::addColumn<QString>("Keys");
        QTest::addColumn<QList<QStringList>>("After");
        QTest::newRow("the current cell")
            << QPoint(1, 1) << "{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "", "6"}, {"7", "8", "9"}};
        // From (1, 2) up and then to the right: the range is (1, 1) to (2, 2), the cells with 5,
        // 6, 8 and 9.
        QTest::newRow("a range from Shift and the arrows")
            << QPoint(1, 2) << "{Shift+Up}{Shift+Right}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "", ""}, {"7", "", ""}};
        QTest::newRow("the whole grid")
            << QPoint(0, 0) << "{Shift+Right}{Shift+Right}{Shift+Down}{Shift+Down}{Del}"
            << QList<QStringList>(3, QStringList(3, ""));
    }

    void deleteClearsTheSelectedCells()
    {
        QFETCH(QPoint, From);
        QFETCH(QString, Keys);
        QFETCH(QList<QStringList>, After);
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        UI->ClickCell(From.x(), From.y());
        Press(Keys);
        // Delete acts on the cells themselves and must not open an editor to do so.
        QVERIFY(!OpenEditor());
        QCOMPARE(Texts(3, 3), After);
    }

    void deleteClearsARangeDraggedWithTheMouse()
    {
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        // Columns 0 and 1 of rows 1 and 2, so the third column and the first row have to stay.
        Drag({0, 1}, {1, 2});
        Press("{Del}");
        QCOMPARE(Texts(3, 3), (QList<QStringList>{{"1", "2", "3"}, {"", "", "6"}, {"", "", "9"}}));
    }

    // Shift and the arrows select from the cell that is current, however it became current, so
    // that Delete clears the cells the user sees picked.
    void aRangeStartsAtTheCellMadeCurrent_data()
    {
        QTest::addColumn<QPoint>("Clicked");
        QTest::addColumn<QString>("Moves");  // keys after the click
        QTest::addColumn<QString>("Action"); // what then makes a cell current
        QTest::addColumn<QString>("Range");  // keys that select a range, then Delete
        QTest::addColumn<QList<QStringList>>("After");
        // The keys put an x into (0, 0) and walk away to (2, 2). Solve objects to the x and makes
        // its cell current again, so the range is (0, 0) and (1, 0). A range still starting from
        // (2, 2) would clear far more.
        QTest::newRow("a bad cell found by Solve")
            << QPoint(0, 0) << "x{Return}{Down}{Down}{Right}{Right}"
            << "Solve"
            << "{Shift+Right}{Del}"
            << QList<QStringList>{{"", "", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
        QTest::newRow("a bad cell found by Solve, then Ctrl+Home")
            << QPoint(0, 0) << "x{Return}{Down}{Down}{Right}{Right}"
            << "Solve"
            << "{Ctrl+Home}{Shift+Down}{Del}"
            << QList<QStringList>{{"", "2", "3"}, {"", "5", "6"}, {"7", "8", "9"}};
        // Shift+Up and Shift+Left from (1, 1) end in (0, 0), so Ctrl+Home has nowhere to go. It
        // must still move the start of the next range there; otherwise Shift+Right would select
        // from (1, 1) and clear the 5 and the 4 or leave the 1.
        QTest::newRow("Ctrl+Home at the top-left cell after a range")
            << QPoint(1, 1) << "{Shift+Up}{Shift+Left}"
            << ""
            << "{Ctrl+Home}{Shift+Right}{Del}"
            << QList<QStringList>{{"", "", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
        // The range from (2, 2) ends in (0, 2), already in the first column, so Home changes no
        // position but does reset the start. Shift+Up then covers (0, 2) and (0, 1), the 7 and the
        // 4.
        QTest::newRow("Home in the first column after a range")
            << QPoint(2, 2) << "{Shift+Left}{Shift+Left}"
            << ""
            << "{Home}{Shift+Up}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"", "5", "6"}, {"", "8", "9"}};
        // The current cell is (1, 0) after Shift+Up, and Up can't go higher. The new range is (1,
        // 0) and (2, 0), so the 2 and the 3 go and the 5 below stays.
        QTest::newRow("Up in the top row after a range")
            << QPoint(1, 1) << "{Shift+Up}"
            << ""
            << "{Up}{Shift+Right}{Del}"
            << QList<QStringList>{{"1", "", ""}, {"4", "5", "6"}, {"7", "8", "9"}};
        // The range from (0, 2) ends in (2, 2), and End has no column further right. Shift+Up
        // covers (2, 2) and (2, 1), the 9 and the 6.
        QTest::newRow("End in the last column after a range")
            << QPoint(0, 2) << "{Shift+Right}{Shift+Right}"
            << ""
            << "{End}{Shift+Up}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "5", ""}, {"7", "8", ""}};
        // The current cell falls outside the grid and the grid moves it.
        QTest::newRow("a shrink by the undo of a transposition")
            << QPoint(0, 0) << ""
            << "Undo of a transposition"
            << "{Shift+Down}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "", "6"}, {"7", "", "9"}};
        // Cell (2, 2) is gone in a 2 x 2 grid and (1, 1) becomes current. Shift+Left adds (0, 1),
        // so the 5 and the 4 are cleared, while the cells now hidden keep their texts.
        QTest::newRow("a shrink by Create")
            << QPoint(2, 2) << ""
            << "Create 2 x 2"
            << "{Shift+Left}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"", "", "6"}, {"7", "8", "9"}};
    }

    void aRangeStartsAtTheCellMadeCurrent()
    {
        QFETCH(QPoint, Clicked);
        QFETCH(QString, Moves);
        QFETCH(QString, Action);
        QFETCH(QString, Range);
        QFETCH(QList<QStringList>, After);
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        UI->ClickCell(Clicked.x(), Clicked.y());
        Press(Moves);
        if (Action == "Solve") {
            UI->Solve();
            const std::vector<TShownBox> Shown = Started->Boxes.Take();
            // The message has to be taken here, or cleanup() would count it as one nobody
            // expected.
            QCOMPARE(Shown.size(), std::size_t{1});
            QCOMPARE(Shown.front().Icon, QMessageBox::Critical);
            // Back into the grid by the keyboard, past the task list and «Создать».
            for (int I = 0; I < 3; ++I)
                UI->Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focused(), UI->Grid());
            QCOMPARE(UI->Grid()->currentIndex(), UI->Grid()->model()->index(0, 0));
            // Replaces the x by the text it stood for, so that a range that missed this cell would
            // leave a 1 where the row expects an empty text.
            UI->Grid()->Cells().SetCell(0, 0, "1");
        } else if (Action == "Create 2 x 2") {
            UI->Create("2", "2");
        } else if (Action == "Undo of a transposition") {
            // Two columns by three rows turn into three by two, and the undo turns them back. The
            // third column then no longer exists, and the current cell goes from (2, 1) to (1, 1);
            // Shift+Down adds (1, 2), which clears the 5 and the 8. The texts 3, 6 and 9 outside
            // the smaller grid stay in the store.
            UI->Create("2", "3");
            QVERIFY(UI->ChooseTask(3));
            UI->Solve();
            UI->ClickCell(2, 1); // a cell only the transposed shape has
            Press("{Ctrl+Z}");
            QCOMPARE(UI->Grid()->ColCount(), 2);
        }
        Press(Range);
        QVERIFY(!OpenEditor());
        QCOMPARE(Texts(3, 3), After);
    }

    void anOpenEditorKeepsTheClipboardKeysAndDelete()
    {
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        UI->ClickCell(0, 0);
        // A range is selected, and the editor opens on its last cell.
        Press("{Shift+Right}34");
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);

        // No tab and no line end, so the text belongs to the editor: 34 becomes 347 8. The grid's
        // own paste would have split it at the space into two cells.
        QApplication::clipboard()->setText("7 8");
        Press("{Ctrl+V}");
        QCOMPARE(Editor->text(), QString("347 8"));
        // Selects the first two characters. Copied by the editor they come without a line end; the
        // grid's copy would have added one, and would have taken the range of two cells.
        Press("{Home}{Shift+Right}{Shift+Right}{Ctrl+C}");
        QCOMPARE(QApplication::clipboard()->text(), QString("34"));
        // Removes the characters selected in the editor. Had the key reached the grid, the two
        // selected cells would have been emptied.
        Press("{Del}");
        QCOMPARE(Editor->text(), QString("7 8"));
        QVERIFY(OpenEditor());
        Press("{Return}");

        // Cell (0, 0) was part of the selected range all along and still holds its 1.
        QCOMPARE(Texts(3, 3),
                 (QList<QStringList>{{"1", "7 8", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}));
    }

    // A grid with no column or no row shows no cell, but Create still gives it the focus; what
    // is typed there must not reach the cells it hides.
    void nothingTypedReachesTheCellsOfAGridThatShowsNone_data()
    {
        QTest::addColumn<QString>("Size"); // columns and rows of the grid that shows no cell
        QTest::addColumn<QString>("Keys");
        // Crossed with the three sizes below, so each key is tried with no column, with no row and
        // with neither.
        const QList<QPair<const char *, QString>> Keys = {
            {"a digit", "5"},
            {"Ctrl+V", "{Ctrl+V}"},
            {"Delete", "{Del}"},
            {"F2, then a digit", "{F2}5{Return}"},
            {"Enter, then a digit", "{Return}5{Return}"},
            {"Ctrl+Z", "{Ctrl+Z}"},
            {"Ctrl+Y", "{Ctrl+Y}"},
            {"Ctrl+C", "{Ctrl+C}"},
        };
        for (const char *Size : {"03", "30", "00"})
            for (const auto &[Name, Pressed] : Keys)
                QTest::newRow(
                    qPrintable(QString("%1 x %2, %3").arg(Size[0]).arg(Size[1]).arg(Name)))
                    << QString(Size) << Pressed;
    }

    void nothingTypedReachesTheCellsOfAGridThatShowsNone()
    {
        QFETCH(QString, Size);
        QFETCH(QString, Keys);
        UI->Create("2", "6");
        QList<QStringList> Before;
        // Each cell gets a number of its own, 10 and 11 in the first row up to 20 and 21 in the
        // last, so a text that moved or changed can be told from its neighbours.
        for (int R = 0; R < 6; ++R)
            Before << QStringList{QString::number(R * 2 + 10), QString::number(R * 2 + 11)};
        Before[1][1] = "-2147483648";
        SetTexts(Before);
        // Two steps, the second taken back: there is one to undo and one to redo.
        UI->ClickCell(1, 2);
        // The paste changes (1, 2) to 1 and stays done; the Delete of (0, 0) is taken back. Ctrl+Z
        // and Ctrl+Y therefore both have a step they could apply, and the grid that shows no cell
        // must refuse both.
        QApplication::clipboard()->setText("1\n");
        Press("{Ctrl+V}");
        UI->ClickCell(0, 0);
        Press("{Del}{Ctrl+Z}");
        Before[2][1] = "1";
        QCOMPARE(Texts(2, 6), Before);
        // Leaves a cell current whose text is known, and puts a block on the clipboard, so that a
        // paste into hidden cells or a copy from them would both be noticed.
        UI->ClickCell(1, 1);
        QApplication::clipboard()->setText("7\t8\n9\t10\n");
        UI->Create(Size.left(1), Size.right(1));
        QCOMPARE(Focused(), UI->Grid());
        Press(Keys);
        QVERIFY(!OpenEditor());
        QCOMPARE(Focused(), UI->Grid());
        // Nor is a cell nobody sees copied.
        QCOMPARE(QApplication::clipboard()->text(), QString("7\t8\n9\t10\n"));
        // Brings the hidden cells back into view; their texts are read after that, against the
        // state before the grid was emptied.
        UI->Create("2", "6");
        QCOMPARE(Texts(2, 6), Before);
    }

    // A block pasted into an open editor would hide its tabs and line ends in one cell.
    void aBlockPastedIntoAnOpenEditorSpreadsFromItsCell_data()
    {
        QTest::addColumn<QString>("How");
        QTest::addColumn<QString>("Pasted");
        QTest::addColumn<QList<QStringList>>("After");
        // The block starts at (1, 1), the cell being edited. Its text was 78 by then, and the
        // first piece, 5, replaces it whole and is not added to it.
        const QList<QStringList> Spread{{"1", "", ""}, {"", "5", "1"}, {"", "1", "5"}};
        for (const char *How : {"Ctrl+V", "Shift+Insert", "the editor's menu"}) {
            QTest::newRow(qPrintable(QString("tabs and line ends, %1").arg(How)))
                << How << "5\t1\n1\t5\n"
                << Spread;
            QTest::newRow(qPrintable(QString("a column, %1").arg(How)))
                << How << "5\r\n1\r\n"
                << QList<QStringList>{{"1", "", ""}, {"", "5", ""}, {"", "1", ""}};
        }
        // Without any line end: one tab is enough to make the text a block.
        QTest::newRow("a tab alone spreads one row")
            << "Ctrl+V"
            << "5\t1" << QList<QStringList>{{"1", "", ""}, {"", "5", "1"}, {"", "", ""}};
    }

    void aBlockPastedIntoAnOpenEditorSpreadsFromItsCell()
    {
        QFETCH(QString, How);
        QFETCH(QString, Pasted);
        QFETCH(QList<QStringList>, After);
        UI->Create("3", "3");
        SetTexts({{"1"}, {"", "7"}});
        UI->ClickCell(1, 1);
        Press("{F2}{End}8");
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);
        QApplication::clipboard()->setText(Pasted);
        if (How == "Ctrl+V")
            Press("{Ctrl+V}");
        else if (How == "Shift+Insert")
            UI->Key(Qt::Key_Insert, Qt::ShiftModifier);
        else
            QVERIFY(TriggerInContextMenu(Editor, QKeySequence::Paste));
        QVERIFY(!OpenEditor());
        // The control the window gives the keys to (the offscreen platform leaves the window
        // inactive after a menu).
        QCOMPARE(Started->Window->focusWidget(), UI->Grid());
        QCOMPARE(Texts(3, 3), After);
    }

    void aTextWithoutTabsOrLineEndsPastesIntoTheEditor_data()
    {
        QTest::addColumn<QString>("How");
        QTest::newRow("Ctrl+V") << "Ctrl+V";
        QTest::newRow("the editor's menu") << "the editor's menu";
    }

    void aTextWithoutTabsOrLineEndsPastesIntoTheEditor()
    {
        QFETCH(QString, How);
        UI->Create("3", "3");
        SetTexts({{"1"}, {"", "7"}});
        UI->ClickCell(1, 1);
        Press("{F2}{End}8");
        // A space and a semicolon, at which the grid's own paste would split, but no tab and no
        // line end. In the editor the text is put in whole behind 78, which gives 785 1;2.
        QApplication::clipboard()->setText("5 1;2");
        if (How == "Ctrl+V") {
            Press("{Ctrl+V}");
            QLineEdit *Editor = OpenEditor();
            QVERIFY(Editor);
            QCOMPARE(Editor->text(), QString("785 1;2"));
            Press("{Return}");
        } else {
            // The offscreen platform ends the edit as the menu closes, which a desktop does not.
            QVERIFY(TriggerInContextMenu(OpenEditor(), QKeySequence::Paste));
        }
        // One cell has changed and its neighbour to the right is still empty, so nothing was
        // spread; the same result is expected however the paste was asked for.
        QCOMPARE(Texts(3, 3),
                 (QList<QStringList>{{"1", "", ""}, {"", "785 1;2", ""}, {"", "", ""}}));
    }

    // Undo and redo.

    void everyStepOnTheGridIsUndoneAndRedoneWhole_data()
    {
        QTest::addColumn<QString>("Keys"); // from cell (1, 1), the step
        QTest::addColumn<QList<QStringList>>("After");
        QTest::addColumn<QList<QStringList>>("Undone"); // the texts once the step is undone
        const QList<QStringList> Before{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
        QTest::newRow("an edit") << "12{Return}"
                                 << QList<QStringList>{{"1", "2", "3"},
                                                       {"4", "12", "6"},
                                                       {"7", "8", "9"}}
                                 << Before;
        // F2 and End make 50 of the 5, and Down commits it while moving on, so this end of an edit
        // must be recorded as a step just like Return.
        QTest::newRow("an edit ended by moving on")
            << "{F2}{End}0{Down}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "50", "6"}, {"7", "8", "9"}} << Before;
        QTest::newRow("a paste") << "{Ctrl+V}"
                                 << QList<QStringList>{{"1", "2", "3"},
                                                       {"4", "-1", "-2"},
                                                       {"7", "-3", "-4"}}
                                 << Before;
        // From (1, 1) up and to the left: four cells are emptied, and a single Ctrl+Z must bring
        // all four back.
        QTest::newRow("Delete of a range")
            << "{Shift+Up}{Shift+Left}{Del}"
            << QList<QStringList>{{"", "", "3"}, {"", "", "6"}, {"7", "8", "9"}} << Before;
        // The edit before the paste is a step of its own.
        QTest::newRow("a block pasted into an open editor")
            << "{F2}{End}0{Ctrl+V}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "-1", "-2"}, {"7", "-3", "-4"}}
            << QList<QStringList>{{"1", "2", "3"}, {"4", "50", "6"}, {"7", "8", "9"}};
    }

    void everyStepOnTheGridIsUndoneAndRedoneWhole()
    {
        QFETCH(QString, Keys);
        QFETCH(QList<QStringList>, After);
        QFETCH(QList<QStringList>, Undone);
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        // The same block is on the clipboard for all rows, but just the two that press Ctrl+V use
        // it.
        QApplication::clipboard()->setText("-1\t-2\n-3\t-4\n");
        UI->ClickCell(1, 1);
        Press(Keys);
        QVERIFY(!OpenEditor());
        QCOMPARE(Texts(3, 3), After);
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(3, 3), Undone);
        // Redo is tried with both of its usual keys, Ctrl+Shift+Z here and Ctrl+Y below, whichever
        // of them the platform counts as its own.
        Press("{Ctrl+Shift+Z}");
        QCOMPARE(Texts(3, 3), After);
        Press("{Ctrl+Z}{Ctrl+Y}");
        QCOMPARE(Texts(3, 3), After);
        // Through the menu as well.
        QVERIFY(TriggerInContextMenu(UI->Grid()->viewport(), QKeySequence::Undo,
                                     UI->Grid()->visualRect(UI->Grid()->currentIndex()).center()));
        // The right-click above falls on the current cell, so it doesn't move the current cell
        // before the entry is triggered.
        QCOMPARE(Texts(3, 3), Undone);
        QVERIFY(TriggerInContextMenu(UI->Grid()->viewport(), QKeySequence::Redo,
                                     UI->Grid()->visualRect(UI->Grid()->currentIndex()).center()));
        QCOMPARE(Texts(3, 3), After);
        QVERIFY(!OpenEditor());
    }

    void stepsAreUndoneLastFirstAndRedoneInTheirOrder()
    {
        UI->Create("2", "2");
        UI->ClickCell(0, 0);
        Press("1{Return}");
        QApplication::clipboard()->setText("2\t3\n");
        Press("{Ctrl+V}");
        UI->ClickCell(0, 1);
        Press("4{Return}{Up}{Del}");
        // Seen[N] holds the texts after N steps: the edit to 1, the paste of 2 and 3 over it, the
        // edit to 4 and the Delete. Returning from the 4 and going Up makes (0, 0) current again,
        // so the Delete takes the 2.
        const QList<QList<QStringList>> Seen{{{"", ""}, {"", ""}},
                                             {{"1", ""}, {"", ""}},
                                             {{"2", "3"}, {"", ""}},
                                             {{"2", "3"}, {"4", ""}},
                                             {{"", "3"}, {"4", ""}}};
        QCOMPARE(Texts(2, 2), Seen[4]);
        // Each undo has to land exactly on the state before it, so a step recorded twice or merged
        // with its neighbour would be caught at the place where it happened.
        for (int I = 3; I >= 0; --I) {
            Press("{Ctrl+Z}");
            QCOMPARE(Texts(2, 2), Seen[I]);
        }
        Press("{Ctrl+Z}"); // nothing more to undo
        QCOMPARE(Texts(2, 2), Seen[0]);
        for (int I = 1; I <= 4; ++I) {
            Press("{Ctrl+Y}");
            QCOMPARE(Texts(2, 2), Seen[I]);
        }
        // A new step after an undo drops what could have been redone.
        Press("{Ctrl+Z}{Ctrl+Z}9{Return}{Ctrl+Y}");
        // Two undos lead back to 2 and 3 in the first row. The 9 then replaces the 2 as a new
        // step, and Ctrl+Y finds nothing to redo, so neither the 4 nor the Delete returns.
        QCOMPARE(Texts(2, 2), (QList<QStringList>{{"9", "3"}, {"", ""}}));
    }

    void anEditThatChangesNothingIsNoStep()
    {
        UI->Create("2", "1");
        UI->ClickCell(0, 0);
        Press("5{Return}");
        UI->ClickCell(1, 0);
        // Opens and closes the editor without a change, then types a 7 and gives it up. If either
        // had been recorded, the Ctrl+Z that follows would use it up and the 5 in the other cell
        // would remain.
        Press("{F2}{Return}7{Escape}");
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(2, 1), (QList<QStringList>{{"", ""}}));
    }

    void anOpenEditorKeepsItsOwnUndo()
    {
        UI->Create("2", "2");
        UI->ClickCell(0, 0);
        // Gives the grid a step of its own to undo. Were Ctrl+Z in the editor to reach the grid,
        // the 1 and 2 in the first row would vanish.
        QApplication::clipboard()->setText("1\t2\n");
        Press("{Ctrl+V}");
        UI->ClickCell(1, 1);
        Press("34{Home}9{Ctrl+Z}");
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);
        // The text was 934; the editor takes back the 9, typed after the cursor had moved, and
        // keeps the 34.
        QCOMPARE(Editor->text(), QString("34"));
        Press("{Ctrl+Shift+Z}");
        QCOMPARE(Editor->text(), QString("934"));
        Press("{Return}");
        QCOMPARE(Texts(2, 2), (QList<QStringList>{{"1", "2"}, {"", "934"}}));
        // With the editor closed the whole edit is one step for the grid: both its parts go at
        // once, and the paste before it stays.
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(2, 2), (QList<QStringList>{{"1", "2"}, {"", ""}}));
    }

    void undoRestoresTextsWhateverTheCountsAre()
    {
        UI->Create("3", "3");
        UI->ClickCell(1, 1);
        QApplication::clipboard()->setText("1\t2\n3\t4\n");
        Press("{Ctrl+V}");
        // Hides all the cells the paste wrote to; the step must act on them nevertheless.
        UI->Create("1", "1");
        Press("{Ctrl+Z}");
        // Read from the store, so the hidden cells are seen to be empty again while the grid still
        // shows one cell.
        QCOMPARE(Texts(3, 3), QList<QStringList>(3, QStringList(3, "")));
        Press("{Ctrl+Y}");
        UI->Create("3", "3");
        QCOMPARE(Texts(3, 3), (QList<QStringList>{{"", "", ""}, {"", "1", "2"}, {"", "3", "4"}}));
    }

    void aTranspositionIsOneStep_data()
    {
        QTest::addColumn<QString>("Size");
        QTest::newRow("square") << "22";
        QTest::newRow("2 x 3, which turns round") << "23";
    }

    void aTranspositionIsOneStep()
    {
        QFETCH(QString, Size);
        UI->Create(Size.left(1), Size.right(1));
        // The third column is empty and lies outside a grid of 2 columns, but not outside the one
        // it turns into. The 007 shows that undo brings back the text as typed, since its number
        // alone would come back as 7.
        const QList<QStringList> Before{{"1", "2", ""}, {"3", "007", ""}, {"5", "6", ""}};
        SetTexts(Size == "22" ? QList<QStringList>{{"1", "2"}, {"3", "007"}} : Before);
        // Three by three covers the shape before and after the transposition, so a text left over
        // in a cell that one of the two hides would be noticed too.
        const QList<QStringList> Typed = Texts(3, 3);
        QVERIFY(UI->ChooseTask(3));
        UI->Solve();
        // Guards the checks below: if Solve had done nothing, undo and redo would appear to work.
        QVERIFY(Texts(3, 3) != Typed);
        const QList<QStringList> Transposed = Texts(3, 3);
        // Solving takes the focus away from the grid; the click gives it back so that the keys
        // arrive there.
        UI->ClickCell(0, 0);
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(3, 3), Typed);
        Press("{Ctrl+Y}");
        QCOMPARE(Texts(3, 3), Transposed);
    }

    void undoOfATranspositionBringsBackTheShapeItChanged_data()
    {
        QTest::addColumn<QString>("Size"); // columns and rows, as typed
        QTest::addColumn<QList<QStringList>>("Typed");
        QTest::addColumn<QList<QStringList>>("Transposed");
        // The typed digits give 2 columns and 3 rows. The rows 1 2, 4 5 and 7 8 become 1 4 7 and 2
        // 5 8.
        QTest::newRow("2 x 3") << "23" << QList<QStringList>{{"1", "2"}, {"4", "5"}, {"7", "8"}}
                               << QList<QStringList>{{"1", "4", "7"}, {"2", "5", "8"}};
        QTest::newRow("3 x 1") << "31" << QList<QStringList>{{"1", "2", "3"}}
                               << QList<QStringList>{{"1"}, {"2"}, {"3"}};
    }

    void undoOfATranspositionBringsBackTheShapeItChanged()
    {
        QFETCH(QString, Size);
        QFETCH(QList<QStringList>, Typed);
        QFETCH(QList<QStringList>, Transposed);
        const int Cols = Size.left(1).toInt(), Rows = Size.right(1).toInt();
        // The store is filled through a 3 x 3 grid and then cut down, so cells with texts of their
        // own lie around the typed matrix. For "23" the shown part is the first two columns, for
        // "31" the first row.
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        UI->Create(Size.left(1), Size.right(1));
        // What is expected is put together from the data row and not read from the grid, so the
        // first comparison also checks that Create made the shape the test starts from.
        const TShapeSeen Before{Cols,         Rows,          UI->GridSizeFor(Cols, Rows),
                                Size.left(1), Size.right(1), Typed};
        QVERIFY2(ShapeSeen() == Before, qPrintable(ShapeSeen().Describe()));
        // The counts, the texts of the two fields and the size in pixels all swap sides together.
        const TShapeSeen TurnedRound{Rows,          Cols,         UI->GridSizeFor(Rows, Cols),
                                     Size.right(1), Size.left(1), Transposed};
        QVERIFY(UI->ChooseTask(3));
        UI->Solve();
        QVERIFY2(ShapeSeen() == TurnedRound, qPrintable(ShapeSeen().Describe()));
        // Cell (0, 0) exists in both shapes, so clicking it works before and after any turn.
        UI->ClickCell(0, 0);
        Press("{Ctrl+Z}");
        QVERIFY2(ShapeSeen() == Before, qPrintable(ShapeSeen().Describe()));
        Press("{Ctrl+Y}");
        QVERIFY2(ShapeSeen() == TurnedRound, qPrintable(ShapeSeen().Describe()));
        Press("{Ctrl+Z}");
        // The counts came back too: the next transposition turns the typed matrix round again.
        UI->Solve();
        QVERIFY2(ShapeSeen() == TurnedRound, qPrintable(ShapeSeen().Describe()));
    }

    // An empty matrix turns round as well: its grid shows no cell before or after, and the step
    // changes no cell, so it is undone and redone there like any other.
    void anEmptyMatrixTurnedRoundTurnsBackOnUndo_data()
    {
        QTest::addColumn<QString>("Size"); // columns and rows, as typed
        QTest::newRow("0 x 3") << "03";
        QTest::newRow("3 x 0") << "30";
    }

    void anEmptyMatrixTurnedRoundTurnsBackOnUndo()
    {
        QFETCH(QString, Size);
        const QString Cols = Size.left(1), Rows = Size.right(1);
        // Gathers the two count fields and the grid's width and height as texts, so one comparison
        // covers all four. Cell texts are left out, as an empty matrix has none to show.
        const auto Seen = [this] {
            return QStringList{UI->Edit("Edit1")->text(), UI->Edit("Edit2")->text(),
                               QString::number(UI->Grid()->width()),
                               QString::number(UI->Grid()->height())};
        };
        const QSize Typed = UI->GridSizeFor(Cols.toInt(), Rows.toInt());
        const QSize Turned = UI->GridSizeFor(Rows.toInt(), Cols.toInt());
        const QStringList Before{Cols, Rows, QString::number(Typed.width()),
                                 QString::number(Typed.height())};
        const QStringList After{Rows, Cols, QString::number(Turned.width()),
                                QString::number(Turned.height())};
        UI->Create(Cols, Rows);
        QCOMPARE(Seen(), Before);
        QVERIFY(UI->ChooseTask(3));
        UI->Solve();
        QCOMPARE(Seen(), After);
        // No pixel to click: Shift+Tab from «Решить», past the task list and «Создать».
        Press("{Shift+Tab}{Shift+Tab}{Shift+Tab}");
        // Makes sure that the three steps back really ended in the grid; elsewhere Ctrl+Z would do
        // nothing to the shape, or would undo typing in a field.
        QCOMPARE(QApplication::focusWidget(), UI->Grid());
        Press("{Ctrl+Z}");
        QCOMPARE(Seen(), Before);
        Press("{Ctrl+Y}");
        QCOMPARE(Seen(), After);
    }

    void undoOfATranspositionLeavesAShapeMadeSinceByCreate()
    {
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        UI->Create("2", "3");
        QVERIFY(UI->ChooseTask(3));
        UI->Solve();
        // The transposition left 3 columns and 2 rows. This Create sets a shape of its own, so the
        // undo may put the texts back but must leave the counts alone.
        UI->Create("3", "3");
        UI->ClickCell(0, 0);
        Press("{Ctrl+Z}");
        const TShapeSeen Created{3,   3,   UI->GridSizeFor(3, 3),
                                 "3", "3", {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}};
        QVERIFY2(ShapeSeen() == Created, qPrintable(ShapeSeen().Describe()));
        // Nor does a count field typed into since lose what was typed.
        UI->Create("2", "3");
        // The task chosen above is still set, so this turns the 2 x 3 matrix round and puts 3 and
        // 2 into the fields.
        UI->Solve();
        UI->Click(UI->Edit("Edit1"));
        // Makes 7 of the 3 in the first field without pressing Create, so that field no longer
        // holds what the transposition wrote.
        Press("{End}{Backspace}7");
        UI->ClickCell(0, 0);
        Press("{Ctrl+Z}");
        // The typed 7 stays. The other field, which nobody touched, goes from 2 back to 3, and the
        // grid returns to its 2 columns: each field is judged on its own.
        QCOMPARE(UI->Edit("Edit1")->text(), QString("7"));
        QCOMPARE(UI->Edit("Edit2")->text(), QString("3"));
        QCOMPARE(UI->Grid()->ColCount(), 2);
    }

    // The grid's context menu.

    void theContextMenuHasTheGridsEntriesAndTheirKeys()
    {
        UI->Create("3", "2");
        // Row 1, column 2, the last cell of a grid of 3 columns and 2 rows, so a click that left
        // cell (0, 0) current would be noticed below.
        const QRect Cell = UI->Grid()->visualRect(UI->Grid()->model()->index(1, 2));
        RightClick(UI->Grid()->viewport(), Cell.center());
        QMenu *Menu = ShownMenu();
        QVERIFY(Menu);
        QStringList Texts, Keys;
        // The object through which assistive software sees the menu; asking for it here gives the
        // names as a screen reader would get them.
        QAccessibleInterface *Heard = QAccessible::queryAccessibleInterface(Menu);
        QVERIFY(Heard);
        // The grid's own entries; the form's follow them.
        for (int I = 0; I < Menu->actions().size(); ++I) {
            QAction *Action = Menu->actions()[I];
            // Actions found in the grid's own list were added by the form and are skipped. The
            // index still counts them and the separators, because the accessible children are
            // numbered like the menu's actions.
            if (!Action->isSeparator() && !UI->Grid()->actions().contains(Action)) {
                // Drops the mnemonic sign and anything after a tab, which leaves the words alone.
                // The text is a copy, so the action itself is not changed.
                Texts << Action->text().remove(u'&').section(u'\t', 0, 0);
                Keys << KeysShownBy(Action);
                // A screen reader gets the words alone; a tab in them is read out.
                QCOMPARE(Heard->child(I)->text(QAccessible::Name), Texts.back());
            }
        }
        QCOMPARE(Texts, (QStringList{"Отменить действие", "Повторить действие", "Копировать",
                                     "Вставить", "Удалить", "Выделить всё"}));
        QCOMPARE(Keys, (QStringList{ShownKeys(QKeySequence::Undo), ShownKeys(QKeySequence::Redo),
                                    ShownKeys(QKeySequence::Copy), ShownKeys(QKeySequence::Paste),
                                    ShownKeys(QKeySequence::Delete),
                                    ShownKeys(QKeySequence::SelectAll)}));
        // It opens where the mouse is, belongs to the window, and the cell clicked is current.
        const QPoint Clicked = UI->Grid()->viewport()->mapToGlobal(Cell.center());
        // The sum of the distances across and down; two pixels of tolerance allow for the menu's
        // own placing.
        QVERIFY2((Menu->pos() - Clicked).manhattanLength() <= 2,
                 qPrintable(QString("%1,%2").arg(Menu->x()).arg(Menu->y())));
        QCOMPARE(Menu->parentWidget()->window(), Started->Window.get());
        QCOMPARE(UI->Grid()->currentIndex(), UI->Grid()->model()->index(1, 2));
        CloseMenu(Menu, UI->Grid());
    }

    void theContextMenuOpensFromTheKeyboardAtTheCurrentCell_data()
    {
        QTest::addColumn<QString>("Keys");
        QTest::newRow("the Menu key") << "{Menu}";
        QTest::newRow("Shift+F10") << "{Shift+F10}";
    }

    void theContextMenuOpensFromTheKeyboardAtTheCurrentCell()
    {
        QFETCH(QString, Keys);
        UI->Create("3", "3");
        UI->ClickCell(2, 1);
        Press(Keys);
        QMenu *Menu = ShownMenu();
        QVERIFY(Menu);
        const QRect Cell = UI->Grid()->visualRect(UI->Grid()->model()->index(1, 2));
        // Anywhere within the current cell will do. Without a mouse position to go by, the menu
        // could otherwise open in a corner of the grid or at a pointer resting elsewhere.
        QVERIFY(QRect(UI->Grid()->viewport()->mapToGlobal(Cell.topLeft()), Cell.size())
                    .contains(Menu->pos()));
        QVERIFY(!Menu->actions().isEmpty());
        QCOMPARE(KeysShownBy(Menu->actions().front()), ShownKeys(QKeySequence::Undo));
        // Undo has nothing to undo: the menu starts on Copy, the first entry that acts.
        QVERIFY(!Menu->actions().front()->isEnabled());
        QCOMPARE(Menu->activeAction(), FirstEntry(Menu));
        // Names the entry as well, because the comparison above would hold just as well for a menu
        // that had wrongly disabled Copy.
        QCOMPARE(KeysShownBy(Menu->activeAction()), ShownKeys(QKeySequence::Copy));
        CloseMenu(Menu, UI->Grid());
    }

    void theContextMenusEntriesAreEnabledOnlyWhenTheyWouldAct_data()
    {
        QTest::addColumn<QString>("Size");
        QTest::addColumn<QString>("Keys"); // from cell (0, 0)
        QTest::addColumn<QString>("Clipboard");
        // Undo, Redo, Copy, Paste, Delete, Select all.
        QTest::addColumn<QString>("Enabled");
        // Copy is on for an empty cell too, as copying it gives a line end. Delete is off because
        // there is nothing to clear, and Select all is on as long as cells remain unselected.
        QTest::newRow("an empty cell, nothing to paste") << "33"
                                                         << ""
                                                         << ""
                                                         << "001001";
        QTest::newRow("a cell with a text, a text to paste") << "33"
                                                             << "{Right}"
                                                             << "5"
                                                             << "001111";
        // The range is (0, 1) and (0, 2), an empty cell and the 8. One text in it is enough to
        // enable Delete, although the cell it began with is empty.
        QTest::newRow("a range holding a text") << "33"
                                                << "{Down}{Shift+Down}"
                                                << ""
                                                << "001011";
        // With all cells selected, Select all would change nothing and is off. Delete is on
        // because of the 7; the 8 lies in the third row, which this grid doesn't have.
        QTest::newRow("every cell selected") << "32"
                                             << "{Ctrl+A}"
                                             << ""
                                             << "001010";
        QTest::newRow("after a step") << "33"
                                      << "{Ctrl+V}"
                                      << "5"
                                      << "101111";
        // The paste of 5 was undone, so Redo is on and Undo off, and Delete is off again since the
        // cell is empty once more.
        QTest::newRow("after a step taken back") << "33"
                                                 << "{Ctrl+V}{Ctrl+Z}"
                                                 << "5"
                                                 << "011101";
        // The one cell is already selected by being clicked, so Select all has nothing to add.
        QTest::newRow("a one-cell grid") << "11"
                                         << ""
                                         << ""
                                         << "001000";
        // Paste stays off although there is a text on the clipboard, and so does Copy: none of the
        // entries may act on hidden cells.
        QTest::newRow("a grid that shows no cell") << "03"
                                                   << ""
                                                   << "5"
                                                   << "000000";
    }

    void theContextMenusEntriesAreEnabledOnlyWhenTheyWouldAct()
    {
        QFETCH(QString, Size);
        QFETCH(QString, Keys);
        QFETCH(QString, Clipboard);
        QFETCH(QString, Enabled);
        UI->Create(Size.left(1), Size.right(1));
        SetTexts({{"", "7"}, {"", ""}, {"8"}});
        // A grid that shows no cell has nothing to click; its focus comes from Create.
        if (UI->Grid()->ShowsCells())
            UI->ClickCell(0, 0);
        QApplication::clipboard()->setText(Clipboard);
        // Some rows paste before the menu opens, which is why the clipboard is set ahead of the
        // keys.
        Press(Keys + "{Shift+F10}");
        QMenu *Menu = ShownMenu();
        QVERIFY(Menu);
        QString Shown;
        for (QAction *Action : Menu->actions())
            if (!Action->isSeparator() && !UI->Grid()->actions().contains(Action))
                Shown += Action->isEnabled() ? '1' : '0';
        // Closed before the comparison, since a failed comparison leaves the function and would
        // leave the popup open.
        CloseMenu(Menu, UI->Grid());
        QCOMPARE(Shown, Enabled);
    }

    void theContextMenusEntriesDoWhatTheirKeysDo_data()
    {
        QTest::addColumn<QString>("Keys"); // from cell (0, 0)
        QTest::addColumn<int>("Entry");    // the standard key the entry shows
        QTest::addColumn<QString>("Copied");
        QTest::addColumn<QList<QStringList>>("After");
        const QList<QStringList> Before{{"1", "2", "3"}, {"4", "5", "6"}};
        QTest::newRow("Copy") << "{Shift+Right}" << int(QKeySequence::Copy) << "1\t2\n" << Before;
        // The current cell goes to column 1 and back with Shift, so the range is (0, 0) and (1,
        // 0), started from the right. The block must begin at (0, 0).
        QTest::newRow("Paste, at the range's top-left")
            << "{Right}{Shift+Left}" << int(QKeySequence::Paste) << "7\t8\n"
            << QList<QStringList>{{"7", "8", "3"}, {"4", "5", "6"}};
        // The text expected on the clipboard is the one put there before: deleting is not cutting.
        QTest::newRow("Delete") << "{Shift+Down}{Shift+Right}" << int(QKeySequence::Delete)
                                << "7\t8\n"
                                << QList<QStringList>{{"", "", "3"}, {"", "", "6"}};
        QTest::newRow("Select all, then Ctrl+C")
            << "" << int(QKeySequence::SelectAll) << "1\t2\t3\n4\t5\t6\n"
            << Before;
    }

    void theContextMenusEntriesDoWhatTheirKeysDo()
    {
        QFETCH(QString, Keys);
        QFETCH(int, Entry);
        QFETCH(QString, Copied);
        QFETCH(QList<QStringList>, After);
        UI->Create("3", "2");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}});
        UI->ClickCell(0, 0);
        QApplication::clipboard()->setText("7\t8\n");
        Press(Keys);
        // On the current cell, which is selected: the selection stays as the keys made it.
        TStringGrid *Grid = UI->Grid();
        QVERIFY(TriggerInContextMenu(Grid->viewport(),
                                     static_cast<QKeySequence::StandardKey>(Entry),
                                     Grid->visualRect(Grid->currentIndex()).center()));
        // Selecting changes neither the texts nor the clipboard, so the copy that follows is what
        // shows how much was selected.
        if (Entry == QKeySequence::SelectAll)
            Press("{Ctrl+C}");
        QCOMPARE(QApplication::clipboard()->text(), Copied);
        QCOMPARE(Texts(3, 2), After);
    }

    void theFormsOwnEntriesFollowTheGridsInItsContextMenu()
    {
        UI->Create("2", "2");
        TStringGrid *Grid = UI->Grid();
        QAction First("Первое"), Second("Второе");
        Grid->addAction(&First);
        Grid->addAction(&Second);
        // Changes an action when the grid says that its menu is about to open. The check further
        // down that the second action is disabled proves that the signal was sent.
        connect(Grid, &TStringGrid::ContextMenuOpening, this,
                [&](QMenu *) { Second.setEnabled(false); });
        int Triggered = 0;
        connect(&First, &QAction::triggered, this, [&] { ++Triggered; });
        UI->ClickCell(1, 1);
        Press("{Menu}");
        QMenu *Menu = ShownMenu();
        QVERIFY(Menu);
        const QList<QAction *> Entries = Menu->actions();
        // After a separator, every action added to the grid in the order added: the form's own,
        // then these two.
        const QList<QAction *> Added = Grid->actions();
        // The last two are compared by address: the menu must hold the very actions that were
        // added, so that enabling or triggering them works in both places.
        QVERIFY(Added.size() >= 2);
        QCOMPARE(Added[Added.size() - 2], &First);
        QCOMPARE(Added.back(), &Second);
        // Strictly more, since the grid's own entries and a separator stand before the added ones;
        // it also keeps the index of the separator below from going under zero.
        QVERIFY(Entries.size() > Added.size());
        QCOMPARE(Entries.mid(Entries.size() - Added.size()), Added);
        QVERIFY(Entries[Entries.size() - Added.size() - 1]->isSeparator());
        QVERIFY(!Second.isEnabled());
        First.trigger();
        CloseMenu(Menu, Grid);
        QCOMPARE(Triggered, 1);
    }

    void shiftF10AndTheMenuKeyOpenATextFieldsMenu_data()
    {
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Keys");
        for (const char *Field : {"Edit1", "Edit3", "a cell's editor"})
            for (const char *Keys : {"{Shift+F10}", "{Menu}"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(Field, Keys))) << Field << Keys;
    }

    void shiftF10AndTheMenuKeyOpenATextFieldsMenu()
    {
        QFETCH(QString, Field);
        QFETCH(QString, Keys);
        UI->Create("1", "1");
        QLineEdit *Edit = nullptr;
        if (Field == "a cell's editor") {
            UI->ClickCell(0, 0);
            Press("12");
            Edit = OpenEditor();
        } else {
            // The field Edit3 is used after the first task in the list has been solved, the same
            // order as in the test that reads a pasted matrix.
            if (Field == "Edit3") {
                QVERIFY(UI->ChooseTask(0));
                UI->Solve();
            }
            Edit = UI->Edit(qPrintable(Field));
            UI->FocusAndType(Edit, "3");
        }
        QVERIFY(Edit);
        const QString Before = Edit->text();
        Press(Keys);
        QMenu *Menu = ShownMenu();
        QVERIFY(Menu);
        // Looks for Paste by its key, which tells that a text field's menu has opened without
        // depending on the words Qt gives its entries.
        bool HasPaste = false;
        for (QAction *Action : Menu->actions())
            HasPaste |= KeysShownBy(Action) == ShownKeys(QKeySequence::Paste);
        QVERIFY(HasPaste);
        // It starts on its first entry that acts.
        QVERIFY(FirstEntry(Menu));
        QCOMPARE(Menu->activeAction(), FirstEntry(Menu));
        // The key types nothing.
        QCOMPARE(Edit->text(), Before);
        Menu->close();
    }

    // Tooltips.

    void aCellWhoseTextIsCutShowsItWholeInItsTooltip_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("Cut");
        // The first two texts have to be wider than a cell. The second also looks like markup, so
        // a tooltip that passed it on unchanged would show bold digits without the tags.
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
        // Checks the data and not the grid: a text meant to be cut must be wider than the whole
        // cell, and one meant to fit at least 10 pixels narrower. If the font makes a row
        // unsuitable, it fails here and not with a puzzling tooltip.
        QVERIFY(Cut ? Width > CellWidth : Width < CellWidth - 10);
        Grid->Cells().SetCell(1, 0, Text.toStdString());
        HoverCell(1, 0);
        if (!Cut) {
            QVERIFY(!QToolTip::isVisible());
            return;
        }
        QVERIFY(QToolTip::isVisible());
        // A tooltip may carry its text as markup with the special characters escaped. Reading it
        // as a document gives what the user sees, and "<b>12345678</b>" must come back with its
        // tags as letters.
        QTextDocument Shown;
        Shown.setHtml(QToolTip::text());
        QCOMPARE(Qt::mightBeRichText(QToolTip::text()) ? Shown.toPlainText() : QToolTip::text(),
                 Text);
        // Moving on to a cell whose text fits hides it.
        HoverCell(0, 0);
        // Qt hides a tooltip after a short delay, so the test waits for it.
        QVERIFY(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    }

    // The tooltip's label as it shows, once it shows.
    static QLabel *ShownToolTip()
    {
        // Qt offers no access to the tooltip's widget, so it is looked for among the top-level
        // ones by the object name Qt gives it. A label that is still there but hidden doesn't
        // count.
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
        // Enough digits to overfill a screen, while 2 000 are enough for several lines. Digits
        // give no place to break at, so the wrapping has to cut between any two of them.
        QTest::newRow("40 000 digits") << Digits << false;
        QTest::newRow("2 000 digits") << Digits.left(2000) << false;
        // Eight characters 250 times, 2 000 in all. With spaces to break at, no number may be cut
        // in two.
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
        // The part of the screen that panels and the like leave free, on the screen where the
        // tooltip appeared.
        const QRect Screen = Tip->screen()->availableGeometry();
        QVERIFY2(Screen.contains(Tip->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3 x %4")
                                                                       .arg(Tip->x())
                                                                       .arg(Tip->y())
                                                                       .arg(Tip->width())
                                                                       .arg(Tip->height())));
        // Whole lines: the label has room for all it holds.
        QVERIFY(Tip->width() >= Tip->sizeHint().width());
        // A label smaller than its own hint would cut off its text at the side or below.
        QVERIFY(Tip->height() >= Tip->sizeHint().height());
        QString Shown = Tip->text();
        if (Qt::mightBeRichText(Shown)) {
            QTextDocument Document;
            Document.setHtml(Shown);
            Shown = Document.toPlainText();
        }
        // After the conversion above, line breaks are newline characters whether the tooltip was
        // plain text or markup.
        const QStringList Lines = Shown.split(u'\n');
        QVERIFY(Lines.size() > 1);
        const QFontMetrics Metrics(Tip->font());
        // Measured with the label's own font. A line wider than the room inside would be broken
        // once more by the label or run out of it.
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
            // The last character is the ellipsis. What comes before it must be the beginning of
            // the text with nothing lost at the line breaks, and the tooltip must fill more than
            // half the screen's height, so a text isn't cut while there is plenty of room.
            QVERIFY(Joined.endsWith(QChar(0x2026)));
            QVERIFY(Text.startsWith(Joined.chopped(1)));
            QVERIFY(Tip->height() > Screen.height() / 2);
        }
        // What the label painted inside its frame and margin: as many bands of text as lines.
        const QImage Painted = Tip->grab().toImage();
        const qreal Ratio = Painted.devicePixelRatio();
        const QRect Lettered = Tip->contentsRect().marginsRemoved(
            QMargins(Tip->margin(), Tip->margin(), Tip->margin(), Tip->margin()));
        // Label coordinates are logical, while the image has device pixels, so both corners are
        // multiplied by the image's ratio.
        const QRect Inside(Lettered.topLeft() * Ratio, Lettered.bottomRight() * Ratio);
        // Counts how often each colour occurs. The most frequent one is taken for the paper, so
        // the test needs no knowledge of the tooltip's colours.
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
        // A band starts at a row with ink that follows a row without: the rows blank, ink, ink,
        // blank, ink make two. Lines that touch or are clipped away would give fewer bands than
        // there are lines.
        for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y) {
            bool Ink = false;
            // Ink is clearly darker than the paper: on paper of grey value 240 a pixel counts
            // below 144. Faint edges of smoothed letters fall through, and the search ends at the
            // first hit in the row.
            for (int X = Inside.left(); X <= Inside.right() && !Ink; ++X)
                Ink = qGray(Painted.pixel(X, Y)) < qGray(Paper) - 96;
            Bands += Ink && !InBand;
            InBand = Ink;
        }
        // Compares what was painted with what the label holds, which the size checks above can't
        // do.
        QCOMPARE(Bands, Lines.size());
    }

    // Painting.

    void eachTextIsPaintedInsideItsCell()
    {
        UI->Create("3", "3");
        UI->Click(UI->Edit("Edit1")); // the focused grid's frame has a test of its own
        const qreal Ratio = Started->Window->devicePixelRatioF();
        const QRect Grid = Device(UI->Grid()->geometry(), Ratio);
        for (int Cell = 0; Cell < 9; ++Cell) {
            // Cells are numbered row by row: number 5 is column 2, row 1.
            const int Col = Cell % 3, Row = Cell / 3;
            // Sets the chosen cell and empties the other eight in one go, so the text of the
            // previous round doesn't stay behind.
            for (int C = 0; C < 3; ++C)
                for (int R = 0; R < 3; ++R)
                    UI->Grid()->Cells().SetCell(C, R, C == Col && R == Row ? "-88" : "");
            const QImage Image = Shot();
            const QRect Inside = Device(CellRect(UI->Grid(), Col, Row), Ratio);
            const QRect Ink = InkIn(Image, Inside);
            // In logical pixels the text must cover more than 8 by 5, so a stray line or a few
            // dots in the cell aren't taken for -88. The ratio scales the limits to the image.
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
        // Taken after the focus has gone to the field and before any mark is set; all the images
        // below are compared with this one.
        const QImage Plain = Painted(Window);
        constexpr int Triangle = 7; // the corner mark's side
        // At a whole ratio logical and device pixels line up exactly. At a fractional one the
        // check beside the triangle allows for one pixel more.
        const bool Whole = Ratio == qFloor(Ratio);
        for (int C = 0; C < Cols; ++C)
            for (int R = 0; R < Rows; ++R)
                for (const unsigned Kind :
                     {TStringGrid::mkShade, TStringGrid::mkCorner, TStringGrid::mkFrame}) {
                    const QString Where =
                        QString("mark %1 on cell %2, %3: ").arg(Kind).arg(C).arg(R);
                    // Gives the grid this one mark, on column C and row R. The marks of the
                    // previous round have been cleared at the end of the loop, so the image shows
                    // a single mark.
                    Grid->SetMarks({{{C, R}, Kind}});
                    const QImage Marked = Painted(Window);
                    const QRect Cell = CellRect(Grid, C, R);
                    // Any device pixel of a logical one; or, for a pixel that must not change,
                    // the one at its centre. At a fractional scale the grid puts each cell on
                    // whole device pixels, half a device pixel from its logical place.
                    const auto Changed = [&](int X, int Y) {
                        // Covers all device pixels the logical one touches. At a ratio of 1.5,
                        // logical column 3 spans 4.5 to 6, so device columns 4 and 5 are looked
                        // at, and one difference is enough.
                        for (int DY = qFloor(Y * Ratio); DY < qCeil((Y + 1) * Ratio); ++DY)
                            for (int DX = qFloor(X * Ratio); DX < qCeil((X + 1) * Ratio); ++DX)
                                if (Marked.pixel(DX, DY) != Plain.pixel(DX, DY))
                                    return true;
                        return false;
                    };
                    const auto Kept = [&](int X, int Y) {
                        // Adding a half gives the middle of the logical pixel, the place least
                        // affected by rounding at its edges.
                        const QPoint At = Device(QPointF(X + 0.5, Y + 0.5), Ratio);
                        return Marked.pixel(At) == Plain.pixel(At);
                    };
                    const bool Current = Grid->currentIndex() == Grid->model()->index(R, C);
                    // The shade is probed in two opposite corners and the centre, two pixels in
                    // from the edges, which shows a shade that fills just a part of the cell. The
                    // current cell is left out, as it has its highlight.
                    if (Kind == TStringGrid::mkShade && !Current)
                        for (const QPoint Probe : {Cell.topLeft() + QPoint(2, 2), Cell.center(),
                                                   Cell.bottomRight() - QPoint(2, 2)})
                            QVERIFY2(Changed(Probe.x(), Probe.y()), qPrintable(Where + "shade"));
                    if (Kind == TStringGrid::mkFrame) {
                        // Goes over all pixels of the four edges, so a frame with a gap or with
                        // one side missing is caught at the exact place; the centre must be
                        // unchanged, which tells a frame from a shade.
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
                            // Row 0 has 7 marked pixels, counted back from the cell's right edge,
                            // and row 6 has one. In row 2 the pixels from right to right - 4 must
                            // have changed, and at a whole ratio right - 5 must not.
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
                    // Walks the grid in device pixels and leaves out the marked cell with a rim of
                    // one pixel, which rounding may touch. The first difference ends the test with
                    // its place.
                    for (int Y = GridArea.top(); Y <= GridArea.bottom(); ++Y)
                        for (int X = GridArea.left(); X <= GridArea.right(); ++X)
                            if (!Own.contains(X, Y) && Marked.pixel(X, Y) != Plain.pixel(X, Y))
                                QFAIL(qPrintable(
                                    Where + QString("device pixel %1, %2 changed").arg(X).arg(Y)));
                    Grid->ClearMarks();
                    // The part of the image that holds the grid has to be equal pixel for pixel to
                    // the one before the mark, so a repaint that missed an edge would show.
                    QVERIFY2(Painted(Window).copy(GridArea) == Plain.copy(GridArea),
                             qPrintable(Where + "it stays on the screen"));
                }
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
        // Taken a few pixels to the left of the grid, at the height of the first row. If it
        // equalled the cells' colour, the check that follows would stop the test.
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
        // A line is told by being neither of the two colours, so the test doesn't have to know the
        // colour in which lines are drawn.
        const auto IsLine = [&](QRgb Pixel) { return Pixel != Cell && Pixel != Window; };
        // A line's device pixels: the run of line pixels nearest its logical place.
        const auto DeviceLine = [&](int Logical, bool Across, int Through) {
            // The exact place is tried first and then one device pixel to either side, since a
            // fractional ratio may round the line up or down. -1 reports that there is no line
            // near.
            const int Near = qRound(Logical * Ratio);
            for (int D : {Near, Near - 1, Near + 1})
                if (IsLine(Across ? Shown.pixel(Through, D) : Shown.pixel(D, Through)))
                    return D;
            return -1;
        };
        // The four limits lie one device pixel inside the outer lines, so the walk along a line
        // covers the whole grid without depending on how its very ends are rounded.
        const int Top = qCeil((First.top() - 1) * Ratio) + 1;
        const int Bottom = qFloor((Last.bottom() + 1) * Ratio) - 1;
        const int Left = qCeil((First.left() - 1) * Ratio) + 1;
        const int Right = qFloor((Last.right() + 1) * Ratio) - 1;
        for (int C = 0; C <= Cols; ++C) {
            // The line is looked for at half the height of the first row, away from the lines that
            // cross it; after that it is followed along its entire length.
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
        // The distance from one line to the next: a cell and its one-pixel line.
        const QSize Pitch(Grid->DefaultColWidth() + 1, Grid->DefaultRowHeight() + 1);
        // Cell (1, 1) is not current after Create, so its centre shows the plain colour, and the
        // row and column through it cross no highlighted cell.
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
                // A run goes on if this pixel comes right after its end. With a run that starts at
                // 10 and has length 1, pixel 11 makes it length 2, while pixel 12 would start a
                // new one.
                if (!Runs.isEmpty() && Runs.back().first + Runs.back().second == I)
                    ++Runs.back().second;
                else
                    Runs.push_back({I, 1});
            }
            return Runs;
        };
        // A scan along a row meets the lines that run down, and a scan along a column those that
        // run across, so both sets are checked.
        for (bool Across : {true, false}) {
            const auto Runs = LineRuns(Across, Across ? Middle.y() : Middle.x());
            QCOMPARE(Runs.size(), 10); // the closing line and one after each cell
            for (int I = 0; I < Runs.size(); ++I) {
                // At a fractional ratio lines drawn each by its own rounding would come out one or
                // two pixels wide in turn; all must be as wide as the first.
                QCOMPARE(Runs[I].second, Runs[0].second);
                // Each place is worked out from the grid's corner and not from the line before, so
                // an error that adds up over nine cells would exceed the one pixel allowed.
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
        // The cells are empty, so a centre shows the background alone. Cell (0, 0) was current
        // before the click, and its match with the two cells checked below shows that its
        // highlight has gone.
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
        // Takes the focus out of the grid while cell (1, 1) stays current, so a difference between
        // the two images comes from the focus.
        UI->Click(UI->Edit("Edit1"));
        const QImage Unfocused = Shot();
        // Near the cell's top, where no text is drawn, the focused cell has a frame.
        const int Y = qFloor((CellRect(UI->Grid(), 1, 1).top() + 1.5) * Ratio);
        int Differing = 0;
        // Each differing pixel in the row adds one. A quarter of the cell's width is enough, which
        // leaves room for a frame that is dotted or dashed.
        for (int X = Cell.left(); X <= Cell.right(); ++X)
            Differing += Focused.pixel(X, Y) != Unfocused.pixel(X, Y);
        QVERIFY2(Differing >= Cell.width() / 4, qPrintable(QString::number(Differing)));
    }
};

// Supplies main() with an application object and runs the slots. As the class with Q_OBJECT is
// defined in this source file and not in a header, the meta-object code has to be included right
// after it.
QTEST_MAIN(GridTest)
#include "GridTest.moc"
