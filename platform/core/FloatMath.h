#pragma once

#include <cstdint>

// Numerator / Denominator worked out in extended precision and rounded to double. A division by
// zero is a fault here, not an infinity or a NaN: 0 / 0 raises EInvalidOp and any other
// x / 0 raises EZeroDivide. No floating-point state of the process is read or changed.
double DivideExtended(std::int64_t Numerator, std::int32_t Denominator);
