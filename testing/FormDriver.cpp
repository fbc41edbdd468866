#include "testing/FormDriver.h"

#include "matrix/Matrix.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <cassert>
#include <cstdio>
#include <utility>

TBoxCloser::TBoxCloser()
{
    FTimer.setInterval(1);
    connect(&FTimer, &QTimer::timeout, this, &TBoxCloser::Poll);
    FTimer.start();
}

std::vector<TShownBox> TBoxCloser::Take()
{
    return std::exchange(FShown, {});
}

void TBoxCloser::Poll()
{
    auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!Box || !Box->isVisible())
        return;
    const QPoint Offset = Box->frameGeometry().center() - Box->screen()->geometry().center();
    FShown.push_back({Box->windowTitle(), Box->text(), Box->icon(), Box->isModal(),
                      Offset.manhattanLength() <= 2});
    // A question (a box without OK) is answered as Escape answers it.
    if (QAbstractButton *Ok = Box->button(QMessageBox::Ok))
        QTest::mouseClick(Ok, Qt::LeftButton);
    else
        QTest::keyClick(Box, Qt::Key_Escape);
}

QString TFormDriver::Output() const
{
    return Label("Output")->text();
}

// Between two inputs of a person the event loop runs, and some reactions to a key (closing a
// cell editor) are queued until it does.
static void LetTheEventLoopRun()
{
    QCoreApplication::processEvents();
}

// A person's keys and clicks reach an active window: a window manager activates the window again
// when a message box closes, or when it is clicked. Without one (the offscreen platform) nothing
// does, and Qt handles input to an inactive window differently.
void TFormDriver::Activate()
{
    if (FForm->isActiveWindow())
        return;
    FForm->activateWindow();
    // Fails the next check on the window, if it never comes, which says more than a failure here.
    static_cast<void>(QTest::qWaitForWindowActive(FForm));
}

void TFormDriver::Type(const QString &Text)
{
    Activate();
    for (const QChar C : Text) {
        QTest::keyClick(FForm->focusWidget(), C.toLatin1());
        LetTheEventLoopRun();
    }
}

void TFormDriver::Key(Qt::Key K, Qt::KeyboardModifiers Modifiers)
{
    Activate();
    QTest::keyClick(FForm->focusWidget(), K, Modifiers);
    LetTheEventLoopRun();
}

void TFormDriver::Keys(const QKeySequence &Keys)
{
    Activate();
    QTest::keySequence(FForm->focusWidget(), Keys);
    LetTheEventLoopRun();
}

void TFormDriver::Press(const QString &Keys)
{
    static const QRegularExpression Token("\\{([^}]+)\\}|(.)");
    for (const QRegularExpressionMatch &Match : Token.globalMatch(Keys)) {
        if (Match.hasCaptured(2)) {
            Type(Match.captured(2));
            continue;
        }
        const QKeySequence Named = QKeySequence::fromString(Match.captured(1));
        if (Named.count() != 1 || Named[0].key() == Qt::Key_unknown) {
            qWarning("no key is called \"%s\"", qPrintable(Match.captured(1)));
            return;
        }
        this->Keys(Named);
    }
}

void TFormDriver::FocusAndType(QWidget *Control, const QString &Text)
{
    Click(Control);
    Type(Text);
}

void TFormDriver::Click(QWidget *Control)
{
    if (Control->window() == FForm)
        Activate();
    QTest::mouseClick(Control, Qt::LeftButton);
    LetTheEventLoopRun();
}

void TFormDriver::Create(const QString &Cols, const QString &Rows)
{
    Edit("Edit1")->clear();
    Edit("Edit2")->clear();
    FocusAndType(Edit("Edit1"), Cols);
    FocusAndType(Edit("Edit2"), Rows);
    Click(Button("Button1"));
}

QSize TFormDriver::GridSizeFor(int Cols, int Rows) const
{
    return {(Grid()->DefaultColWidth() + 2) * Cols, (Grid()->DefaultRowHeight() + 2) * Rows};
}

QPoint TFormDriver::CellCentre(int Col, int Row) const
{
    TStringGrid *G = Grid();
    return G->visualRect(G->model()->index(Row, Col)).center();
}

void TFormDriver::ClickCell(int Col, int Row)
{
    Activate();
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCentre(Col, Row));
    LetTheEventLoopRun();
}

// A person's double-click reaches a widget as a press, a release, a double-click in place of the
// second press, and a release; QTest's double-click is the third alone.
void TFormDriver::DoubleClickCell(int Col, int Row)
{
    Activate();
    QWidget *Viewport = Grid()->viewport();
    const QPoint Centre = CellCentre(Col, Row);
    QTest::mouseClick(Viewport, Qt::LeftButton, {}, Centre);
    QTest::mouseDClick(Viewport, Qt::LeftButton, {}, Centre);
    QTest::mouseRelease(Viewport, Qt::LeftButton, {}, Centre);
    LetTheEventLoopRun();
}

void TFormDriver::FillGrid(const QList<QStringList> &Rows)
{
    for (int R = 0; R < Rows.size(); ++R)
        for (int C = 0; C < Rows[R].size(); ++C) {
            ClickCell(C, R);
            if (Rows[R][C].isEmpty())
                continue;
            Type(Rows[R][C]);
            Key(Qt::Key_Return);
        }
}

