#pragma once

// The integer texts' rules read a second time, deliberately plainly, with the standard library's
// help instead of digit by digit: the oracle that the conversion fuzzer and the random sessions
// hold StrToInt to, so a fault in the conversion cannot agree with itself. Nothing when the text
// is not an integer by the rules.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

inline std::optional<std::int32_t> PlainReading(std::string T)
{
    const std::size_t FirstNonSpace = T.find_first_not_of(' ');
    if (FirstNonSpace == std::string::npos)
        return std::nullopt;
    T.erase(0, FirstNonSpace);

    bool Negative = false;
    if (T[0] == '+' || T[0] == '-') {
        Negative = T[0] == '-';
        T.erase(0, 1);
    }
    bool Hex = false;
    for (const char *Prefix : {"0x", "0X", "$", "x", "X"})
        if (T.rfind(Prefix, 0) == 0) {
            Hex = true;
            T.erase(0, std::strlen(Prefix));
            break;
        }
    if (T.empty())
        return std::nullopt;
    if (T.find_first_not_of(Hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return std::nullopt;

    const std::size_t FirstNonZero = T.find_first_not_of('0');
    const std::string Significant = FirstNonZero == std::string::npos ? "" : T.substr(FirstNonZero);
    if (Hex) {
        if (Significant.size() > 8)
            return std::nullopt;
        std::uint32_t Pattern =
            Significant.empty() ? 0
                                : static_cast<std::uint32_t>(std::stoul(Significant, nullptr, 16));
        if (Negative)
            Pattern = ~Pattern + 1;
        return static_cast<std::int32_t>(Pattern);
    }
    if (Significant.size() > 10)
        return std::nullopt;
    std::int64_t Value = Significant.empty() ? 0 : std::stoll(Significant);
    if (Negative)
        Value = -Value;
    if (Value < INT32_MIN || Value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(Value);
}
