// Every text either converts to the value a second, deliberately plain reading of the rules
// gives, or raises EConvertError naming the whole text, and the two readings agree on which.

#include "PlainReading.h"
#include "platform/core/Conversion.h"
#include "platform/core/Exceptions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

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
