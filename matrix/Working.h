#pragma once

#include "matrix/Matrix.h"
#include "matrix/Tasks.h"

#include <cstdint>
#include <variant>
#include <vector>

// The working behind a task's answer: which cells it came from and the numbers that lead to it,
// as plain data for the window to draw and to put into words. It is computed from the same matrix
// with the same rules as the task routines (matrix/TaskRules.h), and its answer is the routine's
// own result. The transposition has no working: it answers with the grid itself.

// How a cell took part in an answer. The marks combine: an element of the chosen row can also be
// counted, a diagonal cell can also be the one found.
struct TMarks
{
    // On the line the answer was read from: the secondary diagonal (task 1), the chosen row
    // (task 2), the main diagonal (task 4).
    bool InLine = false;
    // Counted in the answer: greater than x (task 0), less than the row's mean (task 2).
    bool Counted = false;
    // The answer itself, the strongest mark: every cell holding the maximum (task 1), the
    // leftmost smallest element (task 4).
    bool Found = false;

    bool operator==(const TMarks &) const = default;
};

// A marked cell: column and row from 0, and its marks (at least one of them set).
struct TCellMark
{
    std::int32_t Col = 0;
    std::int32_t Row = 0;
    TMarks Marks;

    bool operator==(const TCellMark &) const = default;
};

// An element named in the working: column and row from 0, and its value.
struct TElement
{
    std::int32_t Col = 0;
    std::int32_t Row = 0;
    std::int32_t Value = 0;

    bool operator==(const TElement &) const = default;
};

// Task 0. Marks: Counted on every element greater than X.
struct TCountGreaterWorking
{
    std::int32_t X = 0;
    std::vector<TElement> Counted; // column by column, each column top to bottom
    std::int32_t Count = 0;        // CountGreater's result: the size of Counted
};

// Task 1. Marks: InLine on the diagonal, and Found as well on every diagonal cell holding Max.
struct TMaxSecondaryDiagonalWorking
{
    std::vector<TElement> Diagonal; // from column 0 in the last row to the last column in row 0
    std::int32_t Max = 0;           // MaxSecondaryDiagonal's result
};

// Task 2. Marks: InLine on row Row, Counted on every element less than Mean, both where both.
struct TCountBelowRowMeanWorking
{
    std::int32_t Row = 0;              // the row, from 0
    std::vector<TElement> RowElements; // left to right
    std::int64_t Sum = 0;              // of RowElements, exact
    std::int32_t Cols = 0;             // what the sum is divided by: MatrixCols
    double Mean = 0;                   // Sum / Cols as the routine works it out
    std::vector<TElement> Counted;     // the whole matrix, column by column
    std::int32_t Count = 0;            // CountBelowRowMean's result: the size of Counted
};

// Task 4. Marks: InLine on the diagonal, and Found as well on the one cell found.
struct TMinDiagonalColumnWorking
{
    std::vector<TElement> Diagonal; // from the top-left cell to the bottom-right one
    std::int32_t Column = 0;        // MinDiagonalColumn's result, from 0
    std::int32_t Min = 0;           // the element there
};

struct TWorking
{
    // Every marked cell once, column by column, each column top to bottom. Cells not listed
    // have no mark.
    std::vector<TCellMark> Marks;
    std::variant<TCountGreaterWorking, TMaxSecondaryDiagonalWorking, TCountBelowRowMeanWorking,
                 TMinDiagonalColumnWorking>
        Numbers;
};

// The task whose working this is.
TTask TaskOf(const TWorking &Working);

// The marks of one cell; none for a cell the working does not list.
TMarks MarksAt(const TWorking &Working, std::int32_t Col, std::int32_t Row);

// Each of these runs its task's routine on M and works out how it got there. The inputs are the
// routine's, and so are the errors, raised for the same inputs before anything is written.
// [out] Working: replaced only when the routine succeeds.
void CountGreaterWorking(const matr &M, std::int32_t X, TWorking &Working);
void MaxSecondaryDiagonalWorking(const matr &M, TWorking &Working);
void CountBelowRowMeanWorking(const matr &M, std::int32_t P, TWorking &Working);
void MinDiagonalColumnWorking(const matr &M, TWorking &Working);
