#pragma once

#include "matrix/Working.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

// The longest line WorkingText writes, in characters, so that the text stays a readable block
// even for a 9 x 9 matrix of ten-digit numbers. A longer line is broken after a comma and goes on
// indented.
inline constexpr int WorkingTextWidth = 60;

// How the answer of a task's record was reached, in Russian, as plain text (empty for the
// transposition): lines separated by "\n", no trailing line end, no markup. Numbers are decimal
// texts as the window shows them; rows and columns are counted from 1, as people count them.
// Elements listed by row go row by row from the top, each row from the left.
std::string WorkingText(const TTrace &Trace);

// The most a result's announcement says, in characters: about a dozen seconds of speech.
inline constexpr int SpokenResultLength = 200;
// How an announcement cut at that length ends: the whole working is in the box Shift+F1 shows.
inline constexpr const char *SpokenResultCut = "… подробно: Shift+F1";

// What a screen reader says when a result appears, once: its Caption (its line ends as spaces),
// then a short working, what was counted or compared and how many, where WorkingText gives it
// all: "Максимальный элемент на побочной диагонали это 9. Сравнено элементов побочной
// диагонали: 3, наибольший: 9." Longer than SpokenResultLength, it stops after the last whole
// word that leaves room for SpokenResultCut, and ends in it.
std::string SpokenResult(const std::string &Caption, const TTrace &Trace);

// A sum as the working writes it: IntToStr's format, for all 64 bits.
std::string SumText(std::int64_t Sum);

// The mean Sum / Cols in decimal: exact when it ends within three decimals, otherwise rounded to
// two; a comma separates the decimals, as Russian writes them ("2,5", "-0,33", "3").
// [out] Rounded, when given: whether the text is rounded.
std::string MeanDecimalText(std::int64_t Sum, std::int32_t Cols, bool *Rounded = nullptr);

// "Sum / Cols = mean", or "≈" where the mean is rounded: "7 / 3 ≈ 2,33".
std::string MeanText(std::int64_t Sum, std::int32_t Cols);

// A matrix's size in Russian words for a screen reader, each count with its word in the form
// the count takes: "1 столбец, 3 строки", "5 столбцов, 2 строки".
std::string SizeWords(std::int32_t Cols, std::int32_t Rows);

// What a marked cell's marks mean, in a few Russian words for a screen reader to say with the
// cell: "побочная диагональ, ответ: наибольший". One entry per marked cell, keyed by (column,
// row) from 0; none for the cells without marks.
std::map<std::pair<std::int32_t, std::int32_t>, std::string> MarkWords(const TTrace &Trace);
