#include "ui/classwork/AnswerKey.h"

#include "matrix/Matrix.h"
#include "matrix/Tasks.h"
#include "platform/core/Conversion.h"
#include "platform/core/Exceptions.h"
#include "ui/classwork/ResultText.h"

#include <functional>

namespace {

// Runs one task as its button would, from rebuilding the matrix on; an error that would end the
// handler gives the error box's text instead.
TAnswer Answer(TTask Task, const std::function<void(TAnswer &)> &Steps)
{
    TAnswer Result;
    Result.Task = ItemIndexOf(Task);
    try {
        Steps(Result);
    } catch (const Exception &E) {
        Result.Text = ErrorBoxText(E.Message());
        Result.Turned.clear();
    }
    return Result;
}

// The answer, unless the window refuses the task first.
std::string Unless(const std::optional<std::string> &Refusal,
                   const std::function<std::string()> &Answer)
{
    return Refusal ? *Refusal : Answer();
}

// The answer for the number in the field, as «Найти» reads it: an empty field is refused, and
// a text that is not a number raises the conversion's error.
std::string WithNumber(const std::optional<std::string> &Field,
                       const std::function<std::string(std::int32_t)> &Answer)
{
    if (!Field || Field->empty())
        return FieldMustNotBeEmpty;
    return Answer(StrToInt(*Field));
}

} // namespace

TTextBlock CellRows(const TCellStore &Cells, std::int32_t Cols, std::int32_t Rows)
{
    TTextBlock Block(static_cast<std::size_t>(Rows));
    for (std::int32_t R = 0; R < Rows; ++R)
        for (std::int32_t C = 0; C < Cols; ++C)
            Block[static_cast<std::size_t>(R)].push_back(Cells.Cell(C, R));
    return Block;
}

std::vector<TAnswer> AnswerKey(const TCellStore &Cells, std::int32_t Cols, std::int32_t Rows,
                               const std::optional<std::string> &X,
                               const std::optional<std::string> &RowNumber)
{
    MatrixCols = Cols;
    MatrixRows = Rows;
    const auto Rebuild = [&] {
        ResizeMatrix(Matrix);
        GridToMatrix(Cells, Matrix);
    };
    std::vector<TAnswer> Key;
    for (const TTask Task : AllTasks)
        Key.push_back(Answer(Task, [&](TAnswer &A) {
            Rebuild();
            switch (Task) {
            case TTask::CountGreater:
                A.Text = WithNumber(X, [](std::int32_t Number) {
                    std::int32_t Count = 0;
                    CountGreater(Matrix, Number, Count);
                    return CountGreaterText(Count);
                });
                return;
            case TTask::MaxSecondaryDiagonal:
                A.Text = Unless(WhyNoDiagonal(Cols, Rows), [] {
                    std::int32_t Max = 0;
                    MaxSecondaryDiagonal(Matrix, Max);
                    return SecondaryMaxText(Max);
                });
                return;
            case TTask::CountBelowRowMean:
                A.Text = WithNumber(RowNumber, [&](std::int32_t Number) {
                    return Unless(WhyNoRow(Cols, Rows, Number), [Number] {
                        std::int32_t Count = 0;
                        // Rows count from 1 for the user; the smallest number wraps round.
                        CountBelowRowMean(
                            Matrix, static_cast<std::int32_t>(std::int64_t{Number} - 1), Count);
                        return CountBelowRowMeanText(Count);
                    });
                });
                return;
            case TTask::Transpose: {
                // The grid afterwards has the other shape: Rows columns, Cols rows.
                TCellStore Turned = Cells;
                TransposeIntoGrid(Turned, Matrix);
                A.Turned = CellRows(Turned, Rows, Cols);
                return;
            }
            case TTask::MinDiagonalColumn:
                A.Text = Unless(WhyNoDiagonal(Cols, Rows), [] {
                    std::int32_t Column = 0;
                    MinDiagonalColumn(Matrix, Column);
                    return MinDiagonalColumnText(Column);
                });
                return;
            }
        }));
    return Key;
}
