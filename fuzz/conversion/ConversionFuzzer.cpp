// Every text either converts to the value a second, deliberately plain reading of the rules
// gives, or raises EConvertError naming the whole text, and the two readings agree on which.

#include "platform/core/Conversion.h"
#include "platform/core/Exceptions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The same rules, read with the standard library's help instead of digit by digit.
std::optional<std::int32_t> PlainReading(std::string T)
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

[[noreturn]] void Fail(const std::string &Text, const char *What)
{
    std::fprintf(stderr, "conversion disagrees on \"%s\": %s\n", Text.c_str(), What);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    const std::string Text(reinterpret_cast<const char *>(Data), Size);
    const std::optional<std::int32_t> Expected = PlainReading(Text);
    try {
        const std::int32_t Value = StrToInt(Text);
        if (!Expected)
            Fail(Text, "accepted a text the rules reject");
        if (Value != *Expected)
            Fail(Text, "read another value");
        if (StrToInt(IntToStr(Value)) != Value)
            Fail(Text, "its decimal text reads back as another value");
    } catch (const EConvertError &E) {
        if (Expected)
            Fail(Text, "rejected a text the rules accept");
        if (E.Message() != "'" + Text + "' is not a valid integer value")
            Fail(Text, "the message does not quote the whole text");
    }
    return 0;
}
