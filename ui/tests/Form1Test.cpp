/*
 * Drives the application's main window as a person would, with clicks, keys, pastes and
 * input-method events, and compares the visible controls, cell texts, output label and message
 * boxes that result. Before a test runs, init builds a new started window; the raw pointers
 * Window, UI and Boxes point into it and go stale when Started is reset or replaced. Boxes are
 * recorded as they appear, and a test has to take its own through one of the Verify helpers,
 * because cleanup fails a test that leaves one behind. The usual path is Create, FillGrid, Choose,
 * Solve and then, for a task that asks for a number, Edit3 and Find. A function whose name ends in
 * _data supplies the rows with which Qt Test runs the function of the same name.
 */
#include "matrix/Matrix.h"
#include "matrix/Tasks.h"
#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "testing/Pixels.h"
#include "ui/Unit1.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <memory>

// Qt Test finds its tests through the meta-object as private slots, so a helper declared under
// "private slots" would be run as a test. Helpers therefore stay in the plain private section,
// while initTestCase, init and cleanup are names the framework calls at fixed moments.
class Form1Test : public QObject
{
    Q_OBJECT

private:
    // Owns the window together with its driver and box recorder, so replacing this one object
    // starts from nothing.
    std::unique_ptr<TStartedWindow> Started;
    // The three raw pointers own nothing. Code that replaces Started has to set them again at
    // once, as init and theTaskListOpensWideEnoughToReadEveryTask do.
    TForm1 *Window = nullptr;
    TFormDriver *UI = nullptr;
    TBoxCloser *Boxes = nullptr;

    // The one box the last actions showed.
    TShownBox OnlyBox()
    {
        // Take also empties the record, so a box checked here no longer counts when cleanup looks
        // for leftovers.
        const std::vector<TShownBox> Shown = Boxes->Take();
        if (Shown.size() != 1) {
            qWarning("expected one box, saw %d", static_cast<int>(Shown.size()));
            // With none or several boxes there is no single one to return. These values match no
            // expected box, so the caller's comparisons fail, and front() is not reached on an
            // empty vector.
            return {"", "no box", QMessageBox::NoIcon, false, false};
        }
        return Shown.front();
    }

    // Checks a plain notice, the kind the window shows when it refuses a request: no icon, modal
    // and centred on the screen. A failed QCOMPARE returns from this helper and not from the test
    // that called it, so the test is marked failed but runs on.
    void VerifyMessage(const QString &Text)
    {
        const TShownBox Box = OnlyBox();
        QCOMPARE(Box.Text, Text);
        QCOMPARE(Box.Icon, QMessageBox::NoIcon);
        QCOMPARE(Box.Title, Application->Title());
        QVERIFY(Box.Modal);
        QVERIFY(Box.CentredOnScreen);
    }

    // Checks an error box, such as a failed number conversion: same title as a notice but with the
    // critical icon. Centring is not part of this check.
    void VerifyError(const QString &Text)
    {
        const TShownBox Box = OnlyBox();
        QCOMPARE(Box.Text, Text);
        QCOMPARE(Box.Icon, QMessageBox::Critical);
        QCOMPARE(Box.Title, Application->Title());
        QVERIFY(Box.Modal);
    }

    // Goes from the task to its list position through ItemIndexOf, so tests don't depend on the
    // order of the list. The result says whether the choice worked, and callers wrap it in
    // QVERIFY.
    bool Choose(TTask Task) { return UI->ChooseTask(ItemIndexOf(Task)); }

    // Taking the boxes empties the record as a side effect, so after a failure here the same boxes
    // are not reported again by cleanup.
    void VerifyNoBox() { QCOMPARE(Boxes->Take().size(), std::size_t{0}); }

    // Which of the three visibility states the window is in, or "mixed".
    QString State() const
    {
        // Each group is tested twice, as wholly shown and as wholly hidden. One control out of
        // step makes both tests false, and the state then falls through to "mixed" instead of
        // passing for a neighbouring one.
        const bool Grid = UI->Grid()->isVisible() && UI->Tasks()->isVisible() &&
                          UI->Button("Button2")->isVisible() && UI->Label("Label3")->isVisible();
        const bool NoGrid = !UI->Grid()->isVisible() && !UI->Tasks()->isVisible() &&
                            !UI->Button("Button2")->isVisible() &&
                            !UI->Label("Label3")->isVisible();
        const bool Number = UI->Label("Label4")->isVisible() && UI->Edit("Edit3")->isVisible() &&
                            UI->Button("Button3")->isVisible();
        const bool NoNumber = !UI->Label("Label4")->isVisible() &&
                              !UI->Edit("Edit3")->isVisible() &&
                              !UI->Button("Button3")->isVisible();
        // Number controls shown without the grid match none of the three cases either, so that
        // combination also reads "mixed".
        if (NoGrid && NoNumber)
            return "start";
        if (Grid && NoNumber)
            return "grid shown";
        if (Grid && Number)
            return "number asked";
        return "mixed";
    }

private slots:
    // Runs once, ahead of the first init, so Application is initialized before a window is built.
    void initTestCase() { Application->Initialize("ui_tests"); }

    void init()
    {
        // Comes before the window is built so that it is in force during construction as well.
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
        Window = Started->Window.get();
        UI = &Started->UI;
        Boxes = &Started->Boxes;
        // QApplication::focusWidget() is null unless a window of the application is active, so
        // without this check the focus comparisons in the tests would fail for an unrelated
        // reason.
        QVERIFY(Window->isActiveWindow());
    }

    void cleanup()
    {
        // Has to run before the reset, because Boxes points into the object that Started owns.
        VerifyNoBox(); // every box a test caused was checked
        Started.reset();
    }

    // Start-up.

    void startsWithOnlyTheCountFieldsAndTheFocusInTheColumnField()
    {
        QCOMPARE(State(), QString("start"));
        // The output label is visible from the start but empty. That is why State() doesn't look
        // at it.
        QVERIFY(UI->Label("Output")->isVisible());
        QCOMPARE(UI->Output(), QString());
        QCOMPARE(QApplication::focusWidget(), UI->Edit("Edit1"));
        QCOMPARE(Window->windowTitle(), QString("Квелт 2. Зорвелин"));
        QCOMPARE(Window->size(), QSize(353, 431));
        QCOMPARE(Window->pos(), QPoint(192, 125));
        // An index of -1 means no task is chosen yet.
        QCOMPARE(UI->Tasks()->ItemIndex(), -1);
    }

