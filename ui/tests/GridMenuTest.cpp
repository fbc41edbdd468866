// The grid's context menu: its entries and keys, when they are enabled, and that each does what
// its key does, opened with the mouse or from the keyboard.

#include "GridFixture.h"

// Drives the grid's context menu with simulated mouse and key input and compares its entries,
// their enabled states and their effects with what the keys do. A test creates a grid, sets up
// texts, selection and clipboard, opens the menu and takes it from ShownMenu, which gives null
// unless a popup menu is open and exposed. Entries are mostly recognised by the shortcut they
// show, not by their words. A test with a _data method beside it runs once per row, with init and
// cleanup around each run, so rows share no window; the clipboard is the application's and carries
// over.
class GridMenuTest : public TGridFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize("ui_grid_menu_tests"); }
    void init() { OpenWindow(); }
    // QtTest calls this even when a check has ended the test early. CloseWindow also fails the
    // test if Boxes still holds anything.
    void cleanup() { CloseWindow(); }

    void theContextMenuHasTheGridsEntriesAndTheirKeys()
    {
        UI->Create("3", "2");
        // Create takes columns first, but a model index takes the row first: index(1, 2) is column
        // 2, row 1, the last cell of this 3 by 2 grid.
        const QRect Cell = UI->Grid()->visualRect(UI->Grid()->model()->index(1, 2));
        RightClick(UI->Grid()->viewport(), Cell.center());
        QMenu *Menu = ShownMenu();
        QVERIFY(Menu);
        QStringList Texts, Keys;
        QAccessibleInterface *Heard = QAccessible::queryAccessibleInterface(Menu);
        QVERIFY(Heard);
        // The grid's own entries; the form's follow them.
        for (int I = 0; I < Menu->actions().size(); ++I) {
            QAction *Action = Menu->actions()[I];
            if (!Action->isSeparator() && !UI->Grid()->actions().contains(Action)) {
                // Drops the mnemonic marks and whatever follows a tab, so "&Copy\tCtrl+C" would
                // give "Copy".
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
        // Allows for a style that shifts the popup slightly: an offset of one pixel each way has a
        // length of 2 and still passes.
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
        // Only the corner is mapped to the screen, since the size stays the same. The menu may
        // open anywhere inside the current cell.
        QVERIFY(QRect(UI->Grid()->viewport()->mapToGlobal(Cell.topLeft()), Cell.size())
                    .contains(Menu->pos()));
        QVERIFY(!Menu->actions().isEmpty());
        QCOMPARE(KeysShownBy(Menu->actions().front()), ShownKeys(QKeySequence::Undo));
        // Undo has nothing to undo: the menu starts on Copy, the first entry that acts.
        QVERIFY(!Menu->actions().front()->isEnabled());
        QCOMPARE(Menu->activeAction(), FirstEntry(Menu));
        // Names the expected entry outright, so the check above cannot pass merely because both
        // sides agree on a wrong one.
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
        // Delete is off because cell (0, 0) has no text, and Paste because the clipboard is empty;
        // Copy stays on even for an empty cell.
        QTest::newRow("an empty cell, nothing to paste") << "33"
                                                         << ""
                                                         << ""
                                                         << "001001";
        QTest::newRow("a cell with a text, a text to paste") << "33"
                                                             << "{Right}"
                                                             << "5"
                                                             << "001111";
        // Selects rows 1 and 2 of column 0. The first is empty and the second holds "8", so one
        // text anywhere in the range is enough for Delete.
        QTest::newRow("a range holding a text") << "33"
                                                << "{Down}{Shift+Down}"
                                                << ""
                                                << "001011";
        // Three columns by two rows. Select all is off, as it would change nothing.
        QTest::newRow("every cell selected") << "32"
                                             << "{Ctrl+A}"
                                             << ""
                                             << "001010";
        // Pasting "5" into the empty cell turns on both Undo and Delete.
        QTest::newRow("after a step") << "33"
                                      << "{Ctrl+V}"
                                      << "5"
                                      << "101111";
        // Undoing the paste empties the cell again, so Delete goes off while Redo comes on.
        QTest::newRow("after a step taken back") << "33"
                                                 << "{Ctrl+V}{Ctrl+Z}"
                                                 << "5"
                                                 << "011101";
        // The only cell is already selected, so Select all is off, and "7" lies in column 1,
        // outside the grid, so Delete is off too.
        QTest::newRow("a one-cell grid") << "11"
                                         << ""
                                         << ""
                                         << "001000";
        // No columns and three rows: even with a text on the clipboard there is no cell to paste
        // into.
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
        // Size holds one digit for the columns and one for the rows, so "32" is 3 by 2 and neither
        // count can exceed 9.
        UI->Create(Size.left(1), Size.right(1));
        // Goes straight to the store and leaves nothing to undo, which the rows expecting Undo off
        // rely on.
        SetTexts({{"", "7"}, {"", ""}, {"8"}});
        if (UI->Grid()->ShowsCells())
            UI->ClickCell(0, 0);
        QApplication::clipboard()->setText(Clipboard);
        Press(Keys + "{Shift+F10}");
        QMenu *Menu = ShownMenu();
        QVERIFY(Menu);
        QString Shown;
        // One digit per entry in menu order, so the comparison also catches a missing or extra
        // entry.
        for (QAction *Action : Menu->actions())
            if (!Action->isSeparator() && !UI->Grid()->actions().contains(Action))
                Shown += Action->isEnabled() ? '1' : '0';
        // Closed before the comparison, because a failed QCOMPARE returns at once and would leave
        // the popup open.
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
        // The range is made backwards, from column 1 to column 0. The paste must start at its left
        // end; starting at column 1 would give 1, 7, 8.
        QTest::newRow("Paste, at the range's top-left")
            << "{Right}{Shift+Left}" << int(QKeySequence::Paste) << "7\t8\n"
            << QList<QStringList>{{"7", "8", "3"}, {"4", "5", "6"}};
        // Copied is the text the test put on the clipboard beforehand: Delete must leave it alone.
        QTest::newRow("Delete") << "{Shift+Down}{Shift+Right}" << int(QKeySequence::Delete)
                                << "7\t8\n"
                                << QList<QStringList>{{"", "", "3"}, {"", "", "6"}};
        // Selecting changes neither texts nor clipboard, so the test presses Ctrl+C afterwards to
        // make the selection visible.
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
        // Differs from every text in the grid, so a Copy that did nothing would show.
        QApplication::clipboard()->setText("7\t8\n");
        Press(Keys);
        // On the current cell, which is selected: the selection stays as the keys made it.
        TStringGrid *Grid = UI->Grid();
        QVERIFY(TriggerInContextMenu(Grid->viewport(),
                                     static_cast<QKeySequence::StandardKey>(Entry),
                                     Grid->visualRect(Grid->currentIndex()).center()));
        if (Entry == QKeySequence::SelectAll)
            Press("{Ctrl+C}");
        QCOMPARE(QApplication::clipboard()->text(), Copied);
        QCOMPARE(Texts(3, 2), After);
    }

    void theFormsOwnEntriesFollowTheGridsInItsContextMenu()
    {
        UI->Create("2", "2");
        TStringGrid *Grid = UI->Grid();
        // Both live on the stack; a QAction takes itself off its widgets when destroyed, so the
        // grid keeps neither after the test.
        QAction First("Первое"), Second("Второе");
        Grid->addAction(&First);
        Grid->addAction(&Second);
        // Disabling Second here shows that the signal is given by the time the menu is up, so a
        // form can adjust its entries.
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
        QVERIFY(Added.size() >= 2);
        QCOMPARE(Added[Added.size() - 2], &First);
        QCOMPARE(Added.back(), &Second);
        // Strictly more entries than added ones keeps the separator's index below from going
        // negative. With 10 entries and 3 added, the added ones start at 7 and the separator is at
        // 6.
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
        // Three fields by two keys make six rows.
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
            // Typing on the current cell opens its editor, which OpenEditor accepts only if it has
            // the focus and lies inside the grid.
            Press("12");
            Edit = OpenEditor();
        } else {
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
        bool HasPaste = false;
        // Looks through the whole menu, since Paste's place is not fixed, and counts it even when
        // disabled.
        for (QAction *Action : Menu->actions())
            HasPaste |= KeysShownBy(Action) == ShownKeys(QKeySequence::Paste);
        QVERIFY(HasPaste);
        // It starts on its first entry that acts.
        QVERIFY(FirstEntry(Menu));
        // FirstEntry was checked for null just above; otherwise a menu with no active and no
        // usable entry would compare equal.
        QCOMPARE(Menu->activeAction(), FirstEntry(Menu));
        // The key types nothing.
        QCOMPARE(Edit->text(), Before);
        // Nothing after this needs the window active again, so the plain close is enough.
        Menu->close();
    }
};

QTEST_MAIN(GridMenuTest)
#include "GridMenuTest.moc"
