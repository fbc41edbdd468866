#include "platform/widgets/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

namespace {

TApplication TheApplication;

// The stored forms name a Windows face that Linux does not have. These have Cyrillic glyphs and
// similar metrics; the first one installed wins.
void SubstituteFonts()
{
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});
}

void ShowBox(QMessageBox::Icon Icon, const std::string &Text)
{
    QMessageBox Box(Icon, Application->Title(), QString::fromStdString(Text), QMessageBox::Ok);
    // The texts come from the user's input as often as not: never read them as markup.
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

} // namespace

TApplication *const Application = &TheApplication;

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    Terminate();
}

void TApplication::Terminate()
{
    for (QWidget *Form : FForms)
        delete Form;
    FForms.clear();
    FOwnApplication.reset();
}

void TApplication::Initialize(const char *ProgramPath)
{
    if (!QApplication::instance()) {
        FProgramPath = ProgramPath ? ProgramPath : "";
        FArgv[0] = FProgramPath.data();
        FOwnApplication = std::make_unique<QApplication>(FArgc, FArgv);
        // Lets the desktop match the windows to the program's menu entry and icon.
        QGuiApplication::setDesktopFileName(Title());
    }
    SubstituteFonts();
    // The program's icon, when it has one. Without auto-detection the toolkit reads the PNG
    // itself instead of loading its image plugins one by one to ask them.
    QImageReader Reader(":/MAINICON.png", "png");
    Reader.setAutoDetectImageFormat(false);
    const QImage Icon = Reader.read();
    if (!Icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Icon)));
}

void TApplication::AddForm(QWidget *Form)
{
    FForms.push_back(Form);
}

void TApplication::Run()
{
    if (FForms.empty())
        return;
    FForms.front()->show();
    QApplication::exec();
    // The toolkit must end before the program's static objects do: its own go first.
    Terminate();
}

QString TApplication::Title() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void TApplication::ShowException(const std::string &Message)
{
    ShowBox(QMessageBox::Critical, ErrorBoxText(Message));
}

void ShowMessage(const std::string &Text)
{
    ShowBox(QMessageBox::NoIcon, Text);
}
