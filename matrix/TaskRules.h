#pragma once

// The rule of each task, written once. The task routines count or pick with these; the working
// (matrix/Working.h) collects the cells they visit, so what the window marks is what the routine
// counted; the trace (matrix/Trace.h) records every step of the same loops. Only the matrix's own
// sources include this header.
//
// Every loop takes its bounds from MatrixCols and MatrixRows and calls its visitor with the
// column and row of each element it visits, in the routine's order; none allocates. A "step"
// visitor hears about every element visited and the outcome of the task's test on it; a plain
// visitor only about the elements the test picks.

#include "matrix/Matrix.h"

#include <cstdint>

// Task 0, every element of M in turn, column by column, each column top to bottom: Step(Col, Row,
// Greater), where Greater says whether the element is greater than X (strictly).
template <class TStep> void StepsOfCountGreater(const matr &M, std::int32_t X, TStep &&Step)
{
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R)
            Step(C, R, M[C][R] > X);
}

// Task 0: every element of M greater than X, in the same order.
template <class TVisit> void ForEachGreater(const matr &M, std::int32_t X, TVisit &&Visit)
{
    StepsOfCountGreater(M, X, [&Visit](std::int32_t C, std::int32_t R, bool Greater) {
        if (Greater)
            Visit(C, R);
    });
}

// Task 1: the secondary diagonal of a square matrix, from column 0 in the last row to the last
// column in row 0.
template <class TVisit> void ForEachOnSecondaryDiagonal(TVisit &&Visit)
{
    const std::int32_t N = MatrixCols;
    for (std::int32_t I = 0; I < N; ++I)
        Visit(I, N - 1 - I);
}

// Task 1 on a square matrix with at least one element. [out] Max: starts as the element of
// column 0 in the last row; each element of the secondary diagonal in turn replaces it when it is
// strictly larger. Step(Col, Row, Larger) follows each element, with Max already updated.
template <class TStep>
void StepsOfSecondaryDiagonalMax(const matr &M, std::int32_t &Max, TStep &&Step)
{
    Max = M[0][MatrixCols - 1];
    ForEachOnSecondaryDiagonal([&](std::int32_t C, std::int32_t R) {
        const bool Larger = M[C][R] > Max;
        if (Larger)
            Max = M[C][R];
        Step(C, R, Larger);
    });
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

// Sums row P of M and divides by MatrixCols. Raises EInvalidOp when there are no columns (0 / 0):
// then no element is read, whatever P is. Otherwise raises EMatrixError when P is not a row of
// the matrix.
TRowMean RowMeanOf(const matr &M, std::int32_t P);

// Task 2, every element of M in turn, column by column, each column top to bottom: Step(Col, Row,
// Below), where Below says whether the element is strictly less than Mean. The comparison is
// exact: every 32-bit integer is a double.
template <class TStep> void StepsOfCountBelow(const matr &M, double Mean, TStep &&Step)
{
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R)
            Step(C, R, static_cast<double>(M[C][R]) < Mean);
}

// Task 2: every element of M strictly less than Mean, in the same order.
template <class TVisit> void ForEachBelow(const matr &M, double Mean, TVisit &&Visit)
{
    StepsOfCountBelow(M, Mean, [&Visit](std::int32_t C, std::int32_t R, bool Below) {
        if (Below)
            Visit(C, R);
    });
}

// Task 4: the main diagonal of a square matrix, from the top-left cell to the bottom-right one.
template <class TVisit> void ForEachOnMainDiagonal(TVisit &&Visit)
{
    for (std::int32_t I = 0; I < MatrixCols; ++I)
        Visit(I, I);
}

// Task 4 on a square matrix with at least one element. [out] Best, Column: start as the top-left
// element and column 0; each element of the main diagonal in turn replaces them when it is
// strictly smaller, so of equal elements the leftmost stays. Step(Col, Row, Smaller) follows each
// element, with Best and Column already updated.
template <class TStep>
void StepsOfMainDiagonalMin(const matr &M, std::int32_t &Best, std::int32_t &Column, TStep &&Step)
{
    Best = M[0][0];
    Column = 0;
    ForEachOnMainDiagonal([&](std::int32_t C, std::int32_t R) {
        const bool Smaller = M[C][R] < Best;
        if (Smaller) {
            Best = M[C][R];
            Column = C;
        }
        Step(C, R, Smaller);
    });
}
