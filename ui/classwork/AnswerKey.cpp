#include "ui/classwork/AnswerKey.h"

#include "matrix/Matrix.h"
#include "matrix/Tasks.h"
#include "platform/core/Conversion.h"
#include "platform/core/Exceptions.h"
#include "ui/classwork/ResultText.h"

#include <iterator>

namespace {

// The answer, unless the window refuses the task first.
template <typename TAnswerOf>
std::string Unless(const std::optional<std::string> &Refusal, const TAnswerOf &Answer)
{
    return Refusal ? *Refusal : Answer();
}

// The answer for the number in the field, as «Найти» reads it: an empty field is refused, and
// a text that is not a number raises the conversion's error.
template <typename TAnswerOf>
std::string WithNumber(const std::optional<std::string> &Field, const TAnswerOf &Answer)
{
    if (!Field || Field->empty())
        return FieldMustNotBeEmpty;
    return Answer(StrToInt(*Field));
}

// One task on Matrix as its button would run it once the matrix is rebuilt; an error that would
// end the handler gives the error box's text instead.
TAnswer Answer(TTask Task, std::int32_t Cols, std::int32_t Rows,
               const std::optional<std::string> &X, const std::optional<std::string> &RowNumber)
{
    TAnswer A;
    A.Task = ItemIndexOf(Task);
    try {
        switch (Task) {
        case TTask::CountGreater:
            A.Text = WithNumber(X, [](std::int32_t Number) {
                std::int32_t Count = 0;
                CountGreater(Matrix, Number, Count);
                return CountGreaterText(Count);
            });
            break;
        case TTask::MaxSecondaryDiagonal:
            A.Text = Unless(WhyNoDiagonal(Cols, Rows), [] {
                std::int32_t Max = 0;
                MaxSecondaryDiagonal(Matrix, Max);
                return SecondaryMaxText(Max);
            });
            break;
        case TTask::CountBelowRowMean:
            A.Text = WithNumber(RowNumber, [&](std::int32_t Number) {
                return Unless(WhyNoRow(Cols, Rows, Number), [Number] {
                    std::int32_t Count = 0;
                    // Rows count from 1 for the user; the smallest number wraps round.
                    CountBelowRowMean(Matrix, static_cast<std::int32_t>(std::int64_t{Number} - 1),
                                      Count);
                    return CountBelowRowMeanText(Count);
                });
            });
            break;
        case TTask::Transpose:
            // What TransposeIntoGrid leaves in the grid's first Rows columns and Cols rows, the
            // other shape: the text of element [c][r] in row c, column r.
            A.Turned.resize(static_cast<std::size_t>(Cols));
            for (std::int32_t C = 0; C < Cols; ++C) {
                std::vector<std::string> &Row = A.Turned[static_cast<std::size_t>(C)];
                Row.reserve(static_cast<std::size_t>(Rows));
                for (std::int32_t R = 0; R < Rows; ++R)
                    Row.push_back(IntToStr(Matrix[C][R]));
            }
            break;
        case TTask::MinDiagonalColumn:
            A.Text = Unless(WhyNoDiagonal(Cols, Rows), [] {
                std::int32_t Column = 0;
                MinDiagonalColumn(Matrix, Column);
                return MinDiagonalColumnText(Column);
            });
            break;
        }
    } catch (const Exception &E) {
        A.Text = ErrorBoxText(E.Message());
        A.Turned.clear();
    }
    return A;
}

// Every task in order on Matrix. Each button rebuilds the matrix from the same grid, which no
// task changes (the transposition's grid is a copy), so one rebuilding serves them all; where it
// fails, it fails alike for each, and GridError is its box's text.
std::vector<TAnswer> KeyOf(std::int32_t Cols, std::int32_t Rows,
                           const std::optional<std::string> &X,
                           const std::optional<std::string> &RowNumber,
                           const std::optional<std::string> &GridError)
{
    std::vector<TAnswer> Key;
    Key.reserve(std::size(AllTasks));
    for (const TTask Task : AllTasks) {
        if (GridError)
            Key.push_back({ItemIndexOf(Task), *GridError, {}});
        else
            Key.push_back(Answer(Task, Cols, Rows, X, RowNumber));
    }
    return Key;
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
    std::optional<std::string> GridError;
    try {
        ResizeMatrix(Matrix);
        GridToMatrix(Cells, Matrix);
    } catch (const Exception &E) {
        GridError = ErrorBoxText(E.Message());
    }
    return KeyOf(Cols, Rows, X, RowNumber, GridError);
}

std::vector<TAnswer> AnswerKey(const std::vector<std::vector<std::int32_t>> &Values,
                               std::int32_t Cols, std::int32_t Rows,
                               const std::optional<std::string> &X,
                               const std::optional<std::string> &RowNumber)
{
    MatrixCols = Cols;
    MatrixRows = Rows;
    ResizeMatrix(Matrix);
    for (std::int32_t C = 0; C < Cols; ++C)
        for (std::int32_t R = 0; R < Rows; ++R)
            Matrix[C][R] = Values[static_cast<std::size_t>(C)][static_cast<std::size_t>(R)];
    return KeyOf(Cols, Rows, X, RowNumber, std::nullopt);
}
