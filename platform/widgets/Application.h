#pragma once

#include "platform/core/Exceptions.h"

#include <QPointer>
#include <QString>
#include <QTranslator>
#include <QWidget>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QObject;

// The application object: start-up, the message loop and the one place where errors that end an
// event handler are caught and shown. It deliberately knows nothing of any particular window.
class TApplication
{
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Starts the toolkit, unless something (a test runner) already has, and gives every window the
    // program's icon (the resources in :/MAINICON/, one a size, where the program has them). Only
    // the program's own path reaches the toolkit: the program reads its options itself, before.
    // The toolkit's own texts (a line edit's context menu) follow the user's language; the
    // program's do not.
    void Initialize(const char *ProgramPath);

    // Creates a form, which the application owns until Run ends (Reference only observes it);
    // the first one created is the main form, whose closing ends Run.
    template <class TFormClass> void CreateForm(TFormClass *&Reference)
    {
        auto Form = std::make_unique<TFormClass>();
        Reference = Form.get();
        FForms.push_back(std::move(Form));
    }

    // Shows the main form and runs the message loop until it closes; then frees the forms and
    // ends the toolkit.
    void Run();

    // The title of message and error boxes: the program file's name without its extension.
    QString Title() const;

    // The first form created, which message and error boxes belong to; none before CreateForm.
    QWidget *MainForm() const;

    // Runs an event handler of Sender. An exception that ends it is reported by the form Sender
    // is on (TForm::HandleException; the error box where Sender is on no form) and goes no
    // further, so no exception ever reaches the toolkit; the program then goes on. The controls
    // fire every event through here. True when the handler ran to its end.
    template <class THandler> bool Guard(QObject *Sender, THandler &&Handler) noexcept
    {
        try {
            Handler();
            return true;
        } catch (const Exception &E) {
            HandleException(Sender, E);
        } catch (const std::exception &E) {
            HandleException(Sender, Exception(E.what()));
        } catch (...) {
            HandleException(Sender, Exception("Unknown exception"));
        }
        return false;
    }

    // The error box: the message (with a full stop appended, see ErrorBoxText), the error icon
    // and one OK button, titled with the application's title. Modal, and laid out as ShowMessage's
    // box is. A screen reader says SpokenNote after the message (where it is, say); the box does
    // not show it.
    void ShowException(const std::string &Message, const std::string &SpokenNote = {});

private:
    void HandleException(QObject *Sender, const Exception &E) noexcept;
    void Terminate();

    int FArgc = 1;
    std::string FProgramPath;
    char *FArgv[2] = {nullptr, nullptr};
    // Declared in the order they must go: the forms before the toolkit.
    std::unique_ptr<QApplication> FOwnApplication;
    QPointer<QTranslator> FToolkitTexts; // owned by the toolkit's application object
    std::vector<std::unique_ptr<QWidget>> FForms;
};

extern TApplication *const Application;

// A modal box with the text, one OK button and no icon, centred on the screen and titled with
// the application's title. Returns when the user closes it. The box is a dialog of the main form
// (of the active window where the program made no form), so it cannot be minimised or lost behind
// it. It never exceeds the screen's available area: a text that would make it larger is shown
// whole in a read-only view inside the box, wrapped (inside a word where one is longer than a
// line) and scrolled.
void ShowMessage(const std::string &Text);

// The same box, its text selectable with the mouse and the keyboard and copied with Ctrl+C, for
// a text worth keeping.
void ShowSelectableMessage(const std::string &Text);
