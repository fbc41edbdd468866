#pragma once

#include "matrix/Matrix.h"
#include "matrix/Tasks.h"

#include <cstdint>
#include <vector>

struct TWorking;

// A trace table of a task's loop, as a student writes one by hand: one step per element the
// routine visits, in the routine's own order, with the test made on it and where the loop stands
// afterwards. It is recorded from the same loops as the routines run (matrix/TaskRules.h), so the
// last step's running value is the routine's result. The transposition has no trace.

// One element visited.
struct TTraceStep
{
    std::int32_t Col = 0; // from 0
    std::int32_t Row = 0; // from 0
    std::int32_t Value = 0;
    // What the element was compared with: x (task 0), the largest so far (task 1), the smallest
    // so far (task 4). Task 2 compares every element with the trace's Mean.
    std::int32_t Against = 0;
    // The test's outcome: greater than x (task 0), larger than the largest so far (task 1), less
    // than the mean (task 2), smaller than the smallest so far (task 4).
    bool Holds = false;
    // After the step: the count so far (tasks 0 and 2), the largest so far (task 1), the smallest
    // so far (task 4).
    std::int32_t Running = 0;
    // Task 4: the column of the smallest so far, from 0; 0 for the other tasks.
    std::int32_t RunningCol = 0;

    bool operator==(const TTraceStep &) const = default;
};

struct TTrace
{
    TTask Task = TTask::CountGreater;
    std::int32_t X = 0; // task 0: the number the elements are compared with
    // Task 2: the row whose mean the elements are compared with (from 0), its sum, what the sum
    // is divided by (MatrixCols) and the mean as the routine works it out.
    std::int32_t Row = 0;
    std::int64_t Sum = 0;
    std::int32_t Cols = 0;
    double Mean = 0;
    std::vector<TTraceStep> Steps;
};

// Each of these records its task's loop on M. The inputs are the routine's, and so are the
// errors, raised for the same inputs before anything is written.
// [out] Trace: replaced only when the routine succeeds.
void CountGreaterTrace(const matr &M, std::int32_t X, TTrace &Trace);
void MaxSecondaryDiagonalTrace(const matr &M, TTrace &Trace);
void CountBelowRowMeanTrace(const matr &M, std::int32_t P, TTrace &Trace);
void MinDiagonalColumnTrace(const matr &M, TTrace &Trace);

// The trace of the answer whose working this is, with the working's own inputs (x, the row).
// [out] Trace: replaced only when the routine succeeds.
void TraceOf(const matr &M, const TWorking &Working, TTrace &Trace);
