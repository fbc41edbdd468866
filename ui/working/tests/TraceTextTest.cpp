// The lines of the trace table in words, for matrices small enough to write the table out.

#include "ui/working/TraceText.h"

#include "ValueMatrixFixture.h"
#include "matrix/Matrix.h"
#include "matrix/Trace.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TTexts = std::vector<std::string>;

// Runs each task on a tiny matrix and compares the table that TraceLines makes from the trace with
// one written out by hand. The trace supplies the steps and the caller supplies the answer's text,
// which becomes the last line. Tests of the visible table go through Texts, while line kinds, step
// indexes and spoken words are read from the lines directly. Matrix is global, so a trace must be
// taken after Use has filled it, and the fixture resets it around each test.
class TraceTextTest : public TValueMatrixFixture
{
protected:
    // Every line's texts, a line that runs across the table as its one text.
    static std::vector<TTexts> Texts(const TTrace &Trace, const std::string &Answer)
    {
        // Keeps the visible texts alone, so that a whole table can be compared at once; a change
        // in Kind, Step or Spoken goes unnoticed here.
        std::vector<TTexts> Result;
        for (const TTraceLine &Line : TraceLines(Trace, Answer))
            Result.push_back(Line.Texts);
        return Result;
    }
};

TEST_F(TraceTextTest, CountGreaterComparesEveryElementWithX)
{
    // Elements are visited column by column, so the steps meet 5, -1, 4 and 4. Both fours equal X,
    // and as the comparison is strict the count stays at 1.
    Use({{5, 4}, {-1, 4}});
    TTrace Trace;
    Trace = RunTask(TTask::CountGreater, Matrix, 4);
    EXPECT_EQ(TraceHeadings(Trace), (TTexts{"Шаг", "Столбец", "Строка", "Значение", "Проверка",
                                            "Выполнено", "Подсчитано"}));
    const std::vector<TTexts> Expected = {
        {"1", "1", "1", "5", "5 > 4", "да", "1"},
        {"2", "1", "2", "-1", "-1 > 4", "нет", "1"},
        {"3", "2", "1", "4", "4 > 4", "нет", "1"},
        {"4", "2", "2", "4", "4 > 4", "нет", "1"},
        {"Матрица содержит 1 элементов больших введенному с формы"},
    };
    EXPECT_EQ(Texts(Trace, "Матрица содержит 1 элементов больших введенному с формы"), Expected);
}

TEST_F(TraceTextTest, MaxSecondaryDiagonalComparesWithTheLargestSoFar)
{
    Use({{0, 0, 7}, {0, 7, 0}, {5, 0, 0}});
    TTrace Trace;
    Trace = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
    EXPECT_EQ(TraceHeadings(Trace).back(), "Наибольший");
    // The largest starts as the first element, so step 1 compares 5 with itself and says "нет",
    // though 5 is already the value in the last column.
    const std::vector<TTexts> Expected = {
        {"1", "1", "3", "5", "5 > 5", "нет", "5"},
        {"2", "2", "2", "7", "7 > 5", "да", "7"},
        {"3", "3", "1", "7", "7 > 7", "нет", "7"},
        {"Максимальный элемент на побочной диагонали это 7"},
    };
    EXPECT_EQ(Texts(Trace, "Максимальный элемент на побочной диагонали это 7"), Expected);
}

TEST_F(TraceTextTest, CountBelowRowMeanStartsWithTheMeanAsTheTooltipWritesIt)
{
    // The smallest 32-bit value is written as a difference because the literal 2147483648 doesn't
    // fit an int. It checks that the sign and all ten digits reach the table.
    Use({{3, 2, 2}, {0, 9, -2147483647 - 1}});
    TTrace Trace;
    Trace = RunTask(TTask::CountBelowRowMean, Matrix, 0);
    EXPECT_EQ(TraceHeadings(Trace).back(), "Подсчитано");
    // The line break belongs to the answer and must stay in the visible text, unlike in the spoken
    // one.
    const std::string Answer =
        "Матрица содержит 4 элементов меньших\nсреднего арифметического выбранной строки";
    // The mean of row 1 is 7 / 3, and elements of both rows are compared with it. The checks show
    // it in the rounded form, "2,33", just as the first line does.
    const std::vector<TTexts> Expected = {
        {"Строка 1: сумма 7, количество 3, среднее арифметическое 7 / 3 ≈ 2,33"},
        {"1", "1", "1", "3", "3 < 2,33", "нет", "0"},
        {"2", "1", "2", "0", "0 < 2,33", "да", "1"},
        {"3", "2", "1", "2", "2 < 2,33", "да", "2"},
        {"4", "2", "2", "9", "9 < 2,33", "нет", "2"},
        {"5", "3", "1", "2", "2 < 2,33", "да", "3"},
        {"6", "3", "2", "-2147483648", "-2147483648 < 2,33", "да", "4"},
        {Answer},
    };
    EXPECT_EQ(Texts(Trace, Answer), Expected);
    const std::vector<TTraceLine> Lines = TraceLines(Trace, Answer);
    EXPECT_EQ(Lines.front().Kind, TTraceLine::TKind::Mean);
    // Step is an index from 0, and -1 marks a line that stands for no step. The mean's line comes
    // first, so Lines[6] has Step 5 while its text shows number 6.
    EXPECT_EQ(Lines.front().Step, -1);
    EXPECT_EQ(Lines[1].Kind, TTraceLine::TKind::Step);
    EXPECT_EQ(Lines[1].Step, 0);
    EXPECT_EQ(Lines[6].Step, 5);
    EXPECT_EQ(Lines.back().Kind, TTraceLine::TKind::Answer);
    EXPECT_EQ(Lines.back().Step, -1);

    // An exact mean is written without "≈", and a whole one without decimals.
    Trace = RunTask(TTask::CountBelowRowMean, Matrix, 1);
    // The sum is 0 + 9 - 2147483648 = -2147483639. A third of it ends in ,666…, which is rounded
    // away from zero to ,67.
    EXPECT_EQ(TraceLines(Trace, Answer).front().Texts,
              TTexts{"Строка 2: сумма -2147483639, количество 3, среднее арифметическое "
                     "-2147483639 / 3 ≈ -715827879,67"});
    Use({{1, 2}, {6, 0}});
    Trace = RunTask(TTask::CountBelowRowMean, Matrix, 0);
    EXPECT_EQ(TraceLines(Trace, Answer)[0].Texts,
              TTexts{"Строка 1: сумма 3, количество 2, среднее арифметическое 3 / 2 = 1,5"});
    EXPECT_EQ(TraceLines(Trace, Answer)[1].Texts[4], "1 < 1,5");
    Trace = RunTask(TTask::CountBelowRowMean, Matrix, 1);
    // Row 2 holds 6 and 0, so the mean is a whole 3 and the check has no decimals.
    EXPECT_EQ(TraceLines(Trace, Answer)[1].Texts[4], "1 < 3");
}

