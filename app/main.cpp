#include "app/load/Load.h"

// The program as started links nothing but the C library: everything it does is in its library
// (app/program), which links the C++ run-time, and the window in the window's, which that one
// loads when the window is asked for. So the libraries the process starts with, where every one
// of the toolkit's symbols is looked up first, are the program, the C library and the dynamic
// linker alone.
int main(int argc, char *argv[])
{
    return RunProgramLibrary("program.so", argc, argv);
}
