#include "matrix/Working.h"

#include <algorithm>
#include <utility>

namespace {

TMarks MarksOfStep(const TTrace &Trace, const TTraceStep &Step)
{
    switch (Trace.Task) {
    case TTask::CountGreater:
        return {.Counted = Step.Holds};
    case TTask::MaxSecondaryDiagonal:
        return {.InLine = true, .Found = Step.Value == AnswerOf(Trace)};
    case TTask::CountBelowRowMean:
        return {.InLine = Step.Row == Trace.Row, .Counted = Step.Holds};
    case TTask::Transpose:
        return {};
    case TTask::MinDiagonalColumn:
        return {.InLine = true, .Found = Step.Col == AnswerColumnOf(Trace)};
    }
    NoSuchTask();
}

// The elements of the steps whose marks Picked chooses.
template <class TPicked> std::vector<TElement> ElementsOf(const TTrace &Trace, TPicked Picked)
{
    std::vector<TElement> Result;
    for (const TTraceStep &Step : Trace.Steps)
        if (Picked(MarksOfStep(Trace, Step)))
            Result.push_back({Step.Col, Step.Row, Step.Value});
    return Result;
}

} // namespace

std::vector<TCellMark> MarksOf(const TTrace &Trace)
{
    // The steps already come column by column and visit no cell twice.
    std::vector<TCellMark> Result;
    for (const TTraceStep &Step : Trace.Steps)
        if (const TMarks Marks = MarksOfStep(Trace, Step); Marks != TMarks{})
            Result.push_back({Step.Col, Step.Row, Marks});
    return Result;
}

TMarks MarksAt(const std::vector<TCellMark> &Marks, std::int32_t Col, std::int32_t Row)
{
    const auto Place = std::lower_bound(
        Marks.begin(), Marks.end(), std::pair{Col, Row},
        [](const TCellMark &Cell, const std::pair<std::int32_t, std::int32_t> &At) {
            return std::pair{Cell.Col, Cell.Row} < At;
        });
    if (Place == Marks.end() || Place->Col != Col || Place->Row != Row)
        return {};
    return Place->Marks;
}

std::vector<TElement> CountedOf(const TTrace &Trace)
{
    return ElementsOf(Trace, [](const TMarks &Marks) { return Marks.Counted; });
}

std::vector<TElement> LineOf(const TTrace &Trace)
{
    return ElementsOf(Trace, [](const TMarks &Marks) { return Marks.InLine; });
}
