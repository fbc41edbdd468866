#pragma once

#include "matrix/Matrix.h"

#include <cstdint>

// The numbers of a variant: a matrix a teacher hands out by its number, the same on every machine
// and in every version of the program. The rule is written down here, not left to a library's
// random distribution, whose results differ between libraries:
//
//  - Start. S starts at 0 and takes in Variant, Cols, Rows, From and To in this order, each as its
//    32-bit two's complement pattern V (zero-extended to 64 bits): S := Mix(S + V + G), where G is
//    0x9E3779B97F4A7C15 and Mix(z) is SplitMix64's finaliser:
//        z := (z xor (z >> 30)) * 0xBF58476D1CE4E5B9
//        z := (z xor (z >> 27)) * 0x94D049BB133111EB
//        z := z xor (z >> 31)
//    (all arithmetic modulo 2^64).
//  - Numbers. SplitMix64 from S: each draw is S := S + G, then Mix(S).
//  - Values. Span is To - From + 1 (1 to 2^32). A value is the first draw x with x >= 2^64 mod
//    Span, turned into From + (x mod Span); the draws below 2^64 mod Span are skipped, so every
//    value of From..To is equally likely and none is favoured by the remainder.
//  - Order. The values fill the matrix row by row from the top, each row from the left.
//
// [out] M: Cols columns of Rows elements, each in From..To. From must not exceed To.
void VariantMatrix(std::int32_t Variant, std::int32_t Cols, std::int32_t Rows, std::int32_t From,
                   std::int32_t To, matr &M);

// The smallest and largest variant numbers a teacher hands out, and the range a variant's
// numbers come from unless another is given.
inline constexpr std::int32_t FirstVariant = 1;
inline constexpr std::int32_t LastVariant = 9999;
inline constexpr std::int32_t DefaultVariantFrom = -99;
inline constexpr std::int32_t DefaultVariantTo = 99;
