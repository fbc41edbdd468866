// The working behind each answer, checked against the task routines' own results and against a
// direct reading of the matrix.

#include "matrix/Working.h"

#include "MatrixFixture.h"
#include "matrix/Matrix.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A full-size grid with repeated values, negative ones and a zero.
TRows Nine()
{
    // Values run from -5 to 5. On the main diagonal the sum is 11 times the row, so every element
    // there is -5 and column 0 must win the tie. The secondary diagonal has no repeats and starts
    // with its maximum, 5, in the bottom left.
    TRows Rows(9);
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            Rows[R].push_back(std::to_string((C * 7 + R * 4) % 11 - 5));
    return Rows;
}

// Two grids are not square, and the diagonal tests skip them. Others aim at one rule each: the
// three large elements sum to 6442450940, and in the grid 2, 4 over 3, 1 the first row's mean of 3
// equals an element of the second row, which must not be counted.
const struct
{
    const char *Name;
    TRows Rows;
} Fixtures[] = {
    {"one element", {{"5"}}},
    {"one negative element", {{"-7"}}},
    {"2 x 2", {{"1", "3"}, {"2", "4"}}},
    {"the maximum twice on the secondary diagonal",
     {{"0", "0", "9"}, {"0", "9", "0"}, {"1", "0", "0"}}},
    {"all equal", {{"4", "4"}, {"4", "4"}}},
    {"larger elements on both sides of the secondary diagonal",
     {{"0", "80", "-3"}, {"70", "-2", "60"}, {"-1", "50", "0"}}},
    {"equal minima on the main diagonal", {{"5", "0", "0"}, {"0", "2", "0"}, {"0", "0", "2"}}},
    {"a row with a fractional mean", {{"1", "2"}, {"1", "-100"}}},
    {"elements equal to a row's mean", {{"2", "4"}, {"3", "1"}}},
    {"negative numbers", {{"-1", "-5", "-3"}, {"-2", "-2", "-9"}, {"-8", "0", "-4"}}},
    {"the 32-bit extremes", {{"-2147483648", "2147483647"}, {"2147483647", "-2147483648"}}},
    {"a row sum beyond 32 bits", {{"2147483647", "2147483647", "2147483646"}}},
    {"not square", {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"9 x 9", Nine()},
};

// Values are read from Matrix and not from the working, which keeps the expectation independent.
// The order of the cells is kept, so comparisons check order too. Each cell must lie inside the
// current matrix.
std::vector<TElement> Elements(const std::vector<std::pair<std::int32_t, std::int32_t>> &Cells)
{
    std::vector<TElement> Result;
    for (const auto &[C, R] : Cells)
        Result.push_back({C, R, Matrix[C][R]});
    return Result;
}

// Every cell of the matrix in column order, with the marks the working gives it.
std::vector<TCellMark> MarksOfEveryCell(const TWorking &Working)
{
    // Column order matters, because the filtered list is compared with Working.Marks element by
    // element.
    std::vector<TCellMark> Result;
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R)
            Result.push_back({C, R, MarksAt(Working, C, R)});
    return Result;
}

// The marks listed are the marks of the cells that have any, in column order.
void ExpectListedAsMarked(const TWorking &Working, const std::string &Name)
{
    // A default TMarks means no mark. Equality with the filtered list also rules out listed cells
    // without marks, duplicates and a different order.
    std::vector<TCellMark> Marked;
    for (const TCellMark &Cell : MarksOfEveryCell(Working))
        if (Cell.Marks != TMarks{})
            Marked.push_back(Cell);
    EXPECT_EQ(Working.Marks, Marked) << Name;
}

// Elements and MarksOfEveryCell read the current Matrix and its sizes, so a working must be
// checked before the next Build changes them.
class WorkingTest : public TMatrixFixture
{
};

