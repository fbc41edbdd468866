#include "matrix/Working.h"

#include <algorithm>
#include <utility>

namespace {

// Visit(Step, Marks) for each step that marks its cell, in the steps' order. The task is asked
// once, not at every step.
template <class TVisit> void ForEachMarked(const TTrace &Trace, TVisit &&Visit)
{
    const auto Each = [&Trace, &Visit](auto MarksOfStep) {
        for (const TTraceStep &Step : Trace.Steps)
            if (const TMarks Marks = MarksOfStep(Step); Marks != TMarks{})
                Visit(Step, Marks);
    };
    switch (Trace.Task) {
    case TTask::CountGreater:
        Each([](const TTraceStep &Step) { return TMarks{.Counted = Step.Holds}; });
        return;
    case TTask::MaxSecondaryDiagonal:
        Each([Max = AnswerOf(Trace)](const TTraceStep &Step) {
            return TMarks{.InLine = true, .Found = Step.Value == Max};
        });
        return;
    case TTask::CountBelowRowMean:
        Each([Row = Trace.Row](const TTraceStep &Step) {
            return TMarks{.InLine = Step.Row == Row, .Counted = Step.Holds};
        });
        return;
    case TTask::Transpose:
        return;
    case TTask::MinDiagonalColumn:
        Each([Column = AnswerColumnOf(Trace)](const TTraceStep &Step) {
            return TMarks{.InLine = true, .Found = Step.Col == Column};
        });
        return;
    }
    NoSuchTask();
}

// The elements of the steps whose marks Picked chooses.
template <class TPicked> std::vector<TElement> ElementsOf(const TTrace &Trace, TPicked Picked)
{
    // One allocation, not a vector grown step by step.
    std::vector<TElement> Result;
    Result.reserve(Trace.Steps.size());
    ForEachMarked(Trace, [&Result, &Picked](const TTraceStep &Step, const TMarks &Marks) {
        if (Picked(Marks))
            Result.push_back({Step.Col, Step.Row, Step.Value});
    });
    return Result;
}

} // namespace

std::vector<TCellMark> MarksOf(const TTrace &Trace)
{
    // The steps already come column by column and visit no cell twice.
    std::vector<TCellMark> Result;
    Result.reserve(Trace.Steps.size());
    ForEachMarked(Trace, [&Result](const TTraceStep &Step, const TMarks &Marks) {
        Result.push_back({Step.Col, Step.Row, Marks});
    });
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
