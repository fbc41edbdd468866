#pragma once

// The rule of each task, written once. The task routines count or pick with these; the working
// (matrix/Working.h) collects the cells they visit, so what the window marks is what the routine
// counted. Only the matrix's own sources include this header.
//
// Every visitor takes its bounds from MatrixCols and MatrixRows and calls Visit(Col, Row); none
// allocates.

#include "matrix/Matrix.h"

#include <cstdint>

// Task 0: every element of M greater than X, column by column, each column top to bottom.
template <class TVisit> void ForEachGreater(const matr &M, std::int32_t X, TVisit &&Visit)
{
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R)
            if (M[C][R] > X)
                Visit(C, R);
}

// Task 1: the secondary diagonal of a square matrix, from column 0 in the last row to the last
// column in row 0.
template <class TVisit> void ForEachOnSecondaryDiagonal(TVisit &&Visit)
{
    const std::int32_t N = MatrixCols;
    for (std::int32_t I = 0; I < N; ++I)
        Visit(I, N - 1 - I);
}

// Task 2: the cells of row P, left to right.
template <class TVisit> void ForEachInRow(std::int32_t P, TVisit &&Visit)
{
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        Visit(C, P);
}

// The mean task 2 compares with, and the sum it comes from.
struct TRowMean
{
    std::int64_t Sum = 0; // exact: no int32 count of int32 values overflows 64 bits
    double Mean = 0;      // Sum / MatrixCols in extended precision, rounded to double
};

// Sums row P of M and divides by MatrixCols. Raises EMatrixError when P is not a row of the
// matrix, and EInvalidOp when there are no columns (0 / 0).
TRowMean RowMeanOf(const matr &M, std::int32_t P);

// Task 2: every element of M strictly less than Mean, column by column, each column top to
// bottom. The comparison is exact: every 32-bit integer is a double.
template <class TVisit> void ForEachBelow(const matr &M, double Mean, TVisit &&Visit)
{
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R)
            if (static_cast<double>(M[C][R]) < Mean)
                Visit(C, R);
}

// Task 4: the main diagonal of a square matrix, from the top-left cell to the bottom-right one.
template <class TVisit> void ForEachOnMainDiagonal(TVisit &&Visit)
{
    for (std::int32_t I = 0; I < MatrixCols; ++I)
        Visit(I, I);
}
