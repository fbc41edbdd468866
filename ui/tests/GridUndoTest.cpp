// Undo and Redo on the grid: which steps they take back and bring again, and the shape a
// transposition changed.

#include "GridFixture.h"

class GridUndoTest : public TGridFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize("ui_grid_undo_tests"); }
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    // Z and Y undo and redo only with Ctrl (Ctrl+Shift+Y and Ctrl+Alt+Z do neither); alone or
    // with Shift they open the cell with the letter typed, as other letters do.
    void zAndYUndoAndRedoOnlyWithCtrl_data()
    {
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Modifiers");
        QTest::addColumn<QString>("Editor");    // the open editor's text, or none
        QTest::addColumn<QStringList>("Cells"); // (0, 0) and (1, 0) afterwards
        const QStringList Undone{"", ""}, Redone{"5", "6"}, AsBefore{"5", ""};
        const int Ctrl = Qt::ControlModifier, Shift = Qt::ShiftModifier, Alt = Qt::AltModifier;
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << Ctrl << QString() << Undone;
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << (Ctrl | Shift) << QString() << Redone;
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << Ctrl << QString() << Redone;
        QTest::newRow("z") << int(Qt::Key_Z) << 0 << "z" << AsBefore;
        QTest::newRow("Shift+Z") << int(Qt::Key_Z) << Shift << "Z" << AsBefore;
        QTest::newRow("y") << int(Qt::Key_Y) << 0 << "y" << AsBefore;
        QTest::newRow("Shift+Y") << int(Qt::Key_Y) << Shift << "Y" << AsBefore;
        // Alt makes a key a shortcut's, which the grid leaves alone.
        QTest::newRow("Alt+Z") << int(Qt::Key_Z) << Alt << QString() << AsBefore;
        QTest::newRow("Alt+Y") << int(Qt::Key_Y) << Alt << QString() << AsBefore;
        QTest::newRow("Ctrl+Shift+Y") << int(Qt::Key_Y) << (Ctrl | Shift) << QString() << AsBefore;
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << (Ctrl | Alt) << QString() << AsBefore;
    }

    void zAndYUndoAndRedoOnlyWithCtrl()
    {
        QFETCH(int, Key);
        QFETCH(int, Modifiers);
        QFETCH(QString, Editor);
        QFETCH(QStringList, Cells);
        UI->Create("2", "2");
        UI->ClickCell(0, 0);
        Press("5{Return}");
        UI->ClickCell(1, 0);
        Press("6{Return}{Ctrl+Z}");
        UI->ClickCell(0, 1);
        // With the text a keyboard gives: the letter, in capitals with Shift, none with Ctrl.
        const auto Held = static_cast<Qt::KeyboardModifiers>(Modifiers);
        QString Text = QString(QChar(u'a' + (Key - Qt::Key_A)));
        if (Held & Qt::ShiftModifier)
            Text = Text.toUpper();
        if (Held & Qt::ControlModifier)
            Text = QString(QChar(Key - Qt::Key_A + 1));
        QTest::sendKeyEvent(QTest::Click, UI->Grid(), static_cast<Qt::Key>(Key), Text, Held);
        QLineEdit *Open = OpenEditor();
        QCOMPARE(Open ? Open->text() : QString(), Editor);
        if (Open)
            Press("{Escape}");
        QCOMPARE((QStringList{UI->CellText(0, 0), UI->CellText(1, 0)}), Cells);
    }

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
        QTest::newRow("an edit ended by moving on")
            << "{F2}{End}0{Down}"
            << QList<QStringList>{{"1", "2", "3"}, {"4", "50", "6"}, {"7", "8", "9"}} << Before;
        QTest::newRow("a paste") << "{Ctrl+V}"
                                 << QList<QStringList>{{"1", "2", "3"},
                                                       {"4", "-1", "-2"},
                                                       {"7", "-3", "-4"}}
                                 << Before;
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
        QApplication::clipboard()->setText("-1\t-2\n-3\t-4\n");
        UI->ClickCell(1, 1);
        Press(Keys);
        QVERIFY(!OpenEditor());
        QCOMPARE(Texts(3, 3), After);
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(3, 3), Undone);
        Press("{Ctrl+Shift+Z}");
        QCOMPARE(Texts(3, 3), After);
        Press("{Ctrl+Z}{Ctrl+Y}");
        QCOMPARE(Texts(3, 3), After);
        // Through the menu as well.
        QVERIFY(TriggerInContextMenu(UI->Grid()->viewport(), QKeySequence::Undo,
                                     UI->Grid()->visualRect(UI->Grid()->currentIndex()).center()));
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
        const QList<QList<QStringList>> Seen{{{"", ""}, {"", ""}},
                                             {{"1", ""}, {"", ""}},
                                             {{"2", "3"}, {"", ""}},
                                             {{"2", "3"}, {"4", ""}},
                                             {{"", "3"}, {"4", ""}}};
        QCOMPARE(Texts(2, 2), Seen[4]);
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
        QCOMPARE(Texts(2, 2), (QList<QStringList>{{"9", "3"}, {"", ""}}));
    }

    // The steps keep their texts up to a bound; past it the oldest go, and the newest stays
    // whatever its size. The bound here is small: a program's is 64 MB.
    void theOldestStepsGoPastTheBoundAndTheNewestStillUndoes()
    {
        UI->Create("2", "2");
        // Room for the texts of two steps of a thousand characters, with what each keeps besides.
        UI->Grid()->SetUndoBound(2500);
        const QStringList Pasted{QString(1000, u'1'), QString(1000, u'2'), QString(1000, u'3'),
                                 QString(1000, u'4')};
        const QPoint Cells[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int I = 0; I < 4; ++I) {
            UI->ClickCell(Cells[I].x(), Cells[I].y());
            QApplication::clipboard()->setText(Pasted[I]);
            Press("{Ctrl+V}");
        }
        const QList<QStringList> All{{Pasted[0], Pasted[1]}, {Pasted[2], Pasted[3]}};
        QCOMPARE(Texts(2, 2), All);
        // The two newest steps undo; the two oldest are gone.
        Press("{Ctrl+Z}{Ctrl+Z}{Ctrl+Z}{Ctrl+Z}");
        const QList<QStringList> TwoUndone{{Pasted[0], Pasted[1]}, {"", ""}};
        QCOMPARE(Texts(2, 2), TwoUndone);
        Press("{Ctrl+Y}{Ctrl+Y}{Ctrl+Y}");
        QCOMPARE(Texts(2, 2), All);

        // A step larger than the bound is still the newest, and undoes; it leaves no other.
        UI->Grid()->SetUndoBound(10);
        UI->ClickCell(0, 0);
        QApplication::clipboard()->setText(QString(3000, u'5'));
        Press("{Ctrl+V}");
        QCOMPARE(UI->CellText(0, 0), QString(3000, u'5'));
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(2, 2), All);
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(2, 2), All);
        Press("{Ctrl+Y}");
        QCOMPARE(UI->CellText(0, 0), QString(3000, u'5'));
    }

    void anEditThatChangesNothingIsNoStep()
    {
        UI->Create("2", "1");
        UI->ClickCell(0, 0);
        Press("5{Return}");
        UI->ClickCell(1, 0);
        Press("{F2}{Return}7{Escape}");
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(2, 1), (QList<QStringList>{{"", ""}}));
    }

    void anOpenEditorKeepsItsOwnUndo()
    {
        UI->Create("2", "2");
        UI->ClickCell(0, 0);
        QApplication::clipboard()->setText("1\t2\n");
        Press("{Ctrl+V}");
        UI->ClickCell(1, 1);
        Press("34{Home}9{Ctrl+Z}");
        QLineEdit *Editor = OpenEditor();
        QVERIFY(Editor);
        QCOMPARE(Editor->text(), QString("34"));
        Press("{Ctrl+Shift+Z}");
        QCOMPARE(Editor->text(), QString("934"));
        Press("{Return}");
        QCOMPARE(Texts(2, 2), (QList<QStringList>{{"1", "2"}, {"", "934"}}));
        Press("{Ctrl+Z}");
        QCOMPARE(Texts(2, 2), (QList<QStringList>{{"1", "2"}, {"", ""}}));
    }

    // A step whose cells the counts no longer show changes nothing anyone sees: Undo and Redo
    // pass over it to the next step that changed a shown cell, and take it along with that one;
    // where there is none, they do nothing. A step with a shown cell is undone whole.
    void undoAndRedoPassOverStepsNobodyCanSee_data()
    {
        QTest::addColumn<QString>("Steps");  // typed into the grid of 3 x 3 cells, from (0, 0)
        QTest::addColumn<QString>("Shown");  // the counts made afterwards, as Create takes them
        QTest::addColumn<QString>("Undone"); // the texts of the 3 x 3 cells after one Undo
        QTest::addColumn<QString>("Redone"); // and after one Redo then
        QTest::newRow("a paste only outside the counts") << "{Right}{Down}{Ctrl+V}"
                                                         << "11"
                                                         << ",,/,1,2/,3,4"
                                                         << ",,/,1,2/,3,4";
        QTest::newRow("a paste partly outside the counts") << "{Right}{Down}{Ctrl+V}"
                                                           << "22"
                                                           << ",,/,,/,,"
                                                           << ",,/,1,2/,3,4";
        QTest::newRow("an edit outside the counts after one inside")
            << "5{Return}{Down}{Down}{Right}{Right}9{Return}"
            << "22"
            << ",,/,,/,,"
            << "5,,/,,/,,";
        QTest::newRow("edits outside the counts before and after one inside")
            << "{Down}{Down}7{Return}{Up}{Up}5{Return}{Right}{Right}9{Return}"
            << "22"
            << ",,/,,/7,,"
            << "5,,/,,/7,,";
    }

    void undoAndRedoPassOverStepsNobodyCanSee()
    {
        QFETCH(QString, Steps);
        QFETCH(QString, Shown);
        QFETCH(QString, Undone);
        QFETCH(QString, Redone);
        const auto Grid = [](const QString &Rows) {
            QList<QStringList> Texts;
            for (const QString &Row : Rows.split(u'/'))
                Texts << Row.split(u',');
            return Texts;
        };
        UI->Create("3", "3");
        QApplication::clipboard()->setText("1\t2\n3\t4\n");
        UI->ClickCell(0, 0);
        Press(Steps);
        UI->Create(Shown.left(1), Shown.right(1));
        UI->ClickCell(0, 0);
        Press("{Ctrl+Z}");
        UI->Create("3", "3");
        QCOMPARE(Texts(3, 3), Grid(Undone));
        UI->Create(Shown.left(1), Shown.right(1));
        UI->ClickCell(0, 0);
        Press("{Ctrl+Y}");
        UI->Create("3", "3");
        QCOMPARE(Texts(3, 3), Grid(Redone));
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
        const QList<QStringList> Before{{"1", "2", ""}, {"3", "007", ""}, {"5", "6", ""}};
        SetTexts(Size == "22" ? QList<QStringList>{{"1", "2"}, {"3", "007"}} : Before);
        const QList<QStringList> Typed = Texts(3, 3);
        QVERIFY(UI->ChooseTask(3));
        UI->Solve();
        QVERIFY(Texts(3, 3) != Typed);
        const QList<QStringList> Transposed = Texts(3, 3);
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
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        UI->Create(Size.left(1), Size.right(1));
        const TShapeSeen Before{Cols,         Rows,          UI->GridSizeFor(Cols, Rows),
                                Size.left(1), Size.right(1), Typed};
        QVERIFY2(ShapeSeen() == Before, qPrintable(ShapeSeen().Describe()));
        const TShapeSeen TurnedRound{Rows,          Cols,         UI->GridSizeFor(Rows, Cols),
                                     Size.right(1), Size.left(1), Transposed};
        QVERIFY(UI->ChooseTask(3));
        UI->Solve();
        QVERIFY2(ShapeSeen() == TurnedRound, qPrintable(ShapeSeen().Describe()));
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
        QCOMPARE(QApplication::focusWidget(), UI->Grid());
        Press("{Ctrl+Z}");
        QCOMPARE(Seen(), Before);
        Press("{Ctrl+Y}");
        QCOMPARE(Seen(), After);
    }

    // A Create made a matrix of its own, even of the shape the transposition gave: undoing the
    // transposition gives back its texts and leaves the shape and the count fields.
    void undoOfATranspositionLeavesTheShapeOfALaterCreate_data()
    {
        QTest::addColumn<QStringList>("Creates"); // after the transposition, as typed
        QTest::newRow("of the transposed shape") << QStringList{"32"};
        QTest::newRow("of another shape, then of the transposed one") << QStringList{"44", "32"};
    }

    void undoOfATranspositionLeavesTheShapeOfALaterCreate()
    {
        QFETCH(QStringList, Creates);
        UI->Create("2", "3");
        SetTexts({{"1", "2"}, {"3", "4"}, {"5", "6"}});
        QVERIFY(UI->ChooseTask(3));
        UI->Solve();
        for (const QString &Size : Creates)
            UI->Create(Size.left(1), Size.right(1));
        UI->ClickCell(0, 0);
        Press("{Ctrl+Z}");
        const TShapeSeen Created{3,   2,   UI->GridSizeFor(3, 2),
                                 "3", "2", {{"1", "2", ""}, {"3", "4", ""}}};
        QVERIFY2(ShapeSeen() == Created, qPrintable(ShapeSeen().Describe()));
        Press("{Ctrl+Y}");
        const TShapeSeen Redone{3,   2,   UI->GridSizeFor(3, 2),
                                "3", "2", {{"1", "3", "5"}, {"2", "4", "6"}}};
        QVERIFY2(ShapeSeen() == Redone, qPrintable(ShapeSeen().Describe()));
    }

    void undoOfATranspositionLeavesAShapeMadeSinceByCreate()
    {
        UI->Create("3", "3");
        SetTexts({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        UI->Create("2", "3");
        QVERIFY(UI->ChooseTask(3));
        UI->Solve();
        UI->Create("3", "3");
        UI->ClickCell(0, 0);
        Press("{Ctrl+Z}");
        const TShapeSeen Created{3,   3,   UI->GridSizeFor(3, 3),
                                 "3", "3", {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}};
        QVERIFY2(ShapeSeen() == Created, qPrintable(ShapeSeen().Describe()));
        // Nor does a count field typed into since lose what was typed.
        UI->Create("2", "3");
        UI->Solve();
        UI->Click(UI->Edit("Edit1"));
        Press("{End}{Backspace}7");
        UI->ClickCell(0, 0);
        Press("{Ctrl+Z}");
        QCOMPARE(UI->Edit("Edit1")->text(), QString("7"));
        QCOMPARE(UI->Edit("Edit2")->text(), QString("3"));
        QCOMPARE(UI->Grid()->ColCount(), 2);
    }
};

QTEST_MAIN(GridUndoTest)
#include "GridUndoTest.moc"
