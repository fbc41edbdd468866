/*
 * Lays a recorded run out as table rows of plain text, each text paired with what a screen reader
 * says. TraceHeadings names the columns; TraceLines adds the mean line for the row task, one line
 * per step and the answer. RunningNames ties the last column to the task, and TestText and
 * RunningText word the two cells whose form depends on it. A step's Texts and Spoken and the
 * headings follow TTraceColumn by position alone, so a column moved in one must move in all.
 */
#include "ui/working/TraceText.h"

#include "platform/core/Conversion.h"
#include "ui/working/WorkingText.h"

#include <cassert>

namespace {

constexpr char StepHeading[] = "Шаг";
constexpr char ColHeading[] = "Столбец";
constexpr char RowHeading[] = "Строка";
constexpr char ValueHeading[] = "Значение";
constexpr char TestHeading[] = "Проверка";
constexpr char OutcomeHeading[] = "Выполнено";
// The headings as a screen reader says them before a cell's text.
constexpr char StepWord[] = "шаг ";
constexpr char ColWord[] = "столбец ";
constexpr char RowOfCellWord[] = "строка ";
constexpr char ValueWord[] = "значение ";
constexpr char OutcomeWord[] = "выполнено: ";
constexpr char Yes[] = "да";
constexpr char No[] = "нет";
constexpr char InColumn[] = ", в столбце ";
constexpr char RowWord[] = "Строка ";
constexpr char SumWord[] = ": сумма ";
constexpr char HowManyWord[] = ", количество ";
constexpr char MeanWord[] = ", среднее арифметическое ";

// The last column's heading, which names the running value, and what a screen reader says of
// the column before a cell's text.
struct TRunningNames
{
    const char *Heading, *Word;
};
constexpr TRunningNames Counted = {"Подсчитано", "подсчитано "};
constexpr TRunningNames Largest = {"Наибольший", "наибольший "};
constexpr TRunningNames Smallest = {"Наименьший", "наименьший "};

const TRunningNames &RunningNames(TTask Task)
{
    switch (Task) {
    case TTask::CountGreater:
    case TTask::CountBelowRowMean:
        return Counted;
    case TTask::MaxSecondaryDiagonal:
        return Largest;
    case TTask::MinDiagonalColumn:
        return Smallest;
    case TTask::Transpose: // no trace: nothing runs
        return Counted;
    }
    NoSuchTask();
}

// A line across the table, said as one line.
std::vector<std::string> SpokenAcross(std::string Text)
{
    for (char &C : Text)
        if (C == '\n')
            C = ' ';
    return {Text};
}

// "5 > 4": the test the routine made on the element.
std::string TestText(const TTrace &Trace, const TTraceStep &Step)
{
    const std::string Value = IntToStr(Step.Value);
    switch (Trace.Task) {
    case TTask::CountGreater:
    case TTask::MaxSecondaryDiagonal:
        return Value + " > " + IntToStr(Step.Against);
    // The right side is the mean itself as a decimal: a row sum of 7 over 2 columns gives "3 <
    // 3,5".
    case TTask::CountBelowRowMean:
        return Value + " < " + MeanDecimalText(Trace.Sum, Trace.Cols);
    case TTask::MinDiagonalColumn:
        return Value + " < " + IntToStr(Step.Against);
    case TTask::Transpose: // no steps
        return {};
    }
    NoSuchTask();
}

std::string RunningText(const TTrace &Trace, const TTraceStep &Step)
{
    switch (Trace.Task) {
    case TTask::CountGreater:
    case TTask::MaxSecondaryDiagonal:
    case TTask::CountBelowRowMean:
        return IntToStr(Step.Running);
    // This text is more than a number: 3 with RunningCol 1 reads "3, в столбце 2", as columns are
    // stored from 0.
    case TTask::MinDiagonalColumn:
        return IntToStr(Step.Running) + InColumn + IntToStr(Step.RunningCol + 1);
    case TTask::Transpose: // no steps
        return {};
    }
    NoSuchTask();
}

} // namespace

std::vector<std::string> TraceHeadings(const TTrace &Trace)
{
    // RunningWord in PracticeText.cpp takes the last entry, so the running value's heading has to
    // stay at the end.
    return {StepHeading,
            ColHeading,
            RowHeading,
            ValueHeading,
            TestHeading,
            OutcomeHeading,
            RunningNames(Trace.Task).Heading};
}

std::vector<TTraceLine> TraceLines(const TTrace &Trace, const std::string &Answer)
{
    assert(Trace.Task != TTask::Transpose && "the transposition has no trace");
    std::vector<TTraceLine> Lines;
    Lines.reserve(Trace.Steps.size() + 2);
    // This line exists for one task, so a step's index in Steps may differ from its index in
    // Lines; the Step field keeps the link, with -1 for lines that have none.
    if (Trace.Task == TTask::CountBelowRowMean) {
        const std::string Mean = RowWord + IntToStr(Trace.Row + 1) + SumWord + SumText(Trace.Sum) +
                                 HowManyWord + IntToStr(Trace.Cols) + MeanWord +
                                 MeanText(Trace.Sum, Trace.Cols);
        Lines.push_back({TTraceLine::TKind::Mean, {Mean}, -1, SpokenAcross(Mean)});
    }
    for (std::size_t I = 0; I < Trace.Steps.size(); ++I) {
        const TTraceStep &Step = Trace.Steps[I];
        const std::string Number = IntToStr(static_cast<std::int32_t>(I + 1));
        const std::string Col = IntToStr(Step.Col + 1), Row = IntToStr(Step.Row + 1);
        const std::string Value = IntToStr(Step.Value), Test = TestText(Trace, Step);
        const std::string Outcome = Step.Holds ? Yes : No;
        const std::string Running = RunningText(Trace, Step);
        // A third step at Col 1 and Row 0 on the element 7 shows "3", "2", "1", "7" and is said as
        // "шаг 3", "столбец 2", "строка 1", "значение 7". The test cell is said with its outcome.
        Lines.push_back({TTraceLine::TKind::Step,
                         {Number, Col, Row, Value, Test, Outcome, Running},
                         static_cast<std::int32_t>(I),
                         {StepWord + Number, ColWord + Col, RowOfCellWord + Row, ValueWord + Value,
                          Test + ": " + Outcome, OutcomeWord + Outcome,
                          RunningNames(Trace.Task).Word + Running}});
    }
    // Added even when there are no steps, so the list is never empty. The caption keeps its line
    // ends in Texts and loses them in Spoken.
    Lines.push_back({TTraceLine::TKind::Answer, {Answer}, -1, SpokenAcross(Answer)});
    return Lines;
}
