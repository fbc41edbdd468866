// The working behind each answer, read from the task's record, checked against the task
// routines' own results and against a direct reading of the matrix.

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
    // The formula gives only the eleven numbers from -5 to 5, so the 81 cells hold many equal
    // ones.
    TRows Rows(9);
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            Rows[R].push_back(std::to_string((C * 7 + R * 4) % 11 - 5));
    return Rows;
}

// One grid is not square. The two counting tests use it, while the tests of the diagonals pass
// over it.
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

// Takes cells as column and row and looks up their values in the shared Matrix, so an expected
// list needs only positions. The order of the cells is kept, because the lists are compared in
// order.
std::vector<TElement> Elements(const std::vector<std::pair<std::int32_t, std::int32_t>> &Cells)
{
    std::vector<TElement> Result;
    for (const auto &[C, R] : Cells)
        Result.push_back({C, R, Matrix[C][R]});
    return Result;
}

// Every cell of the matrix in column order, with the marks the record gives it.
std::vector<TCellMark> MarksOfEveryCell(const TTrace &Trace)
{
    // The marks are taken from the record once and then looked up cell by cell. A cell that is not
    // listed comes back with no marks set.
    const std::vector<TCellMark> Marks = MarksOf(Trace);
    std::vector<TCellMark> Result;
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R)
            Result.push_back({C, R, MarksAt(Marks, C, R)});
    return Result;
}

// The marks listed are the marks of the cells that have any, in column order.
void ExpectListedAsMarked(const TTrace &Trace, const std::string &Name)
{
    // Looking up single cells would not reveal an entry without marks, one listed twice, one
    // outside the matrix or a wrong order. Comparing the whole list does.
    std::vector<TCellMark> Marked;
    for (const TCellMark &Cell : MarksOfEveryCell(Trace))
        if (Cell.Marks != TMarks{})
            Marked.push_back(Cell);
    EXPECT_EQ(MarksOf(Trace), Marked) << Name;
}

// Adds nothing to the shared fixture; it only names the suite.
class WorkingTest : public TMatrixFixture
{
};

TEST_F(WorkingTest, CountGreaterMarksEveryCountedElementAndNothingElse)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        for (std::int32_t X : XsToTry(Matrix)) {
            const std::string Name = std::string(Fixture.Name) + ", x = " + std::to_string(X);
            std::int32_t Count = -1;
            CountGreater(Matrix, X, Count);
            const TTrace Trace = RunTask(TTask::CountGreater, Matrix, X);
            ASSERT_EQ(Trace.Task, TTask::CountGreater) << Name;

            EXPECT_EQ(Trace.X, X) << Name;
            EXPECT_EQ(AnswerOf(Trace), Count) << Name;
            EXPECT_EQ(CountedOf(Trace).size(), static_cast<std::size_t>(Count)) << Name;
            // This task compares every element with x itself, so there is no row or diagonal to
            // show as its line.
            EXPECT_TRUE(LineOf(Trace).empty()) << Name;
            // Gathered in column order by a direct comparison, so it checks both which elements
            // the record counts and the order in which it lists them.
            std::vector<std::pair<std::int32_t, std::int32_t>> Greater;
            for (const TCellMark &Cell : MarksOfEveryCell(Trace)) {
                const bool IsGreater = Matrix[Cell.Col][Cell.Row] > X;
                if (IsGreater)
                    Greater.push_back({Cell.Col, Cell.Row});
                // Only Counted is named, so the comparison also requires that no cell is marked as
                // in the line or as found.
                EXPECT_EQ(Cell.Marks, (TMarks{.Counted = IsGreater}))
                    << Name << ", column " << Cell.Col << ", row " << Cell.Row;
            }
            EXPECT_EQ(CountedOf(Trace), Elements(Greater)) << Name;
            ExpectListedAsMarked(Trace, Name);
        }
    }
}

