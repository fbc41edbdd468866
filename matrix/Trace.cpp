/*
 * Records how a task's loop runs, one step per visited element. Each recording function first
 * calls the ordinary routine, so its errors come before the caller's trace changes, then runs the
 * same loop from TaskRules.h with a lambda that appends a step. The steps go into a local TTrace
 * that is moved to the caller last. TraceOf chooses the function from the alternative held by a
 * working.
 */
#include "matrix/Trace.h"

#include "matrix/TaskRules.h"
#include "matrix/Working.h"

#include <type_traits>
#include <utility>
#include <variant>

void CountGreaterTrace(const matr &M, std::int32_t X, TTrace &Trace)
{
    std::int32_t Count = 0;
    CountGreater(M, X, Count);
    TTrace Result;
    Result.Task = TTask::CountGreater;
    Result.X = X;
    Result.Steps.reserve(static_cast<std::size_t>(MatrixCols) *
                         static_cast<std::size_t>(MatrixRows));
    std::int32_t SoFar = 0;
    StepsOfCountGreater(M, X, [&](std::int32_t C, std::int32_t R, bool Greater) {
        // A bool adds 0 or 1. With X = 3 and the elements 5, 1, 4 the running count goes 1, 1, 2.
        SoFar += Greater;
        Result.Steps.push_back({C, R, M[C][R], X, Greater, SoFar, 0});
    });
    Trace = std::move(Result);
}

void MaxSecondaryDiagonalTrace(const matr &M, TTrace &Trace)
{
    std::int32_t Max = 0;
    // Must come first: it raises EMatrixError when there is no diagonal, so M[0][MatrixCols - 1]
    // below is read only where it exists.
    MaxSecondaryDiagonal(M, Max);
    TTrace Result;
    Result.Task = TTask::MaxSecondaryDiagonal;
    Result.Steps.reserve(static_cast<std::size_t>(MatrixCols));
    std::int32_t SoFar = 0;
    std::int32_t Before = M[0][MatrixCols - 1];
    StepsOfSecondaryDiagonalMax(M, SoFar, [&](std::int32_t C, std::int32_t R, bool Larger) {
        Result.Steps.push_back({C, R, M[C][R], Before, Larger, SoFar, 0});
        // The rule updates SoFar before it calls this lambda, so the value compared with has to be
        // kept from the previous step. A diagonal of 1, 3, 2 gives Against 1, 1, 3 and Running 1,
        // 3, 3.
        Before = SoFar;
    });
    Trace = std::move(Result);
}

void CountBelowRowMeanTrace(const matr &M, std::int32_t P, TTrace &Trace)
{
    std::int32_t Count = 0;
    CountBelowRowMean(M, P, Count);
    const TRowMean RowMean = RowMeanOf(M, P);
    TTrace Result;
    Result.Task = TTask::CountBelowRowMean;
    Result.Row = P;
    Result.Sum = RowMean.Sum;
    Result.Cols = MatrixCols;
    Result.Mean = RowMean.Mean;
    Result.Steps.reserve(static_cast<std::size_t>(MatrixCols) *
                         static_cast<std::size_t>(MatrixRows));
    std::int32_t SoFar = 0;
    StepsOfCountBelow(M, RowMean.Mean, [&](std::int32_t C, std::int32_t R, bool Below) {
        SoFar += Below;
        // Against stays 0 because the mean is a double and may have a fraction; it is stored once,
        // in Result.Mean.
        Result.Steps.push_back({C, R, M[C][R], 0, Below, SoFar, 0});
    });
    Trace = std::move(Result);
}

void MinDiagonalColumnTrace(const matr &M, TTrace &Trace)
{
    std::int32_t Column = 0;
    MinDiagonalColumn(M, Column);
    TTrace Result;
    Result.Task = TTask::MinDiagonalColumn;
    Result.Steps.reserve(static_cast<std::size_t>(MatrixCols));
    std::int32_t Best = 0;
    std::int32_t BestColumn = 0;
    // The same start as the rule's, so the first step compares the element with itself and does
    // not hold.
    std::int32_t Before = M[0][0];
    StepsOfMainDiagonalMin(M, Best, BestColumn, [&](std::int32_t C, std::int32_t R, bool Smaller) {
        Result.Steps.push_back({C, R, M[C][R], Before, Smaller, Best, BestColumn});
        Before = Best;
    });
    Trace = std::move(Result);
}

void TraceOf(const matr &M, const TWorking &Working, TTrace &Trace)
{
    std::visit(
        [&](const auto &Numbers) {
            using TNumbers = std::decay_t<decltype(Numbers)>;
            if constexpr (std::is_same_v<TNumbers, TCountGreaterWorking>) {
                CountGreaterTrace(M, Numbers.X, Trace);
            } else if constexpr (std::is_same_v<TNumbers, TMaxSecondaryDiagonalWorking>) {
                MaxSecondaryDiagonalTrace(M, Trace);
            } else if constexpr (std::is_same_v<TNumbers, TCountBelowRowMeanWorking>) {
                CountBelowRowMeanTrace(M, Numbers.Row, Trace);
            } else {
                // A new alternative in the variant would end up in this last branch; the assertion
                // turns that into a compile error.
                static_assert(std::is_same_v<TNumbers, TMinDiagonalColumnWorking>,
                              "every working has its trace");
                MinDiagonalColumnTrace(M, Trace);
            }
        },
        Working.Numbers);
}
