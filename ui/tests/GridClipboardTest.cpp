// The grid's clipboard and Delete as a person uses them: copying and pasting ranges, blocks
// from other programs, and what an open editor keeps for itself.

#include "GridFixture.h"

// Drives the grid in an open window through clicks, key presses and the system clipboard, then
// compares the store's texts, the clipboard or the open editor with what is expected. Where a
// function has a partner ending in _data, the partner adds named rows and Qt Test runs the
// function once for each, with QFETCH reading the columns by name. The usual path is Create for
// the shape, SetTexts for the contents, a click to make a cell current, then keys that act from
// that cell. The store keeps texts outside the shape shown, so tests can also check cells the grid
// hides. The clipboard outlives a single run, so a test that pastes first puts its own contents
// there.
class GridClipboardTest : public TGridFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize("ui_grid_clipboard_tests"); }
    // Qt Test calls init and cleanup around every data row, not just every function, so each row
    // starts with a newly opened window and no row can lean on the grid another one left.
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    // Size holds two digits, columns then rows: "23" is 2 columns by 3 rows. From is a QPoint, so
    // x is the column and y the row, while After is indexed by row first.
    void pasteFillsTheGridFromTheCurrentCell_data()
    {
        QTest::addColumn<QString>("Size"); // columns and rows
        QTest::addColumn<QPoint>("From");  // the current cell
        QTest::addColumn<QString>("Pasted");
        QTest::addColumn<QList<QStringList>>("After"); // the store's first 4 x 4 cells
        // "0" marks a cell the paste must not touch. It differs from "", which is what a cleared
        // cell holds.
        const QStringList Zeros(4, "0");
        QTest::newRow("tabs, as a spreadsheet copies")
            << "33" << QPoint(0, 0) << "1\t-2\t3\n4\t5\t6\n"
            << QList<QStringList>{{"1", "-2", "3", "0"}, {"4", "5", "6", "0"}, Zeros, Zeros};
        // Runs of spaces count as one separator, and those at the start or end of a line make no
        // empty cells: "  1   2" gives two cells, not three.
        QTest::newRow("runs of spaces, as a text file has them")
            << "33" << QPoint(0, 0) << "  1   2\n3 4  \n"
            << QList<QStringList>{{"1", "2", "0", "0"}, {"3", "4", "0", "0"}, Zeros, Zeros};
        // With semicolons each piece counts, even an empty one: ";;9" gives "", "" and "9", so the
        // first two cells of that row go from "0" to "".
        QTest::newRow("semicolons, spaces trimmed, an empty piece clears")
            << "33" << QPoint(0, 0) << "1; 2 ;3\n;;9"
            << QList<QStringList>{{"1", "2", "3", "0"}, {"", "", "9", "0"}, Zeros, Zeros};
        QTest::newRow("CR LF line ends")
            << "33" << QPoint(0, 0) << "7\t8\r\n9\t10\r\n"
            << QList<QStringList>{{"7", "8", "0", "0"}, {"9", "10", "0", "0"}, Zeros, Zeros};
        // The block's first text lands at column 1, row 1, and the cells above and to the left
        // keep their "0".
        QTest::newRow("from the current cell on")
            << "33" << QPoint(1, 1) << "1 2\n3 4\n"
            << QList<QStringList>{Zeros, {"0", "1", "2", "0"}, {"0", "3", "4", "0"}, Zeros};
        // After covers 4 x 4 cells though the grid shows 2 x 2, so a "3" or a "7" written into the
        // hidden part of the store would fail the row.
        QTest::newRow("a block larger than the grid is cut at its edges")
            << "22" << QPoint(0, 0) << "1 2 3\n4 5 6\n7 8 9\n"
            << QList<QStringList>{{"1", "2", "0", "0"}, {"4", "5", "0", "0"}, Zeros, Zeros};
        QTest::newRow("a block from the last cell takes one cell")
            << "33" << QPoint(2, 2) << "1\t2\n3\t4\n"
            << QList<QStringList>{Zeros, Zeros, {"0", "0", "1", "0"}, Zeros};
        // Between tabs nothing is trimmed or converted: " 7" keeps its space, and 2147483648, one
        // more than a signed 32-bit integer holds, stays as text.
        QTest::newRow("texts are taken as they are")
            << "33" << QPoint(0, 0) << "abc\t 7\t2147483648\n"
            << QList<QStringList>{{"abc", " 7", "2147483648", "0"}, Zeros, Zeros, Zeros};
        // An empty clipboard is not a block of one empty cell: the current cell keeps its "0" and
        // is not cleared.
        QTest::newRow("an empty clipboard changes nothing")
            << "33" << QPoint(0, 0) << "" << QList<QStringList>{Zeros, Zeros, Zeros, Zeros};
        // Grids that are not square: the block is cut by the columns on the right and the rows
        // below, each count its own.
        QTest::newRow("a column pasted into the third column of a wide grid")
            << "32" << QPoint(2, 0) << "1\n2\n3\n"
            << QList<QStringList>{{"0", "0", "1", "0"}, {"0", "0", "2", "0"}, Zeros, Zeros};
        // Only 2 of the 3 texts fit in the columns, and the row used is the last one. Mixing up
        // the two counts would cut the block differently, which a square grid could not show.
        QTest::newRow("a row pasted into the third row of a tall grid")
            << "23" << QPoint(0, 2) << "1\t2\t3\n"
            << QList<QStringList>{
                   {"0", "0", "0", "0"}, {"0", "0", "0", "0"}, {"1", "2", "0", "0"}, Zeros};
    }

    // The store is filled after Create and beyond the shape shown, so that the final comparison
    // sees both what the paste wrote and what it left alone.
    void pasteFillsTheGridFromTheCurrentCell()
    {
        QFETCH(QString, Size);
        QFETCH(QPoint, From);
        QFETCH(QString, Pasted);
        QFETCH(QList<QStringList>, After);
        UI->Create(Size.left(1), Size.right(1));
        SetTexts(QList<QStringList>(4, QStringList(4, "0")));
        UI->ClickCell(From.x(), From.y());
        QApplication::clipboard()->setText(Pasted);
        Press("{Ctrl+V}");
        // Pasting onto the grid itself writes the cells directly and must leave no editor open.
        QVERIFY(!OpenEditor());
        QCOMPARE(Texts(4, 4), After);
    }

    // The block is always 2 x 2 here and the grid starts empty. Only the way the range is selected
    // differs, which separates its top-left cell from the cell clicked and from the cell the keys
    // end on.
    void pasteOverASelectedRangeStartsAtItsTopLeftCell_data()
    {
        QTest::addColumn<QPoint>("From"); // the cell clicked
        QTest::addColumn<QString>("Keys");
        QTest::addColumn<QList<QStringList>>("After");
        QTest::newRow("selected down and to the right")
            << QPoint(0, 0) << "{Shift+Right}{Shift+Down}"
            << QList<QStringList>{{"1", "2", ""}, {"3", "4", ""}, {"", "", ""}};
        // The click is on (2, 2) and the keys end on (1, 1). The paste starts at (1, 1), so the
        // whole block fits; from the clicked cell only its "1" would.
        QTest::newRow("selected up and to the left")
            << QPoint(2, 2) << "{Shift+Up}{Shift+Left}"
            << QList<QStringList>{{"", "", ""}, {"", "1", "2"}, {"", "3", "4"}};
        // The range is column 1, rows 0 to 2, yet the block also fills column 2 and leaves row 2
        // empty. The range sets where a paste starts, not how much it writes.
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

    // Carries a paste through to the calculation: the pasted texts, a negative one and CR LF line
    // ends included, must be read as numbers by Solve and Find.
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
        // Of 1, 5, 9, -3, 7 and 2, those greater than 4 are 5, 9 and 7, hence the 3 in the
        // message.
        QCOMPARE(UI->Output(), QString("Матрица содержит 3 элементов больших введенному с формы"));
    }

    // An empty Error means that Solve shows no box. The other texts must be refused with the text
    // quoted exactly, which proves that the paste dropped no space or sign.
    void aSingleTextPastedIsReadAsTheSameTextTyped_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Error"); // what Solve says of it, typed or pasted
        QTest::newRow("a number and a space") << "7 "
                                              << "'7 ' is not a valid integer value.";
        QTest::newRow("spaces only") << "  "
                                     << "'  ' is not a valid integer value.";
        // Splitting at the space would give "-" and "7". The text must stay in one cell, as it
        // does when typed.
        QTest::newRow("a sign apart from its digits") << "- 7"
                                                      << "'- 7' is not a valid integer value.";
        QTest::newRow("a prefix apart from its digits") << "$ 1F"
                                                        << "'$ 1F' is not a valid integer value.";
        // A ";" with nothing after it does not make a second cell, so the text stays whole and the
        // neighbour is not cleared.
        QTest::newRow("a number and a ;") << "7;"
                                          << "'7;' is not a valid integer value.";
        // Leading spaces are the one case here that Solve accepts, so the cell keeps "  7" and no
        // error is expected.
        QTest::newRow("spaces before a number") << "  7"
                                                << "";
    }

    // A text with no tab or line end that would not split into two cells or more goes into its
    // cell as it is, and «Решить» reads it as the same text typed: no paste makes a number of it.
    void aSingleTextPastedIsReadAsTheSameTextTyped()
    {
        QFETCH(QString, Text);
        QFETCH(QString, Error);
        UI->Create("2", "1");
        // The neighbour holds a valid number, so an error from Solve can only come from the first
        // cell. It also shows a split: "$ 1F" cut at its space would overwrite the "5" with "1F".
        SetTexts({{"", "5"}});
        // Solves and returns the text of the first box shown, or an empty string if there was
        // none, so the result compares directly with Error.
        const auto SolveSays = [this] {
            UI->Solve();
            const std::vector<TShownBox> Shown = Started->Boxes.Take();
            return Shown.empty() ? QString() : Shown.front().Text;
        };
        UI->ClickCell(0, 0);
        UI->Type(Text);
        UI->Key(Qt::Key_Return);
        QCOMPARE(UI->CellText(0, 0), Text);
        QCOMPARE(SolveSays(), Error);

        // Puts the starting texts back, so that the second half tests the paste and not the text
        // typed into the same cell above.
        SetTexts({{"", "5"}});
        UI->ClickCell(0, 0);
        QApplication::clipboard()->setText(Text);
        Press("{Ctrl+V}");
        QCOMPARE(Texts(2, 1), (QList<QStringList>{{Text, "5"}}));
        QCOMPARE(SolveSays(), Error);
    }

    // The copied form has a tab between cells and a line feed after every row, the last one
    // included. A single empty cell is therefore "\n" and not an empty text.
    void copyTakesTheSelectedRangeAsTabbedRows_data()
    {
        QTest::addColumn<QPoint>("From");
        QTest::addColumn<QString>("Keys"); // from the cell clicked
        QTest::addColumn<QString>("Copied");
        QTest::newRow("the current cell") << QPoint(1, 1) << ""
                                          << "5\n";
        QTest::newRow("an empty cell") << QPoint(2, 2) << ""
                                       << "\n";
        QTest::newRow("a row") << QPoint(0, 0) << "{Shift+Right}{Shift+Right}"
                               << "1\t2\t3\n";
        // Column 2 holds "3", "6" and "", and the empty cell still gives its own line end, so the
        // copy keeps three rows.
        QTest::newRow("a column with an empty cell") << QPoint(2, 0) << "{Shift+Down}{Shift+Down}"
                                                     << "3\n6\n\n";
        // The copy runs from the top left whichever way the range was selected: columns 1 and 2 of
        // rows 1 and 2, with the empty last cell after its tab.
        QTest::newRow("a range selected upwards and to the left")
            << QPoint(2, 2) << "{Shift+Up}{Shift+Left}"
            << "5\t6\n8\t\n";
        // Shift+Right leaves (1, 0) current, and Down without Shift moves to (1, 1) and drops the
        // range, so only "5" is copied.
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
        // Drag takes cells as column, row: from (1, 0) to (2, 2) covers columns 1 and 2 over all
        // three rows.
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
        // "44" goes into (0, 1), Tab takes the edit to (1, 1) for "66", and Return ends it.
        // Shift+Left then selects from (1, 1) back to (0, 1), which copies as "44" and "66".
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
        // The column is chosen so that there is a cell to move to: Tab goes from column 0 to 1,
        // Shift+Tab from 1 to 0.
        UI->ClickCell(Key == Qt::Key_Tab ? 0 : 1, 1);
        Press("44");
        // Qt reports Shift+Tab as Key_Backtab with Shift held, so the modifier is sent along with
        // the key.
        UI->Key(static_cast<Qt::Key>(Key),
                Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        Press("66" + Then + "{Ctrl+C}");
        QCOMPARE(QApplication::clipboard()->text(), Copied);
    }

    // After a Create, the whole grid is the cells it shows: one column or row fewer or more than
    // before, never the old shape.
    void copyOfTheWholeGridAfterCreateTakesTheNewShape_data()
    {
        QTest::addColumn<QString>("Size"); // columns and rows, as typed after a 3 x 3 grid
        QTest::addColumn<QString>("Copied");
        QTest::newRow("a column fewer") << "23"
                                        << "1\t2\n4\t5\n7\t8\n";
        QTest::newRow("a row fewer") << "32"
                                     << "1\t2\t3\n4\t5\t6\n";
        // Column 3 has never held a text, so each row ends with a tab and an empty cell.
        QTest::newRow("a column more") << "43"
                                       << "1\t2\t3\t\n4\t5\t6\t\n7\t8\t9\t\n";
        // The added row is three empty cells, which copy as two tabs and a line end.
        QTest::newRow("a row more") << "34"
                                    << "1\t2\t3\n4\t5\t6\n7\t8\t9\n\t\t\n";
        QTest::newRow("one cell") << "11"
                                  << "1\n";
        QTest::newRow("the same") << "33"
                                  << "1\t2\t3\n4\t5\t6\n7\t8\t9\n";
    }

    void copyOfTheWholeGridAfterCreateTakesTheNewShape()
    {
        QFETCH(QString, Size);
        QFETCH(QString, Copied);
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        // The second Create changes the shape only. The texts set before it stay in the store, so
        // the copy shows exactly which cells Ctrl+A took.
        UI->Create(Size.left(1), Size.right(1));
        UI->ClickCell(0, 0);
        Press("{Ctrl+A}{Ctrl+C}");
        QCOMPARE(QApplication::clipboard()->text(), Copied);
    }

    // The range is 3 x 2 and holds an empty text, a leading space and a word. Pasted at (1, 2) it
    // fills columns 1 to 3 of rows 2 and 3, just inside the edges, so nothing is cut.
    void aCopiedRangePastesBackElsewhere()
    {
        UI->Create("4", "4");
        SetTexts({{"1", "", "-3"}, {" 4", "abc", "6"}});
        UI->ClickCell(0, 0);
        Press("{Shift+Right}{Shift+Right}{Shift+Down}{Ctrl+C}");
        UI->ClickCell(1, 2);
        Press("{Ctrl+V}");
        QCOMPARE(Texts(4, 4), (QList<QStringList>{{"1", "", "-3", ""},
                                                  {" 4", "abc", "6", ""},
                                                  {"", "1", "", "-3"},
                                                  {"", " 4", "abc", "6"}}));
    }

    // The grid's own copies paste back as they were, even a cell or a column whose texts hold
    // spaces or ";", which the same text from elsewhere splits at.
    void whatTheGridCopiedPastesBackAsItWas_data()
    {
        // Copy and Paste are separate key strings because the test clicks (0, 1) between them.
        QTest::addColumn<QString>("Copy");   // keys from cell (0, 0), ending with the copy
        QTest::addColumn<QString>("Paste");  // keys from cell (0, 1)
        QTest::addColumn<bool>("Elsewhere"); // the copied text put on the clipboard as plain text
        QTest::addColumn<QList<QStringList>>("After");
        QTest::newRow("a cell holding a space")
            << "{Ctrl+C}"
            << "{Ctrl+V}" << false
            << QList<QStringList>{{"1 0", "a;b", ""}, {"1 0", "5", ""}, {" 2 ", "", ""}};
        // Copies "a;b", "5" and "" from column 1 and pastes them at (2, 1). The third cell would
        // fall below the last row and is cut off.
        QTest::newRow("a column holding ; and spaces")
            << "{Right}{Shift+Down}{Shift+Down}{Ctrl+C}"
            << "{Right}{Right}{Ctrl+V}" << false
            << QList<QStringList>{{"1 0", "a;b", ""}, {"", "5", "a;b"}, {" 2 ", "", "5"}};
        // The copy of one cell ends with a line end, so even in an open editor it is pasted as a
        // block: it replaces the "7" just typed and the editor closes.
        QTest::newRow("a cell, into an open editor")
            << "{Ctrl+C}"
            << "{F2}7{Ctrl+V}" << false
            << QList<QStringList>{{"1 0", "a;b", ""}, {"1 0", "5", ""}, {" 2 ", "", ""}};
        // As plain text "1 0" splits at its space, so (0, 1) becomes "1" and the "5" beside it is
        // overwritten with "0".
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
        // Putting the same text back as plain text drops whatever else the grid's copy had placed
        // on the clipboard. The characters are equal in both cases, so the text alone cannot tell
        // the grid its own copy.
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
        // From (1, 2) the keys reach (2, 1), so the range covers columns 1 and 2 of rows 1 and 2
        // and clears 5, 6, 8 and 9.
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
        // Delete on the grid clears cells without opening an editor on the current one.
        QVERIFY(!OpenEditor());
        QCOMPARE(Texts(3, 3), After);
    }

    void deleteClearsARangeDraggedWithTheMouse()
    {
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        // Covers columns 0 and 1 of rows 1 and 2, which clears 4, 5, 7 and 8.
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
        // The "x" goes into (0, 0) and the keys then walk away to (2, 2). Solve must bring the
        // current cell back to (0, 0), so that Shift+Right and Delete clear (0, 0) and (1, 0).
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
        // The range from (1, 1) already ends on (0, 0), so Ctrl+Home moves nothing but must still
        // drop it. Were (1, 1) still the start, Shift+Right would give column 1 of rows 0 and 1,
        // and Delete would clear 2 and 5 instead of 1 and 2.
        QTest::newRow("Ctrl+Home at the top-left cell after a range")
            << QPoint(1, 1) << "{Shift+Up}{Shift+Left}"
            << ""
            << "{Ctrl+Home}{Shift+Right}{Del}"
            << QList<QStringList>{{"", "", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
        // Home finds the cell already in column 0. With (2, 2) still the start, Shift+Up would
        // take all of rows 1 and 2 instead of only 4 and 7.
        QTest::newRow("Home in the first column after a range")
            << QPoint(2, 2) << "{Shift+Left}{Shift+Left}"
            << ""
            << "{Home}{Shift+Up}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"", "5", "6"}, {"", "8", "9"}};
        QTest::newRow("Up in the top row after a range")
            << QPoint(1, 1) << "{Shift+Up}"
            << ""
            << "{Up}{Shift+Right}{Del}"
            << QList<QStringList>{{"1", "", ""}, {"4", "5", "6"}, {"7", "8", "9"}};
        QTest::newRow("End in the last column after a range")
            << QPoint(0, 2) << "{Shift+Right}{Shift+Right}"
            << ""
            << "{End}{Shift+Up}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "5", ""}, {"7", "8", ""}};
        // A move that stays on its cell while Shift is held still extends the range.
        QTest::newRow("Shift+Home in the first column of a range")
            << QPoint(1, 2) << "{Shift+Left}"
            << ""
            << "{Shift+Home}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "5", "6"}, {"", "", "9"}};
        // Shift+Tab moves from (2, 1) to (1, 1) although Shift is held: it is a move, not an
        // extension, so the range starts at (1, 1) and 6 is kept.
        QTest::newRow("Shift+Tab on the grid")
            << QPoint(2, 1) << ""
            << "Shift+Tab"
            << "{Shift+Left}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"", "", "6"}, {"7", "8", "9"}};
        // The current cell falls outside the grid and the grid moves it.
        QTest::newRow("a shrink by the undo of a transposition")
            << QPoint(0, 0) << ""
            << "Undo of a transposition"
            << "{Shift+Down}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "", "6"}, {"7", "", "9"}};
        // (2, 2) is outside the 2 x 2 grid, so the current cell becomes (1, 1). Shift+Left and
        // Delete then clear 5 and 4, while the hidden cells keep their texts.
        QTest::newRow("a shrink by Create")
            << QPoint(2, 2) << ""
            << "Create 2 x 2"
            << "{Shift+Left}{Del}"
            << QList<QStringList>{{"1", "2", "3"}, {"", "", "6"}, {"7", "8", "9"}};
    }

    // Action names a branch below, and an empty one means that the keys in Moves already did it
    // all. A new name in the data needs a branch of its own, or its row would run without the
    // action.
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
            // Exactly one critical box proves that Solve refused the "x". Without that there would
            // be no bad cell to make current.
            QCOMPARE(Shown.size(), std::size_t{1});
            QCOMPARE(Shown.front().Icon, QMessageBox::Critical);
            // Back into the grid by the keyboard, past the task list and «Создать».
            for (int I = 0; I < 3; ++I)
                UI->Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focused(), UI->Grid());
            // Checks that the way back by keyboard did not move the current cell, so the range
            // that follows starts where Solve left it.
            QCOMPARE(UI->Grid()->currentIndex(), UI->Grid()->model()->index(0, 0));
            UI->Grid()->Cells().SetCell(0, 0, "1");
        } else if (Action == "Shift+Tab") {
            UI->Key(Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (Action == "Create 2 x 2") {
            UI->Create("2", "2");
        } else if (Action == "Undo of a transposition") {
            // The 2 x 3 grid becomes 3 x 2 when solved, which makes (2, 1) clickable. Undo returns
            // to 2 columns, so the current cell has to move to (1, 1), and Shift+Down with Delete
            // clears 5 and 8.
            UI->Create("2", "3");
            QVERIFY(UI->ChooseTask(3));
            UI->Solve();
            UI->ClickCell(2, 1); // a cell only the transposed shape has
            Press("{Ctrl+Z}");
            // Makes sure that the undo brought the old shape back. If it had not, (2, 1) would
            // still be in the grid and the row would test nothing.
            QCOMPARE(UI->Grid()->ColCount(), 2);
        }
        Press(Range);
        QVERIFY(!OpenEditor());
        // Reads 3 x 3 cells even when the grid has shrunk, so a range reaching past the visible
        // edge would show up here.
        QCOMPARE(Texts(3, 3), After);
    }

    // While an editor is open, Ctrl+C, Ctrl+V and Delete work on its text and not on the selected
    // range, which here also includes (0, 0).
    void anOpenEditorKeepsTheClipboardKeysAndDelete()
    {
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        UI->ClickCell(0, 0);
        // A range is selected, and the editor opens on its last cell.
        Press("{Shift+Right}34");
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);

        QApplication::clipboard()->setText("7 8");
        Press("{Ctrl+V}");
        // "7 8" has no tab or line end, so it goes in after the "34" typed and is not split at its
        // space.
        QCOMPARE(Editor->text(), QString("347 8"));
        Press("{Home}{Shift+Right}{Shift+Right}{Ctrl+C}");
        // The copy is the two characters selected in the editor; the range of cells would have
        // given tabbed text with a line end.
        QCOMPARE(QApplication::clipboard()->text(), QString("34"));
        Press("{Del}");
        QCOMPARE(Editor->text(), QString("7 8"));
        QVERIFY(OpenEditor());
        Press("{Return}");

        // Only (1, 0) has changed. The "1" in (0, 0), though part of the range, has survived
        // Delete.
        QCOMPARE(Texts(3, 3),
                 (QList<QStringList>{{"1", "7 8", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}));
    }

    // A grid with no column or no row shows no cell, but Create still gives it the focus; what
    // is typed there must not reach the cells it hides.
    void nothingTypedReachesTheCellsOfAGridThatShowsNone_data()
    {
        QTest::addColumn<QString>("Size"); // columns and rows of the grid that shows no cell
        QTest::addColumn<QString>("Keys");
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
        // Each of the three sizes is combined with every key sequence: no columns, no rows, and
        // neither.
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
        // Numbers the cells 10 to 21 by rows, so a change shows which cell was hit.
        for (int R = 0; R < 6; ++R)
            Before << QStringList{QString::number(R * 2 + 10), QString::number(R * 2 + 11)};
        Before[1][1] = "-2147483648";
        SetTexts(Before);
        // Two steps, the second taken back: there is one to undo and one to redo.
        UI->ClickCell(1, 2);
        QApplication::clipboard()->setText("1\n");
        Press("{Ctrl+V}");
        UI->ClickCell(0, 0);
        Press("{Del}{Ctrl+Z}");
        // The paste at (1, 2) stands while the Delete at (0, 0) was undone. A Ctrl+Z that got
        // through would bring "15" back in place of this "1", and a Ctrl+Y would clear the "10".
        Before[2][1] = "1";
        QCOMPARE(Texts(2, 6), Before);
        // Makes (1, 1) current before the shape shrinks, so a key wrongly let through has a real
        // cell behind it to change.
        UI->ClickCell(1, 1);
        QApplication::clipboard()->setText("7\t8\n9\t10\n");
        UI->Create(Size.left(1), Size.right(1));
        QCOMPARE(Focused(), UI->Grid());
        Press(Keys);
        QVERIFY(!OpenEditor());
        QCOMPARE(Focused(), UI->Grid());
        // Nor is a cell nobody sees copied.
        QCOMPARE(QApplication::clipboard()->text(), QString("7\t8\n9\t10\n"));
        // Create keeps the stored texts, so going back to the old shape shows whether the keys
        // changed one while it was hidden.
        UI->Create("2", "6");
        QCOMPARE(Texts(2, 6), Before);
    }

    // A block pasted into an open editor would hide its tabs and line ends in one cell.
    void aBlockPastedIntoAnOpenEditorSpreadsFromItsCell_data()
    {
        QTest::addColumn<QString>("How");
        QTest::addColumn<QString>("Pasted");
        QTest::addColumn<QList<QStringList>>("After");
        // The block starts at (1, 1), the cell being edited: 5 and 1 go into row 1, 1 and 5 into
        // row 2. The "78" in the editor is lost to the "5".
        const QList<QStringList> Spread{{"1", "", ""}, {"", "5", "1"}, {"", "1", "5"}};
        // The same paste can arrive by two shortcuts or by the editor's own menu, and all three
        // have to spread it alike.
        for (const char *How : {"Ctrl+V", "Shift+Insert", "the editor's menu"}) {
            QTest::newRow(qPrintable(QString("tabs and line ends, %1").arg(How)))
                << How << "5\t1\n1\t5\n"
                << Spread;
            QTest::newRow(qPrintable(QString("a column, %1").arg(How)))
                << How << "5\r\n1\r\n"
                << QList<QStringList>{{"1", "", ""}, {"", "5", ""}, {"", "1", ""}};
        }
        // One tab is enough to make a text a block, even without a line end.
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
        // F2 opens the editor on the text the cell has, so End and "8" make it "78". An edit is
        // therefore under way when the block arrives.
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

    // Spaces and semicolons alone do not make a block for an open editor: "5 1;2" is added to the
    // "78" already there, and no other cell changes.
    void aTextWithoutTabsOrLineEndsPastesIntoTheEditor()
    {
        QFETCH(QString, How);
        UI->Create("3", "3");
        SetTexts({{"1"}, {"", "7"}});
        UI->ClickCell(1, 1);
        Press("{F2}{End}8");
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
        // Both ways end with the same store. After the menu this is the only check, as the editor
        // may already be closed by then.
        QCOMPARE(Texts(3, 3),
                 (QList<QStringList>{{"1", "", ""}, {"", "785 1;2", ""}, {"", "", ""}}));
    }
};

// QTEST_MAIN supplies main with an application object and runs the slots. As the Q_OBJECT class is
// defined in a .cpp, its moc code has to be included below it, or the program does not link.
QTEST_MAIN(GridClipboardTest)
#include "GridClipboardTest.moc"