TEST_F(WorkingTest, CountGreaterMarksEveryCountedElementAndNothingElse)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        for (std::int32_t X : XsToTry(Matrix)) {
            const std::string Name = std::string(Fixture.Name) + ", x = " + std::to_string(X);
            // A count cannot be -1, so an output the routine never wrote would not match.
            std::int32_t Count = -1;
            CountGreater(Matrix, X, Count);
            TWorking Working;
            CountGreaterWorking(Matrix, X, Working);
            // This must hold before std::get, which throws when the variant holds the numbers of
            // another task.
            ASSERT_EQ(TaskOf(Working), TTask::CountGreater) << Name;
            const auto &Numbers = std::get<TCountGreaterWorking>(Working.Numbers);

            EXPECT_EQ(Numbers.X, X) << Name;
            EXPECT_EQ(Numbers.Count, Count) << Name;
            EXPECT_EQ(Numbers.Counted.size(), static_cast<std::size_t>(Count)) << Name;
            // Collected while walking the cells by column, so the comparison after the loop checks
            // the order of Counted as well as its contents.
            std::vector<std::pair<std::int32_t, std::int32_t>> Greater;
            for (const TCellMark &Cell : MarksOfEveryCell(Working)) {
                const bool IsGreater = Matrix[Cell.Col][Cell.Row] > X;
                if (IsGreater)
                    Greater.push_back({Cell.Col, Cell.Row});
                // The whole set of marks is compared, so a cell here must also be free of the
                // InLine and Found marks.
                EXPECT_EQ(Cell.Marks, (TMarks{.Counted = IsGreater}))
                    << Name << ", column " << Cell.Col << ", row " << Cell.Row;
            }
            EXPECT_EQ(Numbers.Counted, Elements(Greater)) << Name;
            ExpectListedAsMarked(Working, Name);
        }
    }
}

TEST_F(WorkingTest, MaxSecondaryDiagonalMarksTheDiagonalAndEveryMaximum)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        // The routine raises an error on a matrix that is not square, so there is no answer to
        // compare for such a grid.
        if (MatrixCols != MatrixRows)
            continue;
        const std::int32_t N = MatrixCols;
        std::int32_t Max = 0;
        MaxSecondaryDiagonal(Matrix, Max);
        TWorking Working;
        MaxSecondaryDiagonalWorking(Matrix, Working);
        ASSERT_EQ(TaskOf(Working), TTask::MaxSecondaryDiagonal) << Fixture.Name;
        const auto &Numbers = std::get<TMaxSecondaryDiagonalWorking>(Working.Numbers);

        EXPECT_EQ(Numbers.Max, Max) << Fixture.Name;
        std::vector<std::pair<std::int32_t, std::int32_t>> Diagonal;
        // Goes from the bottom left to the top right: for N = 3 the cells are column 0 row 2,
        // column 1 row 1, column 2 row 0.
        for (std::int32_t C = 0; C < N; ++C)
            Diagonal.push_back({C, N - 1 - C});
        EXPECT_EQ(Numbers.Diagonal, Elements(Diagonal)) << Fixture.Name;

        int Found = 0;
        for (const TCellMark &Cell : MarksOfEveryCell(Working)) {
            const bool OnDiagonal = Cell.Col + Cell.Row == N - 1;
            // Being equal to the maximum is not enough. In the grid of four 4s, the cell at column
            // 0, row 0 has the same value but lies off the diagonal and must stay unmarked.
            const bool IsMax = OnDiagonal && Matrix[Cell.Col][Cell.Row] == Max;
            Found += IsMax;
            EXPECT_EQ(Cell.Marks, (TMarks{.InLine = OnDiagonal, .Found = IsMax}))
                << Fixture.Name << ", column " << Cell.Col << ", row " << Cell.Row;
        }
        // The maximum may occur more than once, so there is a lower bound and no exact number; the
        // grid with two 9s gives 2.
        EXPECT_GE(Found, 1) << Fixture.Name;
        ExpectListedAsMarked(Working, Fixture.Name);
    }
}

