/*
 * Converts between texts and 32-bit integers. StrToInt moves one index past the spaces, the sign
 * and the prefix, then reads the rest as a hexadecimal bit pattern or as a decimal magnitude. Its
 * failures go through ConvertErrorFor, which throws with the whole original text and does not
 * return.
 */
#include "platform/core/Conversion.h"

#include "platform/core/Exceptions.h"

#include <bit>

namespace {

[[noreturn]] void ConvertErrorFor(const std::string &S)
{
    throw EConvertError("'" + S + "' is not a valid integer value");
}

int HexDigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t StrToInt(const std::string &S)
{
    const std::size_t End = S.size();
    std::size_t I = 0;
    while (I < End && S[I] == ' ')
        ++I;

    bool Negative = false;
    if (I < End && (S[I] == '+' || S[I] == '-')) {
        Negative = S[I] == '-';
        ++I;
    }

    bool Hex = false;
    if (I < End && (S[I] == '$' || S[I] == 'x' || S[I] == 'X')) {
        Hex = true;
        ++I;
    } else if (I + 1 < End && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
        Hex = true;
        I += 2;
    }
    if (I == End)
        ConvertErrorFor(S);

    if (Hex) {
        std::uint32_t Pattern = 0;
        int Significant = 0;
        for (; I < End; ++I) {
            const int Digit = HexDigitValue(S[I]);
            if (Digit < 0)
                ConvertErrorFor(S);
            // Pattern stays non-zero after the first significant digit, since at most seven more
            // shifts follow, so later zeros count: $100 has three significant digits.
            if (Pattern == 0 && Digit == 0)
                continue; // a leading zero
            if (++Significant > 8)
                ConvertErrorFor(S);
            Pattern = Pattern << 4 | static_cast<std::uint32_t>(Digit);
        }
        // Unsigned negation wraps: -$10 becomes 0xFFFFFFF0, which reads as -16.
        if (Negative)
            Pattern = 0u - Pattern;
        return std::bit_cast<std::int32_t>(Pattern);
    }

    constexpr std::uint64_t LargestMagnitude = 2147483648u;
    std::uint64_t Magnitude = 0;
    for (; I < End; ++I) {
        if (S[I] < '0' || S[I] > '9')
            ConvertErrorFor(S);
        Magnitude = Magnitude * 10 + static_cast<std::uint64_t>(S[I] - '0');
        // Tested after each digit, so Magnitude cannot overflow 64 bits however long the text is.
        // 2147483648 passes here because only the sign decides whether it fits.
        if (Magnitude > LargestMagnitude)
            ConvertErrorFor(S);
    }
    if (!Negative && Magnitude == LargestMagnitude)
        ConvertErrorFor(S);
    const auto Signed = static_cast<std::int64_t>(Magnitude);
    return static_cast<std::int32_t>(Negative ? -Signed : Signed);
}

std::string IntToStr(std::int32_t Value)
{
    return std::to_string(Value);
}
