#pragma once

#include "app/commandline/CommandLine.h"

// The window lives in a library of its own, loaded only when the window is asked for: what
// needs no window (--help, --answers) loads no toolkit, and binds none of its symbols.

// The one function the window's library exports, by this name: it runs the window that Line
// asks for (Argc and Argv as main has them) and returns the exit status.
using TWindowEntry = int(int Argc, char **Argv, const TCommandLine &Line);
inline constexpr const char *WindowEntryName = "kvelt2_window";

// The window's library File, in the folder of the program's libraries (app/load): loads it and
// runs its entry; where it cannot, says why in one line on the standard error and returns 1.
int RunWindowLibrary(const char *File, int Argc, char **Argv, const TCommandLine &Line);

// What the program does with the command line Arguments (without the program's own name): what
// needs no window, or, where a window can open, the window's library WindowFile run with Argc and
// Argv. Returns the exit status.
int RunProgram(const std::vector<std::string> &Arguments, int Argc, char **Argv,
               const char *WindowFile);
