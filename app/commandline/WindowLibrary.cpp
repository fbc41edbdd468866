/*
 * Chooses between work done without a toolkit and loading the window's library to call its entry.
 * RunProgram reads the arguments first and reaches RunWindowLibrary only in Window mode with a
 * display or platform named.
 */
#include "app/commandline/WindowLibrary.h"

#include "app/load/Load.h"

#include <cstdio>
#include <cstdlib>

int RunWindowLibrary(const char *File, int Argc, char **Argv, const TCommandLine &Line)
{
    void *Entry = LoadEntry(File, WindowEntryName, "окно", "the window");
    return Entry ? reinterpret_cast<TWindowEntry *>(Entry)(Argc, Argv, Line) : 1;
}

int RunProgram(const std::vector<std::string> &Arguments, int Argc, char **Argv,
               const char *WindowFile)
{
    // Read before anything of the window is loaded: what needs no window loads no toolkit.
    const TCommandLine Line = ReadCommandLine(Arguments);
    if (Line.Mode != TCommandLine::TMode::Window)
        return RunWithoutWindow(Line);
    if (!GraphicalSessionNamed()) {
        std::fputs(NoDisplayText(RussianLocale()).c_str(), stderr);
        return 1;
    }
    // Set before the library is loaded, because Qt reads the variable as its application starts.
    // The 1 replaces a value already in the environment.
    if (Line.Scale)
        setenv("QT_SCALE_FACTOR", Line.Scale->c_str(), 1);
    return RunWindowLibrary(WindowFile, Argc, Argv, Line);
}
