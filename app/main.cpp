#include "app/commandline/CommandLine.h"
#include "app/commandline/WindowLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    // Read before anything of the window is loaded: what needs no window loads no toolkit.
    const TCommandLine Line = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (Line.Mode != TCommandLine::TMode::Window)
        return RunWithoutWindow(Line);
    if (!GraphicalSessionNamed()) {
        std::fputs(NoDisplayText(RussianLocale()).c_str(), stderr);
        return 1;
    }
    if (Line.Scale)
        setenv("QT_SCALE_FACTOR", Line.Scale->c_str(), 1);
    return RunWindowLibrary("window.so", argc, argv, Line);
}