    // The form's stated places, texts and limits: an edit of Unit1.ui that moves, resizes,
    // retitles or unlimits a control fails here. Then what a person would see go wrong with every
    // control shown: two controls on top of each other, one past the window's edge, a cut
    // caption.
    void controlsHaveTheirStoredPlacesTextsAndLimits()
    {
        struct Placed
        {
            const char *Name;
            QRect Geometry;
        };
        // Rectangles are x, y, width and height within the window. The grid's 65 x 57 is its
        // stored size before any Create; Create then gives 32 x 26 pixels a cell, for instance 96
        // x 52 for three columns and two rows. Several of these controls are still hidden here,
        // which does not stop geometry() from reporting their place.
        const Placed Controls[] = {
            {"Edit1", {64, 8, 41, 21}},       {"Edit2", {168, 8, 41, 21}},
            {"StringGrid1", {8, 48, 65, 57}}, {"Button1", {224, 8, 75, 25}},
            {"ComboBox1", {8, 312, 289, 21}}, {"Button2", {8, 350, 75, 27}},
            {"Edit3", {128, 352, 65, 21}},    {"Button3", {208, 352, 83, 25}},
        };
        for (const auto &[Name, Geometry] : Controls)
            QVERIFY2(UI->Find<QWidget>(Name)->geometry() == Geometry, Name);

        // Labels are held to their top-left corner and not to a size. Whether Label1 to Label4 are
        // wide enough for their text is measured further down with the font in use.
        const std::pair<const char *, QPoint> Labels[] = {{"Label1", {8, 8}},
                                                          {"Label2", {120, 8}},
                                                          {"Label3", {8, 291}},
                                                          {"Output", {8, 392}},
                                                          {"Label4", {128, 336}}};
        // The name is passed as the failure message, since the line alone would not tell which
        // turn of the loop failed.
        for (const auto &[Name, Place] : Labels)
            QVERIFY2(UI->Label(Name)->pos() == Place, Name);

        QCOMPARE(UI->Label("Label1")->text(), QString("Столбцы:"));
        QCOMPARE(UI->Label("Label2")->text(), QString("Строки:"));
        QCOMPARE(UI->Label("Label3")->text(), QString("Выберите задачу:"));
        QCOMPARE(UI->Button("Button1")->text(), QString("Создать"));
        QCOMPARE(UI->Button("Button2")->text(), QString("Решить"));
        QCOMPARE(UI->Button("Button3")->text(), QString("Найти"));
        // The list's items are the named tasks, in their order.
        const std::pair<TTask, QString> Tasks[] = {
            {TTask::CountGreater, "Найти кол-во элементов, больших введенному с формы"},
            {TTask::MaxSecondaryDiagonal, "Найти максимальный элемент на побочной диагонали"},
            {TTask::CountBelowRowMean,
             "Найти кол-во элементов, меньших среднего арифметического i-той строки"},
            {TTask::Transpose, "Транспонирование матрицы"},
            {TTask::MinDiagonalColumn,
             "Найти столбец, в котором находится минимальный элемент главной диагонали"},
        };
        QCOMPARE(UI->Tasks()->count(), TaskCount);
        // Ties the table above to the full set of tasks: a task added to AllTasks without a row
        // here fails at this line instead of going unchecked.
        QCOMPARE(std::size(Tasks), AllTasks.size());
        for (const auto &[Task, Text] : Tasks)
            QCOMPARE(UI->Tasks()->itemText(ItemIndexOf(Task)), Text);
        // Five rows are as many as there are tasks, so the open list shows them without scrolling.
        QCOMPARE(UI->Tasks()->maxVisibleItems(), 5);
        QVERIFY(!UI->Tasks()->isEditable());

        // One character limits a typed count to a single digit, so typed sizes run from 0 to 9.
        QCOMPARE(UI->Edit("Edit1")->MaxLength(), 1);
        QCOMPARE(UI->Edit("Edit2")->MaxLength(), 1);
        // The grid already has two columns and two rows before any Create, although the matrix
        // itself is still 0 x 0.
        QCOMPARE(UI->Grid()->ColCount(), 2);
        QCOMPARE(UI->Grid()->RowCount(), 2);

        // The labels name the controls beside them, for assistive technology.
        QCOMPARE(UI->Label("Label1")->buddy(), UI->Edit("Edit1"));
        QCOMPARE(UI->Label("Label2")->buddy(), UI->Edit("Edit2"));
        QCOMPARE(UI->Label("Label3")->buddy(), UI->Tasks());
        QCOMPARE(UI->Label("Label4")->buddy(), UI->Edit("Edit3"));

        // The checks below need every listed control on screen at once, which happens only in the
        // "number asked" state. The cells are left blank on purpose: blanks read as 0, so Solve
        // raises no box.
        UI->Create("2", "2");
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        QCOMPARE(State(), QString("number asked"));
        // Output is left out because its size depends on the result it shows;
        // resultLinesSizeThemselvesAndFitInTheWindow covers it with real results.
        const char *Shown[] = {"Label1", "Edit1",     "Label2",  "Edit2",  "Button1", "StringGrid1",
                               "Label3", "ComboBox1", "Button2", "Label4", "Edit3",   "Button3"};
        for (const char *Name : Shown) {
            const QWidget *Control = UI->Find<QWidget>(Name);
            QVERIFY2(Control->isVisible(), Name);
            QVERIFY2(Window->rect().contains(Control->geometry()), Name);
            // Both pointers come from the same array, so comparing addresses is enough to skip a
            // control paired with itself. Controls that merely touch do not intersect and pass.
            for (const char *Other : Shown)
                if (Name != Other)
                    QVERIFY2(!Control->geometry().intersects(UI->Find<QWidget>(Other)->geometry()),
                             qPrintable(QString("%1 overlaps %2").arg(Name, Other)));
        }
        for (const char *Name : {"Label1", "Label2", "Label3", "Label4"}) {
            const TLabel *Label = UI->Label(Name);
            // Measured with the label's own font, because the face actually found can differ
            // between machines and make the same text wider.
            QVERIFY2(QFontMetrics(Label->font()).horizontalAdvance(Label->text()) <= Label->width(),
                     Name);
        }
        for (const char *Name : {"Button1", "Button2", "Button3"}) {
            const TButton *Button = UI->Button(Name);
            // Eight pixels are kept for the button's frame, so a caption in the 75 pixel wide
            // Button1 may take up to 67.
            QVERIFY2(QFontMetrics(Button->font()).horizontalAdvance(Button->text()) + 8 <=
                         Button->width(),
                     Name);
        }
    }

    void rendersAtTheScreensFullResolution()
    {
        // What the window painted holds the screen's scale of device pixels per pixel (the
        // scale the run asked for, not what the window says it has): a window painted at a
        // rounded scale, or at one device pixel per pixel and stretched, shows blurred or
        // misplaced text. The places stay as stored (other tests check them).
        const qreal Scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        // The picture is in device pixels while the window's size is in logical ones, hence the
        // multiplication below.
        const QImage Shown = Painted(Window);
        // toSize rounds to the nearest whole pixel: 353 x 431 becomes 706 x 862 at scale 2, and at
        // scale 1.5 the exact 529.5 x 646.5 becomes 530 x 647.
        QCOMPARE(Shown.size(), (QSizeF(Window->size()) * Scale).toSize());
        // And the label's text is drawn at that resolution: its ink is as tall as the same
        // text drawn here at that scale, not as tall as a smaller drawing stretched.
        TLabel *Label = UI->Label("Label1");
        // The label's place is in logical pixels too and has to be converted before it can select
        // a part of the picture.
        const QRect Area = Device(Label->geometry(), Scale);
        const QRect Ink = InkIn(Shown, Area);
        const QRect Alone = InkIn(DrawnAlone(Label->text(), Label->font(), Scale));
        // One pixel of height and two of width are allowed, since the same glyphs can touch one
        // pixel more or less depending on where they fall on the pixel grid.
        QVERIFY2(qAbs(Ink.height() - Alone.height()) <= 1 && qAbs(Ink.width() - Alone.width()) <= 2,
                 qPrintable(QString("%1x%2, drawn alone %3x%4")
                                .arg(Ink.width())
                                .arg(Ink.height())
                                .arg(Alone.width())
                                .arg(Alone.height())));
    }

    void fontIsASansSerifFaceWithCyrillicAtElevenPixels()
    {
        const QFont Font = UI->Label("Label1")->font();
        // QFont reports -1 here when a font was set in points, so this also pins that the size is
        // given in pixels and does not change with the screen's resolution.
        QCOMPARE(Font.pixelSize(), 11);
        // QFont holds what was asked for, whereas QFontInfo tells which face was really found. The
        // family has to be read from the latter.
        const QFontInfo Info(Font);
        QVERIFY2(Info.family() != "MS Sans Serif", qPrintable(Info.family()));
        QVERIFY(QFontMetrics(Font).inFontUcs4(U'Ж'));
    }

