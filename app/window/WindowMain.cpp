/*
 * Sets up the application and Form1, hands the form any variant and file from the command line,
 * then runs it.
 */
#include "app/commandline/WindowLibrary.h"
#include "platform/widgets/Application.h"
#include "ui/Unit1.h"

#include <QFile>
#include <type_traits>

// The window's library: everything of the toolkit the program loads, and this one entry.
extern "C" __attribute__((visibility("default"))) int kvelt2_window(int, char **Argv,
                                                                    const TCommandLine &Line)
{
    // The C symbol carries no types, so only this catches a mismatched signature.
    static_assert(std::is_same_v<decltype(kvelt2_window), TWindowEntry>);
    Application->Initialize(Argv[0]);
    Application->CreateForm(Form1);
    // Whoever sets Variant must set Cols and Rows too.
    if (Line.Variant)
        Form1->StartWithVariant(*Line.Cols, *Line.Rows, *Line.Variant);
    // Files after the first are ignored.
    if (!Line.Files.empty())
        Form1->OpenMatrixFileOnceShown(QFile::decodeName(Line.Files.front().c_str()));
    Application->Run();
    return 0;
}
