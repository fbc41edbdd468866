#pragma once

#include "ui/classwork/VariantInput.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// What the program is asked to do by its command line. Read before anything of the window
// exists, so that what needs no display never loads one.
struct TCommandLine
{
    enum class TMode {
        Window,  // open the window, with what the options put in it
        Help,    // --help
        Version, // --version
        Answers, // --answers: the answer key, printed
        Wrong,   // options that make no sense: Error says why
    };
    TMode Mode = TMode::Window;
    // Why a Wrong command line is wrong, in Russian and in English.
    std::string Error, ErrorInEnglish;

    // The grid's counts, where given (0 to 9 each).
    std::optional<std::int32_t> Cols, Rows;
    // --variant N with its range (the window), or the range of --answers' variants.
    std::optional<TVariantRequest> Variant;
    std::int32_t FirstVariant = 0, LastVariant = 0; // --variants A-B; none when LastVariant is 0
    std::int32_t From = -99, To = 99;               // --range
    std::vector<std::string> Files;
    // The number field's texts for tasks 0 and 2, where given.
    std::optional<std::string> X, Row;
    bool Tsv = false;                 // --format tsv
    std::optional<std::string> Scale; // --scale F, as given
};

// Reads the options (Arguments without the program's own name). Options take their value as
// the next argument or after "=" ("--cols 3", "--cols=3"); "--" ends the options; the other
// arguments are files.
TCommandLine ReadCommandLine(const std::vector<std::string> &Arguments);

// What --help prints, in Russian or in English.
std::string HelpText(bool Russian);

// What --version prints.
std::string VersionText();

// The line said where there is no display to open the window on, in Russian or in English.
std::string NoDisplayText(bool Russian);

// Whether a window can open: a display or a platform to show it on is named in the environment.
bool GraphicalSessionNamed();

// Does what a Help, Version, Answers or Wrong command line asks, printing to Out and Err, and
// returns the exit status: 0 done, 1 a file could not be read, 2 a wrong command line.
int RunWithoutWindow(const TCommandLine &Line, std::ostream &Out, std::ostream &Err);

// The same on the standard output and error, written through the C library's streams as
// std::cout and std::cerr write them, and then closes the standard output: where what was printed
// could not all be written, it says so on the standard error and returns 1. The program includes no
// <iostream>: its standard streams are set up only here, not for the window's start-up.
int RunWithoutWindow(const TCommandLine &Line);
