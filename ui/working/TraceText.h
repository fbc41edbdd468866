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
};

// The lines of the table: for task 2 the mean first, then one line per step, then Answer (the
// result line's caption, taken as it is).
std::vector<TTraceLine> TraceLines(const TTrace &Trace, const std::string &Answer);
