#pragma once

// The integer texts the conversion tests check, shared with the conversion fuzzer, which starts
// from them.

#include <cstdint>
#include <limits>

namespace ConversionCases {

struct Accepted
{
    const char *Text;
    std::int32_t Value;
};

inline const Accepted AcceptedCases[] = {
    // Decimal.
    {"0", 0},
    {"7", 7},
    {"+7", 7},
    {"-7", -7},
    {"007", 7},
    {"-0", 0},
    {"0000000000000000000012", 12},
    {"9", 9},
    {"09", 9},
    // Leading spaces.
    {"   7", 7},
    {" -7", -7},
    {"  +007", 7},
    // The 32-bit range.
    {"2147483647", std::numeric_limits<std::int32_t>::max()},
    {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"-000002147483648", std::numeric_limits<std::int32_t>::min()},
    // Hexadecimal, every prefix.
    {"$1F", 31},
    {"x1f", 31},
    {"X1F", 31},
    {"0x1F", 31},
    {"0X1f", 31},
    {"-$10", -16},
    {"+$10", 16},
    {" -0x10", -16},
    {"$0", 0},
    {"$00000000000000001", 1}, // leading zeros are not significant
    // Each range of hexadecimal digits at both of its ends, after both kinds of prefix.
    {"$9", 9},
    {"$a", 10},
    {"$f", 15},
    {"$A", 10},
    {"$F", 15},
    {"0x0", 0},
    {"0x9", 9},
    {"0xa", 10},
    {"0xf", 15},
    {"0xA", 10},
    {"0xF", 15},
    {"$09afAF", 0x9AFAF},
    // Hexadecimal is a 32-bit two's complement pattern.
    {"$FFFFFFFF", -1},
    {"$7FFFFFFF", 2147483647},
    {"$80000000", std::numeric_limits<std::int32_t>::min()},
    {"-$FFFFFFFF", 1},
    {"-$80000000", std::numeric_limits<std::int32_t>::min()}, // wraps, like the pattern
};

inline const char *const RejectedCases[] = {
    // Nothing to read.
    "",
    " ",
    "   ",
    "+",
    "-",
    "$",
    "x",
    "0x",
    "-$",
    " +0X",
    // Trailing characters, spaces included.
    "7 ",
    "7a",
    "1.5",
    "1e3",
    "$1G",
    "0x1F ",
    // Other characters where a digit must be.
    "a",
    "\t7",
    "7\t",
    "+-7",
    "--7",
    "- 7",
    "+ 7",
    "$-1",
    "0x-1",
    "00x1",
    "$ 1",
    "/",
    ":",
    "1:",
    "/1",
    "\xd9\xa7",     // ARABIC-INDIC DIGIT SEVEN is not a digit here
    "\xef\xbc\x97", // FULLWIDTH DIGIT SEVEN neither
    // The characters next to each range of hexadecimal digits in ASCII, after both kinds of
    // prefix.
    "$/",
    "$:",
    "$@",
    "$G",
    "$`",
    "$g",
    "0x/",
    "0x:",
    "0x@",
    "0xG",
    "0x`",
    "0xg",
    "$9:",
    "$f/",
    "0xFg",
    // Out of range.
    "2147483648",
    "+2147483648",
    "-2147483649",
    "99999999999999999999999",
    "$100000000", // nine significant digits
    "-$100000000",
};

} // namespace ConversionCases