bool TFormDriver::ChooseTask(int Index)
{
    // Open the list with a click, then pick the item with the keys, as the mouse cannot reach
    // a popup on every platform the tests run on.
    TComboBox *Combo = Tasks();
    Click(Combo);
    QAbstractItemView *List = Combo->view();
    if (!QTest::qWaitFor([List] { return List->isVisible(); }))
        return false;
    QTest::keyClick(List, Qt::Key_Home);
    for (int I = 0; I < Index; ++I)
        QTest::keyClick(List, Qt::Key_Down);
    QTest::keyClick(List, Qt::Key_Return);
    return QTest::qWaitFor([List] { return !List->isVisible(); }) && Combo->ItemIndex() == Index;
}

QString TFormDriver::CellText(int Col, int Row) const
{
    return QString::fromStdString(Grid()->Cells().Cell(Col, Row));
}

QString ToolTipShownOver(QWidget *Widget)
{
    const QPoint Centre = Widget->rect().center();
    QHelpEvent Help(QEvent::ToolTip, Centre, Widget->mapToGlobal(Centre));
    QApplication::sendEvent(Widget, &Help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

bool PasteThroughTheContextMenu(QLineEdit *Field, const QString &Text)
{
    QApplication::clipboard()->setText(Text);
    const std::unique_ptr<QMenu> Menu(Field->createStandardContextMenu());
    const QString PasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction *Action : Menu->actions())
        if (Action->text().section(u'\t', 1) == PasteKey && Action->isEnabled()) {
            Action->trigger();
            return true;
        }
    return false;
}

bool PasteThroughTheFieldsOwnMenu(QLineEdit *Field, const QString &Text)
{
    QApplication::clipboard()->setText(Text);
    QTest::keyClick(Field, Qt::Key_F10, Qt::ShiftModifier);
    auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!Menu)
        return false;
    QAction *Paste = ShowingShortcut(*Menu, QKeySequence::Paste);
    if (!Paste || !Paste->isEnabled()) {
        Menu->close();
        return false;
    }
    Menu->setActiveAction(Paste);
    QTest::keyClick(Menu, Qt::Key_Return);
    return true;
}

static std::unique_ptr<TForm1> FreshForm()
{
    ResetMatrixState();
    return std::make_unique<TForm1>();
}

TStartedWindow::TStartedWindow() : Window(FreshForm()), UI(Window.get())
{
    Window->show();
    // A window that never becomes active fails the first check on it, which says more than a
    // failure here could.
    static_cast<void>(
        QTest::qWaitFor([this] { return Window->isVisible() && Window->isActiveWindow(); }));
}

// The offscreen platform says so when it cannot do what a desktop does: raise a window, grab the
// keyboard for a popup, pass size hints to a window manager. That describes the platform the
// tests run on, not the program.
static const QStringList &PlatformNotices()
{
    static const QStringList Notices =
        QGuiApplication::platformName() == "offscreen"
            ? QStringList{"This plugin does not support raise()",
                          "This plugin does not support grabbing the keyboard",
                          "This plugin does not support propagateSizeHints()"}
            : QStringList{};
    return Notices;
}

namespace {

struct TTrapState
{
    QtMessageHandler Previous = nullptr;
    std::vector<QString> Caught;
    std::string Note;
};
std::unique_ptr<TTrapState> Trap;

void TrapMessage(QtMsgType Type, const QMessageLogContext &Context, const QString &Message)
{
    if (Type == QtFatalMsg && !Trap->Note.empty())
        std::fprintf(stderr, "%s\n", Trap->Note.c_str());
    if ((Type == QtWarningMsg || Type == QtCriticalMsg) && !PlatformNotices().contains(Message))
        Trap->Caught.push_back(Message);
    else
        Trap->Previous(Type, Context, Message);
}

} // namespace

TWarningTrap::TWarningTrap()
{
    assert(!Trap && "one warning trap at a time");
    Trap = std::make_unique<TTrapState>();
    Trap->Previous = qInstallMessageHandler(TrapMessage);
}

TWarningTrap::~TWarningTrap()
{
    qInstallMessageHandler(Trap->Previous);
    Trap.reset();
}

std::vector<QString> TWarningTrap::Take()
{
    return std::exchange(Trap->Caught, {});
}

void TWarningTrap::SetNote(const std::string &WhatIsBeingDone)
{
    Trap->Note = WhatIsBeingDone;
}

static QtMessageHandler QtTestHandler = nullptr;

// QtTest fails a test on a warning only, so a critical message reaches it as one.
static void CriticalAsWarning(QtMsgType Type, const QMessageLogContext &Context,
                              const QString &Message)
{
    QtTestHandler(Type == QtCriticalMsg ? QtWarningMsg : Type, Context, Message);
}

void FailTestOnQtWarnings()
{
    if (!QtTestHandler)
        QtTestHandler = qInstallMessageHandler(CriticalAsWarning);
    QStringList Notices;
    for (const QString &Notice : PlatformNotices())
        Notices << QRegularExpression::escape(Notice);
    QTest::failOnWarning(Notices.isEmpty()
                             ? QRegularExpression(".*")
                             : QRegularExpression("^(?!(?:" + Notices.join('|') + ")$)"));
}
