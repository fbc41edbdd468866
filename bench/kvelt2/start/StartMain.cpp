// bench_kvelt2 ARGUMENTS: loads the window's library with the probe, as kvelt2 loads its
// window's, and hands it the arguments (bench/kvelt2/BenchMain.cpp says which).
#include "app/commandline/WindowLibrary.h"

int main(int Argc, char *Argv[])
{
    return RunWindowLibrary("bench-window.so", Argc, Argv, TCommandLine());
}
