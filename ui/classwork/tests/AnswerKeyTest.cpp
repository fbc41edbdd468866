/*
 * Checks both forms of AnswerKey, the one that reads cell texts and the one that takes numbers,
 * against tables of cases with all five answers written out. AnswerKey leaves its matrix in global
 * variables, so the tests call ResetMatrixState before each case and after the last. Both tests
 * share one expected key for variant 17, which ties the two forms to the same answers.
 */
#include "ui/classwork/AnswerKey.h"

#include "matrix/Matrix.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Rows come first in the block, but SetCell takes the column first, so the indexes change places.
TCellStore StoreOf(const TTextBlock &Rows)
{
    TCellStore Cells;
    for (std::size_t R = 0; R < Rows.size(); ++R)
        for (std::size_t C = 0; C < Rows[R].size(); ++C)
            Cells.SetCell(static_cast<int>(C), static_cast<int>(R), Rows[R][C]);
    return Cells;
}

// An answer that is only text: a result, a refusal or an error. Turned stays empty, as it must
// even for a transposition that fails.
TAnswer Line(int Task, std::string Text)
{
    return {Task, std::move(Text), {}};
}

// A transposition that succeeds: task 3, with no text.
TAnswer Turned(TTextBlock Rows)
{
    return {3, "", std::move(Rows)};
}

// Written out again instead of taken from ResultText.h, so that a change of wording there fails
// these tests. They must stay above Variant17Key, which is built from them as the program starts,
// in order of definition.
const std::string Greater = " элементов больших введенному с формы";
const std::string Below = " элементов меньших\nсреднего арифметического выбранной строки";
const std::string Square = "Матрица должна быть квадратной";
const std::string Empty = "Матрица не должна быть пустой";
const std::string NoField = "Поле не должно быть пустым";

// Variant 17 of 3 x 3 with 0 in the number field and row 2, each answer worked out by hand.
const std::vector<TAnswer> Variant17Key = {
    Line(0, "Матрица содержит 2" + Greater),
    Line(1, "Максимальный элемент на побочной диагонали это -23"),
    Line(2, "Матрица содержит 4" + Below),
    Turned({{"-36", "-22", "-62"}, {"12", "-23", "97"}, {"-82", "-98", "-60"}}),
    Line(4, "Минимальный элемент главной диагонали находится в 3 столбце")};

