#pragma once

#include "app/commandline/CommandLine.h"

// The window lives in a library of its own, loaded only when the window is asked for: what
// needs no window (--help, --answers) loads no toolkit, and binds none of its symbols.

// The one function the window's library exports, by this name: it runs the window that Line
// asks for (Argc and Argv as main has them) and returns the exit status.
using TWindowEntry = int(int Argc, char **Argv, const TCommandLine &Line);
inline constexpr const char *WindowEntryName = "kvelt2_window";

// The window's library File, in its folder beside the program's: the folder is fixed when the
// program is built, relative to the program's own, so the build tree and an installed copy lay
// them out alike. Loads it and runs its entry; where it cannot, says why in one line on the
// standard error and returns 1.
int RunWindowLibrary(const char *File, int Argc, char **Argv, const TCommandLine &Line);
