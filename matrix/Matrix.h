#pragma once

#include "platform/core/CellStore.h"
#include "platform/core/Exceptions.h"

#include <cstdint>
#include <vector>

// The matrix: columns first, then rows, both from 0. Element [c][r] is the grid cell in
// column c, row r.
using matr = std::vector<std::vector<std::int32_t>>;

// The one matrix the program works on and its dimensions. Only the Create action writes the
// dimensions; every routine below takes its bounds from them, not from the matrix or the grid.
extern std::int32_t MatrixCols;
extern std::int32_t MatrixRows;
extern matr Matrix;

// A task asked of a matrix that cannot answer it: no diagonal, or a row that does not exist.
// The window refuses such requests itself; this keeps the routines from ever reading outside
// the matrix.
class EMatrixError : public Exception
{
public:
    using Exception::Exception;
};

// A cell text that is not an integer: the conversion's own error, with the cell it came from, so
// the window can show the user which cell to fix.
class ECellConvertError : public EConvertError
{
public:
    ECellConvertError(const EConvertError &Error, std::int32_t Col, std::int32_t Row)
        : EConvertError(Error), Col(Col), Row(Row)
    {
    }

    std::int32_t Col;
    std::int32_t Row;
};

// Back to the state the program starts in: no columns, no rows, an empty matrix. Tests start
// from here.
void ResetMatrixState();

// Gives M MatrixCols columns of MatrixRows elements. Existing elements keep their values and new
// ones are 0; storage is reused when the size does not change.
void ResizeMatrix(matr &M);

// Writes every element of M from the grid's cell texts, column by column, each column top to
// bottom. An empty cell reads as 0; any other text goes through StrToInt. The first text that
// fails ends the reading with its EConvertError (an ECellConvertError naming the cell): elements
// before it keep their new values, the later ones are left as they were. Cells outside the
// MatrixCols x MatrixRows area are not read.
void GridToMatrix(const TCellStore &Grid, matr &M);

// Each task routine below runs its task's loop (the one RunTask records, matrix/Trace.h) and
// reads its result from the last step, as AnswerOf reads it from a record.

// Task 0. [out] Count: the elements greater than X.
void CountGreater(const matr &M, std::int32_t X, std::int32_t &Count);

// Task 1, square matrix. [out] Max: the largest element of the secondary diagonal, which runs
// from column 0 in the last row to the last column in row 0. Raises EMatrixError when the
// matrix is not square or has no elements.
void MaxSecondaryDiagonal(const matr &M, std::int32_t &Max);

// Task 2. [out] Count: the elements of the whole matrix strictly less than the mean of row P
// (from 0). The row's sum is exact; the mean is its extended-precision quotient by MatrixCols,
// rounded to double, so with no columns it raises EInvalidOp, whatever P is. With columns, raises
// EMatrixError when P is not a row of the matrix.
void CountBelowRowMean(const matr &M, std::int32_t P, std::int32_t &Count);

// Task 3. Writes the decimal text of M[c][r] into grid cell (column r, row c) for every element,
// so that the grid's first MatrixRows columns and MatrixCols rows show the transposed matrix.
// Neither M nor any other cell changes.
void TransposeIntoGrid(TCellStore &Grid, const matr &M);

// Task 4, square matrix. [out] Column: the column, from 0, of the smallest main-diagonal
// element; the leftmost one on a tie. Raises EMatrixError when the matrix is not square or has no
// elements.
void MinDiagonalColumn(const matr &M, std::int32_t &Column);
