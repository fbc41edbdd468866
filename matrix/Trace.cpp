#include "matrix/Trace.h"

#include "matrix/TaskRules.h"

#include <cassert>
#include <cstddef>

namespace {

// Task 0: every element in turn, column by column, each column top to bottom; the test is
// whether it is greater than x (strictly), and the count goes up where it is.
template <class TKeep>
void LoopCountGreater(const matr &M, std::int32_t X, TTrace &Record, TKeep &Keep)
{
    Record.X = X;
    std::int32_t Count = 0;
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R) {
            const bool Greater = M[C][R] > X;
            Count += Greater;
            Keep({C, R, M[C][R], X, Greater, Count, 0});
        }
}

// Task 1: the largest starts as the element of column 0 in the last row; each element of the
// secondary diagonal, from there up to the last column in row 0, replaces it when it is
// strictly larger.
template <class TKeep> void LoopMaxSecondaryDiagonal(const matr &M, TKeep &Keep)
{
    RequireNonEmptySquare("MaxSecondaryDiagonal");
    const std::int32_t N = MatrixCols;
    std::int32_t Max = M[0][N - 1];
    for (std::int32_t C = 0; C < N; ++C) {
        const std::int32_t R = N - 1 - C;
        const std::int32_t Before = Max;
        const bool Larger = M[C][R] > Max;
        if (Larger)
            Max = M[C][R];
        Keep({C, R, M[C][R], Before, Larger, Max, 0});
    }
}

// Task 2: the mean of row P first, then every element in turn, column by column, each column top
// to bottom; the test is whether it is strictly less than the mean, which is exact, since every
// 32-bit integer is a double.
template <class TKeep>
void LoopCountBelowRowMean(const matr &M, std::int32_t P, TTrace &Record, TKeep &Keep)
{
    const TRowMean RowMean = RowMeanOf(M, P);
    Record.Row = P;
    Record.Sum = RowMean.Sum;
    Record.Cols = MatrixCols;
    Record.Mean = RowMean.Mean;
    std::int32_t Count = 0;
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R) {
            const bool Below = static_cast<double>(M[C][R]) < RowMean.Mean;
            Count += Below;
            Keep({C, R, M[C][R], 0, Below, Count, 0});
        }
}

// Task 4: the smallest and its column start as the top-left element and column 0; each element
// of the main diagonal in turn replaces them when it is strictly smaller, so of equal elements
// the leftmost stays.
template <class TKeep> void LoopMinDiagonalColumn(const matr &M, TKeep &Keep)
{
    RequireNonEmptySquare("MinDiagonalColumn");
    std::int32_t Min = M[0][0];
    std::int32_t Column = 0;
    for (std::int32_t I = 0; I < MatrixCols; ++I) {
        const std::int32_t Before = Min;
        const bool Smaller = M[I][I] < Min;
        if (Smaller) {
            Min = M[I][I];
            Column = I;
        }
        Keep({I, I, M[I][I], Before, Smaller, Min, Column});
    }
}

// Runs Task's loop on M once, its inputs and its mean kept in Record, and hands Keep each step
// in turn.
template <class TKeep>
void Loop(TTask Task, const matr &M, std::int32_t Input, TTrace &Record, TKeep &&Keep)
{
    assert(HasCurrentShape(M) && "matrix out of step with its dimensions");
    Record.Task = Task;
    switch (Task) {
    case TTask::CountGreater:
        LoopCountGreater(M, Input, Record, Keep);
        return;
    case TTask::MaxSecondaryDiagonal:
        LoopMaxSecondaryDiagonal(M, Keep);
        return;
    case TTask::CountBelowRowMean:
        LoopCountBelowRowMean(M, Input, Record, Keep);
        return;
    case TTask::Transpose:
        return;
    case TTask::MinDiagonalColumn:
        LoopMinDiagonalColumn(M, Keep);
        return;
    }
    NoSuchTask();
}

} // namespace

TTrace RunTask(TTask Task, const matr &M, std::int32_t Input)
{
    TTrace Record;
    // One step an element at most.
    Record.Steps.reserve(static_cast<std::size_t>(MatrixCols) *
                         static_cast<std::size_t>(MatrixRows));
    Loop(Task, M, Input, Record,
         [&Record](const TTraceStep &Step) { Record.Steps.push_back(Step); });
    return Record;
}

TTraceStep LastStepOf(TTask Task, const matr &M, std::int32_t Input)
{
    TTrace Record;
    TTraceStep Last;
    Loop(Task, M, Input, Record, [&Last](const TTraceStep &Step) { Last = Step; });
    return Last;
}

std::int32_t AnswerOf(const TTrace &Trace)
{
    return Trace.Steps.empty() ? 0 : Trace.Steps.back().Running;
}

std::int32_t AnswerColumnOf(const TTrace &Trace)
{
    return Trace.Steps.empty() ? 0 : Trace.Steps.back().RunningCol;
}
