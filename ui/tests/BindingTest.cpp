// A handler that ends in an error, of each kind a form binds (a button's click, an edit field's
// key filter, a list's choice, an action, a trace window's chosen line, an object on no form): the
// error box shows, the program goes on, and the error stops in the guard around the handler, so
// that whatever else listens to the same event still hears it.

#include "platform/core/Exceptions.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Events.h"
#include "testing/FormDriver.h"
#include "ui/TraceWindow.h"

#include <QAction>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

namespace {

// A form whose handlers all fail, and which notes each error it is given before the error box.
class TFailingForm : public TForm
{
public:
    TFailingForm()
    {
        resize(300, 200);
        Button->setGeometry(8, 8, 80, 25);
        Edit->setGeometry(8, 40, 80, 21);
        List->setGeometry(8, 70, 120, 21);
        List->addItems({"one", "two"});
        addAction(Action);
        Bind(Button, &TButton::OnClick, this, &TFailingForm::ButtonClick);
        Bind(Edit, &TEdit::OnKeyPress, this, &TFailingForm::EditKeyPress);
        Bind(List, &TComboBox::OnChange, this, &TFailingForm::ListChange);
        Bind(Action, &QAction::triggered, this, &TFailingForm::ActionExecute);
        Bind(Trace.get(), &TTraceWindow::LineChosen, this, &TFailingForm::LineChosen);
        // An object on no form, whose errors the form takes as the action's.
        Bind(Loose.get(), &QObject::objectNameChanged, this, &TFailingForm::LooseChange, Action);
    }

    void HandleException(TObject *Sender, const Exception &E) override
    {
        Handled.push_back(Sender);
        TForm::HandleException(Sender, E);
    }

    TButton *const Button = new TButton(this);
    TEdit *const Edit = new TEdit(this);
    TComboBox *const List = new TComboBox(this);
    QAction *const Action = new QAction(this);
    const std::unique_ptr<TTraceWindow> Trace = std::make_unique<TTraceWindow>(this);
    const std::unique_ptr<QObject> Loose = std::make_unique<QObject>();
    std::vector<const QObject *> Handled;
    int KeysOffered = 0;

private:
    void ButtonClick(TObject *) { throw EConvertError("button"); }
    void EditKeyPress(TObject *, char16_t &)
    {
        ++KeysOffered;
        throw EConvertError("edit");
    }
    void ListChange(TObject *) { throw EConvertError("list"); }
    void ActionExecute() { throw EConvertError("action"); }
    void LineChosen(int) { throw EConvertError("line"); }
    void LooseChange() { throw EConvertError("loose"); }
};

} // namespace

class BindingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TFailingForm> Form;
    std::unique_ptr<TBoxCloser> Boxes;

    // The one box shown since the last look: the error box with Text.
    void ExpectErrorBox(const QString &Text)
    {
        const std::vector<TShownBox> Shown = Boxes->Take();
        QCOMPARE(Shown.size(), std::size_t{1});
        QCOMPARE(Shown.front().Text, Text);
        QCOMPARE(Shown.front().Icon, QMessageBox::Critical);
    }

private slots:
    void initTestCase() { Application->Initialize("ui_binding_tests"); }

    void init()
    {
        FailTestOnQtWarnings();
        Form = std::make_unique<TFailingForm>();
        Boxes = std::make_unique<TBoxCloser>();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }

    void cleanup()
    {
        QCOMPARE(Boxes->Take().size(), std::size_t{0});
        Boxes.reset();
        Form.reset();
    }

    void aButtonsFailingHandlerEndsInTheErrorBox()
    {
        int Heard = 0;
        QObject::connect(Form->Button, &TButton::OnClick, [&Heard] { ++Heard; });
        QTest::mouseClick(Form->Button, Qt::LeftButton);
        ExpectErrorBox("button.");
        QCOMPARE(Form->Handled, std::vector<const QObject *>{Form->Button});
        QCOMPARE(Heard, 1);
    }

    void anEditsFailingKeyFilterEndsInTheErrorBoxAndDiscardsTheKey()
    {
        Form->Edit->setFocus();
        QTest::keyClicks(Form->Edit, "12");
        QCOMPARE(Boxes->Take().size(), std::size_t{2});
        QCOMPARE(Form->KeysOffered, 2);
        QCOMPARE(Form->Edit->text(), QString());
        QCOMPARE(Form->Handled, (std::vector<const QObject *>{Form->Edit, Form->Edit}));
    }

    void aListsFailingHandlerEndsInTheErrorBox()
    {
        int Heard = 0;
        QObject::connect(Form->List, &TComboBox::OnChange, [&Heard] { ++Heard; });
        Form->List->setFocus();
        QTest::keyClick(Form->List, Qt::Key_Down);
        ExpectErrorBox("list.");
        QCOMPARE(Form->Handled, std::vector<const QObject *>{Form->List});
        QCOMPARE(Heard, 1);
    }

    void anActionsFailingHandlerEndsInTheErrorBox()
    {
        int Heard = 0;
        QObject::connect(Form->Action, &QAction::triggered, [&Heard] { ++Heard; });
        Form->Action->trigger();
        ExpectErrorBox("action.");
        QCOMPARE(Form->Handled, std::vector<const QObject *>{Form->Action});
        QCOMPARE(Heard, 1);
    }

    void aTraceLinesFailingHandlerEndsInTheErrorBox()
    {
        int Heard = 0;
        QObject::connect(Form->Trace.get(), &TTraceWindow::LineChosen, [&Heard] { ++Heard; });
        emit Form->Trace->LineChosen(0);
        // The trace window is a window of its own, on no form: the error box alone.
        ExpectErrorBox("line.");
        QVERIFY(Form->Handled.empty());
        QCOMPARE(Heard, 1);
    }

    void aFailingHandlerOfAnObjectOnNoFormIsReportedAsTheControlItNames()
    {
        Form->Loose->setObjectName("changed");
        ExpectErrorBox("loose.");
        QCOMPARE(Form->Handled, std::vector<const QObject *>{Form->Action});
    }
};

QTEST_MAIN(BindingTest)
#include "BindingTest.moc"
