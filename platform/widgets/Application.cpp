#include "platform/widgets/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>
#include <QWidget>
#include <cmath>

namespace {

TApplication TheApplication;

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
    // The program's icon, where it has one: raw RGBA pixels, 8 bits a channel, row by row, taken
    // as they are so that no image reader (and none of its plugins) is needed at start-up.
    // scripts/render-icon renders it at this size.
    constexpr int IconSide = 64;
    const QByteArray Icon = QResource(":/MAINICON.rgba").uncompressedData();
    if (Icon.size() == qsizetype{4} * IconSide * IconSide) {
        const QImage Pixels(reinterpret_cast<const uchar *>(Icon.constData()), IconSide, IconSide,
                            4 * IconSide, QImage::Format_RGBA8888);
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Pixels)));
    }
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

void TApplication::HandleException(QObject *Sender, const Exception &E) noexcept
{
    if (OnException) {
        try {
            OnException(Sender, E);
            return;
        } catch (...) {
            // The handler of errors failed itself: show what it was given.
        }
    }
    ShowException(E.Message());
}

void TApplication::ShowException(const std::string &Message)
{
    ShowBox(QMessageBox::Critical, ErrorBoxText(Message));
}

void ShowMessage(const std::string &Text)
{
    ShowBox(QMessageBox::NoIcon, Text);
}
