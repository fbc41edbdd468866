/*
 * Reads a variant's number and range from typed texts and words the refusals in Russian or
 * English. Both forms of ReadVariantRequest end in the same checks: the one with a single range
 * text splits it at the dots and calls the one with two bounds, which reads each text with
 * DecimalNumber. The first fault found decides the message, and a request is returned only when
 * all three numbers pass.
 */
#include "ui/classwork/VariantInput.h"

#include "matrix/Variant.h"
#include "platform/core/Conversion.h"
#include "platform/core/Plural.h"
#include "ui/working/WorkingText.h"

namespace {

// Made when said, not as the program starts.
std::string VariantFrom1To(TLanguage Language)
{
    const bool English = Language == TLanguage::English;
    return (English ? "The variant's number must be an integer from "
                    : "Номер варианта должен быть целым числом от ") +
           IntToStr(FirstVariant) + (English ? " to " : " до ") + IntToStr(LastVariant) + ".";
}
constexpr char BoundsAreIntegers[] =
    "Границы диапазона должны быть целыми числами от -2147483648 до 2147483647.";
constexpr char RangeIsTwoBounds[] = "Диапазон записывается как «от..до», например -99..99.";
constexpr char EnglishBoundsAreIntegers[] =
    "The range's bounds must be integers from -2147483648 to 2147483647.";
constexpr char EnglishRangeIsTwoBounds[] = "A range is written as 'from..to', such as -99..99.";

std::string Said(TLanguage Language, const char *Russian, const char *English)
{
    return Language == TLanguage::English ? English : Russian;
}

// Only spaces are removed; a tab stays and later fails as a non-digit. The result is a view into
// the caller's characters, not a copy.
std::string_view Trimmed(std::string_view Text)
{
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    return Text;
}

} // namespace

std::optional<std::int32_t> DecimalNumber(std::string_view Text)
{
    Text = Trimmed(Text);
    bool Negative = false;
    // One sign at most is taken, and digits must follow at once: "+-5" and "- 5" are both refused
    // by the loop below.
    if (!Text.empty() && (Text.front() == '+' || Text.front() == '-')) {
        Negative = Text.front() == '-';
        Text.remove_prefix(1);
    }
    if (Text.empty())
        return std::nullopt;
    // 64 bits, because the magnitude of -2147483648 does not fit in a signed 32-bit number.
    std::int64_t Magnitude = 0;
    for (const char C : Text) {
        if (C < '0' || C > '9')
            return std::nullopt;
        Magnitude = Magnitude * 10 + (C - '0');
        // Checked after each digit, so the next multiplication starts from at most 2147483648 and
        // cannot overflow, however long the text is.
        if (Magnitude > std::int64_t{2147483648})
            return std::nullopt;
    }
    const std::int64_t Value = Negative ? -Magnitude : Magnitude;
    // Refuses 2147483648 without a minus, which the loop lets through for the sake of -2147483648.
    if (Value > 2147483647)
        return std::nullopt;
    return static_cast<std::int32_t>(Value);
}

std::variant<TVariantRequest, std::string> ReadVariantRequest(std::string_view Variant,
                                                              std::string_view From,
                                                              std::string_view To,
                                                              TLanguage Language)
{
    const std::optional<std::int32_t> Number = DecimalNumber(Variant);
    if (!Number || *Number < FirstVariant || *Number > LastVariant)
        return VariantFrom1To(Language);
    // Either bound being wrong gives the same message, which does not say which one.
    const std::optional<std::int32_t> Low = DecimalNumber(From), High = DecimalNumber(To);
    if (!Low || !High)
        return Said(Language, BoundsAreIntegers, EnglishBoundsAreIntegers);
    // Equal bounds pass: "5..5" is a range of one number.
    if (*Low > *High && Language == TLanguage::English)
        return "The range's start (" + IntToStr(*Low) + ") is greater than its end (" +
               IntToStr(*High) + ").";
    if (*Low > *High)
        return "Начало диапазона (" + IntToStr(*Low) + ") больше его конца (" + IntToStr(*High) +
               ").";
    return TVariantRequest{*Number, *Low, *High};
}

std::variant<TVariantRequest, std::string>
ReadVariantRequest(std::string_view Variant, std::string_view Range, TLanguage Language)
{
    // Searched from the second character on, so that "..5" is not a bound before nothing.
    const std::size_t Dots = Range.find("..", Range.empty() ? 0 : 1);
    if (Dots == std::string_view::npos) {
        // The number's own fault is said first, as it is where the bounds come apart.
        auto WithoutRange = ReadVariantRequest(Variant, "0", "0", Language);
        // The bounds "0" and "0" are valid, so a refusal here can only be about the variant's
        // number.
        if (std::holds_alternative<std::string>(WithoutRange))
            return WithoutRange;
        return Said(Language, RangeIsTwoBounds, EnglishRangeIsTwoBounds);
    }
    // "-99..99" splits at position 3 into "-99" and "99". The first pair of dots counts, so
    // "1...5" gives "1" and ".5", and "1.." gives an empty end; both are refused as bounds that
    // are not integers.
    return ReadVariantRequest(Variant, Range.substr(0, Dots), Range.substr(Dots + 2), Language);
}

// The verb and the noun both agree with the count: "заполнена 1 ячейка", but "заполнено 9 ячеек".
std::string VariantFilledText(std::int32_t Variant, std::int32_t Cells)
{
    return "Вариант " + IntToStr(Variant) + ": " +
           PluralForm(Cells, "заполнена", "заполнены", "заполнено") + " " + IntToStr(Cells) + " " +
           PluralForm(Cells, "ячейка", "ячейки", "ячеек") + ".";
}