TEST_F(TraceTextTest, MinDiagonalColumnNamesTheColumnOfTheSmallestSoFar)
{
    // The smallest value occurs twice on the main diagonal. Step 3 finds 2 < 2 false, so the first
    // of the two keeps its column, 2.
    Use({{5, 0, 0}, {0, 2, 0}, {0, 0, 2}});
    TTrace Trace;
    Trace = RunTask(TTask::MinDiagonalColumn, Matrix);
    EXPECT_EQ(TraceHeadings(Trace).back(), "Наименьший");
    const std::vector<TTexts> Expected = {
        {"1", "1", "1", "5", "5 < 5", "нет", "5, в столбце 1"},
        {"2", "2", "2", "2", "2 < 5", "да", "2, в столбце 2"},
        {"3", "3", "3", "2", "2 < 2", "нет", "2, в столбце 2"},
        {"Минимальный элемент главной диагонали находится в 2 столбце"},
    };
    EXPECT_EQ(Texts(Trace, "Минимальный элемент главной диагонали находится в 2 столбце"),
              Expected);
    // What a screen reader says of each cell: what its number is.
    const std::vector<TTraceLine> Lines = TraceLines(Trace, "answer");
    // The spoken check already includes its outcome, "2 < 5: да", so the cell makes sense when
    // heard alone. This task has no mean line, so index 1 is step 2.
    EXPECT_EQ(Lines[1].Spoken, (TTexts{"шаг 2", "столбец 2", "строка 2", "значение 2", "2 < 5: да",
                                       "выполнено: да", "наименьший 2, в столбце 2"}));
    EXPECT_EQ(Lines.back().Spoken, TTexts{"answer"});
}

TEST_F(TraceTextTest, EachCellSaysWhatItsNumberIs)
{
    // Row 1 has the mean 4 / 2 = 2. The 2 below the 3 equals it, so step 2 counts nothing, and
    // only the 1 is less.
    Use({{3, 1}, {2, 8}});
    TTrace Trace;
    Trace = RunTask(TTask::CountBelowRowMean, Matrix, 0);
    const std::vector<TTraceLine> Lines =
        TraceLines(Trace, "Матрица содержит 1 элементов меньших\nсреднего арифметического");
    // The mean's line and the answer's are said on one line each.
    EXPECT_EQ(Lines.front().Spoken, TTexts{Lines.front().Texts.front()});
    EXPECT_EQ(Lines.back().Spoken,
              TTexts{"Матрица содержит 1 элементов меньших среднего арифметического"});
    EXPECT_EQ(Lines[2].Spoken, (TTexts{"шаг 2", "столбец 1", "строка 2", "значение 2", "2 < 2: нет",
                                       "выполнено: нет", "подсчитано 0"}));
    Trace = RunTask(TTask::CountGreater, Matrix, 2);
    // Counting against X puts no mean line in front, so index 0 is already the first step.
    EXPECT_EQ(TraceLines(Trace, "")[0].Spoken,
              (TTexts{"шаг 1", "столбец 1", "строка 1", "значение 3", "3 > 2: да", "выполнено: да",
                      "подсчитано 1"}));
    Trace = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
    // The secondary diagonal holds 2 and then 1, so the largest is still 2 after the second step.
    EXPECT_EQ(TraceLines(Trace, "")[1].Spoken.back(), "наибольший 2");
}

TEST_F(TraceTextTest, OneElement)
{
    // With one element the only comparison is of the smallest 32-bit value with itself. The
    // outcome is "нет", yet column 1 is still named, because the first element is the starting
    // smallest.
    Use({{-2147483647 - 1}});
    TTrace Trace;
    Trace = RunTask(TTask::MinDiagonalColumn, Matrix);
    const std::vector<TTexts> Expected = {
        {"1", "1", "1", "-2147483648", "-2147483648 < -2147483648", "нет",
         "-2147483648, в столбце 1"},
        {"answer"},
    };
    EXPECT_EQ(Texts(Trace, "answer"), Expected);
}

} // namespace
