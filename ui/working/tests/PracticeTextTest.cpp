// The practice's lines, its checks of what a student types, its helps and its summary, without
// the window.

#include "ui/working/PracticeText.h"

#include "ValueMatrixFixture.h"
#include "matrix/Matrix.h"
#include "matrix/Trace.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TTexts = std::vector<std::string>;

// Feeds typed text, keys and scores to the practice functions and compares the Russian words and
// verdicts that come back. The first three tests work on hand-made fields and scores. The others
// put a small matrix into the global Matrix, run a task over it where one is needed, and turn the
// result into lines of fields, whose expected values, names, hints and reasons are then read. The
// last one drives TPracticeProgress through a sequence of tries and helps in which each reply
// depends on the calls before it. The fixture resets the shared matrix state around those tests,
// so none sees another's matrix.
class PracticeTextTest : public TValueMatrixFixture
{
};

// Fills just what the acceptance cases vary. Sum and Cols matter for a mean, because its accepted
// texts can't be told from Expected alone: 1 / 8 expects "0,125" but "0,13" passes too. Name and
// Reason stay at their defaults, so a field made here is no use for testing hints or spoken text.
TPracticeField Field(TPracticeAsk Ask, const std::string &Expected, std::int64_t Sum = 0,
                     std::int32_t Cols = 0)
{
    TPracticeField Made;
    Made.Ask = Ask;
    Made.Expected = Expected;
    Made.Sum = Sum;
    Made.Cols = Cols;
    return Made;
}

TEST(PracticeAccepts, TheRulesOfEachKindOfField)
{
    // A mean passes when it equals the exact quotient or the quotient rounded to two decimals,
    // halves going away from zero. So 1 / 8 takes "0,125" and "0,13" but not ",12", and -1 / 8
    // takes "-0,13". For 7 / 3, "2,3" is refused as too coarse, while "2,330" is the same number
    // as "2,33". With -1 / 300 the rounded value is zero, so "0,00" passes although Expected is
    // "-0".
    const struct
    {
        // Printed on a failure, as the typed text alone can be empty or differ from another case
        // only by spaces.
        const char *Name;
        TPracticeField Field;
        const char *Typed;
        bool Right;
    } Cases[] = {
        // Outcomes: the word, its first letter, or the English ones, in either case.
        {"да", Field(TPracticeAsk::Outcome, "да"), "да", true},
        {"Д", Field(TPracticeAsk::Outcome, "да"), "Д", true},
        {"ДА", Field(TPracticeAsk::Outcome, "да"), "ДА", true},
        {"y", Field(TPracticeAsk::Outcome, "да"), "y", true},
        {"Yes", Field(TPracticeAsk::Outcome, "да"), "Yes", true},
        {"нет for да", Field(TPracticeAsk::Outcome, "да"), "нет", false},
        {"Н", Field(TPracticeAsk::Outcome, "нет"), "Н", true},
        {"НЕТ", Field(TPracticeAsk::Outcome, "нет"), "НЕТ", true},
        {"no", Field(TPracticeAsk::Outcome, "нет"), "no", true},
        {"spaces around", Field(TPracticeAsk::Outcome, "нет"), "  нет ", true},
        {"anything else", Field(TPracticeAsk::Outcome, "нет"), "не", false},
        {"empty outcome", Field(TPracticeAsk::Outcome, "нет"), "", false},
        // Numbers: an optional sign and decimal digits.
        {"7", Field(TPracticeAsk::Running, "7"), "7", true},
        {"+7 and zeros", Field(TPracticeAsk::Running, "7"), "+007", true},
        {"7 with spaces", Field(TPracticeAsk::Running, "7"), " 7\t", true},
        {"-0 is 0", Field(TPracticeAsk::Count, "0"), "-0", true},
        {"8 for 7", Field(TPracticeAsk::Running, "7"), "8", false},
        {"-7 for 7", Field(TPracticeAsk::Running, "7"), "-7", false},
        {"7a", Field(TPracticeAsk::Running, "7"), "7a", false},
        {"7.0 is not an integer", Field(TPracticeAsk::Answer, "7"), "7.0", false},
        {"hexadecimal", Field(TPracticeAsk::Cell, "31"), "$1F", false},
        {"a sign alone", Field(TPracticeAsk::Cell, "0"), "-", false},
        {"the smallest integer", Field(TPracticeAsk::Cell, "-2147483648"), "-2147483648", true},
        {"a sum past 32 bits", Field(TPracticeAsk::Sum, "19327352823"), "19327352823", true},
        {"a number too long for 64 bits", Field(TPracticeAsk::Sum, "1"),
         "100000000000000000000000000001", false},
        // The mean: exactly, or to two decimals, with a comma or a point.
        {"7 / 3 to two decimals", Field(TPracticeAsk::Mean, "2,33", 7, 3), "2,33", true},
        {"with a point", Field(TPracticeAsk::Mean, "2,33", 7, 3), "2.33", true},
        {"a zero after", Field(TPracticeAsk::Mean, "2,33", 7, 3), "2,330", true},
        {"to one decimal", Field(TPracticeAsk::Mean, "2,33", 7, 3), "2,3", false},
        {"rounded wrong", Field(TPracticeAsk::Mean, "2,33", 7, 3), "2,34", false},
        {"1 / 8 exactly", Field(TPracticeAsk::Mean, "0,125", 1, 8), "0,125", true},
        {"1 / 8 rounded half up", Field(TPracticeAsk::Mean, "0,125", 1, 8), "0,13", true},
        {"1 / 8 rounded down", Field(TPracticeAsk::Mean, "0,125", 1, 8), ",12", false},
        {"-1 / 8 rounded away from zero", Field(TPracticeAsk::Mean, "-0,125", -1, 8), "-0,13",
         true},
        {"-1 / 8 without its sign", Field(TPracticeAsk::Mean, "-0,125", -1, 8), "0,13", false},
        {"10 / 4", Field(TPracticeAsk::Mean, "2,5", 10, 4), "2.50", true},
        {"a whole mean", Field(TPracticeAsk::Mean, "3", 12, 4), "3", true},
        {"-1 / 300 rounds to zero", Field(TPracticeAsk::Mean, "-0", -1, 300), "0,00", true},
        {"two separators", Field(TPracticeAsk::Mean, "2,5", 10, 4), "2,5,0", false},
        {"empty mean", Field(TPracticeAsk::Mean, "2,5", 10, 4), "", false},
    };
    // EXPECT_EQ rather than ASSERT_EQ lets the loop go on after a mismatch, so one run shows each
    // rule that broke.
    for (const auto &Case : Cases)
        EXPECT_EQ(Accepts(Case.Field, Case.Typed), Case.Right) << Case.Name;
}

