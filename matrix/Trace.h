#pragma once

#include "matrix/Matrix.h"
#include "matrix/Tasks.h"

#include <cstdint>
#include <vector>

// The record of one run of a task's loop, as a student writes a trace table by hand: one step
// per element the loop visits, in the loop's own order, with the test made on it and where the
// loop stands afterwards. A task's loop runs once, in RunTask; everything else reads the record:
// the routines' results (matrix/Matrix.h), the marks and the lists of the working
// (matrix/Working.h), the working's words and the trace table's lines (ui/working), and what a
// student's steps are checked against.
//
// What the record guarantees:
// - Steps come in the loop's order, which is also column by column, each column top to bottom:
//   every element for tasks 0 and 2; the secondary diagonal from column 0 in the last row
//   (task 1); the main diagonal from the top-left cell (task 4). No cell comes twice.
// - The last step's Running (and RunningCol for task 4) is the routine's result: AnswerOf and
//   AnswerColumnOf below.
// - Tasks 1, 2 and 4 have at least one step; task 0 has none on an empty matrix.
// - The transposition has no loop to trace: its record has no steps.

// One element visited.
struct TTraceStep
{
    std::int32_t Col = 0; // from 0
    std::int32_t Row = 0; // from 0
    std::int32_t Value = 0;
    // What the element was compared with: x (task 0), the largest so far (task 1), the smallest
    // so far (task 4). Task 2 compares every element with the record's Mean; 0 here.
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

// Runs Task's loop once on M (of MatrixCols x MatrixRows elements) and returns its record.
// Input is x for task 0 and the row P, from 0, for task 2; the other tasks ignore it. Raises
// what the task's routine raises, for the same inputs: EMatrixError for tasks 1 and 4 on a
// matrix that is empty or not square and for task 2 on a row outside the matrix, EInvalidOp for
// task 2 with no columns.
TTrace RunTask(TTask Task, const matr &M, std::int32_t Input = 0);

// The answer the record ends with: the last step's running value, that is the count (tasks 0
// and 2; 0 with no steps), the largest element (task 1), the smallest (task 4); 0 for the
// transposition.
std::int32_t AnswerOf(const TTrace &Trace);

// Task 4: the answer's column, from 0 (the last step's RunningCol); 0 for the other tasks.
std::int32_t AnswerColumnOf(const TTrace &Trace);
