#pragma once

// What the task routines (matrix/Matrix.cpp) and the loops that record their runs
// (matrix/Trace.cpp) share: the checks that refuse a request, the mean of task 2, and the last
// step of a run. Only the matrix's own sources include this header.

#include "matrix/Matrix.h"
#include "matrix/Trace.h"

#include <cstdint>

// Whether M has MatrixCols columns of MatrixRows elements: the loops index with those, so a
// matrix of another shape is a caller's bug.
bool HasCurrentShape(const matr &M);

// Raises EMatrixError, naming Task, when the matrix is not square or has no elements.
void RequireNonEmptySquare(const char *Task);

// The mean task 2 compares with, and the sum it comes from.
struct TRowMean
{
    std::int64_t Sum = 0; // exact: no int32 count of int32 values overflows 64 bits
    double Mean = 0;      // Sum / MatrixCols in extended precision, rounded to double
};

// Sums row P of M and divides by MatrixCols. Raises EInvalidOp when there are no columns (0 / 0):
// then no element is read, whatever P is. Otherwise raises EMatrixError when P is not a row of
// the matrix.
TRowMean RowMeanOf(const matr &M, std::int32_t P);

// The last step RunTask(Task, M, Input) would record, from the same loop, without keeping the
// others: the routines read their results from it and allocate nothing. A default step where
// the run has none. Raises what RunTask raises.
TTraceStep LastStepOf(TTask Task, const matr &M, std::int32_t Input = 0);