TEST(PracticeOutcomeKeys, OneKeyTypesTheWholeWord)
{
    // A Russian or a Latin first letter, in either case, is turned into the full Russian word, the
    // same text that outcome fields hold in Expected.
    EXPECT_EQ(OutcomeForKey(U'д'), "да");
    EXPECT_EQ(OutcomeForKey(U'Д'), "да");
    EXPECT_EQ(OutcomeForKey(U'y'), "да");
    EXPECT_EQ(OutcomeForKey(U'Y'), "да");
    EXPECT_EQ(OutcomeForKey(U'н'), "нет");
    EXPECT_EQ(OutcomeForKey(U'Н'), "нет");
    EXPECT_EQ(OutcomeForKey(U'n'), "нет");
    EXPECT_EQ(OutcomeForKey(U'N'), "нет");
    // A key that begins neither word gives an empty text, which lets a caller tell it from a
    // choice.
    EXPECT_EQ(OutcomeForKey(U'а'), "");
    EXPECT_EQ(OutcomeForKey(U'7'), "");
}

TEST(PracticeSummary, CountsStepsAsRussianDoes)
{
    // After "из" the noun follows the last digits of the step count: 1, 21 and 81 take "шага",
    // while 6, 9 and 11 take "шагов". 11 is there because it ends in 1 and still takes the other
    // form.
    const struct
    {
        // Filled by position: steps, steps right at once, hints, whether the answer is reported,
        // and its verdict. With the fourth value false the closing "Ответ" sentence is dropped,
        // whatever the verdict is.
        TPracticeScore Score;
        const char *Text;
    } Cases[] = {
        {{9, 7, 2, true, TPracticeScore::TAnswer::Right},
         "Верно с первой попытки: 7 из 9 шагов. Подсказок: 2. Ответ: верно."},
        {{1, 1, 0, true, TPracticeScore::TAnswer::Right},
         "Верно с первой попытки: 1 из 1 шага. Подсказок: 0. Ответ: верно."},
        {{21, 0, 21, true, TPracticeScore::TAnswer::Missed},
         "Верно с первой попытки: 0 из 21 шага. Подсказок: 21. Ответ: неверно."},
        {{11, 3, 1, true, TPracticeScore::TAnswer::RightLater},
         "Верно с первой попытки: 3 из 11 шагов. Подсказок: 1. Ответ: верно с подсказкой."},
        {{81, 81, 0, true, TPracticeScore::TAnswer::Right},
         "Верно с первой попытки: 81 из 81 шага. Подсказок: 0. Ответ: верно."},
        // The transposition's table is its answer.
        {{6, 5, 1, false, TPracticeScore::TAnswer::Right},
         "Верно с первой попытки: 5 из 6 шагов. Подсказок: 1."},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(SummaryText(Case.Score), Case.Text);
}

TEST_F(PracticeTextTest, AStepAsksForItsOutcomeAndTheLargestSoFar)
{
    // The secondary diagonal is walked column by column, from the bottom left to the top right, so
    // the steps meet 5, 7 and 7.
    Use({{0, 0, 7}, {0, 7, 0}, {5, 0, 0}});
    // The caption given here isn't worked out again: it comes back as the whole text of the answer
    // line.
    const TPractice Practice = PracticeOf(RunTask(TTask::MaxSecondaryDiagonal, Matrix),
                                          "Максимальный элемент на побочной диагонали это 7");
    // Three steps and the answer. This has to be an ASSERT, since the indexing below would run
    // past the end of a shorter list.
    ASSERT_EQ(Practice.Lines.size(), 4u);
    const TPracticeLine &Second = Practice.Lines[1];
    ASSERT_EQ(Second.Fields.size(), 2u);
    EXPECT_EQ(Second.Fields[0].Expected, "да");
    EXPECT_EQ(Second.Fields[0].Name, "шаг 2, выполнено");
    // «Неверно.» only after a wrong try; the reason, for a screen reader, after the field's name.
    EXPECT_EQ(HintText(Second.Fields[0], true), "Неверно. Сравните 7 с наибольшим до этого шага.");
    EXPECT_EQ(HintText(Second.Fields[0], false), "Сравните 7 с наибольшим до этого шага.");
    EXPECT_EQ(Second.Fields[0].Reason, "7 > 5 — да, наибольший теперь 7.");
    EXPECT_EQ(SpokenReason(Second.Fields[0]), "шаг 2, выполнено: 7 > 5 — да, наибольший теперь 7.");
    EXPECT_EQ(Second.Fields[1].Expected, "7");
    EXPECT_EQ(Second.Fields[1].Name, "шаг 2, наибольший");
    // The comparison is strict, so an equal element later on the diagonal doesn't replace the
    // largest.
    EXPECT_EQ(Practice.Lines[2].Fields[0].Reason, "7 > 7 — нет, наибольший остаётся 7.");
    const TPracticeLine &Answer = Practice.Lines.back();
    EXPECT_EQ(Answer.Kind, TPracticeLine::TKind::Answer);
    EXPECT_EQ(Answer.Fields.front().Expected, "7");
    EXPECT_EQ(Answer.Whole.Texts.front(), "Максимальный элемент на побочной диагонали это 7");
}

TEST_F(PracticeTextTest, TheMeanComesFirstWithItsSumAndCount)
{
    // The task's row argument counts from 0, so 1 picks the row {3, 4}: sum 7, count 2, mean 3,5.
    Use({{1, 2}, {3, 4}});
    const TPractice Practice = PracticeOf(RunTask(TTask::CountBelowRowMean, Matrix, 1), "");
    const TPracticeLine &Mean = Practice.Lines.front();
    EXPECT_EQ(Mean.Kind, TPracticeLine::TKind::Mean);
    ASSERT_EQ(Mean.Fields.size(), 3u);
    EXPECT_EQ(Mean.Fields[0].Expected, "7");
    EXPECT_EQ(Mean.Fields[1].Expected, "2");
    EXPECT_EQ(Mean.Fields[2].Expected, "3,5");
    EXPECT_EQ(Mean.Fields[2].Reason, "Среднее арифметическое: 7 / 2 = 3,5.");
    // The field comes from PracticeOf this time, which shows that it carries what Accepts needs to
    // take a point and a spare zero.
    EXPECT_TRUE(Accepts(Mean.Fields[2], "3.50"));
    // The mean's line shifts the steps by one, so Lines[1] is the first step, on the element 1 at
    // the top left. The hint counts rows from 1 and so says row 2.
    EXPECT_EQ(HintText(Practice.Lines[1].Fields[0], true),
              "Неверно. Сравните 1 со средним арифметическим строки 2.");
}

TEST_F(PracticeTextTest, TheSmallestSoFarHasItsColumnToo)
{
    // The main diagonal holds 3 and then -4. The second step changes both the smallest value and
    // its column, and the last line asks for the column, 2, not for -4.
    Use({{3, 0}, {0, -4}});
    const TPractice Practice = PracticeOf(RunTask(TTask::MinDiagonalColumn, Matrix), "");
    const TPracticeLine &Second = Practice.Lines[1];
    ASSERT_EQ(Second.Fields.size(), 3u);
    EXPECT_EQ(Second.Fields[1].Expected, "-4");
    EXPECT_EQ(Second.Fields[2].Expected, "2");
    EXPECT_EQ(Second.Fields[2].Name, "шаг 2, столбец наименьшего");
    EXPECT_EQ(Second.Fields[0].Reason, "-4 < 3 — да, наименьший теперь -4, в столбце 2.");
    EXPECT_EQ(Practice.Lines.back().Fields.front().Expected, "2");
}

TEST_F(PracticeTextTest, AnEmptyMatrixIsAskedOnlyForItsCount)
{
    // No columns and two rows leave no elements to step over. The dimensions are set before
    // ResizeMatrix is called, in the same order as in Use.
    MatrixCols = 0;
    MatrixRows = 2;
    ResizeMatrix(Matrix);
    const TPractice Practice = PracticeOf(RunTask(TTask::CountGreater, Matrix, 1), "");
    // Without steps a single line remains, and its reason explains the zero instead of pointing at
    // a comparison.
    ASSERT_EQ(Practice.Lines.size(), 1u);
    EXPECT_EQ(Practice.Lines.front().Fields.front().Expected, "0");
    EXPECT_EQ(Practice.Lines.front().Fields.front().Reason, "Элементов нет: подсчитано 0.");
}

TEST_F(PracticeTextTest, TheTranspositionIsTypedRowByRowIntoTheTurnedTable)
{
    Use({{1, 2}, {3, 4}, {5, 6}}); // 2 columns, 3 rows
    const TPractice Practice = TranspositionPractice(Matrix);
    EXPECT_EQ(Practice.TableCols, 3);
    EXPECT_EQ(Practice.TableRows, 2);
    TTexts Values;
    for (const TPracticeLine &Line : Practice.Lines) {
        // Col and Row are the place in the turned table, FromCol and FromRow the place in the
        // matrix, so each pair must be the other one swapped.
        EXPECT_EQ(Line.Col, Line.FromRow);
        EXPECT_EQ(Line.Row, Line.FromCol);
        Values.push_back(Line.Fields.front().Expected);
    }
    // Going along the rows of the turned table reads the matrix down its columns: 1, 3, 5 and then
    // 2, 4, 6. Comparing the whole list also fixes the number of lines at six.
    EXPECT_EQ(Values, (TTexts{"1", "3", "5", "2", "4", "6"}));
    EXPECT_EQ(Practice.Lines[1].Fields.front().Name, "строка 1, столбец 2");
    EXPECT_EQ(HintText(Practice.Lines[1].Fields.front(), true),
              "Неверно. Сюда идёт элемент матрицы из столбца 1, строки 2.");
    EXPECT_EQ(SpokenReason(Practice.Lines[1].Fields.front()),
              "строка 1, столбец 2: Сюда идёт элемент из столбца 1, строки 2: 3.");
}

TEST_F(PracticeTextTest, EachWrongTryOrAskGivesTheNextHelp)
{
    // The one element, 5, is greater than 4, which gives the shortest practice with both a step
    // and an answer.
    Use({{5}});
    TPracticeProgress Progress(PracticeOf(RunTask(TTask::CountGreater, Matrix, 4), ""));
    using TReply = TPracticeProgress::TReply;
    // Line 0 is the step: outcome «да», count 1; line 1 the answer, 1.
    EXPECT_EQ(Progress.Try(0, 0, " "), TReply::Empty);
    // A wrong try earns a hint first and leaves the field open, so the right key is still taken
    // next.
    EXPECT_EQ(Progress.Try(0, 0, "н"), TReply::Hint);
    EXPECT_EQ(Progress.Try(0, 0, "д"), TReply::Right);
    EXPECT_EQ(Progress.Help(0, 1), TReply::Hint);
    // Help was already asked for this field, so the wrong "2" moves on to the next level and the
    // value is shown.
    EXPECT_EQ(Progress.Try(0, 1, "2"), TReply::Shown);
    // A shown field counts as finished just like a right one; otherwise the line could never be
    // completed after the last help.
    EXPECT_TRUE(Progress.LineDone(0));
    EXPECT_EQ(Progress.Help(1, 0), TReply::Hint);
    EXPECT_EQ(Progress.Try(1, 0, "1"), TReply::Right);
    const TPracticeScore Score = Progress.Score();
    // The answer's line is left out of the step count, as it has its own verdict.
    EXPECT_EQ(Score.Lines, 1);
    EXPECT_EQ(Score.RightFirst, 0);
    // Four replies gave help, three Hint and one Shown, yet the total is 3, so it isn't a plain
    // count of helping replies.
    EXPECT_EQ(Score.Hints, 3);
    // The answer was typed right, but only after a hint had been asked for it.
    EXPECT_EQ(Score.Answer, TPracticeScore::TAnswer::RightLater);
}

} // namespace