    void tabFromTheRowFieldSkipsTheHiddenGrid()
    {
        // Focus starts in Edit1, the column field. Two Tabs reach Button1, and the third wraps
        // round to Edit1, because the list and the remaining controls are hidden at start-up as
        // well as the grid.
        UI->Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), UI->Edit("Edit2"));
        UI->Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), UI->Button("Button1"));
        UI->Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), UI->Edit("Edit1"));
    }

    void tabVisitsTheShownControlsInOrder()
    {
        UI->Create("2", "2");
        QCOMPARE(QApplication::focusWidget(), UI->Grid());
        // Create left the focus in the grid, so the test goes back to the field before it to see
        // Tab enter the grid from outside.
        UI->Click(UI->Edit("Edit2"));
        UI->Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), UI->Grid());
        // Inside the grid Tab moves from cell to cell.
        UI->Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), UI->Grid());
        // The current cell was in column 0, so one Tab inside the grid puts it in column 1.
        QCOMPARE(UI->Grid()->currentIndex().column(), 1);
        // Backwards from the column field, past the hidden number controls.
        UI->Click(UI->Edit("Edit1"));
        // Going back from the first control wraps to the end of the chain. Button3 and Edit3 would
        // come first there but are hidden, so Button2 is the first stop.
        const char *Backwards[] = {"Button2", "ComboBox1", "Button1", "StringGrid1"};
        for (const char *Name : Backwards) {
            // Qt delivers Shift+Tab as its own key, Key_Backtab, with the Shift modifier still
            // set.
            UI->Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(QApplication::focusWidget() == UI->Find<QWidget>(Name), Name);
        }
    }

    // A grid that shows no cell has none for Tab to move to: Tab and Shift+Tab go on to the
    // next and the previous control, as from any other.
    void tabLeavesAGridWithoutCells_data()
    {
        QTest::addColumn<QString>("Cols");
        QTest::addColumn<QString>("Rows");
        QTest::newRow("no columns") << "0"
                                    << "2";
        QTest::newRow("no rows") << "3"
                                 << "0";
        QTest::newRow("neither") << "0"
                                 << "0";
    }

    void tabLeavesAGridWithoutCells()
    {
        QFETCH(QString, Cols);
        QFETCH(QString, Rows);
        UI->Create(Cols, Rows);
        // Create puts the focus in the grid even when it shows no cell. The grid's model may still
        // hold a column at that point (see createWithNoColumnsGivesAnInvisibleGridAndZeroCounts),
        // so the way out has to depend on the cells shown and not on the model's counts.
        QCOMPARE(QApplication::focusWidget(), UI->Grid());
        UI->Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), UI->Button("Button1"));
        // Shift+Tab first goes from Button1 back into the grid, and the second one has to leave it
        // at the front, towards Edit2.
        UI->Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), UI->Grid());
        UI->Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), UI->Edit("Edit2"));
        // With cells again, Tab moves among them.
        UI->Create("2", "1");
        UI->Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), UI->Grid());
        QCOMPARE(UI->Grid()->currentIndex().column(), 1);
    }

    void countFieldsHoldOneCharacterTypedOrPasted()
    {
        for (const char *Name : {"Edit1", "Edit2"}) {
            TEdit *Field = UI->Edit(Name);
            // The second character is refused and the first stays; the new one doesn't replace it.
            UI->FocusAndType(Field, "12");
            QCOMPARE(Field->text(), QString("1"));
            // A full field takes nothing from a paste, so it has to be emptied before the paste
            // can show what the limit keeps.
            Field->clear();
            QApplication::clipboard()->setText("34");
            UI->Key(Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(Field->text(), QString("3"));
        }
    }

    // The one-character limit never splits a character: a paste keeps the first whole
    // character, be it two UTF-16 units (an emoji), two code points (a flag) or a letter with
    // its combining mark.
    void countFieldsKeepAPastedCharacterWhole_data()
    {
        QTest::addColumn<QString>("Route");
        QTest::addColumn<QString>("Pasted");
        QTest::addColumn<QString>("Kept");
        const struct
        {
            const char *Name;
            QString Pasted, Kept;
        } Texts[] = {
            {"an emoji", QString::fromUtf8("\U0001F600"), QString::fromUtf8("\U0001F600")},
            {"an emoji and a digit", QString::fromUtf8("\U0001F6005"),
             QString::fromUtf8("\U0001F600")},
            {"a flag and a digit", QString::fromUtf8("\U0001F1F7\U0001F1FA7"),
             QString::fromUtf8("\U0001F1F7\U0001F1FA")},
            {"a letter and its combining mark", QString::fromUtf8("e\u03017"),
             QString::fromUtf8("e\u0301")},
            {"two digits", "12", "1"},
        };
        // Crosses four routes with five texts into twenty rows. The routes reach the field through
        // different handlers, so a limit applied in one of them would not show that the others
        // keep it.
        for (const char *Route :
             {"Ctrl+V", "Shift+Insert", "the field's menu", "the line edit's own paste"})
            for (const auto &Text : Texts)
                QTest::addRow("%s, %s", Route, Text.Name) << Route << Text.Pasted << Text.Kept;
    }
    void countFieldsKeepAPastedCharacterWhole()
    {
        QFETCH(QString, Route);
        QFETCH(QString, Pasted);
        QFETCH(QString, Kept);
        for (const char *Name : {"Edit1", "Edit2"}) {
            TEdit *Field = UI->Edit(Name);
            Field->clear();
            // With an empty text this call serves just to give the field the focus, which the
            // keyboard routes below depend on.
            UI->FocusAndType(Field, "");
            if (Route == "the field's menu") {
                QVERIFY(PasteThroughTheFieldsOwnMenu(Field, Pasted));
            } else if (Route == "the line edit's own paste") {
                QVERIFY(PasteThroughTheContextMenu(Field, Pasted));
            } else {
                QApplication::clipboard()->setText(Pasted);
                if (Route == "Ctrl+V")
                    UI->Key(Qt::Key_V, Qt::ControlModifier);
                else
                    UI->Key(Qt::Key_Insert, Qt::ShiftModifier);
            }
            QCOMPARE(Field->text(), Kept);
            // Full, it takes nothing more, not even half a character.
            QApplication::clipboard()->setText(QString::fromUtf8("\U0001F600"));
            // Moves the cursor to the end and drops any selection. A paste replaces selected text,
            // so with a selection the full field would have room again.
            Field->end(false);
            UI->Key(Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(Field->text(), Kept);
        }
        VerifyNoBox();
    }

    // A key or an input method that types a character of two UTF-16 units types it whole.
    void countFieldsTakeATypedEmojiWhole()
    {
        const QString Emoji = QString::fromUtf8("\U0001F600");
        TEdit *Field = UI->Edit("Edit1");
        UI->FocusAndType(Field, "");
        // An ordinary key has a key code; a character without one arrives as Key_unknown with the
        // character in the event's text, and that is imitated here.
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Emoji);
        QApplication::sendEvent(Field, &Press);
        QCOMPARE(Field->text(), Emoji);
        // The second press finds the field full. It must not add even the first of the emoji's two
        // UTF-16 units.
        QApplication::sendEvent(Field, &Press);
        QCOMPARE(Field->text(), Emoji);
        Field = UI->Edit("Edit2");
        UI->FocusAndType(Field, "");
        // Text committed by an input method arrives as its own event type and does not pass
        // through the key handler, so it needs a check of its own.
        QInputMethodEvent Committed;
        Committed.setCommitString(Emoji);
        QApplication::sendEvent(Field, &Committed);
        QCOMPARE(Field->text(), Emoji);
    }

    // Create names the whole character in its conversion error.
    void createNamesAPastedEmojiWhole()
    {
        const QString Emoji = QString::fromUtf8("\U0001F600");
        // The steps of Create are done by hand here, because the first field gets its text from a
        // paste instead of typing.
        UI->FocusAndType(UI->Edit("Edit1"), "");
        QApplication::clipboard()->setText(Emoji);
        UI->Key(Qt::Key_V, Qt::ControlModifier);
        UI->FocusAndType(UI->Edit("Edit2"), "2");
        UI->Click(UI->Button("Button1"));
        VerifyError("'" + Emoji + "' is not a valid integer value.");
    }

    void theOpenTaskListStartsFromTheFirstTask_data()
    {
        QTest::addColumn<int>("Downs");
        // The number of Down presses is also the index expected at the end: none leaves item 0,
        // one moves on to item 1.
        QTest::newRow("Enter takes the first") << 0;
        QTest::newRow("Down goes on to the second") << 1;
    }

    void theOpenTaskListStartsFromTheFirstTask()
    {
        QFETCH(int, Downs);
        UI->Create("1", "1");
        // From the keyboard: Ctrl+Tab out of the grid to Create, Tab on to the list, Alt+Down.
        UI->Key(Qt::Key_Tab, Qt::ControlModifier);
        UI->Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), UI->Tasks());
        UI->Key(Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *List = UI->Tasks()->view();
        // The popup may not be on screen as soon as the key is handled, so the test waits instead
        // of checking once.
        QVERIFY(QTest::qWaitFor([List] { return List->isVisible(); }));
        // The item the keys start from is the one shown highlighted.
        QVERIFY(List->selectionModel()->isRowSelected(0, List->rootIndex()));
        // Keys go to the list itself, which takes them while it is open.
        for (int I = 0; I < Downs; ++I)
            QTest::keyClick(List, Qt::Key_Down);
        QTest::keyClick(List, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([List] { return !List->isVisible(); }));
        QCOMPARE(UI->Tasks()->ItemIndex(), Downs);
    }

    // Create.

    void createSizesTheGridAndShowsTheTaskControls()
    {
        UI->Create("3", "2");
        QCOMPARE(State(), QString("grid shown"));
        // MatrixCols and MatrixRows are globals holding the size of the matrix. They are compared
        // separately from the grid because the two are stored apart and have to agree.
        QCOMPARE(MatrixCols, 3);
        QCOMPARE(MatrixRows, 2);
        QCOMPARE(UI->Grid()->ColCount(), 3);
        QCOMPARE(UI->Grid()->RowCount(), 2);
        // Three columns of 32 pixels and two rows of 26, with nothing added for a frame.
        QCOMPARE(UI->Grid()->size(), QSize(96, 52));
        QCOMPARE(QApplication::focusWidget(), UI->Grid());
    }

    void createWithNoColumnsGivesAnInvisibleGridAndZeroCounts()
    {
        UI->Create("0", "3");
        QCOMPARE(UI->Grid()->width(), 0);
        // The grid keeps one column although the matrix has none; a width of 0 is what hides it.
        // Code that needs the matrix's size must therefore not take it from the grid.
        QCOMPARE(UI->Grid()->ColCount(), 1);
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "5");
        // With 0 x 3 there is no element to compare, so a valid number gives a count of 0 and no
        // refusal.
        UI->Find();
        QCOMPARE(UI->Output(), QString("Матрица содержит 0 элементов больших введенному с формы"));
    }

    void createWithABadColumnCountChangesNothing()
    {
        UI->Create("", "3");
        VerifyError("'' is not a valid integer value.");
        QCOMPARE(State(), QString("start"));
        // The globals outlive a window and earlier tests set them, so the zeros also show that a
        // fresh start clears them.
        QCOMPARE(MatrixCols, 0);
        QCOMPARE(MatrixRows, 0);
    }

    void createWithABadRowCountKeepsTheOldSize()
    {
        UI->Create("2", "3");
        // The column count is good and the row count is not. Both have to be converted before
        // either is stored, or the matrix would end up 4 x 3.
        UI->Create("4", "x");
        VerifyError("'x' is not a valid integer value.");
        QCOMPARE(MatrixCols, 2);
        QCOMPARE(MatrixRows, 3);
        QCOMPARE(UI->Grid()->ColCount(), 2);
        // Still the size from the first Create: 2 x 32 by 3 x 26.
        QCOMPARE(UI->Grid()->size(), QSize(64, 78));
    }

    void createAgainKeepsTheStateAndTheChosenTask()
    {
        UI->Create("2", "2");
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        QCOMPARE(State(), QString("number asked"));
        // Create changes the size alone. The number controls stay up and the chosen task, at index
        // 0, stays chosen.
        UI->Create("3", "3");
        QCOMPARE(State(), QString("number asked"));
        QCOMPARE(UI->Tasks()->ItemIndex(), 0);
        QCOMPARE(UI->Grid()->size(), QSize(96, 78));
    }

    void cellsSurviveShrinkingAndGrowingTheGrid()
    {
        UI->Create("3", "3");
        UI->FillGrid({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        // Shrinking takes eight of the nine cells out of the grid. Their texts have to be kept
        // somewhere for the second growth to bring them back.
        UI->Create("1", "1");
        QCOMPARE(UI->Grid()->ColCount(), 1);
        UI->Create("3", "3");
        for (int R = 0; R < 3; ++R)
            for (int C = 0; C < 3; ++C) {
                // The model takes row before column. The expected text follows the filling order:
                // row 1, column 2 gives 1 * 3 + 2 + 1 = 6.
                const QModelIndex Cell = UI->Grid()->model()->index(R, C);
                QCOMPARE(Cell.data().toString(), QString::number(R * 3 + C + 1));
            }
    }

    // The grid.

    void typingIntoACellReplacesItsText()
    {
        UI->Create("2", "2");
        // FillGrid takes a list of rows and may be given fewer cells than the grid has. ClickCell
        // and CellText take the column first, so ("2") in {{"1", "2"}} is read as CellText(1, 0).
        UI->FillGrid({{"123"}});
        // Clicking the current cell and typing at once must not lose the key.
        UI->ClickCell(0, 0);
        UI->Type("9");
        UI->Key(Qt::Key_Return);
        QCOMPARE(UI->CellText(0, 0), QString("9"));
    }

    void anEditInProgressIsInTheCellAlready()
    {
        UI->Create("1", "1");
        UI->ClickCell(0, 0);
        UI->Type("4");
        // While a cell is being edited the focus is in a line edit and not in the grid itself, so
        // focus checks have to allow for that.
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget())); // the cell editor
        QCOMPARE(UI->CellText(0, 0), QString("4"));
        UI->Type("2");
        QCOMPARE(UI->CellText(0, 0), QString("42"));

        QVERIFY(Choose(TTask::MaxSecondaryDiagonal));
        // The 7 replaces the 42 and is not confirmed with Return before Solve, so the answer
        // proves that Solve reads text still being edited. The only cell of a 1 x 1 matrix lies on
        // both diagonals.
        UI->ClickCell(0, 0);
        UI->Type("7");
        UI->Solve();
        QCOMPARE(UI->Output(), QString("Максимальный элемент на побочной диагонали это 7"));
    }

    void tabFromTheLastColumnAfterABoxKeepsTheNextCellsText()
    {
        // After an error box the window takes keys again, and a cell editor opened by Tab
        // wrapping into the next row is replaced by the one a click opens.
        UI->Create("", "3");
        VerifyError("'' is not a valid integer value.");
        UI->Create("3", "3");
        // Column 2 is the last one, so Tab wraps to column 0 of row 1 and opens an editor there.
        // The click then lands on that same cell, and the 6 typed next has to reach it.
        UI->ClickCell(2, 0);
        UI->Type("5");
        UI->Key(Qt::Key_Tab);
        UI->ClickCell(0, 1);
        UI->Type("6");
        UI->Key(Qt::Key_Tab);
        QCOMPARE(UI->CellText(2, 0), QString("5"));
        QCOMPARE(UI->CellText(0, 1), QString("6"));
    }

    void escapeGivesTheCellBackItsText()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"5"}});
        UI->ClickCell(0, 0);
        // Typed text goes into the cell at once, as the test of an edit in progress shows, so
        // Escape has to put the old text back and not just close the editor.
        UI->Type("77");
        UI->Key(Qt::Key_Escape);
        QCOMPARE(UI->CellText(0, 0), QString("5"));
    }

    void everyCellIsWholeAndMovingNeverScrolls_data()
    {
        QTest::addColumn<int>("Cols");
        QTest::addColumn<int>("Rows");
        // Nine is the largest digit the count fields take. The one-row and one-column shapes are
        // added because the grid then ends right after its first cell in one direction.
        for (int N : {1, 2, 3, 9}) {
            QTest::addRow("%d x %d", N, N) << N << N;
            QTest::addRow("%d x 1", N) << N << 1;
            QTest::addRow("1 x %d", N) << 1 << N;
        }
    }

    void everyCellIsWholeAndMovingNeverScrolls()
    {
        QFETCH(int, Cols);
        QFETCH(int, Rows);
        UI->Create(QString::number(Cols), QString::number(Rows));
        TStringGrid *G = UI->Grid();
        QCOMPARE(G->size(), UI->GridSizeFor(Cols, Rows));
        const QRect Visible = G->viewport()->rect();
        for (int R = 0; R < Rows; ++R)
            for (int C = 0; C < Cols; ++C) {
                // Right and Down after the click push against the grid's edges. From the last cell
                // there is nowhere to go, and that is where a grid slightly too small would start
                // to scroll.
                UI->ClickCell(C, R);
                UI->Key(Qt::Key_Right);
                UI->Key(Qt::Key_Down);
                QCOMPARE(G->horizontalScrollBar()->value(), 0);
                QCOMPARE(G->verticalScrollBar()->value(), 0);
                // visualRect is relative to the viewport, so it can be compared with the
                // viewport's own rectangle.
                const QRect Cell = G->visualRect(G->model()->index(R, C));
                QVERIFY(Visible.contains(Cell));
                // The line is outside.
                QCOMPARE(Cell.size(), QSize(G->DefaultColWidth(), G->DefaultRowHeight()));
            }
    }

    void aNineByNineGridEndsAboveTheTaskLabel()
    {
        UI->Create("9", "9");
        const QRect Grid = UI->Grid()->geometry();
        // Nine cells make 9 * 32 = 288 by 9 * 26 = 234. The last pixel row is 48 + 234 - 1 = 281,
        // above Label3 at 291, and the last column is 295 in a window 353 wide.
        QCOMPARE(Grid, QRect(8, 48, 288, 234));
        QVERIFY(Grid.bottom() < UI->Label("Label3")->y());
        QVERIFY(Grid.right() < Window->width());
    }

    // Solve.

    void solveReadsTheGridEvenWithNoTaskChosen()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"1", "a"}});
        // No task is chosen, yet the bad cell is reported: the grid is read before the task is
        // looked at.
        UI->Solve();
        VerifyError("'a' is not a valid integer value.");
    }

    void aBadCellNamesTheFirstInColumnOrderAndKeepsTheOutput()
    {
        UI->Create("2", "3");
        UI->FillGrid({{"1", "3"}, {"2", "4"}});
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        // Three of the four elements are greater than 1, which leaves an output for the failed
        // Find to preserve.
        UI->FocusAndType(UI->Edit("Edit3"), "1");
        UI->Find();
        const QString Before = UI->Output();
        QVERIFY(!Before.isEmpty());
        // "first?" is in row 0, column 1 and "second" in row 2, column 0. Reading row by row would
        // meet "first?" first; the error names "second", so column 0 is read to its end before
        // column 1.
        UI->FillGrid({{"", "first?"}, {"", ""}, {"second", ""}});
        // Find runs without another Solve and still meets the new texts, so it reads the grid
        // afresh instead of using what Solve read.
        UI->Find();
        VerifyError("'second' is not a valid integer value.");
        QCOMPARE(UI->Output(), Before);
    }

    void eachTaskShowsItsResult_data()
    {
        QTest::addColumn<TTask>("Task");
        QTest::addColumn<QString>("Size"); // columns and rows
        QTest::addColumn<QList<QStringList>>("Cells");
        QTest::addColumn<QString>("Number"); // for Find; none for a task Solve answers
        QTest::addColumn<QString>("Result");
        const QString Below = " элементов меньших\nсреднего арифметического выбранной строки";
        // Of 1, 5, 3 and 3 just the 5 is greater than 3, so the count is 1; counting equal
        // elements would give 3.
        QTest::newRow("count greater: an equal element is not counted")
            << TTask::CountGreater << "22" << QList<QStringList>{{"1", "5"}, {"3", "3"}} << "3"
            << "Матрица содержит 1 элементов больших введенному с формы";
        // The diagonal from bottom left to top right holds 2 and 3, so the answer is 3. The other
        // diagonal holds 1 and 4 and would give 4.
        QTest::newRow("secondary diagonal: bottom-left to top-right")
            << TTask::MaxSecondaryDiagonal << "22" << QList<QStringList>{{"1", "3"}, {"2", "4"}}
            << ""
            << "Максимальный элемент на побочной диагонали это 3";
        // The mean comes from the chosen row, but the count runs over the whole matrix: below 1.5
        // are the 1 in the first row and the 0 in the last.
        QTest::newRow("row mean: the first row, mean 1.5")
            << TTask::CountBelowRowMean << "23"
            << QList<QStringList>{{"1", "2"}, {"3", "4"}, {"0", "8"}} << "1"
            << "Матрица содержит 2" + Below;
        // Row 3 has the mean (0 + 8) / 2 = 4. Below it are 1, 2, 3 and 0, and the 4 equal to the
        // mean is not counted.
        QTest::newRow("row mean: the last row")
            << TTask::CountBelowRowMean << "23"
            << QList<QStringList>{{"1", "2"}, {"3", "4"}, {"0", "8"}} << "3"
            << "Матрица содержит 4" + Below;
        // The main diagonal holds 5 and 2. The smaller 1s lie off it and must not count, so the
        // answer is column 2.
        QTest::newRow("smallest main-diagonal element: its column from 1")
            << TTask::MinDiagonalColumn << "22" << QList<QStringList>{{"5", "1"}, {"1", "2"}} << ""
            << "Минимальный элемент главной диагонали находится в 2 столбце";
    }

    void eachTaskShowsItsResult()
    {
        QFETCH(TTask, Task);
        QFETCH(QString, Size);
        QFETCH(QList<QStringList>, Cells);
        QFETCH(QString, Number);
        QFETCH(QString, Result);
        // The first digit of Size is the number of columns and the last the number of rows, so
        // "23" means two columns and three rows.
        UI->Create(Size.left(1), Size.right(1));
        UI->FillGrid(Cells);
        QVERIFY(Choose(Task));
        UI->Solve();
        if (!Number.isEmpty()) {
            // For a task that needs a number, Solve shows the number field but no answer yet; the
            // result comes with Find.
            QCOMPARE(UI->Output(), QString());
            UI->FocusAndType(UI->Edit("Edit3"), Number);
            UI->Find();
        }
        QCOMPARE(UI->Output(), Result);
        // Only the tasks that ask for a number show its field and Find.
        QCOMPARE(State(), Number.isEmpty() ? QString("grid shown") : QString("number asked"));
    }

    void solveWithNoTaskChosenOnlyReadsTheGrid()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"1", "2"}, {"3", "4"}});
        UI->Solve();
        QCOMPARE(State(), QString("grid shown"));
        QCOMPARE(UI->Output(), QString());
        // Solve must leave the cells as they were when there is no task to carry out.
        QCOMPARE(UI->CellText(1, 0), QString("2"));
    }

    void diagonalTasksRefuseANonSquareMatrixAndKeepTheOutput()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"1", "3"}, {"2", "4"}});
        QVERIFY(Choose(TTask::MaxSecondaryDiagonal));
        UI->Solve();
        // The first Solve leaves a real answer, so the comparisons below can tell "kept" from "was
        // empty anyway". The Create that follows does not clear it either.
        const QString Before = UI->Output();
        UI->Create("2", "3");
        for (TTask Task : {TTask::MaxSecondaryDiagonal, TTask::MinDiagonalColumn}) {
            QVERIFY(Choose(Task));
            UI->Solve();
            VerifyMessage("Матрица должна быть квадратной");
            QCOMPARE(UI->Output(), Before);
        }
    }

    void diagonalTasksRefuseAnEmptyMatrix()
    {
        // 0 x 0 has as many rows as columns and would pass a check for squareness alone, so
        // emptiness has its own refusal and its own wording.
        UI->Create("0", "0");
        for (TTask Task : {TTask::MaxSecondaryDiagonal, TTask::MinDiagonalColumn}) {
            QVERIFY(Choose(Task));
            UI->Solve();
            VerifyMessage("Матрица не должна быть пустой");
            QCOMPARE(UI->Output(), QString());
        }
    }

    void transposingASquareMatrixTwiceGivesBackPlainDecimalTexts()
    {
        UI->Create("2", "2");
        // A cell accepts more than plain decimals: "$1F" is hexadecimal for 31, leading zeros are
        // ignored and a blank reads as 0.
        UI->FillGrid({{"007", "$1F"}, {"", "-4"}});
        QVERIFY(Choose(TTask::Transpose));
        UI->Solve();
        // The blank from row 1, column 0 is now in row 0, column 1 and has become "0": Solve
        // writes numbers back, not the original texts.
        QCOMPARE(UI->CellText(1, 0), QString("0"));
        QCOMPARE(UI->CellText(0, 1), QString("31"));
        UI->Solve();
        // The second transposition puts the values back in place but not the spellings, so "007"
        // is now "7" and "$1F" is "31".
        QCOMPARE(UI->CellText(0, 0), QString("7"));
        QCOMPARE(UI->CellText(1, 0), QString("31"));
        QCOMPARE(UI->CellText(0, 1), QString("0"));
        QCOMPARE(UI->CellText(1, 1), QString("-4"));
        QCOMPARE(UI->Grid()->model()->index(0, 1).data().toString(), QString("31"));
        QCOMPARE(MatrixCols, 2);
        QCOMPARE(UI->Edit("Edit1")->text(), QString("2"));
    }

    // A square matrix keeps its shape, so the count fields keep what the user typed there.
    void transposingASquareMatrixLeavesTheCountFieldsAlone()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"1", "2"}, {"3", "4"}});
        // The field is already full with one character, so it has to be cleared before the 3 can
        // be typed.
        UI->Edit("Edit1")->clear();
        UI->FocusAndType(UI->Edit("Edit1"), "3");
        QVERIFY(Choose(TTask::Transpose));
        UI->Solve();
        QCOMPARE(UI->CellText(1, 0), QString("3"));
        // The typed 3 was not applied with Create. The matrix is still 2 x 2, and writing its size
        // back would lose what the user typed.
        QCOMPARE(UI->Edit("Edit1")->text(), QString("3"));
        QCOMPARE(UI->Edit("Edit2")->text(), QString("2"));
    }

    void transposingANonSquareMatrixReshapesTheGridAndTheCounts()
    {
        UI->Create("3", "1");
        UI->FillGrid({{"1", "2", "3"}});
        QVERIFY(Choose(TTask::Transpose));
        UI->Solve();
        // Columns and rows change places, from 3 x 1 to 1 x 3, and the matrix, the grid, its pixel
        // size and both count fields have to follow together.
        QCOMPARE(MatrixCols, 1);
        QCOMPARE(MatrixRows, 3);
        QCOMPARE(UI->Grid()->ColCount(), 1);
        QCOMPARE(UI->Grid()->RowCount(), 3);
        QCOMPARE(UI->Grid()->size(), QSize(32, 78));
        QCOMPARE(UI->Edit("Edit1")->text(), QString("1"));
        QCOMPARE(UI->Edit("Edit2")->text(), QString("3"));
        for (int R = 0; R < 3; ++R)
            QCOMPARE(UI->CellText(0, R), QString::number(R + 1));
        // The reshaped matrix is the one the next task sees.
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "1");
        // The numbers are now 1, 2 and 3 in one column, two of them greater than 1.
        UI->Find();
        QCOMPARE(UI->Output(), QString("Матрица содержит 2 элементов больших введенному с формы"));
    }

    // Find.

    void countGreaterAsksForANumberAndRefusesAnEmptyField()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"1", "5"}, {"3", "3"}});
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        QCOMPARE(State(), QString("number asked"));
        QCOMPARE(UI->Label("Label4")->text(), QString("Введите число:"));
        // Edit3 is still empty. That is refused with a plain notice, unlike an empty count field,
        // which ends in a conversion error.
        UI->Find();
        VerifyMessage("Поле не должно быть пустым");
        QCOMPARE(UI->Output(), QString());
        UI->FocusAndType(UI->Edit("Edit3"), "3");
        UI->Find();
        QCOMPARE(UI->Output(), QString("Матрица содержит 1 элементов больших введенному с формы"));
    }

    void changingTheTaskHidesTheNumberControlsAndKeepsTheField()
    {
        UI->Create("2", "2");
        UI->FillGrid({{"1", "2"}, {"3", "4"}});
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "1");
        UI->Find();
        const QString Result = UI->Output();
        // Choosing another task hides the number controls at once, before any Solve, while the old
        // answer stays on show.
        QVERIFY(Choose(TTask::CountBelowRowMean));
        QCOMPARE(State(), QString("grid shown"));
        QCOMPARE(UI->Output(), Result);
        UI->Solve();
        QCOMPARE(State(), QString("number asked"));
        QCOMPARE(UI->Label("Label4")->text(), QString("Введите номер строки:"));
        // The same 1 that was a number to compare with now means row 1, whose mean is 1.5; of the
        // four elements just the 1 is smaller.
        QCOMPARE(UI->Edit("Edit3")->text(), QString("1"));
        UI->Find();
        QCOMPARE(UI->Output(), QString("Матрица содержит 1 элементов меньших\n"
                                       "среднего арифметического выбранной строки"));
    }

    void rowMeanRefusesRowsOutsideTheMatrix_data()
    {
        QTest::addColumn<QString>("Size");
        QTest::addColumn<QString>("Row");
        QTest::addColumn<QString>("Refusal");
        // Size is the number of rows here; the columns are fixed at two. Rows are numbered from 1,
        // so 0 and 4 are the nearest values outside a matrix of three rows.
        QTest::newRow("row 0") << "3"
                               << "0"
                               << "Номер строки должен быть от 1 до 3";
        QTest::newRow("row past the end") << "3"
                                          << "4"
                                          << "Номер строки должен быть от 1 до 3";
        // A range "from 1 to 0" would make no sense, so a matrix without rows gets a message of
        // its own.
        QTest::newRow("no rows") << "0"
                                 << "1"
                                 << "В матрице нет строк";
    }

    void rowMeanRefusesRowsOutsideTheMatrix()
    {
        QFETCH(QString, Size);
        QFETCH(QString, Row);
        QFETCH(QString, Refusal);
        UI->Create("2", Size);
        QVERIFY(Choose(TTask::CountBelowRowMean));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), Row);
        UI->Find();
        VerifyMessage(Refusal);
        QCOMPARE(UI->Output(), QString());
    }

    void rowMeanWithNoColumnsIsAnInvalidOperation_data()
    {
        // Row names give columns, then rows. With no columns the mean of a row is a division of
        // zero by zero, and the same error is expected for rows outside the matrix, such as 5 of 3
        // or 0, so the range refusal must not come first. The smallest int is included because
        // taking 1 from it to get an index would overflow.
        QTest::addColumn<QString>("Rows");
        QTest::addColumn<QString>("Row");
        QTest::newRow("0 x 2, row 1") << "2"
                                      << "1";
        QTest::newRow("0 x 0, row 1") << "0"
                                      << "1";
        QTest::newRow("0 x 3, row 5") << "3"
                                      << "5";
        QTest::newRow("0 x 3, row 0") << "3"
                                      << "0";
        // Pasted, as the field's menu lets any text in: the smallest row number there is.
        QTest::newRow("0 x 1, row -2147483648") << "1"
                                                << "-2147483648";
    }

    void rowMeanWithNoColumnsIsAnInvalidOperation()
    {
        QFETCH(QString, Rows);
        QFETCH(QString, Row);
        UI->Create("0", Rows);
        QVERIFY(Choose(TTask::CountBelowRowMean));
        UI->Solve();
        TEdit *Field = UI->Edit("Edit3");
        // The field's key filter drops a minus sign, so a negative row can't be typed and has to
        // be pasted.
        if (Row.startsWith('-'))
            QVERIFY(PasteThroughTheContextMenu(Field, Row));
        else
            UI->FocusAndType(Field, Row);
        UI->Find();
        VerifyError("Invalid floating point operation.");
        QCOMPARE(UI->Output(), QString());
    }

    void numberFieldTakesOnlyDigitsAndBackspace()
    {
        UI->Create("1", "1");
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        TEdit *Field = UI->Edit("Edit3");
        // The text mixes digits with signs, letters and a space. It ends with "/" and ":", the
        // characters just before "0" and just after "9", so a range check off by one would let one
        // of them in.
        UI->FocusAndType(Field, "1-a+ 2$x9/:");
        QCOMPARE(Field->text(), QString("129"));
        // Return and Enter must neither change the text nor raise a box. The two Backspaces then
        // take "129" down to "1".
        UI->Key(Qt::Key_Return);
        UI->Key(Qt::Key_Enter);
        UI->Key(Qt::Key_Backspace);
        UI->Key(Qt::Key_Backspace);
        QCOMPARE(Field->text(), QString("1"));

        // The clipboard and the field hold different texts on purpose. A copy or cut that worked
        // would put 1 on the clipboard, and a paste that worked would put 99 in the field.
        QApplication::clipboard()->setText("99");
        Field->selectAll();
        UI->Key(Qt::Key_C, Qt::ControlModifier);
        UI->Key(Qt::Key_X, Qt::ControlModifier);
        UI->Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Field->text(), QString("1"));
        QCOMPARE(QApplication::clipboard()->text(), QString("99"));
        VerifyNoBox();
    }

    void numberFieldFiltersCharactersTypedByAnyRoute_data()
    {
        // A key of -1 marks a row to be sent as committed input-method text instead of a key
        // press. Kept is what is added after the "1" the field already holds.
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Modifiers");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Kept");
        QTest::newRow("Alt+a") << int(Qt::Key_A) << int(Qt::AltModifier) << "a"
                               << "";
        QTest::newRow("Alt+-") << int(Qt::Key_Minus) << int(Qt::AltModifier) << "-"
                               << "";
        QTest::newRow("Meta+b") << int(Qt::Key_B) << int(Qt::MetaModifier) << "b"
                                << "";
        QTest::newRow("Alt+7") << int(Qt::Key_7) << int(Qt::AltModifier) << "7"
                               << "7";
        QTest::newRow("AltGr (Ctrl+Alt) letter")
            << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::AltModifier) << "€"
            << "";
        QTest::newRow("a dead key's result") << int(Qt::Key_unknown) << 0 << "é"
                                             << "";
        QTest::newRow("one key, several characters") << int(Qt::Key_unknown) << 0 << "3x-4"
                                                     << "34";
        // The second character is an Arabic-Indic digit. It is dropped, so the filter has to
        // accept 0 to 9 and not everything Unicode calls a digit.
        QTest::newRow("an input method's text") << -1 << 0 << "5٣y6"
                                                << "56";
        // The characters act one after another: "1" becomes "15", the backspace code takes the 5
        // away and the 6 makes "16", so 6 is what is kept.
        QTest::newRow("an input method's text with a backspace code") << -1 << 0 << "5\b6"
                                                                      << "6";
        // The line edit takes a formatting character with any modifiers.
        QTest::newRow("Ctrl and a zero-width non-joiner")
            << int(Qt::Key_unknown) << int(Qt::ControlModifier) << QString(QChar(0x200C)) << "";
        QTest::newRow("Ctrl+Shift and a left-to-right mark")
            << int(Qt::Key_unknown) << int(Qt::ControlModifier | Qt::ShiftModifier)
            << QString(QChar(0x200E)) << "";
        // Ctrl held with the keypad is not Ctrl alone to the line edit, which takes the text.
        QTest::newRow("Ctrl and the keypad's minus")
            << int(Qt::Key_Minus) << int(Qt::ControlModifier | Qt::KeypadModifier) << "-"
            << "";
    }

    void aBackspaceCodeLetThroughDeletesAsBackspaceDoes_data()
    {
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Modifiers");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("After"); // the field held "12"
        // The typed 6 makes "126" and the code removes it again. In the next row the code comes
        // first, so it takes the 2 and the 6 follows the 1.
        QTest::newRow("a digit, then a backspace code") << int(Qt::Key_unknown) << 0 << "6\b"
                                                        << "12";
        QTest::newRow("a backspace code, then a digit") << int(Qt::Key_unknown) << 0 << "\b6"
                                                        << "16";
        // The x is dropped, so the first code does not find it and removes the 2 instead. The
        // second removes the 1, and the 7 is left alone in the field.
        QTest::newRow("a letter, two backspace codes, a digit")
            << int(Qt::Key_unknown) << 0 << "x\b\b7"
            << "7";
        QTest::newRow("Ctrl+H") << int(Qt::Key_H) << int(Qt::ControlModifier) << "\b"
                                << "1";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b"
                                   << "1";
    }

    void aBackspaceCodeLetThroughDeletesAsBackspaceDoes()
    {
        QFETCH(int, Key);
        QFETCH(int, Modifiers);
        QFETCH(QString, Typed);
        QFETCH(QString, After);
        UI->Create("1", "1");
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        TEdit *Field = UI->Edit("Edit3");
        UI->FocusAndType(Field, "12");
        // The test data holds the modifiers as a plain int, which is turned back into Qt's flag
        // type here.
        const auto Held = static_cast<Qt::KeyboardModifiers>(Modifiers);
        QKeyEvent Press(QEvent::KeyPress, Key, Held, Typed);
        // A release carries the same text as its press. Sending both shows that the text acts once
        // per keystroke.
        QKeyEvent Release(QEvent::KeyRelease, Key, Held, Typed);
        QApplication::sendEvent(Field, &Press);
        QApplication::sendEvent(Field, &Release);
        QCOMPARE(Field->text(), After);
    }

    void numberFieldFiltersCharactersTypedByAnyRoute()
    {
        QFETCH(int, Key);
        QFETCH(int, Modifiers);
        QFETCH(QString, Typed);
        QFETCH(QString, Kept);
        UI->Create("1", "1");
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        TEdit *Field = UI->Edit("Edit3");
        UI->FocusAndType(Field, "1");
        // Committed text has no key and no release, so this branch sends a single event.
        if (Key < 0) {
            QInputMethodEvent Composed;
            Composed.setCommitString(Typed);
            QApplication::sendEvent(Field, &Composed);
        } else {
            const auto Held = static_cast<Qt::KeyboardModifiers>(Modifiers);
            QKeyEvent Press(QEvent::KeyPress, Key, Held, Typed);
            QKeyEvent Release(QEvent::KeyRelease, Key, Held, Typed);
            QApplication::sendEvent(Field, &Press);
            QApplication::sendEvent(Field, &Release);
        }
        // The leading 1 was typed beforehand. It shows that a dropped character neither deletes
        // nor replaces what was there.
        QCOMPARE(Field->text(), "1" + Kept);
    }

    void aLongPasteIsKeptWhole()
    {
        UI->Create("1", "1");
        UI->FillGrid({{"6"}});
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        TEdit *Field = UI->Edit("Edit3");
        // 40001 characters are more than 32767, the length at which a QLineEdit cuts text by
        // default, so the 5 at the end would be lost if that limit still held.
        const QString Pasted = QString(40000, ' ') + "5"; // leading spaces are allowed
        QVERIFY(PasteThroughTheContextMenu(Field, Pasted));
        QCOMPARE(Field->text(), Pasted);
        UI->Find();
        QCOMPARE(UI->Output(), QString("Матрица содержит 1 элементов больших введенному с формы"));
    }

    void pastingThroughTheContextMenuIsNotFilteredAndFindReportsIt_data()
    {
        QTest::addColumn<QString>("Pasted");
        QTest::newRow("letters") << "abc";
        // One more than 2147483647, the largest 32-bit int.
        QTest::newRow("above the range") << "2147483648";
        // Leading spaces are accepted, as the long paste shows, so it is the space after the 7
        // that makes this text invalid.
        QTest::newRow("leading space kept") << " 7 ";
    }

    void pastingThroughTheContextMenuIsNotFilteredAndFindReportsIt()
    {
        QFETCH(QString, Pasted);
        UI->Create("1", "1");
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        TEdit *Field = UI->Edit("Edit3");
        QVERIFY(PasteThroughTheContextMenu(Field, Pasted));
        QCOMPARE(Field->text(), Pasted);
        UI->Find();
        // The error quotes the text exactly as pasted, spaces included.
        VerifyError("'" + Pasted + "' is not a valid integer value.");
        QCOMPARE(UI->Output(), QString());
    }

    void aPastedNegativeNumberCountsAsEntered()
    {
        UI->Create("2", "1");
        UI->FillGrid({{"-5", "0"}});
        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        // setText does not pass through the key filter, so the minus sign gets in. The value is
        // the smallest int, and both -5 and 0 are greater.
        UI->Edit("Edit3")->setText("-2147483648");
        UI->Find();
        QCOMPARE(UI->Output(), QString("Матрица содержит 2 элементов больших введенному с формы"));
        QVERIFY(Choose(TTask::CountBelowRowMean));
        UI->Solve();
        // Edit3 still holds that number, which is now taken as a row. It has to be refused as out
        // of range like any other, without overflowing on the way.
        UI->Find();
        VerifyMessage("Номер строки должен быть от 1 до 1");
    }

    void resultLinesSizeThemselvesAndFitInTheWindow()
    {
        // The label has to be exactly as large as its text needs and lie inside the window. The
        // result's description is the failure message, since the checks are shared by four
        // results.
        const auto VerifyFits = [this](const char *Result) {
            TLabel *Output = UI->Label("Output");
            QVERIFY2(!Output->text().isEmpty(), Result);
            QVERIFY2(Output->size() == Output->sizeHint(), Result);
            QVERIFY2(Window->rect().contains(Output->geometry()), Result);
        };
        UI->Create("1", "1");
        // The smallest int is the longest text an int can give, at eleven characters.
        UI->FillGrid({{"-2147483648"}});
        QVERIFY(Choose(TTask::MaxSecondaryDiagonal));
        UI->Solve();
        VerifyFits("largest secondary-diagonal element");

        UI->Create("9", "9");
        // Each row is filled up to its diagonal cell, which runs from 9 down to 1. The smallest
        // diagonal element is therefore in column 9, and the blank cells, which read as 0, do not
        // count because they lie off the diagonal.
        UI->FillGrid({{"9"},
                      {"", "8"},
                      {"", "", "7"},
                      {"", "", "", "6"},
                      {"", "", "", "", "5"},
                      {"", "", "", "", "", "4"},
                      {"", "", "", "", "", "", "3"},
                      {"", "", "", "", "", "", "", "2"},
                      {"", "", "", "", "", "", "", "", "1"}});
        QVERIFY(Choose(TTask::MinDiagonalColumn));
        UI->Solve();
        QVERIFY(UI->Output().contains(" 9 "));
        VerifyFits("column of the smallest diagonal element");

        QVERIFY(Choose(TTask::CountGreater));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "0");
        UI->Edit("Edit3")->setText("-2147483648");
        UI->Find();
        // All 81 elements are greater than the smallest int, which gives the largest count this
        // window can show for typed sizes.
        QVERIFY(UI->Output().contains(" 81 "));
        VerifyFits("count greater");

        QVERIFY(Choose(TTask::CountBelowRowMean));
        UI->Solve();
        // Row 1 holds one 9 and eight blanks, so its mean is 9 / 9 = 1. The 72 blanks are below
        // it, while the 1 in the last row equals the mean and is not counted.
        UI->Edit("Edit3")->setText("1");
        UI->Find();
        QVERIFY(UI->Output().contains(" 72 ")); // all but the diagonal
        VerifyFits("count below the row mean");
    }

    void markupInAnErrorIsShownAsText()
    {
        UI->Create("1", "1");
        UI->ClickCell(0, 0);
        // A message box that guessed at rich text would take this for a tag, so the expected text
        // has the brackets as typed.
        UI->Type("<b>");
        UI->Solve();
        VerifyError("'<b>' is not a valid integer value.");
    }

    // Every text readable.

    void theTaskListOpensWideEnoughToReadEveryTask_data()
    {
        QTest::addColumn<QString>("Style");
        // An empty name leaves the style as it is; the test then uses the window that init made.
        QTest::newRow("the platform's style") << QString();
        // A style that opens the list below the box rather than as a menu over it; Qt widens
        // only a menu to its items.
        QTest::newRow("a list below the box") << "Windows";
    }

    void theTaskListOpensWideEnoughToReadEveryTask()
    {
        QFETCH(QString, Style);
        const TStyleKept Kept;
        if (!Style.isEmpty()) {
            QVERIFY(QApplication::setStyle(Style));
            // The window is built again so that its controls are created under the new style. The
            // new one is complete before the assignment destroys the old one, and the three raw
            // pointers have to be set again straight afterwards.
            Started = std::make_unique<TStartedWindow>();
            Window = Started->Window.get();
            UI = &Started->UI;
            Boxes = &Started->Boxes;
        }
        UI->Create("1", "1");
        TComboBox *Combo = UI->Tasks();
        // The offscreen screen at scale 2 is 400 x 400 pixels, and the window's stored place
        // leaves the box below its edge; a person would move the window onto the screen first.
        const QRect Screen = Combo->screen()->availableGeometry();
        Window->move(Screen.topLeft());
        UI->Click(Combo);
        QAbstractItemView *List = Combo->view();
        QVERIFY(QTest::qWaitFor([List] { return List->isVisible(); }));
        QWidget *Popup = List->window();
        // The open list is a top-level window of its own, so it can be wider than the box and
        // reach past the window's edge.
        QVERIFY(Popup != Window);
        // Only the list is wider; the closed box keeps its place in the window and its size.
        QCOMPARE(Combo->geometry(), QRect(8, 312, 289, 21));
        QVERIFY(Popup->width() <= Screen.width());

        const QFontMetrics Metrics(List->font());
        int Widest = 0;
        // Measured in the list's font and not the box's, since the two may differ.
        for (int I = 0; I < Combo->count(); ++I)
            Widest = std::max(Widest, Metrics.horizontalAdvance(Combo->itemText(I)));
        // A screen too narrow for the widest item gets a list as wide as it is.
        if (Widest + 20 > Screen.width()) {
            // With a screen 400 pixels wide this applies as soon as the widest text needs more
            // than 380. The texts then can't fit whole, so just the width is checked.
            QCOMPARE(Popup->width(), Screen.width());
        } else {
            QVERIFY(Screen.contains(Popup->frameGeometry()));
            // Each item as the list shows it: its text whole, as wide as the text drawn alone
            // in the list's font; a text cut at the list's edge or shortened with an ellipsis
            // is narrower.
            const qreal Ratio = List->devicePixelRatioF();
            // The picture covers the viewport, whose coordinates visualRect also uses, so an
            // item's rectangle needs no shift, just the scaling by Ratio.
            const QImage Shown = List->viewport()->grab().toImage();
            for (int I = 0; I < Combo->count(); ++I) {
                const QString Text = Combo->itemText(I);
                const QRect Item = List->visualRect(List->model()->index(I, 0));
                // Inside a frame that marks the current item.
                const QRect Row =
                    Device((Item & List->viewport()->rect()).adjusted(2, 2, -2, -2), Ratio);
                // Measures the text as drawn. The item's rectangle alone could be wide enough
                // while its text is still shortened.
                const QRect Ink = InkIn(Shown, Row);
                const int Alone = InkIn(DrawnAlone(Text, List->font(), Ratio)).width();
                // Built before the checks so that a failure shows all the measured widths
                // together.
                const QString Seen =
                    QString("%1: needs %2 pixels, the item has %3 of the list's %4; its ink is "
                            "%5 to %6 of %7 device pixels, the text alone %8 wide")
                        .arg(Text)
                        .arg(Metrics.horizontalAdvance(Text))
                        .arg(Item.width())
                        .arg(List->viewport()->width())
                        .arg(Ink.left())
                        .arg(Ink.right())
                        .arg(Shown.width())
                        .arg(Alone);
                QVERIFY2(List->viewport()->width() >= Metrics.horizontalAdvance(Text),
                         qPrintable(Seen));
                QVERIFY2(Item.width() >= Metrics.horizontalAdvance(Text), qPrintable(Seen));
                // Two device pixels either way allow for glyph edges. Narrower ink means a cut
                // text, and wider ink means something else was drawn in the row.
                QVERIFY2(Ink.width() >= Alone - 2 && Ink.width() <= Alone + 2, qPrintable(Seen));
            }
        }
        QTest::keyClick(List, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([List] { return !List->isVisible(); }));
        // Escape closes the list without choosing, so the index is still -1 after the keys and
        // clicks above.
        QCOMPARE(Combo->ItemIndex(), -1);
    }

    // The working of an answer shows in the result's tooltip and nowhere else: a tooltip set on
    // the wrong control, or on the list's items, would cover the list a person is choosing from.
    void theTaskListShowsNoTooltip()
    {
        // A full answer is needed first, because the tooltip belongs to a result. The single 4
        // equals its row's mean, so the count is 0, but the output is a complete sentence.
        UI->Create("1", "1");
        UI->FillGrid({{"4"}});
        QVERIFY(Choose(TTask::CountBelowRowMean));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "1");
        UI->Find();
        QVERIFY(!UI->Output().isEmpty());
        // Sends the tooltip request straight to the widget instead of hovering and waiting for the
        // delay. A tooltip left from an earlier call is hidden first, and hiding takes a moment,
        // hence the wait; otherwise the old one would be taken for a new one.
        const auto ShowsATooltip = [](QWidget *Widget, QPoint At) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return true;
            // The event carries the point twice, relative to the widget and on the screen.
            QHelpEvent Help(QEvent::ToolTip, At, Widget->mapToGlobal(At));
            QApplication::sendEvent(Widget, &Help);
            return QToolTip::isVisible();
        };
        // The result has its tooltip, so this test would see one where it does not belong.
        TLabel *Output = UI->Label("Output");
        QVERIFY(ShowsATooltip(Output, Output->rect().center()));

        TComboBox *Combo = UI->Tasks();
        // The closed box is checked first, and the open list, which is a separate widget, after
        // it.
        QVERIFY(!ShowsATooltip(Combo, Combo->rect().center()));
        // Nor do the list's items, each hovered on the open list.
        Combo->showPopup();
        QAbstractItemView *List = Combo->view();
        QVERIFY(QTest::qWaitFor([List] { return List->isVisible(); }));
        // Requests go to the viewport, because that is the part of an item view under the mouse
        // and the one visualRect is relative to.
        for (int Item = 0; Item < Combo->count(); ++Item)
            QVERIFY2(!ShowsATooltip(List->viewport(),
                                    List->visualRect(List->model()->index(Item, 0)).center()),
                     qPrintable(Combo->itemText(Item)));
        QTest::keyClick(List, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([List] { return !List->isVisible(); }));
        // The tooltip belongs to the whole application and not to this window, so it is taken down
        // before the next test starts.
        QToolTip::hideText();
    }
};

// Supplies main() with a QApplication around the tests. The class is declared in a .cpp file, so
// the code moc generates for Q_OBJECT has to be included after it.
QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
