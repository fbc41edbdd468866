// bench_kvelt2 ARGUMENTS: started as kvelt2 is, it loads its library and with that the window's
// library with the probe, which is handed the arguments (bench/kvelt2/BenchMain.cpp says which).
#include "app/load/Load.h"

int main(int Argc, char *Argv[])
{
    return RunProgramLibrary("bench-program.so", Argc, Argv);
}
