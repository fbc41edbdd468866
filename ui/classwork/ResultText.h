#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The texts the window shows for the tasks' answers and refusals, for the window and for the
// answer key alike: each is written here once.

// The result line of each task that has one; numbers are IntToStr's decimal texts.
std::string CountGreaterText(std::int32_t Count);
std::string SecondaryMaxText(std::int32_t Max);
// Two lines, as the result line shows it: on one, it would run past the window's edge.
std::string CountBelowRowMeanText(std::int32_t Count);
// Column counts from 0; the text counts from 1.
std::string MinDiagonalColumnText(std::int32_t Column);

// What a box says where the number field is empty and «Найти» is pressed.
inline constexpr char FieldMustNotBeEmpty[] = "Поле не должно быть пустым";

// Why a diagonal task cannot run on a Cols x Rows matrix, or nothing when it can.
std::optional<std::string> WhyNoDiagonal(std::int32_t Cols, std::int32_t Rows);

// Why the row-mean task cannot run for the row the user numbered RowNumber (from 1), or nothing
// when it can. With no columns no element is read, so no row is refused: the task's own error,
// the mean over no columns, is what the user sees then.
std::optional<std::string> WhyNoRow(std::int32_t Cols, std::int32_t Rows, std::int32_t RowNumber);