TEST_F(WorkingTest, MaxSecondaryDiagonalMarksTheDiagonalAndEveryMaximum)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        // The routine raises EMatrixError for a matrix that is not square, so such a grid has no
        // answer to compare.
        if (MatrixCols != MatrixRows)
            continue;
        const std::int32_t N = MatrixCols;
        std::int32_t Max = 0;
        MaxSecondaryDiagonal(Matrix, Max);
        const TTrace Trace = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
        ASSERT_EQ(Trace.Task, TTask::MaxSecondaryDiagonal) << Fixture.Name;

        EXPECT_EQ(AnswerOf(Trace), Max) << Fixture.Name;
        EXPECT_TRUE(CountedOf(Trace).empty()) << Fixture.Name;
        // From column 0 to the right, which runs from the bottom left to the top right: for 3 x 3
        // the cells are (0, 2), (1, 1) and (2, 0).
        std::vector<std::pair<std::int32_t, std::int32_t>> Diagonal;
        for (std::int32_t C = 0; C < N; ++C)
            Diagonal.push_back({C, N - 1 - C});
        EXPECT_EQ(LineOf(Trace), Elements(Diagonal)) << Fixture.Name;

        int Found = 0;
        for (const TCellMark &Cell : MarksOfEveryCell(Trace)) {
            const bool OnDiagonal = Cell.Col + Cell.Row == N - 1;
            // A value equal to the maximum can also stand off the diagonal. In the grid of four 4s
            // every element equals it, yet only the two on the diagonal are found.
            const bool IsMax = OnDiagonal && Matrix[Cell.Col][Cell.Row] == Max;
            Found += IsMax;
            EXPECT_EQ(Cell.Marks, (TMarks{.InLine = OnDiagonal, .Found = IsMax}))
                << Fixture.Name << ", column " << Cell.Col << ", row " << Cell.Row;
        }
        // If Max were a number that is not on the diagonal, no cell would be expected as found and
        // the loop above could pass. This makes sure there is at least one.
        EXPECT_GE(Found, 1) << Fixture.Name;
        ExpectListedAsMarked(Trace, Fixture.Name);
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
            const TTrace Trace = RunTask(TTask::CountBelowRowMean, Matrix, P);
            ASSERT_EQ(Trace.Task, TTask::CountBelowRowMean) << Name;

            EXPECT_EQ(Trace.Row, P) << Name;
            std::vector<std::pair<std::int32_t, std::int32_t>> Row;
            // Kept in 64 bits, because one fixture has a row that adds up to 6442450940.
            std::int64_t Sum = 0;
            for (std::int32_t C = 0; C < MatrixCols; ++C) {
                Row.push_back({C, P});
                Sum += Matrix[C][P];
            }
            EXPECT_EQ(LineOf(Trace), Elements(Row)) << Name;
            EXPECT_EQ(Trace.Sum, Sum) << Name;
            EXPECT_EQ(Trace.Cols, MatrixCols) << Name;
            // Rounded to double once, after the division, because the record's mean must be
            // exactly equal to it.
            const double Mean = static_cast<double>(static_cast<long double>(Sum) / MatrixCols);
            EXPECT_EQ(Trace.Mean, Mean) << Name;
            EXPECT_EQ(AnswerOf(Trace), Count) << Name;
            EXPECT_EQ(CountedOf(Trace).size(), static_cast<std::size_t>(Count)) << Name;

            // Elements from every row, not only row P, since the whole matrix is compared with
            // that row's mean.
            std::vector<std::pair<std::int32_t, std::int32_t>> Below;
            for (const TCellMark &Cell : MarksOfEveryCell(Trace)) {
                const bool IsBelow = Matrix[Cell.Col][Cell.Row] < Mean;
                if (IsBelow)
                    Below.push_back({Cell.Col, Cell.Row});
                // The two marks are independent: a cell of row P that is below the mean has both,
                // and one at or above it only InLine.
                EXPECT_EQ(Cell.Marks, (TMarks{.InLine = Cell.Row == P, .Counted = IsBelow}))
                    << Name << ", column " << Cell.Col << ", row " << Cell.Row;
            }
            EXPECT_EQ(CountedOf(Trace), Elements(Below)) << Name;
            ExpectListedAsMarked(Trace, Name);
        }
    }
}

TEST_F(WorkingTest, MinDiagonalColumnMarksTheDiagonalAndTheCellFound)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        if (MatrixCols != MatrixRows)
            continue;
        std::int32_t Column = -1;
        MinDiagonalColumn(Matrix, Column);
        const TTrace Trace = RunTask(TTask::MinDiagonalColumn, Matrix);
        ASSERT_EQ(Trace.Task, TTask::MinDiagonalColumn) << Fixture.Name;

        // This task has two results: AnswerColumnOf gives the column that the routine returns, and
        // AnswerOf the smallest element itself.
        EXPECT_EQ(AnswerColumnOf(Trace), Column) << Fixture.Name;
        EXPECT_EQ(AnswerOf(Trace), Matrix[Column][Column]) << Fixture.Name;
        EXPECT_TRUE(CountedOf(Trace).empty()) << Fixture.Name;
        std::vector<std::pair<std::int32_t, std::int32_t>> Diagonal;
        for (std::int32_t C = 0; C < MatrixCols; ++C)
            Diagonal.push_back({C, C});
        EXPECT_EQ(LineOf(Trace), Elements(Diagonal)) << Fixture.Name;
        for (const TCellMark &Cell : MarksOfEveryCell(Trace)) {
            const bool OnDiagonal = Cell.Col == Cell.Row;
            // Only the diagonal cell in the answer's column is found. Other diagonal elements
            // equal to the minimum are marked as part of the line and no more, unlike the maximum,
            // where every equal one is found.
            EXPECT_EQ(Cell.Marks,
                      (TMarks{.InLine = OnDiagonal, .Found = OnDiagonal && Cell.Col == Column}))
                << Fixture.Name << ", column " << Cell.Col << ", row " << Cell.Row;
        }
        ExpectListedAsMarked(Trace, Fixture.Name);
    }
}

// The marks of a few grids, written out.

