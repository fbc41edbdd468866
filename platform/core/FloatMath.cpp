/*
 * Rules out a zero denominator first, then divides as long double, so that narrowing to double is
 * the last step.
 */
#include "platform/core/FloatMath.h"

#include "platform/core/Exceptions.h"

double DivideExtended(std::int64_t Numerator, std::int32_t Denominator)
{
    if (Denominator == 0) {
        if (Numerator == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    const long double Quotient =
        static_cast<long double>(Numerator) / static_cast<long double>(Denominator);
    return static_cast<double>(Quotient);
}
