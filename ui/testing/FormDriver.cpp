#include "FormDriver.h"

#include "matrix/Matrix.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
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
    QTest::mouseClick(Box->button(QMessageBox::Ok), Qt::LeftButton);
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
    QApplication::setActiveWindow(FForm);
    LetTheEventLoopRun();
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

void TFormDriver::ClickCell(int Col, int Row)
{
    Activate();
    TStringGrid *G = Grid();
    const QRect Cell = G->visualRect(G->model()->index(Row, Col));
    QTest::mouseClick(G->viewport(), Qt::LeftButton, {}, Cell.center());
    LetTheEventLoopRun();
}

void TFormDriver::FillGrid(const std::vector<std::vector<QString>> &Rows)
{
    for (int R = 0; R < static_cast<int>(Rows.size()); ++R)
        for (int C = 0; C < static_cast<int>(Rows[R].size()); ++C) {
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
    if (!WaitUntil([List] { return List->isVisible(); }))
        return false;
    QTest::keyClick(List, Qt::Key_Home);
    for (int I = 0; I < Index; ++I)
        QTest::keyClick(List, Qt::Key_Down);
    QTest::keyClick(List, Qt::Key_Return);
    return WaitUntil([List] { return !List->isVisible(); }) && Combo->ItemIndex() == Index;
}

bool TFormDriver::WaitUntil(const std::function<bool()> &Condition)
{
    QElapsedTimer Clock;
    Clock.start();
    while (!Condition()) {
        if (Clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QString TFormDriver::CellText(int Col, int Row) const
{
    return QString::fromStdString(Grid()->Cells().Cell(Col, Row));
}

static std::unique_ptr<TForm1> FreshForm()
{
    MatrixCols = 0;
    MatrixRows = 0;
    Matrix.clear();
    return std::make_unique<TForm1>();
}

TStartedWindow::TStartedWindow() : Window(FreshForm()), UI(Window.get())
{
    Window->show();
    TFormDriver::WaitUntil([this] { return Window->isVisible() && Window->isActiveWindow(); });
}
