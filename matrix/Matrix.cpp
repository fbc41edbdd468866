/*
 * Keeps the one matrix and its dimensions as globals, moves values between it and the grid, and
 * answers the tasks. The dimensions come first: ResizeMatrix shapes the vectors to them, and only
 * then may GridToMatrix fill the elements. The routines for tasks 0, 1, 2 and 4 hold no loop of
 * their own; they read the last step from LastStepOf, whose loops use the checks and the row mean
 * defined here.
 */
#include "matrix/Matrix.h"

#include "matrix/TaskRules.h"
#include "platform/core/Conversion.h"
#include "platform/core/FloatMath.h"

#include <cassert>
#include <string>

std::int32_t MatrixCols = 0;
std::int32_t MatrixRows = 0;
matr Matrix;

bool HasCurrentShape(const matr &M)
{
    if (M.size() != static_cast<std::size_t>(MatrixCols))
        return false;
    for (const auto &Column : M)
        if (Column.size() != static_cast<std::size_t>(MatrixRows))
            return false;
    return true;
}

void RequireNonEmptySquare(const char *Task)
{
    if (MatrixCols != MatrixRows)
        throw EMatrixError(std::string(Task) + ": the matrix is not square");
    // The two are equal here, so one test is enough; a 0 x 3 matrix was already refused as not
    // square.
    if (MatrixCols == 0)
        throw EMatrixError(std::string(Task) + ": the matrix is empty");
}

void ResetMatrixState()
{
    MatrixCols = 0;
    MatrixRows = 0;
    Matrix = matr();
}

void ResizeMatrix(matr &M)
{
    assert(MatrixCols >= 0 && MatrixRows >= 0 && "dimensions are never negative");
    M.resize(static_cast<std::size_t>(MatrixCols));
    for (auto &Column : M)
        Column.resize(static_cast<std::size_t>(MatrixRows));
}

void GridToMatrix(const TCellStore &Grid, matr &M)
{
    assert(HasCurrentShape(M) && "resize the matrix before rebuilding it");
    if (MatrixCols == 0 || MatrixRows == 0)
        return;
    // One pass over the cells that hold texts, in the store's order, which is the reading order:
    // the elements between two of them are empty cells, read as 0. C and R are the next element.
    std::int32_t C = 0, R = 0;
    // Zeroes from the next element up to, but not including, (EndC, EndR). With 2 columns of 3
    // rows and texts at (0,1) and (1,0), the first call clears (0,0), the second (0,2), and the
    // one after the loop (1,1) and (1,2).
    const auto EmptyUpTo = [&](std::int32_t EndC, std::int32_t EndR) {
        while (C < EndC || (C == EndC && R < EndR)) {
            M[C][R] = 0;
            if (++R == MatrixRows) {
                R = 0;
                ++C;
            }
        }
    };
    for (const auto &[Cell, Text] : Grid.Texts()) {
        const auto [Col, Row] = Cell;
        // The store's order is by column, so nothing after this cell can be inside. A row outside
        // is only skipped, since later columns may still hold cells to read.
        if (Col >= MatrixCols)
            break;
        if (Col < 0 || Row < 0 || Row >= MatrixRows)
            continue;
        EmptyUpTo(Col, Row);
        try {
            // C and R now equal Col and Row. If the conversion throws, they have not moved on, so
            // the error names this cell.
            M[C][R] = StrToInt(Text);
        } catch (const EConvertError &Error) {
            throw ECellConvertError(Error, C, R);
        }
        if (++R == MatrixRows) {
            R = 0;
            ++C;
        }
    }
    EmptyUpTo(MatrixCols, 0);
}

void CountGreater(const matr &M, std::int32_t X, std::int32_t &Count)
{
    // With no elements there is no step, and the default step gives a count of 0.
    Count = LastStepOf(TTask::CountGreater, M, X).Running;
}

void MaxSecondaryDiagonal(const matr &M, std::int32_t &Max)
{
    Max = LastStepOf(TTask::MaxSecondaryDiagonal, M).Running;
}

TRowMean RowMeanOf(const matr &M, std::int32_t P)
{
    assert(HasCurrentShape(M) && "matrix out of step with its dimensions");
    // With no columns no element is read: the mean over none is the error, not the row.
    if (MatrixCols > 0 && (P < 0 || P >= MatrixRows))
        throw EMatrixError("CountBelowRowMean: row " + std::to_string(P) +
                           " is not a row of a matrix with " + std::to_string(MatrixRows) +
                           " rows");
    TRowMean Result;
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        Result.Sum += M[C][P];
    Result.Mean = DivideExtended(Result.Sum, MatrixCols);
    return Result;
}

void CountBelowRowMean(const matr &M, std::int32_t P, std::int32_t &Count)
{
    Count = LastStepOf(TTask::CountBelowRowMean, M, P).Running;
}

void TransposeIntoGrid(TCellStore &Grid, const matr &M)
{
    assert(HasCurrentShape(M) && "matrix out of step with its dimensions");
    // One notice for the whole matrix: a view repaints once, not once for every cell.
    const TCellStore::TBatch Batch(Grid);
    // The indices swap on the way out: M[2][0] goes to grid column 0, row 2.
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R)
            Grid.SetCell(R, C, IntToStr(M[C][R]));
}

void MinDiagonalColumn(const matr &M, std::int32_t &Column)
{
    // Running holds the smallest value itself, so the answer comes from RunningCol.
    Column = LastStepOf(TTask::MinDiagonalColumn, M).RunningCol;
}
