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

// The number field's text, as «Найти» reads it.
std::optional<std::int32_t> FieldNumber(const std::optional<std::string> &Field)
{
    if (!Field || Field->empty())
        return std::nullopt;
    return StrToInt(*Field);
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
            case TTask::CountGreater: {
                const std::optional<std::int32_t> Number = FieldNumber(X);
                if (!Number) {
                    A.Text = FieldMustNotBeEmpty;
                    return;
                }
                std::int32_t Count = 0;
                CountGreater(Matrix, *Number, Count);
                A.Text = CountGreaterText(Count);
                return;
            }
            case TTask::MaxSecondaryDiagonal: {
                if (const auto Refusal = WhyNoDiagonal(Cols, Rows)) {
                    A.Text = *Refusal;
                    return;
                }
                std::int32_t Max = 0;
                MaxSecondaryDiagonal(Matrix, Max);
                A.Text = SecondaryMaxText(Max);
                return;
            }
            case TTask::CountBelowRowMean: {
                const std::optional<std::int32_t> Number = FieldNumber(RowNumber);
                if (!Number) {
                    A.Text = FieldMustNotBeEmpty;
                    return;
                }
                if (const auto Refusal = WhyNoRow(Cols, Rows, *Number)) {
                    A.Text = *Refusal;
                    return;
                }
                std::int32_t Count = 0;
                CountBelowRowMean(Matrix, static_cast<std::int32_t>(std::int64_t{*Number} - 1),
                                  Count);
                A.Text = CountBelowRowMeanText(Count);
                return;
            }
            case TTask::Transpose: {
                // The grid afterwards has the other shape: Rows columns, Cols rows.
                TCellStore Turned = Cells;
                TransposeIntoGrid(Turned, Matrix);
                A.Turned = CellRows(Turned, Rows, Cols);
                return;
            }
            case TTask::MinDiagonalColumn: {
                if (const auto Refusal = WhyNoDiagonal(Cols, Rows)) {
                    A.Text = *Refusal;
                    return;
                }
                std::int32_t Column = 0;
                MinDiagonalColumn(Matrix, Column);
                A.Text = MinDiagonalColumnText(Column);
                return;
            }
            }
        }));
    return Key;
}
