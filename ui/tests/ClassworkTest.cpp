// A class's work on the real window: a variant filled from the grid's menu or Ctrl+R, the
// matrix opened from and saved to files, by the file dialog, a drop or the command line, and the
// working kept: the trace's table copied, the Shift+F1 box's text selected and copied.

#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "ui/Unit1.h"
#include "ui/VariantDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <csignal>
#include <functional>
#include <memory>
#include <string_view>
#include <sys/resource.h>
#include <utility>

namespace {

using TCellRows = QList<QStringList>;

// Variant 17 of a 3 x 3 matrix in -99..99, row by row, as the generator's rule gives it.
const TCellRows Variant17 = {{"-36", "12", "-82"}, {"-22", "-23", "-98"}, {"-62", "97", "-60"}};

// Runs Steps on the first modal dialog of class TDialog once it is open, from inside its own
// loop.
template <class TDialog> void OnceOpen(const std::function<void(TDialog &)> &Steps)
{
    auto *Timer = new QTimer;
    Timer->setInterval(10);
    QObject::connect(Timer, &QTimer::timeout, [Timer, Steps] {
        auto *Dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget());
        if (!Dialog || !Dialog->isVisible())
            return;
        Timer->stop();
        Timer->deleteLater();
        Steps(*Dialog);
    });
    Timer->start();
}

void OnTheDialog(const std::function<void(TVariantDialog &)> &Steps)
{
    OnceOpen<TVariantDialog>(Steps);
}

void OnTheFileDialog(const std::function<void(QFileDialog &)> &Steps)
{
    OnceOpen<QFileDialog>(Steps);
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

// Types Path into the dialog's name field and presses Enter, as a person would.
void TypeFileName(QFileDialog &Dialog, const QString &Path)
{
    auto *Name = Dialog.findChild<QLineEdit *>("fileNameEdit");
    QVERIFY(Name);
    Name->setFocus();
    Name->setText(Path);
    QTest::keyClick(Name, Qt::Key_Return);
}

// Drags Files over Window and drops them, as a file manager does: whether the window took the
// drag, and the drop.
std::pair<bool, bool> DropOn(QWidget *Window, const QList<QUrl> &Files)
{
    QMimeData Data;
    Data.setUrls(Files);
    const QPoint At = Window->rect().center();
    QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window, &Enter);
    if (!Enter.isAccepted())
        return {false, false};
    QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window, &Drop);
    return {true, Drop.isAccepted()};
}

QByteArray Contents(const QString &Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(not read)");
}

void Write(const QString &Path, const QByteArray &Bytes)
{
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    QCOMPARE(File.write(Bytes), Bytes.size());
}

// Files may grow to Bytes at most while it lives: a larger write fails, as on a full disk.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FBefore);
        // The write fails with EFBIG instead of ending the process.
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit Limit{Bytes, FBefore.rlim_max};
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FBefore);
        std::signal(SIGXFSZ, FSignal);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit FBefore{};
    void (*FSignal)(int) = nullptr;
};

