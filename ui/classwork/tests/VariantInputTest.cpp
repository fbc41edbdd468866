/*
 * Checks how the texts a user gives for a variant become a request of three numbers or a sentence
 * saying what is wrong. DecimalNumber is tried on single texts, and ReadVariantRequest on both its
 * forms: the bounds as two texts, or as one range with two dots. VariantFilledText, which reports
 * the finished fill, is checked for Russian grammar. Each test is a table with a loop over it, and
 * none depends on another.
 */
#include "ui/classwork/VariantInput.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>

namespace {

// Spaces in front or behind and leading zeros are accepted, so "  007 " is 7, but a leading tab is
// not. Hexadecimal forms and digits of other scripts are refused too.
TEST(VariantInputTest, DecimalNumbersAreDigitsWithASignWithin32Bits)
{
    const struct
    {
        const char *Text;
        // No value means "not a number", which keeps bad input apart from a real 0. The lowest
        // number is written as -2147483647 - 1 because 2147483648, before its minus sign, does not
        // fit a 32-bit int.
        std::optional<std::int32_t> Number;
    } Cases[] = {
        // Numbers.
        {"17", 17},
        {"-99", -99},
        {"+5", 5},
        {"  007 ", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // Not numbers.
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$1F", std::nullopt},
        {"0x10", std::nullopt},
        {"1 000", std::nullopt},
        {"1.5", std::nullopt},
        {"--1", std::nullopt},
        {"\t1", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit three
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(DecimalNumber(Case.Text), Case.Number) << "'" << Case.Text << "'";
}

TEST(VariantInputTest, ARequestIsReadOrSaysWhatIsWrong)
{
    // The number is judged before the bounds: with "0", "a" and "b" all wrong, this is the message
    // given.
    const std::string BadNumber = "Номер варианта должен быть целым числом от 1 до 9999.";
    const std::string BadBounds =
        "Границы диапазона должны быть целыми числами от -2147483648 до 2147483647.";
    using TResult = std::variant<TVariantRequest, std::string>;
    // Equal bounds make a valid range of one number, as 5 and 5 show; only a start greater than
    // the end is refused, with both numbers quoted.
    const struct
    {
        const char *Name;
        const char *Variant, *From, *To;
        TResult Expected;
    } Cases[] = {
        {"the defaults", "17", "-99", "99", TVariantRequest{17, -99, 99}},
        {"one number", "1", "5", "5", TVariantRequest{1, 5, 5}},
        {"the last variant, all 32 bits", "9999", "-2147483648", "2147483647",
         TVariantRequest{9999, -2147483647 - 1, 2147483647}},
        {"variant 0", "0", "-99", "99", BadNumber},
        {"variant 10000", "10000", "-99", "99", BadNumber},
        {"no variant", "", "-99", "99", BadNumber},
        {"a word for a variant", "пять", "-99", "99", BadNumber},
        {"a bad number before bad bounds", "0", "a", "b", BadNumber},
        {"no lower bound", "3", "", "99", BadBounds},
        {"an upper bound past 32 bits", "3", "0", "2147483648", BadBounds},
        {"bounds the wrong way round", "3", "10", "-10",
         std::string("Начало диапазона (10) больше его конца (-10).")},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(ReadVariantRequest(Case.Variant, Case.From, Case.To), Case.Expected) << Case.Name;
}

// The variant stays at "4", so only the range decides the result. Minus signs belong to the
// bounds: "-10..-5" gives -10 and -5.
TEST(VariantInputTest, ARangeIsTwoBoundsAroundTwoDots)
{
    // Given when the text lacks the form of a range, as "5" does. "..5" counts here as well,
    // though an empty lower bound passed as its own text gets the message about bounds. "1...5"
    // does have two dots, but the third leaves one bound that is no integer, so it too is about
    // bounds.
    const std::string NotARange = "Диапазон записывается как «от..до», например -99..99.";
    using TResult = std::variant<TVariantRequest, std::string>;
    const struct
    {
        const char *Range;
        TResult Expected;
    } Cases[] = {
        {"-99..99", TVariantRequest{4, -99, 99}},
        {"-10..-5", TVariantRequest{4, -10, -5}},
        {"0..0", TVariantRequest{4, 0, 0}},
        {"5..1", std::string("Начало диапазона (5) больше его конца (1).")},
        {"5", NotARange},
        {"", NotARange},
        {"1...5", std::string("Границы диапазона должны быть целыми числами от -2147483648 до "
                              "2147483647.")},
        {"..5", NotARange},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(ReadVariantRequest("4", Case.Range), Case.Expected) << "'" << Case.Range << "'";
}

// The command line's refusals outside a Russian locale: each of the Russian ones above in English.
TEST(VariantInputTest, TheRefusalsInEnglish)
{
    using TResult = std::variant<TVariantRequest, std::string>;
    // The cases go through the form that takes a range, which can give all four refusals: number,
    // bounds, order and form.
    const struct
    {
        const char *Name, *Variant, *Range;
        TResult Expected;
    } Cases[] = {
        {"a request", "4", "-9..9", TVariantRequest{4, -9, 9}},
        {"variant 0", "0", "-99..99",
         std::string("The variant's number must be an integer from 1 to 9999.")},
        {"a bound past 32 bits", "4", "0..2147483648",
         std::string("The range's bounds must be integers from -2147483648 to 2147483647.")},
        {"bounds the wrong way round", "4", "5..1",
         std::string("The range's start (5) is greater than its end (1).")},
        {"no range", "4", "5", std::string("A range is written as 'from..to', such as -99..99.")},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(ReadVariantRequest(Case.Variant, Case.Range, TLanguage::English), Case.Expected)
            << Case.Name;
}

// Verb and noun both follow the count. 1 and 81 take the singular, 4 the form for few, and 9 and 0
// the form for many; 12 also takes the last, although it ends in 2.
TEST(VariantInputTest, AFillIsSaidWithItsWordsInTheirForms)
{
    const struct
    {
        std::int32_t Cells;
        const char *Said;
    } Cases[] = {
        {9, "Вариант 17: заполнено 9 ячеек."},   {1, "Вариант 17: заполнена 1 ячейка."},
        {4, "Вариант 17: заполнены 4 ячейки."},  {0, "Вариант 17: заполнено 0 ячеек."},
        {12, "Вариант 17: заполнено 12 ячеек."}, {81, "Вариант 17: заполнена 81 ячейка."},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(VariantFilledText(17, Case.Cells), Case.Said) << Case.Cells;
}

} // namespace
