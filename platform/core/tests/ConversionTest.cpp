// Verifies the syntax documented above StrToInt, and IntToStr's decimal form.
#include "platform/core/Conversion.h"

#include "ConversionCases.h"
#include "platform/core/Exceptions.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using namespace ConversionCases;

TEST(StrToInt, AcceptsEveryRule)
{
    for (const auto &Case : AcceptedCases) {
        // The loop shares one expectation, so the trace is what names the failing text.
        SCOPED_TRACE(std::string("text: \"") + Case.Text + "\"");
        EXPECT_EQ(StrToInt(Case.Text), Case.Value);
    }
}

TEST(StrToInt, RejectsEverythingElseWithTheWholeTextInTheMessage)
{
    for (const char *Text : RejectedCases) {
        SCOPED_TRACE(std::string("text: \"") + Text + "\"");
        try {
            StrToInt(Text);
            // Reached only when StrToInt returns. ADD_FAILURE records the failure without leaving
            // the test, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError &E) {
            // The message must quote the text with its spaces, sign and prefix, not just the part
            // where reading stopped.
            EXPECT_EQ(E.Message(), std::string("'") + Text + "' is not a valid integer value");
        }
    }
}

TEST(StrToInt, ASpaceOnlyCellShowsTheSpaceBetweenTheApostrophes)
{
    // The inner catch checks the message and throws again, so EXPECT_THROW still sees the
    // exception and also fails when there is none.
    EXPECT_THROW(
        {
            try {
                StrToInt(" ");
            } catch (const EConvertError &E) {
                EXPECT_STREQ(E.what(), "' ' is not a valid integer value");
                throw;
            }
        },
        EConvertError);
}

TEST(IntToStr, WritesPlainDecimal)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(7), "7");
    EXPECT_EQ(IntToStr(-16), "-16");
    EXPECT_EQ(IntToStr(1234567), "1234567");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(IntToStr, RoundTripsThroughStrToInt)
{
    // The smallest value is written as a difference because 2147483648 does not fit an int, and
    // the elements of the list must share one type.
    for (std::int32_t Value : {0, 1, -1, 31, -2147483647 - 1, 2147483647, 100000})
        EXPECT_EQ(StrToInt(IntToStr(Value)), Value);
}

} // namespace
