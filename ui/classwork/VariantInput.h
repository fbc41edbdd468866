#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// What a variant is asked for by: its number and the range its numbers come from.
struct TVariantRequest
{
    std::int32_t Variant = 0;
    std::int32_t From = 0;
    std::int32_t To = 0;
    bool operator==(const TVariantRequest &) const = default;
};

// A number as a person writes it in a dialog or on the command line: spaces around it, an
// optional "+" or "-", and ASCII decimal digits, within 32 bits. Nothing else (no hexadecimal,
// no digit group separators); none where the text is not such a number.
std::optional<std::int32_t> DecimalNumber(std::string_view Text);

// The language a refusal is written in: the window's is Russian; the command line's follows the
// user's locale, as its help does.
enum class TLanguage {
    Russian,
    English,
};

// A variant's number and range from their texts, or the message that says what is wrong with
// the first of them that is wrong: the number must be 1 to 9999, the bounds 32-bit integers,
// From no greater than To.
std::variant<TVariantRequest, std::string>
ReadVariantRequest(std::string_view Variant, std::string_view From, std::string_view To,
                   TLanguage Language = TLanguage::Russian);

// The same, with the range written as on the command line: "A..B" ("-99..99").
std::variant<TVariantRequest, std::string>
ReadVariantRequest(std::string_view Variant, std::string_view Range,
                   TLanguage Language = TLanguage::Russian);

// What a screen reader hears after a fill: "Вариант 17: заполнено 9 ячеек."
std::string VariantFilledText(std::int32_t Variant, std::int32_t Cells);
