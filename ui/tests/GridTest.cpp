// The grid as a person meets it: what outlives it, editing a cell as in any line edit, and the
// keys that move in and out of the grid.

#include "GridFixture.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"

class GridTest : public TGridFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize("ui_grid_tests"); }
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    // The words of the boxes shown since the last call.
    QStringList BoxesSeen()
    {
        QStringList Texts;
        for (const TShownBox &Box : Started->Boxes.Take())
            Texts << Box.Text;
        return Texts;
    }

    // A cell's text longer than an editor takes is never put into one: F2 and Enter say why,
    // a key typed on the cell replaces the text as ever, and Escape or Undo give it back whole.
    void aCellTooLongToEditSaysSoAndAKeyTypedOnItStillReplacesIt()
    {
        const QString Long(MaxEdited + 1, u'7');
        const QString Said = "Ячейка не открыта: текст в 65 537 знаков слишком длинный для "
                             "правки, правится не больше 65 536 знаков. Ввод на ячейке заменяет "
                             "его, Delete удаляет.";
        UI->Create("2", "1");
        SetTexts({{Long, "5"}});
        UI->ClickCell(0, 0);
        for (const char *Keys : {"{F2}", "{Return}"}) {
            Press(Keys);
            QVERIFY2(!OpenEditor(), Keys);
            QCOMPARE(BoxesSeen(), QStringList{Said});
        }
        QCOMPARE(UI->CellText(0, 0), Long);
        Press("4");
        QVERIFY(OpenEditor());
        QCOMPARE(OpenEditor()->text(), QString("4"));
        QCOMPARE(UI->CellText(0, 0), QString("4"));
        Press("{Escape}");
        QVERIFY(!OpenEditor());
        QCOMPARE(UI->CellText(0, 0), Long);
        Press("43{Return}");
        QCOMPARE(Texts(2, 1), (QList<QStringList>{{"43", "5"}}));
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(2, 1), (QList<QStringList>{{Long, "5"}}));
        QCOMPARE(BoxesSeen(), QStringList{});
    }

    // At the bound the editor opens on the whole text; a paste past it is refused with a word.
    // (The cell editor's menu and the middle button take the same way as Ctrl+V.)
    void anEditorTakesTextsUpToTheBound()
    {
        const QString Longest(MaxEdited, u'7');
        UI->Create("2", "1");
        SetTexts({{Longest, "12"}});
        UI->ClickCell(0, 0);
        Press("{F2}");
        QVERIFY(OpenEditor());
        QCOMPARE(OpenEditor()->text(), Longest);
        Press("{Escape}{Right}{F2}{End}");
        QApplication::clipboard()->setText(QString(MaxEdited - 1, u'9'));
        Press("{Ctrl+V}");
        QCOMPARE(BoxesSeen(), QStringList{"Вставка не сделана: текст в 65 537 знаков слишком "
                                          "длинный для правки, правится не больше 65 536 знаков."});
        // The box takes the focus, and the edit ends with the text it had.
        QVERIFY(!OpenEditor());
        QCOMPARE(Texts(2, 1), (QList<QStringList>{{Longest, "12"}}));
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

    // A grid given its counts, cell sizes or size while hidden, before it was ever shown or
    // after, shows as one given them while shown: where its cells lie, what it says of its
    // cells (none, once it is too small to show one), and its pixels.
    void aGridSizedWhileHiddenShowsAsOneSizedWhileShown()
    {
        QWidget Holder;
        Holder.setFont(UI->Grid()->font());
        Holder.resize(400, 300);
        TStringGrid Hidden(&Holder), Shown(&Holder);
        // Neither takes the focus, which only the one shown first could; as on the form, no
        // scroll bar shows.
        for (TStringGrid *Grid : {&Hidden, &Shown}) {
            Grid->setFocusPolicy(Qt::NoFocus);
            Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        Hidden.hide();
        Holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Holder));
        const auto Compare = [&] {
            Shown.hide();
            Hidden.show();
            QCOMPARE(Hidden.viewport()->geometry(), Shown.viewport()->geometry());
            QCOMPARE(Hidden.accessibleDescription(), Shown.accessibleDescription());
            const QImage HiddenFirst = Hidden.grab().toImage();
            Hidden.hide();
            Shown.show();
            QCOMPARE(HiddenFirst, Shown.grab().toImage());
        };
        for (TStringGrid *Grid : {&Hidden, &Shown}) {
            Grid->setColCount(4);
            Grid->setRowCount(3);
            Grid->setDefaultColWidth(40);
            Grid->setDefaultRowHeight(20);
            Grid->setGeometry(0, 0, 120, 50);
            Grid->Cells().SetCell(3, 2, "7");
        }
        Compare();
        QCoreApplication::processEvents();
        Hidden.hide();
        for (TStringGrid *Grid : {&Hidden, &Shown})
            Grid->resize(1, 1);
        Compare();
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
};

// Supplies main() with an application object and runs the slots. As the class with Q_OBJECT is
// defined in this source file and not in a header, the meta-object code has to be included right
// after it.
QTEST_MAIN(GridTest)
#include "GridTest.moc"