// Selects the first box's text with the keyboard once the box has the focus, as a person's keys
// reach it (Ctrl+A and Ctrl+C go to whichever of its controls has the focus, its OK button as it
// opens), and copies it; the window's box closer closes it after.
class TBoxCopier : public QObject
{
public:
    bool Selectable = false;
    bool InView = false; // a text taller than the screen is shown in a view that scrolls
    QString Shown, Copied;

protected:
    bool eventFilter(QObject *Object, QEvent *Event) override
    {
        auto *Focused = qobject_cast<QWidget *>(Object);
        if (Event->type() != QEvent::FocusIn || !Focused || !Shown.isNull())
            return false;
        auto *Box = qobject_cast<QMessageBox *>(Focused->window());
        if (!Box)
            return false;
        Shown = Box->text();
        InView = Box->findChild<QPlainTextEdit *>() != nullptr;
        if (auto *Label = Box->findChild<QLabel *>("qt_msgbox_label"))
            Selectable = Label->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(Focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Focused, Qt::Key_C, Qt::ControlModifier);
        Copied = QGuiApplication::clipboard()->text();
        return false;
    }
};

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

    // The two keys that end an open cell's edit, as rows of a test's data.
    static void EditEndings()
    {
        QTest::addColumn<QString>("After");
        QTest::newRow("Enter") << "{Return}";
        QTest::newRow("Escape") << "{Escape}";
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

    void cleanup()
    {
        QToolTip::hideText();
        Started.reset();
    }

    // Each field is reached by the letter its label underlines, and no label shows its
    // ampersand instead.
    void theDialogsFieldsAreReachedByTheirLabelsLetters()
    {
        UI->Create("3", "3");
        const struct
        {
            char16_t Letter;
            const char *Field;
        } Keys[] = {{u'В', "VariantEdit"}, {u'О', "FromEdit"}, {u'Д', "ToEdit"}};
        bool Checked = false;
        const auto Check = [&](TVariantDialog &Dialog) {
            for (const QLabel *Label : Dialog.findChildren<QLabel *>())
                QVERIFY2(!Label->text().contains(u'&') || Label->buddy(),
                         qPrintable(Label->text() + " shows its ampersand"));
            for (const auto &Key : Keys) {
                // Away from the field first, so that reaching it is the key's doing.
                Field(Dialog,
                      Key.Field == std::string_view("VariantEdit") ? "ToEdit" : "VariantEdit")
                    ->setFocus();
                // Sent as a key with its text: QTest's own key clicks know only ASCII keys.
                QTest::sendKeyEvent(QTest::Click, Dialog.focusWidget(), Qt::Key(Key.Letter),
                                    QString(QChar(Key.Letter)).toLower(), Qt::AltModifier);
                QVERIFY2(Dialog.focusWidget() == Field(Dialog, Key.Field), Key.Field);
            }
            Checked = true;
        };
        // Closed whatever the checks find, so that a failure does not leave it open.
        OnTheDialog([&](TVariantDialog &Dialog) {
            Check(Dialog);
            Dialog.reject();
        });
        UI->Press("{Ctrl+R}");
        QVERIFY(Checked);
    }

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

    // Ctrl+R in an open cell works as Ctrl+O does there: the edit ends with what was typed, as
    // a step of its own, and the variant then takes the grid.
    void ctrlRWhileACellIsEditedFillsAfterTheEdit_data() { EditEndings(); }
    void ctrlRWhileACellIsEditedFillsAfterTheEdit()
    {
        QFETCH(QString, After);
        UI->Create("2", "1");
        UI->ClickCell(0, 0);
        UI->Press("5");
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        FillIn("1", "7", "7");
        UI->Press("{Ctrl+R}");
        QCOMPARE(Cells(2, 1), (TCellRows{{"7", "7"}}));
        Started->Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Started->Window.get()));
        UI->Press(After);
        QCOMPARE(Cells(2, 1), (TCellRows{{"7", "7"}}));
        // Ctrl+Z takes back the variant, then the typing.
        UI->Grid()->setFocus();
        UI->Press("{Ctrl+Z}");
        QCOMPARE(Cells(2, 1), (TCellRows{{"5", ""}}));
        UI->Press("{Ctrl+Z}");
        QCOMPARE(Cells(2, 1), (TCellRows{{"", ""}}));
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

    // Files.

    // Every text a cell can hold comes back from its file as it was, in a matrix of one column
    // and of several, and the file holds the texts at tabs, row by row.
    void aSavedMatrixOpensAsItWas_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<TCellRows>("Rows");
        QTest::addColumn<QByteArray>("Written");
        const QString Long = QString(5000, u'7');
        QTest::newRow("texts of every kind")
            << "all.tsv"
            << TCellRows{{"1", "", " 5", "$1F"},
                         {"a;b", "1 2", "-2147483648", "   "},
                         {"abc", "x\\y", "007", Long}}
            << QByteArray("1\t\t 5\t$1F\na;b\t1 2\t-2147483648\t   \nabc\tx\\y\t007\t" +
                          Long.toUtf8() + "\n");
        QTest::newRow("one column of spaces and semicolons")
            << "column.tsv" << TCellRows{{"1 2"}, {"a; b"}, {""}, {"  "}}
            << QByteArray("1 2\na; b\n\n  \n");
        QTest::newRow("one column of empty cells and spaces")
            << "blank.tsv" << TCellRows{{""}, {"  "}, {""}} << QByteArray("\n  \n\n");
        QTest::newRow("one cell, the suffix in capitals")
            << "one.TSV" << TCellRows{{"x y"}} << QByteArray("x y\n");
    }

    void aSavedMatrixOpensAsItWas()
    {
        QFETCH(QString, Name);
        QFETCH(TCellRows, Rows);
        QFETCH(QByteArray, Written);
        const QTemporaryDir Folder;
        const QString Path = Folder.filePath(Name);
        const int Cols = static_cast<int>(Rows.front().size());
        const int RowCount = static_cast<int>(Rows.size());
        UI->Create(QString::number(Cols), QString::number(RowCount));
        UI->FillGrid(Rows);
        QCOMPARE(Cells(Cols, RowCount), Rows);
        QVERIFY(Started->Window->SaveMatrixFile(Path));
        QCOMPARE(Contents(Path), Written);
        // Another matrix, another shape.
        UI->Create("2", "2");
        UI->FillGrid({{"8", "9"}});
        Started->Window->OpenMatrixFile(Path);
        QVERIFY(Started->Boxes.Take().empty());
        QCOMPARE(UI->Edit("Edit1")->text(), QString::number(Cols));
        QCOMPARE(UI->Edit("Edit2")->text(), QString::number(RowCount));
        QCOMPARE(UI->Grid()->ColCount(), Cols);
        QCOMPARE(UI->Grid()->size(), UI->GridSizeFor(Cols, RowCount));
        QCOMPARE(Cells(Cols, RowCount), Rows);
        // One step takes it all back: the texts, the counts and their fields.
        UI->Press("{Ctrl+Z}");
        QCOMPARE(UI->Edit("Edit1")->text(), QString("2"));
        QCOMPARE(UI->Edit("Edit2")->text(), QString("2"));
        QCOMPARE(UI->Grid()->size(), UI->GridSizeFor(2, 2));
        QCOMPARE(Cells(2, 1), (TCellRows{{"8", "9"}}));
    }

    // The keys and the file dialog: Ctrl+S saves where the dialog says, Ctrl+O opens it.
    void ctrlSAndCtrlOGoThroughTheFileDialog()
    {
        const QTemporaryDir Folder;
        UI->Create("2", "1");
        UI->FillGrid({{"4", "x"}});
        OnTheFileDialog(
            [&](QFileDialog &Dialog) { TypeFileName(Dialog, Folder.filePath("saved")); });
        UI->Press("{Ctrl+S}");
        QCOMPARE(Contents(Folder.filePath("saved.tsv")), QByteArray("4\tx\n"));
        UI->Create("1", "1");
        // Before «Создать» too: the keys are the window's.
        Started.reset();
        Started = std::make_unique<TStartedWindow>();
        UI = &Started->UI;
        OnTheFileDialog(
            [&](QFileDialog &Dialog) { TypeFileName(Dialog, Folder.filePath("saved.tsv")); });
        UI->Press("{Ctrl+O}");
        QVERIFY(UI->Grid()->isVisible() && UI->Button("Button2")->isVisible());
        QCOMPARE(Cells(2, 1), (TCellRows{{"4", "x"}}));
        QVERIFY(Started->Boxes.Take().empty());
    }

    // A name typed without its suffix is the name of the file saved: the dialog asks before it
    // replaces that file, and No keeps it as it was.
    void aFileNamedWithoutItsSuffixIsNotReplacedUnasked()
    {
        const QTemporaryDir Folder;
        Write(Folder.filePath("work.tsv"), "1\t2\n");
        UI->Create("1", "1");
        UI->FillGrid({{"7"}});
        OnTheFileDialog([&](QFileDialog &Dialog) {
            TypeFileName(Dialog, Folder.filePath("work"));
            // Answered No, the question leaves the dialog open.
            if (Dialog.isVisible())
                Dialog.reject();
        });
        UI->Press("{Ctrl+S}");
        QCOMPARE(Contents(Folder.filePath("work.tsv")), QByteArray("1\t2\n"));
        const std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QCOMPARE(Boxes.size(), std::size_t{1});
        QVERIFY2(Boxes.front().Text.contains("work.tsv"), qPrintable(Boxes.front().Text));
    }

    void theGridsMenuOpensAndSaves()
    {
        UI->Create("1", "1");
        for (const char *Name : {"OpenAction", "SaveAction"}) {
            auto *Action = Started->Window->findChild<QAction *>(Name);
            QVERIFY(Action);
            QVERIFY(UI->Grid()->actions().contains(Action));
            QVERIFY(Started->Window->actions().contains(Action));
        }
        auto *Open = Started->Window->findChild<QAction *>("OpenAction");
        auto *Save = Started->Window->findChild<QAction *>("SaveAction");
        QCOMPARE(Open->text().remove(u'&'), QString("Открыть…"));
        QCOMPARE(Save->text().remove(u'&'), QString("Сохранить…"));
        QCOMPARE(Open->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(Save->shortcut(), QKeySequence("Ctrl+S"));
    }

    void aPasteRulesFileOpensAsAPasteWould()
    {
        const QTemporaryDir Folder;
        const QString Path = Folder.filePath("class.txt");
        Write(Path, "1; 2; -3\r\n4   5 6\r\n$A\t\t8\r\n");
        Started->Window->OpenMatrixFile(Path);
        QCOMPARE(Cells(3, 3), (TCellRows{{"1", "2", "-3"}, {"4", "5", "6"}, {"$A", "", "8"}}));
    }

    // Texts no keyboard here types, opened and saved again byte for byte.
    void aFileOfOtherLettersIsSavedAsItWasOpened()
    {
        const QTemporaryDir Folder;
        const QByteArray Bytes = "Ёж\t٣\n€ 1\t\xf0\x9f\x98\x80\n";
        Write(Folder.filePath("letters.tsv"), Bytes);
        Started->Window->OpenMatrixFile(Folder.filePath("letters.tsv"));
        QCOMPARE(Cells(2, 2), (TCellRows{{"Ёж", "٣"}, {"€ 1", "😀"}}));
        QVERIFY(Started->Window->SaveMatrixFile(Folder.filePath("again.tsv")));
        QCOMPARE(Contents(Folder.filePath("again.tsv")), Bytes);
    }

    void aBadFileIsNamedWithTheReasonAndChangesNothing_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Reason");
        QTest::newRow("12 columns") << "wide.tsv" << QByteArray("1\t").repeated(11) + "1\n"
                                    << "В файле 12 столбцов, а можно не больше 9.";
        QTest::newRow("10 rows") << "tall.txt" << QByteArray("1\n").repeated(10)
                                 << "В файле 10 строк, а можно не больше 9.";
        QTest::newRow("empty") << "empty.tsv" << QByteArray() << "Файл пуст.";
        QTest::newRow("only line ends") << "blank.txt" << QByteArray("\r\n\n") << "Файл пуст.";
        QTest::newRow("a NUL byte")
            << "nul.tsv" << QByteArray("1\t2\0\n", 5) << "Это не текст: в файле есть нулевой байт.";
        QTest::newRow("not UTF-8")
            << "latin1.txt" << QByteArray("1\t\xff\n") << "Это не текст в UTF-8.";
        QTest::newRow("over 1 MB")
            << "big.tsv" << QByteArray(1024 * 1024 + 1, '1') << "Файл больше 1 МБ.";
        QTest::newRow("not there") << "missing.tsv" << QByteArray() << "Файл не удаётся прочитать.";
        QTest::newRow("a folder") << "folder.tsv" << QByteArray() << "Файл не удаётся прочитать.";
    }

    void aBadFileIsNamedWithTheReasonAndChangesNothing()
    {
        QFETCH(QString, Name);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Reason);
        const QTemporaryDir Folder;
        const QString Path = Folder.filePath(Name);
        if (Name == "folder.tsv")
            QVERIFY(QDir(Folder.path()).mkdir(Name));
        else if (Name != "missing.tsv")
            Write(Path, Bytes);
        UI->Create("2", "1");
        UI->FillGrid({{"4", "5"}});
        UI->Click(UI->Edit("Edit1"));
        UI->Press("{End}{Backspace}7");
        Started->Window->OpenMatrixFile(Path);
        const std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QCOMPARE(Boxes.size(), std::size_t{1});
        QCOMPARE(Boxes.front().Text, "Файл «" + Path + "» не открыт. " + Reason);
        QCOMPARE(Boxes.front().Icon, QMessageBox::NoIcon);
        QCOMPARE(UI->Edit("Edit1")->text(), QString("7"));
        QCOMPARE(UI->Edit("Edit2")->text(), QString("1"));
        QCOMPARE(UI->Grid()->size(), UI->GridSizeFor(2, 1));
        QCOMPARE(Cells(2, 1), (TCellRows{{"4", "5"}}));
        // The last step is still the last cell typed.
        UI->ClickCell(0, 0);
        UI->Press("{Ctrl+Z}");
        QCOMPARE(Cells(2, 1), (TCellRows{{"4", ""}}));
    }

    // A write that fails half-way (the file may not grow past 4 KB, as on a full disk) leaves
    // the old file as it was, and says so.
    void aFailedSaveKeepsTheOldFile()
    {
        const QTemporaryDir Folder;
        const QString Path = Folder.filePath("kept.tsv");
        Write(Path, "old\n");
        Write(Folder.filePath("long.tsv"), "1\t" + QByteArray(5000, '9') + "\n");
        Started->Window->OpenMatrixFile(Folder.filePath("long.tsv"));
        bool Saved = true;
        {
            const TFileSizeLimit Limit(4096);
            Saved = Started->Window->SaveMatrixFile(Path);
        }
        QVERIFY(!Saved);
        QCOMPARE(Contents(Path), QByteArray("old\n"));
        QCOMPARE(QDir(Folder.path()).entryList(QDir::Files), (QStringList{"kept.tsv", "long.tsv"}));
        const std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QCOMPARE(Boxes.size(), std::size_t{1});
        QVERIFY2(Boxes.front().Text.startsWith("Файл «" + Path + "» не сохранён: "),
                 qPrintable(Boxes.front().Text));
        // Without the fault it is written.
        QVERIFY(Started->Window->SaveMatrixFile(Path));
        QCOMPARE(Contents(Path), "1\t" + QByteArray(5000, '9') + "\n");
    }

    void aFolderThatDoesNotExistIsSaid()
    {
        const QTemporaryDir Folder;
        const QString Path = Folder.filePath("no folder/m.tsv");
        UI->Create("1", "1");
        QVERIFY(!Started->Window->SaveMatrixFile(Path));
        const std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QCOMPARE(Boxes.size(), std::size_t{1});
        QVERIFY(Boxes.front().Text.startsWith("Файл «" + Path + "» не сохранён: "));
    }

    // What would be larger than a file Ctrl+O reads is not saved: the box says why, nothing is
    // written and an existing file stays as it was. At the largest size it saves and opens again.
    void aSaveLargerThanAnOpenIsRefused_data()
    {
        QTest::addColumn<int>("Digits");
        QTest::addColumn<bool>("Saved");
        // The first cell's digits, then a tab, the second cell and the line end.
        QTest::newRow("1 MB") << 1024 * 1024 - 3 << true;
        QTest::newRow("a byte over 1 MB") << 1024 * 1024 - 2 << false;
        QTest::newRow("10 MB") << 10 * 1024 * 1024 << false;
    }

    void aSaveLargerThanAnOpenIsRefused()
    {
        QFETCH(int, Digits);
        QFETCH(bool, Saved);
        const QTemporaryDir Folder;
        const QString Path = Folder.filePath("big.tsv");
        UI->Create("2", "1");
        UI->ClickCell(0, 0);
        const QString Typed(Digits, u'7');
        QApplication::clipboard()->setText(Typed);
        UI->Press("{Ctrl+V}");
        UI->ClickCell(1, 0);
        UI->Press("5{Enter}");
        const TCellRows Rows = {{Typed, "5"}};
        QCOMPARE(Cells(2, 1), Rows);
        OnTheFileDialog([&](QFileDialog &Dialog) { TypeFileName(Dialog, Path); });
        UI->Press("{Ctrl+S}");
        std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QCOMPARE(Cells(2, 1), Rows);
        if (Saved) {
            QVERIFY(Boxes.empty());
            QCOMPARE(Contents(Path).size(), 1024 * 1024);
            UI->Create("1", "1");
            Started->Window->OpenMatrixFile(Path);
            QVERIFY(Started->Boxes.Take().empty());
            QCOMPARE(Cells(2, 1), Rows);
            return;
        }
        const QString Refusal =
            "» не сохранён: он был бы больше 1 МБ, а такой файл не открывается.";
        QCOMPARE(Boxes.size(), std::size_t{1});
        QCOMPARE(Boxes.front().Text, "Файл «" + Path + Refusal);
        QCOMPARE(Boxes.front().Icon, QMessageBox::NoIcon);
        QCOMPARE(QDir(Folder.path()).entryList(QDir::Files), QStringList());
        const QString Kept = Folder.filePath("kept.tsv");
        Write(Kept, "old\n");
        QVERIFY(!Started->Window->SaveMatrixFile(Kept));
        Boxes = Started->Boxes.Take();
        QCOMPARE(Boxes.size(), std::size_t{1});
        QCOMPARE(Boxes.front().Text, "Файл «" + Kept + Refusal);
        QCOMPARE(Contents(Kept), QByteArray("old\n"));
        QCOMPARE(QDir(Folder.path()).entryList(QDir::Files), QStringList{"kept.tsv"});
        QCOMPARE(Cells(2, 1), Rows);
    }

    void nothingIsSavedWithoutCells()
    {
        UI->Create("0", "3");
        UI->Press("{Ctrl+S}");
        const std::vector<TShownBox> Boxes = Started->Boxes.Take();
        QCOMPARE(Boxes.size(), std::size_t{1});
        QCOMPARE(Boxes.front().Text, QString("Нечего сохранять: в матрице нет ячеек."));
    }

    void aDroppedFileOpens()
    {
        const QTemporaryDir Folder;
        const QString Path = Folder.filePath("dropped.tsv");
        Write(Path, "3\t4\n");
        QCOMPARE(DropOn(Started->Window.get(), {QUrl::fromLocalFile(Path)}),
                 (std::pair<bool, bool>{true, true}));
        QVERIFY(QTest::qWaitFor([&] { return UI->Grid()->isVisible(); }));
        QCOMPARE(Cells(2, 1), (TCellRows{{"3", "4"}}));
        // Two files at once are not taken.
        QCOMPARE(
            DropOn(Started->Window.get(), {QUrl::fromLocalFile(Path), QUrl::fromLocalFile(Path)}),
            (std::pair<bool, bool>{false, false}));
    }

    // The cell being edited is ended with what was typed, as one step; the file's texts then
    // take the grid, and neither closing the editor nor Escape brings the typed text back.
    void aFileDroppedWhileACellIsEditedOpensWhole_data() { EditEndings(); }

    void aFileDroppedWhileACellIsEditedOpensWhole()
    {
        QFETCH(QString, After);
        const QTemporaryDir Folder;
        const QString Path = Folder.filePath("dropped.tsv");
        Write(Path, "3\t4\n");
        UI->Create("2", "1");
        UI->ClickCell(0, 0);
        UI->Press("5");
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QCOMPARE(DropOn(Started->Window.get(), {QUrl::fromLocalFile(Path)}),
                 (std::pair<bool, bool>{true, true}));
        QVERIFY(QTest::qWaitFor([&] { return UI->CellText(1, 0) == "4"; }));
        UI->Press(After);
        QCOMPARE(Cells(2, 1), (TCellRows{{"3", "4"}}));
        // Ctrl+Z takes back the file, then the typing.
        UI->Grid()->setFocus();
        UI->Press("{Ctrl+Z}");
        QCOMPARE(Cells(2, 1), (TCellRows{{"5", ""}}));
        UI->Press("{Ctrl+Z}");
        QCOMPARE(Cells(2, 1), (TCellRows{{"", ""}}));
    }

    // What `kvelt2 FILE` does.
    void aFileNamedAtTheStartOpensOnceTheWindowIsShown()
    {
        const QTemporaryDir Folder;
        const QString Path = Folder.filePath("start.txt");
        Write(Path, "1 2\n3 4\n");
        Started->Window->OpenMatrixFileOnceShown(Path);
        QVERIFY(!UI->Grid()->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return UI->Grid()->isVisible(); }));
        QCOMPARE(Cells(2, 2), (TCellRows{{"1", "2"}, {"3", "4"}}));
        QVERIFY(UI->Grid()->hasFocus());
    }

    // Keeping the work.

    // The trace of a 1 x 1 matrix's secondary diagonal, as the table shows it.
    void ctrlCInTheTraceCopiesTheWholeTableWithItsHeadings()
    {
        UI->Create("1", "1");
        UI->FillGrid({{"7"}});
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        UI->Key(Qt::Key_F9);
        auto *Trace = Started->Window->findChild<QDialog *>("TraceWindow");
        QVERIFY(Trace && Trace->isVisible());
        auto *Table = Trace->findChild<QTableView *>("TraceTable");
        QVERIFY(Table);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(Table, Qt::Key_C, Qt::ControlModifier);
        const QString Copied = QGuiApplication::clipboard()->text();
        // Every heading and every cell the table shows, line by line, at tabs.
        QStringList Shown;
        QStringList Headings;
        for (int C = 0; C < Table->model()->columnCount(); ++C)
            Headings << Table->model()->headerData(C, Qt::Horizontal).toString();
        Shown << Headings.join(u'\t');
        for (int R = 0; R < Table->model()->rowCount(); ++R) {
            QStringList Line;
            for (int C = 0; C < Table->model()->columnCount(); ++C)
                if (C == 0 || Table->columnSpan(R, 0) == 1)
                    Line << Table->model()->index(R, C).data().toString();
            Shown << Line.join(u'\t');
        }
        QCOMPARE(Copied, Shown.join(u'\n') + u'\n');
        QCOMPARE(Copied, QString("Шаг\tСтолбец\tСтрока\tЗначение\tПроверка\tВыполнено\t"
                                 "Наибольший\n1\t1\t1\t7\t7 > 7\tнет\t7\n"
                                 "Максимальный элемент на побочной диагонали это 7\n"));
        // «Копировать» in the table's menu does the same.
        auto *Copy = Trace->findChild<QAction *>("TraceCopy");
        QVERIFY(Copy && Table->actions().contains(Copy));
        QCOMPARE(Table->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(Copy->text().remove(u'&'), QString("Копировать"));
        QGuiApplication::clipboard()->clear();
        Copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), Copied);
    }

    void thePracticeTablesMenuCopiesAsCtrlCDoes()
    {
        UI->Create("1", "1");
        UI->FillGrid({{"7"}});
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        auto *Practice = Started->Window->findChild<QAction *>("PracticeAction");
        QVERIFY(Practice && Practice->isEnabled());
        Practice->trigger();
        auto *Window = Started->Window->findChild<QDialog *>("PracticeWindow");
        QVERIFY(Window && Window->isVisible());
        auto *Table = Window->findChild<QWidget *>("PracticeTable");
        auto *Copy = Window->findChild<QAction *>("PracticeCopy");
        QVERIFY(Table && Copy);
        QVERIFY(Table->actions().contains(Copy));
        QCOMPARE(Table->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(Copy->text().remove(u'&'), QString("Копировать"));
        // What Ctrl+C copies there: the table, its headings first.
        QGuiApplication::clipboard()->clear();
        Copy->trigger();
        QVERIFY2(QGuiApplication::clipboard()->text().startsWith(
                     "Шаг\tСтолбец\tСтрока\tЗначение\tПроверка\tВыполнено\tНаибольший\n"),
                 qPrintable(QGuiApplication::clipboard()->text()));
    }

    void theShiftF1BoxsTextIsSelectedAndCopiedFromTheKeyboard()
    {
        UI->Create("1", "1");
        UI->FillGrid({{"7"}});
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        TBoxCopier Copier;
        qApp->installEventFilter(&Copier);
        UI->Press("{Shift+F1}");
        qApp->removeEventFilter(&Copier);
        QVERIFY(!Copier.Shown.isEmpty());
        QCOMPARE(Copier.Shown, ToolTipShownOver(UI->Label("Output")));
        QVERIFY(Copier.Selectable);
        QCOMPARE(Copier.Copied, Copier.Shown);
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{1});
    }

    // On a screen too small for the working, the box shows it in a view that scrolls, and the
    // same keys select and copy it there (run on such a screen by its own ctest entry).
    void theShiftF1BoxsTextInAViewIsCopiedFromTheKeyboard()
    {
        if (QGuiApplication::primaryScreen()->availableGeometry().height() > 200)
            QSKIP("the working fits this screen");
        UI->Create("3", "3");
        UI->FillGrid({{"7", "-1", "4"}, {"2", "5", "0"}, {"9", "3", "8"}});
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        TBoxCopier Copier;
        qApp->installEventFilter(&Copier);
        UI->Press("{Shift+F1}");
        qApp->removeEventFilter(&Copier);
        QVERIFY(Copier.InView);
        QCOMPARE(Copier.Shown, ToolTipShownOver(UI->Label("Output")));
        QCOMPARE(Copier.Copied, Copier.Shown);
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{1});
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