constexpr TMarks Line{.InLine = true};
// Counted but not part of the line: an element outside the averaged row, or any counted element of
// CountGreater.
constexpr TMarks Counted{.Counted = true};
// A cell of the averaged row that is itself below the mean.
constexpr TMarks LineCounted{.InLine = true, .Counted = true};
// Found is used together with InLine, since the tasks that find a cell look only along a diagonal.
constexpr TMarks LineFound{.InLine = true, .Found = true};

TEST_F(WorkingTest, EveryMaximumOfTheSecondaryDiagonalIsFound)
{
    Build({{"0", "0", "9"}, {"0", "9", "0"}, {"1", "0", "0"}});
    const TTrace Trace = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
    // The secondary diagonal reads 1, 9, 9 from the bottom left. Both 9s are marked, although the
    // later one did not raise the running maximum.
    const std::vector<TCellMark> Expected = {{0, 2, Line}, {1, 1, LineFound}, {2, 0, LineFound}};
    EXPECT_EQ(MarksOf(Trace), Expected);
    const std::vector<TElement> Diagonal = {{0, 2, 1}, {1, 1, 9}, {2, 0, 9}};
    EXPECT_EQ(LineOf(Trace), Diagonal);
}

TEST_F(WorkingTest, OnlyTheLeftmostOfEqualDiagonalMinimaIsFound)
{
    Build({{"5", "0", "0"}, {"0", "2", "0"}, {"0", "0", "2"}});
    const TTrace Trace = RunTask(TTask::MinDiagonalColumn, Matrix);
    // The diagonal is 5, 2, 2. Only the first 2 is found, so the answer is column 1 with the value
    // 2.
    const std::vector<TCellMark> Expected = {{0, 0, Line}, {1, 1, LineFound}, {2, 2, Line}};
    EXPECT_EQ(MarksOf(Trace), Expected);
    EXPECT_EQ(AnswerColumnOf(Trace), 1);
    EXPECT_EQ(AnswerOf(Trace), 2);
}

TEST_F(WorkingTest, ACellOfTheRowCanAlsoBeCounted)
{
    // Row 0 has mean 1.5.
    Build({{"1", "2"}, {"1", "-100"}});
    const TTrace Trace = RunTask(TTask::CountBelowRowMean, Matrix, 0);
    // The 1 in row 0 is in the line and counted, the 2 beside it is only in the line as it is
    // above 1.5, and both elements of row 1 are only counted.
    const std::vector<TCellMark> Expected = {
        {0, 0, LineCounted}, {0, 1, Counted}, {1, 0, Line}, {1, 1, Counted}};
    EXPECT_EQ(MarksOf(Trace), Expected);
    // The mean is 3 / 2 = 1.5, taken over two columns, while the answer counts three elements of
    // the whole matrix. The two 3s are unrelated.
    EXPECT_EQ(Trace.Sum, 3);
    EXPECT_EQ(Trace.Cols, 2);
    EXPECT_EQ(Trace.Mean, 1.5);
    EXPECT_EQ(AnswerOf(Trace), 3);
}

TEST_F(WorkingTest, AnElementEqualToXIsNotCounted)
{
    Build({{"1", "5"}, {"7", "5"}});
    const std::vector<TCellMark> Marks = MarksOf(RunTask(TTask::CountGreater, Matrix, 5));
    // Both 5s equal x and drop out, so only the 7 in column 0, row 1 is listed.
    const std::vector<TCellMark> Expected = {{0, 1, Counted}};
    EXPECT_EQ(Marks, Expected);
    EXPECT_EQ(MarksAt(Marks, 1, 0), TMarks{});
    EXPECT_EQ(MarksAt(Marks, 0, 1), Counted);
    // Column 9, row 9 is far outside this 2 x 2 matrix. The lookup gives no marks for it, just as
    // for an unmarked cell inside.
    EXPECT_EQ(MarksAt(Marks, 9, 9), TMarks{});
}

TEST_F(WorkingTest, CountGreaterOnAnEmptyMatrixMarksNothing)
{
    for (auto [Cols, Rows] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
        MatrixCols = Cols;
        MatrixRows = Rows;
        Rebuild();
        // With the smallest x any larger element would count, so an empty result shows that no
        // cell was visited.
        const TTrace Trace = RunTask(TTask::CountGreater, Matrix, Int32Min);
        EXPECT_TRUE(MarksOf(Trace).empty()) << Cols << " x " << Rows;
        EXPECT_EQ(AnswerOf(Trace), 0);
    }
}

TEST_F(WorkingTest, TheTranspositionMarksNothing)
{
    Build({{"1", "2"}, {"3", "4"}});
    // The transposition compares nothing, so its record gives no marks, no counted elements and no
    // line, even though the matrix has elements.
    const TTrace Trace = RunTask(TTask::Transpose, Matrix);
    EXPECT_TRUE(MarksOf(Trace).empty());
    EXPECT_TRUE(CountedOf(Trace).empty());
    EXPECT_TRUE(LineOf(Trace).empty());
}

} // namespace
