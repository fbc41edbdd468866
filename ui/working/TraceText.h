#pragma once

#include "matrix/Trace.h"

#include <cstdint>
#include <string>
#include <vector>

// The trace of a task's loop as the lines of a table, in Russian, as plain text. Numbers are
// written as the result line and its tooltip write them (WorkingText.h); rows and columns are
// counted from 1, as people count them.

// The columns of a step line, in order.
enum class TTraceColumn : int { Step, Col, Row, Value, Test, Outcome, Running };
inline constexpr int TraceColumnCount = 7;
static_assert(static_cast<int>(TTraceColumn::Running) + 1 == TraceColumnCount,
              "TraceColumnCount counts every column, Running the last");

// The column headings, in column order; the last one names the running value of the trace's
// task.
std::vector<std::string> TraceHeadings(const TTrace &Trace);

struct TTraceLine
{
    enum class TKind {
        Mean,   // task 2, before the first step: the row's sum, their number and the mean
        Step,   // one element visited
        Answer, // the last line: the answer as the result line shows it
    };
    TKind Kind = TKind::Step;
    // A step line: one text per column, in column order. A mean or answer line: one text, meant
    // to run across the whole line.
    std::vector<std::string> Texts;
    // A step line: its index in the trace's Steps; -1 for the others.
    std::int32_t Step = -1;
    // What a screen reader says of each text, in the same order: a step's cells say what their
    // number is, in their column's heading ("столбец 2", "значение 7", "7 > 5: да",
    // "выполнено: да", "наибольший 7"); a line across the table says its text, on one line.
    std::vector<std::string> Spoken;
};

// The lines of the table: for task 2 the mean first, then one line per step, then Answer (the
// result line's caption, taken as it is).
std::vector<TTraceLine> TraceLines(const TTrace &Trace, const std::string &Answer);
