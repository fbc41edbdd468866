// Message and error boxes as the user sees them on the screen, the main window's place on
// screens of several sizes and scales, and the toolkit's own texts in the user's language.

#include "matrix/Matrix.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Controls.h"
#include "testing/FormDriver.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>
#include <QWindow>
#include <QtMath>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The program file's name: the title of every box.
const QString BoxTitle = "ui_boxes_tests";

// What a person sees of one box, taken while it is on the screen.
struct TSeenBox
{
    QString Title;
    QString Text; // the box's own text
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    bool Modal = false;
    QStringList Buttons; // every visible button
    QRect Frame;         // the box with its frame, on the screen
    QRect OkButton;      // on the screen
    bool OwnedByMainWindow = false;
    Qt::WindowFlags Flags;
    // The one visible widget that shows the text, and what it shows.
    QString TextShown;
    bool ShownAsPlainText = false;
    bool ShownInsideTheBox = false;
    bool LastLineReachable = false; // scrolled to its end, a scrolling view shows the last line
    bool ScrollsSideways = false;
    int WordsBrokenInView = -1; // lines of the view that begin inside a word of letters
    QImage TextPixels;
    // Labels of the same size and settings with the same text, read as plain text and as markup.
    QImage AsPlainText;
    QImage AsMarkup;
    QFont TextFont;
    int VisibleTextWidgets = 0;
    int LayoutsWhileOpen = 0; // the box laid out again once shown, with nothing changed
    QSize Size;               // without its frame
    QSize FirstShownSize;     // its window's size as it was first shown on the screen
};

// Counts a widget's layouts and resizes while it lives.
class TLayoutCount : public QObject
{
public:
    explicit TLayoutCount(QWidget &Watched) : FWatched(Watched)
    {
        Watched.installEventFilter(this);
    }
    ~TLayoutCount() override { FWatched.removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        Count += Event->type() == QEvent::LayoutRequest || Event->type() == QEvent::Resize;
        return false;
    }

private:
    QWidget &FWatched;
};

// The widgets of a box that show text: labels with a text, and text views.
QList<QWidget *> TextWidgets(const QMessageBox &Box)
{
    QList<QWidget *> Shown;
    for (QWidget *W : Box.findChildren<QWidget *>()) {
        if (!W->isVisibleTo(&Box) || qobject_cast<QAbstractButton *>(W->parentWidget()))
            continue;
        if (auto *Label = qobject_cast<QLabel *>(W); Label && !Label->text().isEmpty())
            Shown.push_back(W);
        if (qobject_cast<QPlainTextEdit *>(W))
            Shown.push_back(W);
    }
    return Shown;
}

// How a label with the settings of Shown draws Shown's text in the given format.
QImage Rendered(const QLabel &Shown, Qt::TextFormat Format)
{
    QLabel Label;
    Label.setTextFormat(Format);
    Label.setFont(Shown.font());
    Label.setWordWrap(Shown.wordWrap());
    Label.setAlignment(Shown.alignment());
    Label.setMargin(Shown.margin());
    Label.setIndent(Shown.indent());
    Label.setContentsMargins(Shown.contentsMargins());
    Label.setText(Shown.text());
    Label.setFixedSize(Shown.size());
    return Label.grab().toImage();
}

TSeenBox Look(QMessageBox &Box, const QWidget &MainWindow)
{
    TSeenBox Seen;
    Seen.Title = Box.windowTitle();
    Seen.Text = Box.text();
    Seen.Icon = Box.icon();
    Seen.Modal = Box.isModal();
    for (QAbstractButton *Button : Box.findChildren<QAbstractButton *>())
        if (Button->isVisibleTo(&Box))
            Seen.Buttons << Button->text() + (Button->icon().isNull() ? "" : " with an icon");
    Seen.Frame = Box.frameGeometry();
    Seen.Size = Box.size();
    if (QAbstractButton *Ok = Box.button(QMessageBox::Ok))
        Seen.OkButton = QRect(Ok->mapToGlobal(QPoint(0, 0)), Ok->size());
    Seen.OwnedByMainWindow =
        Box.windowHandle() && Box.windowHandle()->transientParent() == MainWindow.windowHandle();
    Seen.Flags = Box.windowFlags();

    const QList<QWidget *> Shown = TextWidgets(Box);
    Seen.VisibleTextWidgets = static_cast<int>(Shown.size());
    if (Shown.size() != 1)
        return Seen;
    QWidget *Widget = Shown.front();
    Seen.ShownInsideTheBox =
        Box.rect().contains(QRect(Widget->mapTo(&Box, QPoint(0, 0)), Widget->size()));
    Seen.TextFont = Widget->font();
    if (auto *Label = qobject_cast<QLabel *>(Widget)) {
        Seen.TextShown = Label->text();
        Seen.ShownAsPlainText = Label->textFormat() == Qt::PlainText;
        // A label shows all of its text when its longest word fits across it: a label breaks
        // lines between words only, and cuts a word that is too long.
        const QFontMetrics Metrics(Label->font());
        int Widest = 0;
        for (const QString &Word : Label->text().split(QRegularExpression("\\s+")))
            Widest = std::max(Widest, Metrics.horizontalAdvance(Word));
        Seen.LastLineReachable = Seen.ShownInsideTheBox && Widest <= Label->contentsRect().width();
        Seen.AsPlainText = Rendered(*Label, Qt::PlainText);
        Seen.AsMarkup = Rendered(*Label, Qt::RichText);
    } else if (auto *View = qobject_cast<QPlainTextEdit *>(Widget)) {
        Seen.TextShown = View->toPlainText();
        Seen.ShownAsPlainText = true;
        View->verticalScrollBar()->setValue(View->verticalScrollBar()->maximum());
        QTextCursor End(View->document());
        End.movePosition(QTextCursor::End);
        Seen.LastLineReachable = View->viewport()->rect().contains(View->cursorRect(End));
        Seen.ScrollsSideways = View->horizontalScrollBar()->maximum() > 0;
        // Where the view ends a line inside a word of letters, which does not lie in one line.
        Seen.WordsBrokenInView = 0;
        for (QTextBlock Block = View->document()->begin(); Block.isValid(); Block = Block.next()) {
            const QString Text = Block.text();
            QTextLayout *Layout = Block.layout();
            for (int L = 1; Layout && L < Layout->lineCount(); ++L) {
                const int At = Layout->lineAt(L).textStart();
                Seen.WordsBrokenInView +=
                    At > 0 && At < Text.size() && Text[At - 1].isLetter() && Text[At].isLetter();
            }
        }
        View->verticalScrollBar()->setValue(0);
    }
    Seen.TextPixels = Widget->grab().toImage();
    return Seen;
}

