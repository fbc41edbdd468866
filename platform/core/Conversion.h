#pragma once

#include <cstdint>
#include <string>

// Reads a whole text as a 32-bit signed integer, or raises EConvertError with the message
// "'<text>' is not a valid integer value", the text quoted exactly as given.
//
// Accepted, in this order:
//  - any number of leading spaces (code 32 only; a tab is not a space here);
//  - one optional sign, "+" or "-";
//  - either decimal digits 0-9, any number of leading zeros, with the value in
//    -2147483648 .. 2147483647 (magnitude 2147483648 only after "-");
//  - or a hexadecimal prefix "$", "x", "X", "0x" or "0X" followed by at least one of 0-9, A-F,
//    a-f, with at most eight digits after the leading zeros. The digits are a 32-bit two's
//    complement pattern ($FFFFFFFF is -1) and "-" negates the result, wrapping at 32 bits.
// Nothing may follow the digits, not even a space. Only ASCII digits are digits.
std::int32_t StrToInt(const std::string &S);

// The decimal text of a value: an optional "-" and the digits, no leading zeros, no grouping,
// no "+".
std::string IntToStr(std::int32_t Value);
