/*
 * Makes the Russian texts for the tasks' results and refusals out of plain numbers. The result
 * functions join fixed pieces round a number; the two Why functions return a refusal's text, or
 * nothing when the task may run. They keep no state, so the order of calls does not matter.
 */
#include "ui/classwork/ResultText.h"

#include "platform/core/Conversion.h"

namespace {

constexpr char SecondaryMaxIs[] = "Максимальный элемент на побочной диагонали это ";
constexpr char MinDiagonalIn[] = "Минимальный элемент главной диагонали находится в ";
constexpr char MinDiagonalColumnWord[] = " столбце";
constexpr char MatrixHas[] = "Матрица содержит ";
constexpr char GreaterThanEntered[] = " элементов больших введенному с формы";
constexpr char LessThanRowMean[] = " элементов меньших\nсреднего арифметического выбранной строки";
constexpr char MustBeSquare[] = "Матрица должна быть квадратной";
constexpr char MustNotBeEmpty[] = "Матрица не должна быть пустой";
constexpr char NoRows[] = "В матрице нет строк";
constexpr char RowNumberFrom1To[] = "Номер строки должен быть от 1 до ";

} // namespace

std::string CountGreaterText(std::int32_t Count)
{
    return MatrixHas + IntToStr(Count) + GreaterThanEntered;
}

std::string SecondaryMaxText(std::int32_t Max)
{
    return SecondaryMaxIs + IntToStr(Max);
}

std::string CountBelowRowMeanText(std::int32_t Count)
{
    return MatrixHas + IntToStr(Count) + LessThanRowMean;
}

std::string MinDiagonalColumnText(std::int32_t Column)
{
    // The task's column 2 is shown as 3.
    return MinDiagonalIn + IntToStr(Column + 1) + MinDiagonalColumnWord;
}

std::optional<std::string> WhyNoDiagonal(std::int32_t Cols, std::int32_t Rows)
{
    // The shape is checked before the size, so 2 x 0 is refused as not square and only 0 x 0 as
    // empty.
    if (Cols != Rows)
        return MustBeSquare;
    if (Cols == 0)
        return MustNotBeEmpty;
    return std::nullopt;
}

std::optional<std::string> WhyNoRow(std::int32_t Cols, std::int32_t Rows, std::int32_t RowNumber)
{
    // Has its own text, since the range below would read "from 1 to 0" for a matrix without rows.
    if (Cols > 0 && Rows == 0)
        return NoRows;
    if (Cols > 0 && (RowNumber < 1 || RowNumber > Rows))
        return RowNumberFrom1To + IntToStr(Rows);
    return std::nullopt;
}
