#pragma once

#include "matrix/Working.h"

#include <string>

// The longest line WorkingText writes, in characters, so that the text stays a readable block
// even for a 9 x 9 matrix of ten-digit numbers. A longer line is broken after a comma and goes on
// indented.
inline constexpr int WorkingTextWidth = 60;

// How an answer was reached, in Russian, as plain text: lines separated by "\n", no trailing line
// end, no markup. Numbers are decimal texts as the window shows them; rows and columns are
// counted from 1, as people count them. Elements listed by row go row by row from the top, each
// row from the left.
std::string WorkingText(const TWorking &Working);
