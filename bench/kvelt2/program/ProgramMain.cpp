// The program's library for bench_kvelt2, loaded and run as kvelt2 loads and runs its own: it
// reads an empty command line, as kvelt2 started with none does, and loads the window's library
// with the probe (bench-window.so), which is given the arguments (bench/kvelt2/BenchMain.cpp
// says which).
#include "app/commandline/WindowLibrary.h"
#include "app/load/Load.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int kvelt2_program(int Argc, char **Argv)
{
    static_assert(std::is_same_v<decltype(kvelt2_program), TProgramEntry>);
    return RunProgram({}, Argc, Argv, "bench-window.so");
}
