#include "ui/working/TraceText.h"

#include "platform/core/Conversion.h"
#include "ui/working/WorkingText.h"

#include <cassert>

namespace {

const std::string StepHeading = "Шаг";
const std::string ColHeading = "Столбец";
const std::string RowHeading = "Строка";
const std::string ValueHeading = "Значение";
const std::string TestHeading = "Проверка";
const std::string OutcomeHeading = "Выполнено";
const std::string CountHeading = "Подсчитано";
const std::string LargestHeading = "Наибольший";
const std::string SmallestHeading = "Наименьший";
const std::string Yes = "да";
const std::string No = "нет";
const std::string InColumn = ", в столбце ";
const std::string RowWord = "Строка ";
const std::string SumWord = ": сумма ";
const std::string HowManyWord = ", количество ";
const std::string MeanWord = ", среднее арифметическое ";

std::string RunningHeading(TTask Task)
{
    switch (Task) {
    case TTask::MaxSecondaryDiagonal:
        return LargestHeading;
    case TTask::MinDiagonalColumn:
        return SmallestHeading;
    case TTask::CountGreater:
    case TTask::CountBelowRowMean:
    case TTask::Transpose:
        break;
    }
    return CountHeading;
}

// "5 > 4": the test the routine made on the element.
std::string TestText(const TTrace &Trace, const TTraceStep &Step)
{
    const std::string Value = IntToStr(Step.Value);
    switch (Trace.Task) {
    case TTask::CountGreater:
    case TTask::MaxSecondaryDiagonal:
        return Value + " > " + IntToStr(Step.Against);
    case TTask::CountBelowRowMean:
        return Value + " < " + MeanDecimalText(Trace.Sum, Trace.Cols);
    case TTask::MinDiagonalColumn:
    case TTask::Transpose:
        break;
    }
    return Value + " < " + IntToStr(Step.Against);
}

std::string RunningText(const TTrace &Trace, const TTraceStep &Step)
{
    if (Trace.Task == TTask::MinDiagonalColumn)
        return IntToStr(Step.Running) + InColumn + IntToStr(Step.RunningCol + 1);
    return IntToStr(Step.Running);
}

} // namespace

std::vector<std::string> TraceHeadings(const TTrace &Trace)
{
    return {StepHeading,
            ColHeading,
            RowHeading,
            ValueHeading,
            TestHeading,
            OutcomeHeading,
            RunningHeading(Trace.Task)};
}

std::vector<TTraceLine> TraceLines(const TTrace &Trace, const std::string &Answer)
{
    assert(Trace.Task != TTask::Transpose && "the transposition has no trace");
    std::vector<TTraceLine> Lines;
    Lines.reserve(Trace.Steps.size() + 2);
    if (Trace.Task == TTask::CountBelowRowMean)
        Lines.push_back(
            {TTraceLine::TKind::Mean,
             {RowWord + IntToStr(Trace.Row + 1) + SumWord + SumText(Trace.Sum) + HowManyWord +
              IntToStr(Trace.Cols) + MeanWord + MeanText(Trace.Sum, Trace.Cols)},
             -1});
    for (std::size_t I = 0; I < Trace.Steps.size(); ++I) {
        const TTraceStep &Step = Trace.Steps[I];
        Lines.push_back({TTraceLine::TKind::Step,
                         {IntToStr(static_cast<std::int32_t>(I + 1)), IntToStr(Step.Col + 1),
                          IntToStr(Step.Row + 1), IntToStr(Step.Value), TestText(Trace, Step),
                          Step.Holds ? Yes : No, RunningText(Trace, Step)},
                         static_cast<std::int32_t>(I)});
    }
    Lines.push_back({TTraceLine::TKind::Answer, {Answer}, -1});
    return Lines;
}
