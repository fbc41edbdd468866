#pragma once

#include "platform/core/CellStore.h"
#include "platform/core/TextBlock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One task's answer as the window gives it for a matrix.
struct TAnswer
{
    int Task = 0; // 0 to 4, the task list's index
    // The result line's text; or, where the task is refused or fails, the text of the box that
    // says so (the error box's with its full stop). For the transposition, empty unless it fails.
    std::string Text;
    // The transposition's grid afterwards, row by row: the turned matrix of plain decimal texts.
    TTextBlock Turned;
    bool operator==(const TAnswer &) const = default;
};

// What the window shows for each task, in task order, on a grid holding Cells after «Создать»
// with Cols x Rows: «Решить», and for tasks 0 and 2 «Найти» with X or RowNumber in the number
// field (none is an empty field), each from the same grid. Sets MatrixCols, MatrixRows and Matrix
// as the window would.
std::vector<TAnswer> AnswerKey(const TCellStore &Cells, std::int32_t Cols, std::int32_t Rows,
                               const std::optional<std::string> &X,
                               const std::optional<std::string> &RowNumber);

// The same for a grid whose cells hold the decimal texts of Values (a variant's numbers, columns
// first as the matrix has them): every text converts, so the numbers are taken as they are.
std::vector<TAnswer> AnswerKey(const std::vector<std::vector<std::int32_t>> &Values,
                               std::int32_t Cols, std::int32_t Rows,
                               const std::optional<std::string> &X,
                               const std::optional<std::string> &RowNumber);

// The cells' texts in their rows: Cols x Rows of Cells.
TTextBlock CellRows(const TCellStore &Cells, std::int32_t Cols, std::int32_t Rows);