// Each answer worked out by hand from the tasks' rules.
TEST(AnswerKeyTest, EveryTaskAnswersAsTheWindowDoes)
{
    // Variant 17 worked through: 12 and 97 are greater than 0; the secondary diagonal -82, -23,
    // -62 has the maximum -23; row 2 sums to -143, a mean of about -47.67, and four elements of
    // the whole matrix (-82, -98, -62, -60) lie below it; the main diagonal -36, -23, -60 has its
    // minimum in column 3.
    const struct
    {
        const char *Name;
        // Row by row, as the grid looks on the screen.
        TTextBlock Cells;
        // Given apart from Cells, so that a case can ask for fewer cells than the store holds:
        // with 1 x 1, the "abc" next to the 4 is not read and raises no error.
        std::int32_t Cols, Rows;
        // nullopt and "" both stand for an empty field and get the same refusal.
        std::optional<std::string> X, Row;
        // In task order. The cells "007", "$1F" and "" are expected to convert to 7, 31 and 0. A
        // bad cell gives its error five times, since the matrix is filled once for all the tasks,
        // while a bad number in a field spoils only the task that reads it.
        std::vector<TAnswer> Expected;
    } Cases[] = {
        {"variant 17 of 3 x 3",
         {{"-36", "12", "-82"}, {"-22", "-23", "-98"}, {"-62", "97", "-60"}},
         3,
         3,
         "0",
         "2",
         Variant17Key},
        {"not square, texts of every kind, no number given",
         {{"007", "$1F", ""}, {"-1", "5", "2"}},
         3,
         2,
         std::nullopt,
         "3",
         {Line(0, NoField), Line(1, Square), Line(2, "Номер строки должен быть от 1 до 2"),
          Turned({{"7", "-1"}, {"31", "5"}, {"0", "2"}}), Line(4, Square)}},
        {"a bad cell ends every task",
         {{"1", "abc"}, {"2", "3"}},
         2,
         2,
         "1",
         "1",
         {Line(0, "'abc' is not a valid integer value."),
          Line(1, "'abc' is not a valid integer value."),
          Line(2, "'abc' is not a valid integer value."),
          Line(3, "'abc' is not a valid integer value."),
          Line(4, "'abc' is not a valid integer value.")}},
        {"cells outside the counts are not read",
         {{"4", "abc"}, {"x", "y"}},
         1,
         1,
         "3",
         "0",
         {Line(0, "Матрица содержит 1" + Greater),
          Line(1, "Максимальный элемент на побочной диагонали это 4"),
          Line(2, "Номер строки должен быть от 1 до 1"), Turned({{"4"}}),
          Line(4, "Минимальный элемент главной диагонали находится в 1 столбце")}},
        {"an empty matrix",
         {},
         0,
         0,
         "5",
         "1",
         {Line(0, "Матрица содержит 0" + Greater), Line(1, Empty),
          Line(2, "Invalid floating point operation."), Turned({}), Line(4, Empty)}},
        {"columns but no rows",
         {},
         2,
         0,
         "",
         "1",
         {Line(0, NoField), Line(1, Square), Line(2, "В матрице нет строк"), Turned({{}, {}}),
          Line(4, Square)}},
        {"numbers that are not numbers",
         {{"1"}},
         1,
         1,
         "abc",
         "-",
         {Line(0, "'abc' is not a valid integer value."),
          Line(1, "Максимальный элемент на побочной диагонали это 1"),
          Line(2, "'-' is not a valid integer value."), Turned({{"1"}}),
          Line(4, "Минимальный элемент главной диагонали находится в 1 столбце")}},
    };
    for (const auto &Case : Cases) {
        // Keeps a case from passing or failing because of the matrix the previous one left.
        ResetMatrixState();
        // EXPECT_EQ lets the remaining cases run after a mismatch, and the name tells which case
        // it was.
        EXPECT_EQ(AnswerKey(StoreOf(Case.Cells), Case.Cols, Case.Rows, Case.X, Case.Row),
                  Case.Expected)
            << Case.Name;
    }
    // Tests that run later in the same process should not start from the last case's matrix.
    ResetMatrixState();
}

// A variant's numbers, columns first, answer as the grid holding their decimal texts would.
TEST(AnswerKeyTest, NumbersAnswerAsTheirTextsInTheGrid)
{
    const struct
    {
        const char *Name;
        // Indexed by column, then row, the other way round from the cells in the test above:
        // variant 17's first list, -36, -22, -62, is its first column.
        std::vector<std::vector<std::int32_t>> Columns;
        std::int32_t Cols, Rows;
        std::optional<std::string> X, Row;
        // In the case of the widest numbers, the one row's mean is (-2147483648 + 2147483647) / 2
        // = -0.5, so one element lies below it. The "x" in the number field fails task 0 alone.
        std::vector<TAnswer> Expected;
    } Cases[] = {
        {"variant 17 of 3 x 3",
         {{-36, -22, -62}, {12, -23, 97}, {-82, -98, -60}},
         3,
         3,
         "0",
         "2",
         Variant17Key},
        {"the widest numbers, not square, the field's number not one",
         {{-2147483647 - 1}, {2147483647}},
         2,
         1,
         "x",
         "1",
         {Line(0, "'x' is not a valid integer value."), Line(1, Square),
          Line(2, "Матрица содержит 1" + Below), Turned({{"-2147483648"}, {"2147483647"}}),
          Line(4, Square)}},
        {"columns but no rows",
         {{}, {}},
         2,
         0,
         std::nullopt,
         "1",
         {Line(0, NoField), Line(1, Square), Line(2, "В матрице нет строк"), Turned({{}, {}}),
          Line(4, Square)}},
        {"an empty matrix",
         {},
         0,
         0,
         "5",
         "1",
         {Line(0, "Матрица содержит 0" + Greater), Line(1, Empty),
          Line(2, "Invalid floating point operation."), Turned({}), Line(4, Empty)}},
    };
    for (const auto &Case : Cases) {
        ResetMatrixState();
        // No store is involved here: the numbers go straight into the matrix, so only the two
        // fields' texts can fail to convert.
        EXPECT_EQ(AnswerKey(Case.Columns, Case.Cols, Case.Rows, Case.X, Case.Row), Case.Expected)
            << Case.Name;
    }
    ResetMatrixState();
}

} // namespace