TEST_F(WorkingTest, CountBelowRowMeanMarksTheRowAndEveryCountedElement)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        for (std::int32_t P = 0; P < MatrixRows; ++P) {
            const std::string Name = std::string(Fixture.Name) + ", row " + std::to_string(P);
            std::int32_t Count = -1;
            CountBelowRowMean(Matrix, P, Count);
            TWorking Working;
            CountBelowRowMeanWorking(Matrix, P, Working);
            ASSERT_EQ(TaskOf(Working), TTask::CountBelowRowMean) << Name;
            const auto &Numbers = std::get<TCountBelowRowMeanWorking>(Working.Numbers);

            EXPECT_EQ(Numbers.Row, P) << Name;
            std::vector<std::pair<std::int32_t, std::int32_t>> Row;
            // Three elements near the 32-bit maximum already overflow a 32-bit sum, as one of the
            // fixtures does.
            std::int64_t Sum = 0;
            for (std::int32_t C = 0; C < MatrixCols; ++C) {
                Row.push_back({C, P});
                Sum += Matrix[C][P];
            }
            EXPECT_EQ(Numbers.RowElements, Elements(Row)) << Name;
            EXPECT_EQ(Numbers.Sum, Sum) << Name;
            EXPECT_EQ(Numbers.Cols, MatrixCols) << Name;
            // Divided in long double and rounded to double once, because the mean is then compared
            // for exact equality. For the sum 6442450940 over 3 columns it falls between
            // 2147483646 and 2147483647, so just one element is below it.
            const double Mean = static_cast<double>(static_cast<long double>(Sum) / MatrixCols);
            EXPECT_EQ(Numbers.Mean, Mean) << Name;
            EXPECT_EQ(Numbers.Count, Count) << Name;
            EXPECT_EQ(Numbers.Counted.size(), static_cast<std::size_t>(Count)) << Name;

            std::vector<std::pair<std::int32_t, std::int32_t>> Below;
            for (const TCellMark &Cell : MarksOfEveryCell(Working)) {
                // Cells of every row are compared with the mean of row P. The two marks are
                // therefore independent: a cell can be in the row, counted, both or neither.
                const bool IsBelow = Matrix[Cell.Col][Cell.Row] < Mean;
                if (IsBelow)
                    Below.push_back({Cell.Col, Cell.Row});
                EXPECT_EQ(Cell.Marks, (TMarks{.InLine = Cell.Row == P, .Counted = IsBelow}))
                    << Name << ", column " << Cell.Col << ", row " << Cell.Row;
            }
            EXPECT_EQ(Numbers.Counted, Elements(Below)) << Name;
            ExpectListedAsMarked(Working, Name);
        }
    }
}

TEST_F(WorkingTest, MinDiagonalColumnMarksTheDiagonalAndTheCellFound)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        // As with the secondary diagonal, only square grids have an answer to compare.
        if (MatrixCols != MatrixRows)
            continue;
        std::int32_t Column = -1;
        MinDiagonalColumn(Matrix, Column);
        TWorking Working;
        MinDiagonalColumnWorking(Matrix, Working);
        ASSERT_EQ(TaskOf(Working), TTask::MinDiagonalColumn) << Fixture.Name;
        const auto &Numbers = std::get<TMinDiagonalColumnWorking>(Working.Numbers);

        EXPECT_EQ(Numbers.Column, Column) << Fixture.Name;
        // The minimum is looked up through the column the routine returned, so the two numbers of
        // the working must describe the same element.
        EXPECT_EQ(Numbers.Min, Matrix[Column][Column]) << Fixture.Name;
        std::vector<std::pair<std::int32_t, std::int32_t>> Diagonal;
        for (std::int32_t C = 0; C < MatrixCols; ++C)
            Diagonal.push_back({C, C});
        EXPECT_EQ(Numbers.Diagonal, Elements(Diagonal)) << Fixture.Name;
        for (const TCellMark &Cell : MarksOfEveryCell(Working)) {
            const bool OnDiagonal = Cell.Col == Cell.Row;
            // Only one cell is found, even when the minimum repeats. This differs from the
            // secondary diagonal, where each cell equal to the maximum is marked.
            EXPECT_EQ(Cell.Marks,
                      (TMarks{.InLine = OnDiagonal, .Found = OnDiagonal && Cell.Col == Column}))
                << Fixture.Name << ", column " << Cell.Col << ", row " << Cell.Row;
        }
        ExpectListedAsMarked(Working, Fixture.Name);
    }
}

