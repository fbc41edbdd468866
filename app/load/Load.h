#pragma once

// The program's own libraries, loaded from their folder beside the program's, with nothing of the
// C++ run-time: the program that is started links none, so that the toolkit's many symbols, looked
// up first among the libraries the process started with, are looked up among as few as can be
// (the program, the C library and the dynamic linker). No exceptions, no allocation, no statics.

// Whether the user reads Russian, by the locale's language in the environment (LC_ALL, then
// LC_MESSAGES, then LANG, as the C library looks them up).
bool RussianLocale();

// The folder is fixed when the program is built, relative to the program's own, so the build tree
// and an installed copy lay them out alike. Loads the library File and gives its function Entry;
// where it cannot, says why in one line on the standard error, in the user's language ("kvelt2:
// не удаётся загрузить WhatInRussian: why" or "kvelt2: cannot load WhatInEnglish: why", the
// loader's own reason), and gives null. A library loaded is never closed: its code runs until the
// process ends.
void *LoadEntry(const char *File, const char *Entry, const char *WhatInRussian,
                const char *WhatInEnglish);

// The entry of the program's library (app/program), by this name: does what the command line
// asks (Argc and Argv as main has them) and returns the exit status.
using TProgramEntry = int(int Argc, char **Argv);
inline constexpr const char *ProgramEntryName = "kvelt2_program";

// The program as started: loads the program's library File and runs its entry; 1 where it cannot.
int RunProgramLibrary(const char *File, int Argc, char **Argv);
