#include "app/commandline/WindowLibrary.h"
#include "app/load/Load.h"

#include <string>
#include <type_traits>
#include <vector>

// The program's library: its command line, what needs no window and the loading of the window's
// library, and this one entry, which the program (app/main.cpp) runs.
extern "C" __attribute__((visibility("default"))) int kvelt2_program(int Argc, char **Argv)
{
    static_assert(std::is_same_v<decltype(kvelt2_program), TProgramEntry>);
    return RunProgram(std::vector<std::string>(Argv + 1, Argv + Argc), Argc, Argv, "window.so");
}
