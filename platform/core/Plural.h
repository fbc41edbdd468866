#pragma once

#include <cstdint>

// The form a Russian noun takes after a count, given its three forms: One after 1, 21, 101 (but
// not 11), Few after 2 to 4, 22 to 24 (but not 12 to 14), Many after the rest and 0: "1 ячейка",
// "3 ячейки", "5 ячеек", "11 ячеек". A negative count takes the form of its magnitude.
const char *PluralForm(std::int64_t Count, const char *One, const char *Few, const char *Many);
