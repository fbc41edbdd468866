#pragma once

#include "matrix/Trace.h"

#include <cstdint>
#include <vector>

// The working behind a task's answer, as plain data for the window to draw and to put into
// words: which cells the answer came from and the elements that lead to it. Each is a plain
// function of the task's record (matrix/Trace.h); none runs a loop of the task again. The
// transposition has no working: it answers with the grid itself.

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

// Every marked cell once, column by column, each column top to bottom; cells not listed have no
// mark. A step's cell is on the line where the step is on it (every step of tasks 1 and 4, the
// steps in row P for task 2), counted where its test holds (tasks 0 and 2), found where it holds
// the answer (task 1: every diagonal cell holding the largest; task 4: the answer's column).
std::vector<TCellMark> MarksOf(const TTrace &Trace);

// The marks of one cell of a list MarksOf made; none for a cell it does not list.
TMarks MarksAt(const std::vector<TCellMark> &Marks, std::int32_t Col, std::int32_t Row);

// The elements counted (the steps whose test holds, tasks 0 and 2), in the steps' order.
std::vector<TElement> CountedOf(const TTrace &Trace);

// The line the answer was read from (the steps on it: the diagonal of tasks 1 and 4, row P of
// task 2, left to right), in the steps' order; none for tasks 0 and 3.
std::vector<TElement> LineOf(const TTrace &Trace);