// The marks of a few grids, written out.

constexpr TMarks Line{.InLine = true};
// Marks that are not named keep their defaults, so each constant stands for exactly the marks it
// lists and nothing more.
constexpr TMarks Counted{.Counted = true};
constexpr TMarks LineCounted{.InLine = true, .Counted = true};
constexpr TMarks LineFound{.InLine = true, .Found = true};

TEST_F(WorkingTest, EveryMaximumOfTheSecondaryDiagonalIsFound)
{
    Build({{"0", "0", "9"}, {"0", "9", "0"}, {"1", "0", "0"}});
    TWorking Working;
    MaxSecondaryDiagonalWorking(Matrix, Working);
    // From the bottom left the diagonal reads 1, 9, 9. The answer is the single number 9, but both
    // cells that hold it are marked.
    const std::vector<TCellMark> Expected = {{0, 2, Line}, {1, 1, LineFound}, {2, 0, LineFound}};
    EXPECT_EQ(Working.Marks, Expected);
    const std::vector<TElement> Diagonal = {{0, 2, 1}, {1, 1, 9}, {2, 0, 9}};
    EXPECT_EQ(std::get<TMaxSecondaryDiagonalWorking>(Working.Numbers).Diagonal, Diagonal);
}

TEST_F(WorkingTest, OnlyTheLeftmostOfEqualDiagonalMinimaIsFound)
{
    Build({{"5", "0", "0"}, {"0", "2", "0"}, {"0", "0", "2"}});
    TWorking Working;
    MinDiagonalColumnWorking(Matrix, Working);
    // The diagonal is 5, 2, 2. The second 2 is on the line but not found, since column 1 comes
    // first.
    const std::vector<TCellMark> Expected = {{0, 0, Line}, {1, 1, LineFound}, {2, 2, Line}};
    EXPECT_EQ(Working.Marks, Expected);
    const auto &Numbers = std::get<TMinDiagonalColumnWorking>(Working.Numbers);
    EXPECT_EQ(Numbers.Column, 1);
    EXPECT_EQ(Numbers.Min, 2);
}

TEST_F(WorkingTest, ACellOfTheRowCanAlsoBeCounted)
{
    // Row 0 has mean 1.5.
    Build({{"1", "2"}, {"1", "-100"}});
    TWorking Working;
    CountBelowRowMeanWorking(Matrix, 0, Working);
    // The mean of 1.5 counts the 1 in row 0 together with the 1 and -100 of row 1. The 2 is in the
    // row but above the mean, so it has the line mark alone.
    const std::vector<TCellMark> Expected = {
        {0, 0, LineCounted}, {0, 1, Counted}, {1, 0, Line}, {1, 1, Counted}};
    EXPECT_EQ(Working.Marks, Expected);
    const auto &Numbers = std::get<TCountBelowRowMeanWorking>(Working.Numbers);
    EXPECT_EQ(Numbers.Sum, 3);
    EXPECT_EQ(Numbers.Cols, 2);
    EXPECT_EQ(Numbers.Mean, 1.5);
    EXPECT_EQ(Numbers.Count, 3);
}

TEST_F(WorkingTest, AnElementEqualToXIsNotCounted)
{
    Build({{"1", "5"}, {"7", "5"}});
    TWorking Working;
    CountGreaterWorking(Matrix, 5, Working);
    // The only element above 5 is the 7, which is written in the second row and first column,
    // hence column 0, row 1.
    const std::vector<TCellMark> Expected = {{0, 1, Counted}};
    EXPECT_EQ(Working.Marks, Expected);
    EXPECT_EQ(MarksAt(Working, 1, 0), TMarks{});
    EXPECT_EQ(MarksAt(Working, 0, 1), Counted);
    // Column 9, row 9 is outside this 2 x 2 matrix; asking for it must give no marks.
    EXPECT_EQ(MarksAt(Working, 9, 9), TMarks{});
}