// Watches for modal boxes while it lives: looks at each one once it is on the screen, then
// presses its first button, as a person reading it would.
class TBoxWatch : public QObject
{
public:
    explicit TBoxWatch(const QWidget &MainWindow) : FMainWindow(MainWindow)
    {
        FTimer.setInterval(1);
        connect(&FTimer, &QTimer::timeout, this, &TBoxWatch::Poll);
        FTimer.start();
        qApp->installEventFilter(this);
    }
    ~TBoxWatch() override { qApp->removeEventFilter(this); }

    std::vector<TSeenBox> Take() { return std::exchange(FSeen, {}); }
    std::size_t Seen() const { return FSeen.size(); }

protected:
    // The size a box's window has as it is first shown, which is what a person sees first.
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // A window is shown on the screen at the size it has as it is made visible.
        if (Event->type() != QEvent::Show)
            return false;
        auto *Window = qobject_cast<QWindow *>(Watched);
        if (!Window || FFirstShown.contains(Window))
            return false;
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (Top->windowHandle() == Window && qobject_cast<QMessageBox *>(Top))
                FFirstShown.insert(Window, Window->size());
        return false;
    }

private:
    void Poll()
    {
        auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (FLooking || !Box || !Box->isVisible())
            return;
        FLooking = true; // waiting for the box to be shown runs the event loop, and this again
        if (QTest::qWaitForWindowExposed(Box)) {
            // A box settles once shown, and then stays as it is while it is read.
            QTest::qWait(50);
            TLayoutCount Layouts(*Box);
            QTest::qWait(100);
            const int LayoutsWhileOpen = Layouts.Count;
            TSeenBox Seen = Look(*Box, FMainWindow);
            Seen.LayoutsWhileOpen = LayoutsWhileOpen;
            Seen.FirstShownSize = FFirstShown.take(Box->windowHandle());
            FSeen.push_back(Seen);
        }
        const QList<QAbstractButton *> Buttons = Box->buttons();
        if (Buttons.isEmpty())
            Box->reject();
        else
            QTest::mouseClick(Buttons.front(), Qt::LeftButton);
        FLooking = false;
    }

    const QWidget &FMainWindow;
    QTimer FTimer;
    bool FLooking = false;
    std::vector<TSeenBox> FSeen;
    QHash<QWindow *, QSize> FFirstShown;
};

// Where an image holds the text's ink: pixels far darker than its background, in the widget's
// pixels.
QRect InkBox(const QImage &Pixels)
{
    const QImage Gray = Pixels.convertToFormat(QImage::Format_Grayscale8);
    const int Background = qGray(Pixels.pixel(0, Pixels.height() / 2));
    int First = Gray.width(), Last = -1, Top = Gray.height(), Bottom = -1;
    for (int Y = 0; Y < Gray.height(); ++Y) {
        const uchar *Row = Gray.constScanLine(Y);
        for (int X = 0; X < Gray.width(); ++X)
            if (Background - Row[X] > 96) {
                First = std::min(First, X);
                Last = std::max(Last, X);
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
    }
    if (Last < First)
        return {};
    const qreal Ratio = Pixels.devicePixelRatio();
    return QRect(QPoint(qFloor(First / Ratio), qFloor(Top / Ratio)),
                 QPoint(qCeil(Last / Ratio), qCeil(Bottom / Ratio)));
}

bool IsRussian()
{
    return QLocale::system().language() == QLocale::Russian;
}

} // namespace

class BoxesAndPlacementTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> Window;
    std::unique_ptr<TFormDriver> UI;
    std::unique_ptr<TBoxWatch> Boxes;

    QRect Available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // What the window manager (here the offscreen platform) puts around the window.
    QMargins WindowFrame() const
    {
        const QRect Outside = Window->frameGeometry(), Inside = Window->geometry();
        return {Inside.left() - Outside.left(), Inside.top() - Outside.top(),
                Outside.right() - Inside.right(), Outside.bottom() - Inside.bottom()};
    }

    TSeenBox OnlyBox()
    {
        std::vector<TSeenBox> Seen = Boxes->Take();
        if (Seen.size() != 1) {
            qWarning("expected one box, saw %d", static_cast<int>(Seen.size()));
            return {};
        }
        return Seen.front();
    }

    // What every box is, whatever it says.
    void VerifyBelongsAndFits(const TSeenBox &Box)
    {
        QCOMPARE(Box.Title, BoxTitle);
        QVERIFY(Box.Modal);
        QCOMPARE(Box.Buttons, QStringList{"OK"});
        QVERIFY2(Box.OwnedByMainWindow, "the box is not a dialog of the main window");
        QVERIFY(!(Box.Flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(Box.Flags & Qt::WindowMaximizeButtonHint));
        QVERIFY2(Available().contains(Box.Frame), qPrintable(QString("box %1,%2 %3x%4 on %5x%6")
                                                                 .arg(Box.Frame.x())
                                                                 .arg(Box.Frame.y())
                                                                 .arg(Box.Frame.width())
                                                                 .arg(Box.Frame.height())
                                                                 .arg(Available().width())
                                                                 .arg(Available().height())));
        QVERIFY(Available().contains(Box.OkButton));
        QVERIFY((Box.Frame.center() - Available().center()).manhattanLength() <= 2);
        QCOMPARE(Box.VisibleTextWidgets, 1);
        QVERIFY(Box.ShownInsideTheBox);
        QCOMPARE(Box.TextShown, Box.Text);
        QVERIFY(Box.ShownAsPlainText);
        QVERIFY(Box.LastLineReachable);
        // It reaches the screen at the size it keeps: a box sized again once shown shows
        // itself cut first.
        QCOMPARE(Box.FirstShownSize, Box.Size);
        QVERIFY2(Box.LayoutsWhileOpen == 0,
                 qPrintable(QString("laid out %1 times while open").arg(Box.LayoutsWhileOpen)));
        QVERIFY(!Box.ScrollsSideways);
    }

    // Shows the text in the error box or in a message box, through the platform's own calls.
    TSeenBox Show(const QString &Text, bool Error)
    {
        if (Error)
            Application->ShowException(Text.toStdString());
        else
            ShowMessage(Text.toStdString());
        return OnlyBox();
    }

    void ShowNumberField()
    {
        UI->Create("1", "1");
        QVERIFY(UI->ChooseTask(0));
        UI->Solve();
        QVERIFY(UI->Edit("Edit3")->isVisible());
    }

private slots:
    void initTestCase() { Application->Initialize("ui_boxes_tests"); }

    void init()
    {
        // The offscreen platform says what it cannot do (raise a window, grab the keyboard) each
        // time it is asked; every other warning fails the test.
        FailTestOnQtWarnings();
        ResetMatrixState();
        Window = std::make_unique<TForm1>();
        UI = std::make_unique<TFormDriver>(Window.get());
        Boxes = std::make_unique<TBoxWatch>(*Window);
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    }

    void cleanup()
    {
        QCOMPARE(Boxes->Take().size(), std::size_t{0}); // every box a test caused was checked
        Boxes.reset();
        UI.reset();
        Window.reset();
    }

    // Boxes.

    void theErrorBoxBelongsToTheWindowAndIsCentredOnTheScreen()
    {
        UI->Click(UI->Button("Button1")); // no column count
        const TSeenBox Box = OnlyBox();
        QCOMPARE(Box.Text, QString("'' is not a valid integer value."));
        QCOMPARE(Box.Icon, QMessageBox::Critical);
        VerifyBelongsAndFits(Box);
    }

    void theMessageBoxBelongsToTheWindowAndIsCentredOnTheScreen()
    {
        UI->Create("2", "3");
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        const TSeenBox Box = OnlyBox();
        QCOMPARE(Box.Text, QString("Матрица должна быть квадратной"));
        QCOMPARE(Box.Icon, QMessageBox::NoIcon);
        VerifyBelongsAndFits(Box);
    }

    void markupInABoxIsDrawnAsTheCharactersTyped_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("Error");
        QTest::newRow("a bold tag, error") << "<b>x</b>" << true;
        QTest::newRow("a bold tag, message") << "<b>x</b>" << false;
        QTest::newRow("an entity") << "&amp;&lt;" << true;
        QTest::newRow("a line break tag") << "a<br>b" << false;
        QTest::newRow("a rule") << "<hr>" << true;
    }

    // Short texts, each drawn on one line: their ink is as wide as the characters typed.
    void markupInABoxIsDrawnAsTheCharactersTyped()
    {
        QFETCH(QString, Text);
        QFETCH(bool, Error);
        const TSeenBox Box = Show(Text, Error);
        VerifyBelongsAndFits(Box);
        if (QTest::currentTestFailed())
            return;

        const QFontMetrics Metrics(Box.TextFont);
        const QString Shown = Box.Text; // the error box adds a full stop
        const int AsTyped = Metrics.horizontalAdvance(Shown);
        QTextDocument Rich;
        Rich.setDefaultFont(Box.TextFont);
        Rich.setDocumentMargin(0);
        Rich.setHtml(Shown);
        const int AsMarkup = static_cast<int>(Rich.idealWidth());
        const QRect Ink = InkBox(Box.TextPixels);
        QVERIFY2(std::abs(Ink.width() - AsTyped) <= 3 &&
                     std::abs(Ink.width() - AsTyped) < std::abs(Ink.width() - AsMarkup),
                 qPrintable(QString("ink %1 px wide; as typed %2, as markup %3")
                                .arg(Ink.width())
                                .arg(AsTyped)
                                .arg(AsMarkup)));
        QVERIFY(Ink.height() <= Metrics.height());
    }

    // The whole error text, laid out as the box lays it out: drawn as a plain label of the same
    // size and settings draws it, not as one that reads markup.
    void markupTypedIntoACellIsShownAsTyped()
    {
        UI->Create("1", "1");
        UI->ClickCell(0, 0);
        UI->Type("<b>x</b>&amp;");
        UI->Key(Qt::Key_Return);
        UI->Solve();
        const TSeenBox Box = OnlyBox();
        QCOMPARE(Box.Text, QString("'<b>x</b>&amp;' is not a valid integer value."));
        VerifyBelongsAndFits(Box);
        // A screen too small for the label shows the text in a plain-text view, which reads no
        // markup whatever it holds.
        if (QTest::currentTestFailed() || Box.AsPlainText.isNull())
            return;
        const QSize Ink = InkBox(Box.TextPixels).size();
        const QSize AsPlainText = InkBox(Box.AsPlainText).size();
        const QSize AsMarkup = InkBox(Box.AsMarkup).size();
        const auto Distance = [&Ink](QSize Other) {
            return std::abs(Ink.width() - Other.width()) + std::abs(Ink.height() - Other.height());
        };
        QVERIFY2(Distance(AsPlainText) <= 3 && Distance(AsPlainText) < Distance(AsMarkup),
                 qPrintable(QString("ink %1 x %2; as plain text %3 x %4, as markup %5 x %6")
                                .arg(Ink.width())
                                .arg(Ink.height())
                                .arg(AsPlainText.width())
                                .arg(AsPlainText.height())
                                .arg(AsMarkup.width())
                                .arg(AsMarkup.height())));
    }

    void aBoxForAHugeFieldTextFitsTheScreenAndShowsItWhole()
    {
        ShowNumberField();
        // 20,000 lines, the first and last with a digit.
        const QString Pasted = "1" + QString("\n").repeated(20000) + "2";
        QVERIFY(PasteThroughTheContextMenu(UI->Edit("Edit3"), Pasted));
        QCOMPARE(UI->Edit("Edit3")->text(), Pasted);
        UI->Find();
        const TSeenBox Box = OnlyBox();
        QCOMPARE(Box.Text, "'" + Pasted + "' is not a valid integer value.");
        QCOMPARE(Box.Icon, QMessageBox::Critical);
        VerifyBelongsAndFits(Box);
    }

    void aBoxForAnyTextFitsTheScreenAndShowsItWhole_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("Error");
        QTest::newRow("20,000 lines, error") << QString("7\n").repeated(20000) << true;
        QTest::newRow("20,000 lines, message") << QString("7\n").repeated(20000) << false;
        QTest::newRow("60,000 empty lines") << QString("\n").repeated(60000) << true;
        QTest::newRow("one unbroken line of 40,000") << QString(40000, u'x') << true;
        QTest::newRow("one unbroken line of 3,000") << QString(3000, u'x') << true;
        QTest::newRow("a word of 40,000 digits among others")
            << "'" + QString(40000, u'9') + "' is not a valid integer value" << true;
        QTest::newRow("8,000 words on one line") << QString("слово ").repeated(8000) << false;
        QTest::newRow("a line wider than the screen")
            << QString("w").repeated(Available().width() / 4) << false;
        QTest::newRow("as many lines as fit, and one more")
            << QString("\n").repeated(Available().height() /
                                      QFontMetrics(QApplication::font()).height())
            << false;
    }

    // Some desktops' styles put icons on dialog buttons; the box's OK is a plain button there too.
    void theOkButtonHasNoIconWhereTheStyleGivesButtonsIcons()
    {
        class TIconsOnButtons : public QProxyStyle
        {
        public:
            using QProxyStyle::QProxyStyle;
            int styleHint(StyleHint Hint, const QStyleOption *Option, const QWidget *Widget,
                          QStyleHintReturn *Return) const override
            {
                return Hint == SH_DialogButtonBox_ButtonsHaveIcons
                           ? 1
                           : QProxyStyle::styleHint(Hint, Option, Widget, Return);
            }
        };
        const QString Before = QApplication::style()->name();
        QApplication::setStyle(new TIconsOnButtons(QStyleFactory::create(Before)));
        const TSeenBox Box = Show("Поле не должно быть пустым", false);
        QApplication::setStyle(QStyleFactory::create(Before));
        QCOMPARE(Box.Buttons, QStringList{"OK"});
    }

    // The platform's boxes themselves, with the main window open, for texts that no field of
    // the window holds yet.
    void aBoxForAnyTextFitsTheScreenAndShowsItWhole()
    {
        QFETCH(QString, Text);
        QFETCH(bool, Error);
        const TSeenBox Box = Show(Text, Error);
        QVERIFY(Box.Text.startsWith(Text));
        QCOMPARE(Box.Icon, Error ? QMessageBox::Critical : QMessageBox::NoIcon);
        VerifyBelongsAndFits(Box);
    }

    void aTextPastTheBoundIsQuotedByItsBeginningAndLength_data()
    {
        QTest::addColumn<QString>("Cell");
        QTest::addColumn<QString>("Shown");
        const QString Message = "' is not a valid integer value.";
        // The box's text at the bound: its apostrophe, the cell's text and the message.
        const QString AtTheBound(MaxShown - 1 - Message.size(), u'5');
        QTest::newRow("at the bound: whole") << AtTheBound << "'" + AtTheBound + Message;
        QTest::newRow("one past it: quoted")
            << AtTheBound + "6"
            << "'5555…' (65 505 знаков) is not a valid integer value.";
        QTest::newRow("a million digits")
            << QString("1234567890").repeated(100000)
            << "'1234…' (1 000 000 знаков) is not a valid integer value.";
    }

    // A cell's text pasted whole is shown whole up to the bound and quoted past it; the cell
    // keeps it all, and Ctrl+C gives it back.
    void aTextPastTheBoundIsQuotedByItsBeginningAndLength()
    {
        QFETCH(QString, Cell);
        QFETCH(QString, Shown);
        UI->Create("1", "1");
        // A text with no tab, space, ";" or line end goes into the one cell as it is.
        QGuiApplication::clipboard()->setText(Cell);
        UI->ClickCell(0, 0);
        UI->Key(Qt::Key_V, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
        UI->Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Cell + "\n");
        QVERIFY(UI->ChooseTask(1));
        UI->Solve();
        const TSeenBox Box = OnlyBox();
        QCOMPARE(Box.Text, Shown);
        VerifyBelongsAndFits(Box);
    }

    // The number field takes any text through its menu, as long as a field takes; Find quotes
    // the longest as a cell's.
    void aLongNumberFieldTextIsQuotedByItsBeginningAndLength()
    {
        ShowNumberField();
        QVERIFY(PasteThroughTheContextMenu(UI->Edit("Edit3"), QString(MaxEdited, u'9')));
        QCOMPARE(UI->Edit("Edit3")->text().size(), MaxEdited);
        UI->Find();
        const TSeenBox Box = OnlyBox();
        QCOMPARE(Box.Text, QString("'9999…' (65 536 знаков) is not a valid integer value."));
        VerifyBelongsAndFits(Box);
    }

    void aPasteTooLongForTheNumberFieldIsRefusedWithAWord_data()
    {
        QTest::addColumn<bool>("FieldsOwnMenu");
        QTest::newRow("the field's own menu, by its keys") << true;
        QTest::newRow("the line edit's paste") << false;
    }

    // A longer paste is refused with a word, and the field keeps its text: from the menu the
    // field opens, before the line edit takes the text; by any other route, once it has.
    void aPasteTooLongForTheNumberFieldIsRefusedWithAWord()
    {
        QFETCH(bool, FieldsOwnMenu);
        ShowNumberField();
        TEdit *Field = UI->Edit("Edit3");
        UI->FocusAndType(Field, "12");
        if (FieldsOwnMenu) {
            QApplication::clipboard()->setText(QString(MaxEdited - 1, u'9'));
            QContextMenuEvent Asked(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                    Field->mapToGlobal(QPoint(1, 1)));
            QCoreApplication::sendEvent(Field, &Asked);
            auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(Menu);
            QAction *Paste = ShowingShortcut(*Menu, QKeySequence::Paste);
            QVERIFY(Paste);
            Menu->setActiveAction(Paste);
            QTest::keyClick(Menu, Qt::Key_Return);
        } else {
            QVERIFY(PasteThroughTheContextMenu(Field, QString(MaxEdited - 1, u'9')));
            // Said once the line edit's handling of the paste is over.
            QTRY_COMPARE(Boxes->Seen(), std::size_t{1});
        }
        const TSeenBox Box = OnlyBox();
        QCOMPARE(Box.Text, QString("Вставка не сделана: текст в 65 537 знаков слишком длинный для "
                                   "правки, правится не больше 65 536 знаков."));
        VerifyBelongsAndFits(Box);
        QCOMPARE(UI->Edit("Edit3")->text(), QString("12"));
    }

    // A character of two UTF-16 units pasted where only one is left is refused whole: the
    // field keeps its text, with no half of the character at its end.
    void aPasteAtTheLimitLeavesNoHalfCharacter_data()
    {
        QTest::addColumn<bool>("Cell");
        QTest::newRow("the number field") << false;
        QTest::newRow("an open cell") << true;
    }
    void aPasteAtTheLimitLeavesNoHalfCharacter()
    {
        QFETCH(bool, Cell);
        const QString Full(MaxEdited - 1, u'9');
        QLineEdit *Field = nullptr;
        if (Cell) {
            UI->Create("1", "1");
            UI->ClickCell(0, 0);
            UI->Key(Qt::Key_F2);
            Field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(Field);
        } else {
            ShowNumberField();
            Field = UI->Edit("Edit3");
            UI->FocusAndType(Field, "");
        }
        // Ctrl+V in the cell, the field's own menu in the number field, whose keys are filtered.
        const auto Paste = [&](const QString &Text) {
            if (!Cell) {
                QVERIFY(PasteThroughTheFieldsOwnMenu(Field, Text));
                return;
            }
            QApplication::clipboard()->setText(Text);
            UI->Key(Qt::Key_V, Qt::ControlModifier);
        };
        Paste(Full);
        QCOMPARE(Field->text(), Full);
        Field->end(false);
        Paste(QString::fromUtf8("\U0001F600"));
        QTRY_COMPARE(Boxes->Seen(), std::size_t{1});
        QCOMPARE(OnlyBox().Text,
                 QString("Вставка не сделана: текст в 65 537 знаков слишком длинный для "
                         "правки, правится не больше 65 536 знаков."));
        // The box has ended the cell's edit, with the text the editor kept.
        QCOMPARE(Cell ? UI->CellText(0, 0) : Field->text(), Full);
    }

    void aLongWordWrapsAnywhereAndShortWordsOtherwiseStayWhole_data()
    {
        QTest::addColumn<int>("Word"); // characters between spaces, the quotes included
        QTest::addColumn<bool>("WordsBroken");
        QTest::newRow("a word of 1,024: short words stay whole") << 1024 << false;
        QTest::newRow("a word of 1,025: lines break anywhere") << 1025 << true;
    }

    // The view breaks lines inside a word only where the word is longer than a line, unless the
    // text holds a word so long that breaking at word ends would take seconds.
    void aLongWordWrapsAnywhereAndShortWordsOtherwiseStayWhole()
    {
        QFETCH(int, Word);
        QFETCH(bool, WordsBroken);
        // Many words after the long one, each long enough that a line broken anywhere among
        // them ends inside one.
        const QString Words = QString(" abcdefghijkl").repeated(800);
        Application->ShowException("'" + std::string(Word - 2, '9') + "'" + Words.toStdString());
        const TSeenBox Box = OnlyBox();
        VerifyBelongsAndFits(Box);
        QVERIFY2(Box.WordsBrokenInView != -1, "the text is not in a view");
        QCOMPARE(Box.WordsBrokenInView > 0, WordsBroken);
    }

    // The window's place.

    void theWindowOpensAtItsPlaceOrMovedAsLittleAsTheScreenNeeds()
    {
        // The offscreen platform frames a window with 2 pixels on every side.
        struct TRow
        {
            const char *Screen;
            QSize Available;
            QPoint Place; // where it fits
        };
        const TRow Rows[] = {
            {"800 x 800 at scale 1: it fits", {800, 800}, {192, 125}},
            {"1280 x 1024 at scale 1: it fits", {1280, 1024}, {192, 125}},
            {"1280 x 1024 at scale 2: moved up, not sideways", {640, 512}, {192, 79}},
            {"800 x 800 at scale 1.5: moved left and up", {533, 533}, {178, 100}},
            {"320 x 240 (640 x 480 at scale 2), smaller than the window", {320, 240}, {}},
            {"1280 x 1024 at scale 3, not as tall as the window", {427, 341}, {}},
            {"640 x 480 at scale 1.5, not as tall as the window", {427, 320}, {}},
        };
        const TRow *Row = nullptr;
        for (const TRow &R : Rows)
            if (R.Available == Available().size())
                Row = &R;
        QVERIFY2(Row, qPrintable(QString("no row for a screen of %1 x %2")
                                     .arg(Available().width())
                                     .arg(Available().height())));
        qInfo("%s", Row->Screen);
        const QSize Stored(353, 431);
        if (!Row->Place.isNull()) {
            QTRY_COMPARE(Window->frameGeometry().topLeft(), Row->Place);
            QCOMPARE(Window->size(), Stored);
            return;
        }
        // Too large: as tall as the screen and as wide as the controls and a scroll bar (14
        // pixels), or as the screen where that is narrower; as far right of its stored place as
        // that leaves room for, at the top.
        QTRY_COMPARE(Window->frameGeometry().top(), 0);
        const QMargins Frame = WindowFrame();
        const QSize Room = Available().size().shrunkBy(Frame);
        QCOMPARE(Window->size(), QSize(std::min(Stored.width() + 14, Room.width()), Room.height()));
        QCOMPARE(Window->frameGeometry().left(),
                 std::min(192, Available().width() - Window->frameGeometry().width()));
    }

    // Where the window fits, it keeps its stored size and its controls their stored places;
    // where it does not, it keeps to the screen and its controls scroll, each one shown as the
    // focus reaches it by the keys, and the result line by the mouse wheel.
    void everyControlCanBeReachedOnAnyScreen()
    {
        UI->Create("9", "9");
        QVERIFY(UI->ChooseTask(0));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "5");
        UI->Find();
        QVERIFY(!UI->Output().isEmpty());
        // Stored places, inside the window, of the controls a person reaches by Tab.
        struct TControl
        {
            const char *Name;
            QRect Stored;
        };
        const TControl InTabOrder[] = {
            {"Edit1", {64, 8, 41, 21}},         {"Edit2", {168, 8, 41, 21}},
            {"StringGrid1", {8, 48, 288, 234}}, {"Button1", {224, 8, 75, 25}},
            {"ComboBox1", {8, 312, 289, 21}},   {"Button2", {8, 350, 75, 27}},
            {"Edit3", {128, 352, 65, 21}},      {"Button3", {208, 352, 83, 25}},
        };
        const QSize Stored(353, 431);
        QTRY_VERIFY(Available().contains(Window->frameGeometry()) ||
                    Window->frameGeometry().topLeft() == Available().topLeft());
        const QMargins Frame = WindowFrame();
        const bool Fits = Available().size().shrunkBy(Frame).expandedTo(Stored) ==
                          Available().size().shrunkBy(Frame);
        qInfo("the window %s the screen", Fits ? "fits" : "is larger than");
        if (Fits) {
            QCOMPARE(Window->size(), Stored);
            for (const TControl &Control : InTabOrder) {
                QWidget *W = UI->Find<QWidget>(Control.Name);
                QCOMPARE(QRect(W->mapTo(Window.get(), QPoint(0, 0)), W->size()), Control.Stored);
            }
            return;
        }
        QVERIFY(Available().contains(Window->frameGeometry()));
        // What of the window shows its controls, on the screen.
        auto *View = Window->findChild<QAbstractScrollArea *>("qt_form_scroll");
        QVERIFY(View);
        const auto Shown = [View] {
            return QRect(View->viewport()->mapToGlobal(QPoint(0, 0)), View->viewport()->size());
        };
        QVERIFY(Available().contains(Shown()));
        const auto VerifySeen = [&Shown](const QWidget *W) {
            const QRect Where(W->mapToGlobal(QPoint(0, 0)), W->size());
            const QRect Seen = Where & Shown();
            QVERIFY2(Seen.size() == Where.size().boundedTo(Shown().size()),
                     qPrintable(QString("%1 at %2,%3 %4x%5, seen %6x%7 of it")
                                    .arg(W->objectName())
                                    .arg(Where.x())
                                    .arg(Where.y())
                                    .arg(Where.width())
                                    .arg(Where.height())
                                    .arg(Seen.width())
                                    .arg(Seen.height())));
        };
        UI->Click(UI->Edit("Edit1"));
        for (std::size_t I = 0; I < std::size(InTabOrder); ++I) {
            if (I > 0)
                UI->Key(Qt::Key_Tab, std::string_view(InTabOrder[I - 1].Name) == "StringGrid1"
                                         ? Qt::ControlModifier
                                         : Qt::NoModifier);
            QWidget *W = UI->Find<QWidget>(InTabOrder[I].Name);
            QCOMPARE(QApplication::focusWidget(), W);
            VerifySeen(W);
            if (QTest::currentTestFailed())
                return;
        }
        // Back to the first by Tab, at the top again.
        UI->Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), UI->Edit("Edit1"));
        VerifySeen(UI->Edit("Edit1"));
        // The result line takes no focus: the wheel scrolls down to it, and sideways to its end.
        const auto Wheel = [View](QPoint Turn) {
            for (int I = 0; I < 50; ++I) {
                const QPoint At = View->viewport()->rect().center();
                QWheelEvent Event(At, View->viewport()->mapToGlobal(At), QPoint(), Turn,
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(View->viewport(), &Event);
            }
        };
        const QWidget *Output = UI->Label("Output");
        const auto OutputSeen = [&] {
            return QRect(Output->mapToGlobal(QPoint(0, 0)), Output->size()) & Shown();
        };
        Wheel({0, -120});
        QCOMPARE(OutputSeen().height(), Output->height());
        Wheel({-120, 0});
        QCOMPARE(OutputSeen().right(), Output->mapToGlobal(QPoint(Output->width() - 1, 0)).x());
    }

    // A result appears where the keys alone can read it: the view scrolls to the result line,
    // which takes no focus, whenever Solve or Find shows one.
    void aResultShownIsScrolledTo()
    {
        UI->Create("9", "9");
        QVERIFY(UI->ChooseTask(0));
        UI->Solve();
        UI->FocusAndType(UI->Edit("Edit3"), "5");
        auto *View = Window->findChild<QAbstractScrollArea *>("qt_form_scroll");
        if (!View)
            QSKIP("the window fits the screen: nothing scrolls");
        const QWidget *Output = UI->Label("Output");
        const auto OutputSeen = [&] {
            const QRect Shown(View->viewport()->mapToGlobal(QPoint(0, 0)),
                              View->viewport()->size());
            return QRect(Output->mapToGlobal(QPoint(0, 0)), Output->size()) & Shown;
        };
        const struct
        {
            const char *Name;
            void (*Show)(TFormDriver &);
        } Ways[] = {
            {"Find", [](TFormDriver &UI) { UI.Find(); }},
            {"Solve",
             [](TFormDriver &UI) {
                 QVERIFY(UI.ChooseTask(1));
                 UI.Solve();
             }},
        };
        for (const auto &Way : Ways) {
            qInfo("%s", Way.Name);
            // The view at its top, the result line out of sight.
            View->verticalScrollBar()->setValue(0);
            QVERIFY(OutputSeen().height() < Output->height());
            Way.Show(*UI);
            QVERIFY(!UI->Output().isEmpty());
            QCOMPARE(OutputSeen().height(), Output->height());
        }
    }

    void theUserMayMoveTheWindowPartlyOffTheScreenLater()
    {
        QTRY_VERIFY(Available().contains(Window->frameGeometry()) ||
                    Window->frameGeometry().topLeft() == Available().topLeft());
        const QPoint Away = Available().bottomRight() - QPoint(50, 50);
        Window->move(Away);
        QTRY_COMPARE(Window->pos(), Away);
        QTest::qWait(50);
        QCOMPARE(Window->pos(), Away);
    }

    // The window cannot be shrunk past its controls: its least size reaches Create's right edge
    // and the result line's bottom, also while the number field and «Найти» are hidden, and
    // after Create has grown the grid; on a screen too small for that, the screen's available
    // area inside the window's frame.
    void theWindowCannotBeShrunkUntilControlsAreCut()
    {
        const auto Edge = [this](const char *Name) {
            return Window->findChild<QWidget *>(Name)->geometry();
        };
        const QSize Box(Edge("Button1").right() + 1, Edge("Output").bottom() + 1);
        const QSize Frame = Window->frameGeometry().size() - Window->size();
        const QSize Room = Window->screen()->availableGeometry().size() - Frame;
        QCOMPARE(Window->minimumSize(), Box.boundedTo(Room));
        UI->Create("9", "9");
        QCOMPARE(Window->minimumSize(), Box.boundedTo(Room));
        // Shrunk as far as it goes: every control whole inside it.
        Window->resize(10, 10);
        QCOMPARE(Window->size(), Box.boundedTo(Room).expandedTo(QSize(10, 10)));
        if (Box.width() <= Room.width() && Box.height() <= Room.height())
            for (const QWidget *Control :
                 Window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (!Control->isWindow())
                    QVERIFY2(Window->rect().contains(Control->geometry()),
                             qPrintable(Control->objectName()));
        Window->resize(353, 431);
    }

    // The toolkit's own texts.

    void aLineEditsMenuIsInTheUsersLanguage()
    {
        TEdit *Field = UI->Edit("Edit1");
        UI->Click(Field);
        const QPoint Inside = Field->rect().center();
        QContextMenuEvent Event(QContextMenuEvent::Mouse, Inside, Field->mapToGlobal(Inside));
        QCoreApplication::sendEvent(Field, &Event);
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(Menu);
        QVERIFY(QTest::qWaitForWindowExposed(Menu));
        QStringList Shown;
        for (QAction *Action : Menu->actions())
            if (!Action->isSeparator() && Action->isVisible())
                Shown << Action->text().remove(u'&').section(u'\t', 0, 0);
        Menu->close();
        QStringList Expected;
        // Run where Qt has no translations of its own (they are only recommended), the toolkit's
        // texts are English, whatever the language.
        const bool WithoutQtTranslations = qgetenv("KVELT_QT_TRANSLATIONS") == "absent";
        if (WithoutQtTranslations) {
            QVERIFY2(!QTranslator().load(QLocale::system(), "qtbase", "_",
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
                     "Qt's translations are there after all");
            Expected = {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
        } else if (IsRussian()) {
            Expected = {"Отменить действие", "Повторить действие", "Вырезать",
                        "Копировать",        "Вставить",           "Удалить",
                        "Выделить всё"};
        } else {
            // Any other language: what Qt's own catalogue for it says, read here apart from the
            // program's translator; English where there is none.
            QTranslator Catalogue;
            static_cast<void>(Catalogue.load(QLocale::system(), "qtbase", "_",
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
            for (const char *Source :
                 {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}) {
                QString Translated = Catalogue.translate("QLineEdit", Source);
                Expected << (Translated.isEmpty() ? QString(Source) : Translated).remove(u'&');
            }
        }
        QCOMPARE(Shown, Expected);
    }

    void theProgramsOwnTextsStayAsTheyAre()
    {
        QCOMPARE(Window->windowTitle(), QString("Квелт 2. Зорвелин"));
        QCOMPARE(UI->Label("Label1")->text(), QString("Столбцы:"));
        QCOMPARE(UI->Button("Button1")->text(), QString("Создать"));
        UI->Click(UI->Button("Button1"));
        const TSeenBox Box = OnlyBox();
        QCOMPARE(Box.Text, QString("'' is not a valid integer value."));
        QCOMPARE(Box.Buttons, QStringList{"OK"});
    }
};

QTEST_MAIN(BoxesAndPlacementTest)
#include "BoxesAndPlacementTest.moc"