// The errors, as the routines raise them.

TEST_F(WorkingTest, TheWorkingRaisesWhatItsRoutineRaisesAndKeepsTheLastWorking)
{
    const struct
    {
        const char *Name;
        std::int32_t Cols;
        std::int32_t Rows;
        TTask Task;
        // Passed as the row in the row mean cases only. Besides the values next to the valid range
        // 0 to 1, both 32-bit extremes are tried. With no rows even row 0 is out of range, and
        // with no columns a valid row still has no mean.
        std::int32_t P;
    } Cases[] = {
        {"no diagonal in an empty matrix", 0, 0, TTask::MaxSecondaryDiagonal, 0},
        {"no diagonal when not square", 3, 2, TTask::MaxSecondaryDiagonal, 0},
        {"no main diagonal in an empty matrix", 0, 0, TTask::MinDiagonalColumn, 0},
        {"no main diagonal when not square", 2, 3, TTask::MinDiagonalColumn, 0},
        {"row before the first", 2, 2, TTask::CountBelowRowMean, -1},
        {"row after the last", 2, 2, TTask::CountBelowRowMean, 2},
        {"the largest row", 2, 2, TTask::CountBelowRowMean, Int32Max},
        {"the smallest row", 2, 2, TTask::CountBelowRowMean, Int32Min},
        {"no rows", 3, 0, TTask::CountBelowRowMean, 0},
        {"a mean over no columns", 0, 3, TTask::CountBelowRowMean, 1},
    };
    for (const auto &Case : Cases) {
        MatrixCols = Case.Cols;
        MatrixRows = Case.Rows;
        // The sizes must be assigned first, as Rebuild receives nothing to tell it the shape.
        Rebuild();
        std::int32_t Result = 0;
        TWorking Working;
        // A marker for a cell that none of these matrices has. It survives only if the working is
        // left alone when the error is raised, which the last comparison in the loop checks.
        Working.Marks = {{7, 7, Counted}};
        std::string ByRoutine, ByWorking;
        switch (Case.Task) {
        case TTask::MaxSecondaryDiagonal:
            ByRoutine = Raised([&] { MaxSecondaryDiagonal(Matrix, Result); });
            ByWorking = Raised([&] { MaxSecondaryDiagonalWorking(Matrix, Working); });
            break;
        case TTask::MinDiagonalColumn:
            ByRoutine = Raised([&] { MinDiagonalColumn(Matrix, Result); });
            ByWorking = Raised([&] { MinDiagonalColumnWorking(Matrix, Working); });
            break;
        case TTask::CountBelowRowMean:
            ByRoutine = Raised([&] { CountBelowRowMean(Matrix, Case.P, Result); });
            ByWorking = Raised([&] { CountBelowRowMeanWorking(Matrix, Case.P, Working); });
            break;
        // FAIL ends the test, so a new case for a task without a branch cannot slip through
        // unchecked.
        default:
            FAIL() << Case.Name << ": no error case for this task";
        }
        // Equal texts prove little if neither call raised anything, so the routine must be seen to
        // raise first.
        EXPECT_NE(ByRoutine, "nothing") << Case.Name;
        EXPECT_EQ(ByWorking, ByRoutine) << Case.Name;
        const std::vector<TCellMark> Unchanged = {{7, 7, Counted}};
        EXPECT_EQ(Working.Marks, Unchanged) << Case.Name;
    }
}

TEST_F(WorkingTest, CountGreaterOnAnEmptyMatrixMarksNothing)
{
    // Covers no columns, no rows and neither. Unlike the other three tasks, counting has an answer
    // here: zero, with no error.
    for (auto [Cols, Rows] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
        MatrixCols = Cols;
        MatrixRows = Rows;
        Rebuild();
        TWorking Working;
        CountGreaterWorking(Matrix, Int32Min, Working);
        EXPECT_TRUE(Working.Marks.empty()) << Cols << " x " << Rows;
        EXPECT_EQ(std::get<TCountGreaterWorking>(Working.Numbers).Count, 0);
    }
}

} // namespace
