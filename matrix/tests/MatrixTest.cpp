/*
 * Checks the matrix routines against answers written out by hand. A test writes texts into Grid,
 * sets MatrixCols and MatrixRows through Fill or directly, and calls Rebuild, which sizes the
 * shared Matrix and then reads the grid into it; the task routine runs on that Matrix afterwards.
 * The dimensions have to be set before the rebuild, because they decide which cells are read.
 * Grids are written row by row, but Matrix is indexed by column first, so each inner list of an
 * expected matr is a column. The fixture resets the shared state around each test.
 */
#include "matrix/Matrix.h"

#include "MatrixFixture.h"
#include "platform/core/Conversion.h"
#include "platform/core/Exceptions.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class MatrixTest : public TMatrixFixture
{
protected:
    // Rebuilds and hands back the message of the conversion error. Only EConvertError and what
    // derives from it is caught, so another kind of exception escapes and fails the test. Matrix
    // stays as the interrupted read left it, and some tests inspect it afterwards.
    std::string ConversionMessage()
    {
        try {
            Rebuild();
        } catch (const EConvertError &E) {
            return E.Message();
        }
        return "no error";
    }
};

// Rebuilding.

TEST_F(MatrixTest, RebuildIndexesByColumnThenRowAndReadsEmptyCellsAsZero)
{
    // "$1F" is hexadecimal for 31 and "007" is 7, so column 2 becomes {31, 7}. The empty cell at
    // column 0, row 1 becomes 0.
    Fill({{"1", "2", "$1F"}, {"", "-5", "007"}});
    Rebuild();
    const matr Expected = {{1, 0}, {2, -5}, {31, 7}};
    EXPECT_EQ(Matrix, Expected);
}

TEST_F(MatrixTest, ResizeKeepsExistingElementsAndZeroesNewOnes)
{
    // Only ResizeMatrix runs here, so the grid needs no texts and the dimensions are set by hand.
    MatrixCols = 1;
    MatrixRows = 1;
    ResizeMatrix(Matrix);
    Matrix[0][0] = 9;
    // Growing both ways tests two things at once: column 0 gets a second row, and column 1 is new
    // altogether. The 9 must survive in its place.
    MatrixCols = 2;
    MatrixRows = 2;
    ResizeMatrix(Matrix);
    const matr Expected = {{9, 0}, {0, 0}};
    EXPECT_EQ(Matrix, Expected);
}

TEST_F(MatrixTest, NoColumnsGiveAnEmptyMatrixAndNoRowsEmptyColumns)
{
    // This text would raise a conversion error if it were read, so a rebuild that passes proves
    // that no cell was visited, not even column 0, row 0.
    Grid.SetCell(0, 0, "not a number");
    MatrixCols = 0;
    MatrixRows = 3;
    Rebuild();
    EXPECT_TRUE(Matrix.empty());

    MatrixCols = 3;
    MatrixRows = 0;
    Rebuild();
    // With three columns and no rows the columns exist but hold nothing, which differs from the
    // matrix without columns above.
    EXPECT_EQ(Matrix, matr(3));
}

TEST_F(MatrixTest, CellsOutsideTheAreaAreNeverRead)
{
    Fill({{"1", "2"}, {"3", "4"}});
    // The bad texts stand just right of the 2 x 2 area, just below it and far beyond both edges.
    // Reading one column or row too many would raise an error.
    Grid.SetCell(2, 0, "bad");
    Grid.SetCell(0, 2, "bad");
    Grid.SetCell(5, 5, "bad");
    Rebuild();
    const matr Expected = {{1, 3}, {2, 4}};
    EXPECT_EQ(Matrix, Expected);
}

TEST_F(MatrixTest, TheFirstBadCellInColumnOrderIsTheOneNamed)
{
    // Read by rows, the bad text in column 1, row 0 would come first. Read by columns, the single
    // space in column 0, row 2 does. A space is not an empty cell: it is refused, not read as 0.
    Fill({{"1", "bad in column 1"}, {"2", "3"}, {" ", "4"}});
    EXPECT_EQ(ConversionMessage(), "' ' is not a valid integer value");
    // The grid has not changed, so the second rebuild raises the same error, and this time its
    // position is checked.
    try {
        Rebuild();
        FAIL() << "the grid was read";
    } catch (const ECellConvertError &Error) {
        EXPECT_EQ(Error.Col, 0);
        EXPECT_EQ(Error.Row, 2);
    }
}

TEST_F(MatrixTest, ReadingStopsAtTheFirstBadCell)
{
    Fill({{"1", "4"}, {"x", "5"}, {"3", "6"}});
    MatrixCols = 2;
    MatrixRows = 3;
    ResizeMatrix(Matrix);
    // No text in the grid is -1, so an element that still holds -1 was not written. The rebuild
    // below resizes to the same dimensions and therefore keeps these values.
    Matrix = {{-1, -1, -1}, {-1, -1, -1}};
    EXPECT_EQ(ConversionMessage(), "'x' is not a valid integer value");
    // Column 0 row 0 was read; the bad cell and everything after it were not.
    const matr Expected = {{1, -1, -1}, {-1, -1, -1}};
    EXPECT_EQ(Matrix, Expected);
}

TEST_F(MatrixTest, EmptyCellsBeforeTheFirstBadCellReadAsZeroAndTheLaterOnesStay)
{
    // Reading order is column 0 top to bottom, then column 1: 1, empty, empty, 7, empty, x.
    Fill({{"1", "7"}, {"", ""}, {"", "x"}});
    ResizeMatrix(Matrix);
    // The -1s show which elements the interrupted read reached: the empty cells turn into 0, while
    // the place of the bad text at column 1, row 2 keeps its -1.
    Matrix = {{-1, -1, -1}, {-1, -1, -1}};
    EXPECT_EQ(ConversionMessage(), "'x' is not a valid integer value");
    const matr Expected = {{1, 0, 0}, {7, 0, -1}};
    EXPECT_EQ(Matrix, Expected);
    // The same texts with a number for the bad one: every empty cell, before and after, is 0.
    Grid.SetCell(1, 2, "3");
    Rebuild();
    const matr Whole = {{1, 0, 0}, {7, 0, 3}};
    EXPECT_EQ(Matrix, Whole);
}

// Task 0.

TEST_F(MatrixTest, CountGreaterCountsStrictlyGreaterElements)
{
    // The first four cases share one matrix. For x = 5 only 7 and 6 count, the two 5s do not; for
    // x = -3 everything but the -3 itself counts, which gives 5.
    const struct
    {
        const char *Name;
        TRows Rows;
        std::int32_t X;
        std::int32_t Count;
    } Cases[] = {
        {"elements equal to x are not counted", {{"1", "5", "5"}, {"7", "-3", "6"}}, 5, 2},
        {"the smallest x leaves none out", {{"1", "5", "5"}, {"7", "-3", "6"}}, Int32Min, 6},
        {"the largest x counts none", {{"1", "5", "5"}, {"7", "-3", "6"}}, Int32Max, 0},
        {"a negative x", {{"1", "5", "5"}, {"7", "-3", "6"}}, -3, 5},
        {"one element above x", {{"4"}}, 3, 1},
        {"one element equal to x", {{"4"}}, 4, 0},
        {"the extremes, x just below the largest",
         {{"-2147483648", "2147483647"}},
         Int32Max - 1,
         1},
        {"the extremes, x the smallest", {{"-2147483648", "2147483647"}}, Int32Min, 1},
    };
    for (const auto &Case : Cases) {
        Build(Case.Rows);
        // A count is never negative, so a routine that left Count alone would fail instead of
        // passing by chance on a case that expects 0.
        std::int32_t Count = -1;
        CountGreater(Matrix, Case.X, Count);
        EXPECT_EQ(Count, Case.Count) << Case.Name;
    }
}

TEST_F(MatrixTest, CountGreaterOnAnEmptyMatrixIsZero)
{
    // Four columns without rows are not an empty vector, yet there is still no element to count.
    // All three shapes must give 0 without an error.
    for (auto [Cols, Rows] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
        MatrixCols = Cols;
        MatrixRows = Rows;
        Rebuild();
        std::int32_t Count = -1;
        CountGreater(Matrix, 0, Count);
        EXPECT_EQ(Count, 0) << Cols << " x " << Rows;
    }
}

// Task 1.

TEST_F(MatrixTest, MaxSecondaryDiagonalRunsFromBottomLeftToTopRight)
{
    const struct
    {
        const char *Name;
        TRows Rows;
        std::int32_t Max;
    } Cases[] = {
        {"2 x 2: row 1 on the left, row 0 on the right", {{"1", "3"}, {"2", "4"}}, 3},
        {"the diagonal's largest, not the matrix's",
         {{"9", "9", "-5"}, {"9", "-7", "9"}, {"-6", "9", "9"}},
         -5},
        {"one element is its own maximum", {{"-42"}}, -42},
        // A diagonal shifted by one would give 50 or 60 here, 70 or 80 in the next row.
        {"larger elements just below the diagonal",
         {{"0", "0", "3"}, {"0", "2", "60"}, {"1", "50", "0"}},
         3},
        {"larger elements just above the diagonal",
         {{"0", "80", "3"}, {"70", "2", "0"}, {"1", "0", "0"}},
         3},
        {"larger elements on both sides of the diagonal",
         {{"0", "80", "-3"}, {"70", "-2", "60"}, {"-1", "50", "0"}},
         -1},
        {"the main diagonal is not read", {{"9", "1"}, {"2", "9"}}, 2},
        {"the maximum twice", {{"0", "5"}, {"5", "0"}}, 5},
        {"negative elements only", {{"-3", "-1"}, {"-2", "-4"}}, -1},
        {"the 32-bit extremes", {{"0", "-2147483648"}, {"2147483647", "0"}}, Int32Max},
        {"the smallest element alone", {{"-2147483648"}}, Int32Min},
    };
    for (const auto &Case : Cases) {
        Build(Case.Rows);
        // No case expects 0, so a routine that did not store its result would fail every one of
        // them.
        std::int32_t Max = 0;
        MaxSecondaryDiagonal(Matrix, Max);
        EXPECT_EQ(Max, Case.Max) << Case.Name;
    }
}

TEST_F(MatrixTest, DiagonalTasksRefuseMatricesWithoutADiagonal)
{
    std::int32_t Result = 0;
    Rebuild(); // 0 x 0
    EXPECT_THROW(MaxSecondaryDiagonal(Matrix, Result), EMatrixError);
    EXPECT_THROW(MinDiagonalColumn(Matrix, Result), EMatrixError);

    // Three columns and two rows: there are elements, but the shape is not square, so both
    // diagonal tasks must refuse it just as they refuse the empty matrix.
    Fill({{"1", "2", "3"}, {"4", "5", "6"}});
    Rebuild();
    EXPECT_THROW(MaxSecondaryDiagonal(Matrix, Result), EMatrixError);
    EXPECT_THROW(MinDiagonalColumn(Matrix, Result), EMatrixError);
}

// Task 2.

TEST_F(MatrixTest, CountBelowRowMeanComparesTheWholeMatrixWithTheRowsMean)
{
    // The mean comes from row P alone, while the comparison runs over the whole matrix. In the
    // second case row 0 has mean 3, so 2 and 1 count and the 3 does not. In the large row the sum
    // is 6442450940 and the mean about 2147483646.67, so only the last element lies below it.
    const struct
    {
        const char *Name;
        TRows Rows;
        std::int32_t P;
        std::int32_t Count;
    } Cases[] = {
        // Row 0 has mean 1.5: the 1s count, the 2 does not; row 1 is not part of the mean.
        {"every row is compared, only row p is averaged", {{"1", "2"}, {"1", "-100"}}, 0, 3},
        {"an element equal to the mean is not counted", {{"2", "4"}, {"3", "1"}}, 0, 2},
        // A 32-bit sum would wrap to a negative mean and count nothing.
        {"a large row is summed exactly", {{"2147483647", "2147483647", "2147483646"}}, 0, 1},
        // 2147483647 / 2 = 1073741823.5 exactly; the integer part is below, the next one is not.
        {"compared with the rounded mean",
         {{"1073741823", "1073741824"}, {"2147483647", "0"}},
         1,
         2},
        {"the first row", {{"5", "5"}, {"1", "3"}}, 0, 2},
        {"the last row", {{"5", "5"}, {"1", "3"}}, 1, 1},
        {"one element is not below itself", {{"7"}}, 0, 0},
        {"a negative mean", {{"-3", "-4"}, {"-4", "0"}}, 0, 2},
        {"nothing is below the smallest mean", {{"-2147483648", "-2147483648"}}, 0, 0},
    };
    for (const auto &Case : Cases) {
        Build(Case.Rows);
        std::int32_t Count = -1;
        CountBelowRowMean(Matrix, Case.P, Count);
        EXPECT_EQ(Count, Case.Count) << Case.Name;
    }
}

TEST_F(MatrixTest, CountBelowRowMeanWithNoColumnsIsAnInvalidOperation)
{
    // Row 1 lies within the three rows, so the error can only come from the mean of no elements.
    MatrixCols = 0;
    MatrixRows = 3;
    Rebuild();
    std::int32_t Count = -1;
    EXPECT_THROW(CountBelowRowMean(Matrix, 1, Count), EInvalidOp);
}

// With no column no element is read, so no row is out of range: the mean is the error.
TEST_F(MatrixTest, CountBelowRowMeanWithNoColumnsIsAnInvalidOperationForEveryRow)
{
    MatrixCols = 0;
    for (std::int32_t Rows : {0, 3}) {
        MatrixRows = Rows;
        Rebuild();
        // The smallest number is written as a subtraction because 2147483648 does not fit in a
        // 32-bit int, and the list needs all its elements to have one type.
        for (std::int32_t P : {-1, 0, 4, 2147483647, -2147483647 - 1}) {
            std::int32_t Count = -1;
            EXPECT_THROW(CountBelowRowMean(Matrix, P, Count), EInvalidOp)
                << Rows << " rows, row " << P;
        }
    }
}

TEST_F(MatrixTest, CountBelowRowMeanRefusesRowsOutsideTheMatrix)
{
    Fill({{"1", "2"}, {"3", "4"}});
    Rebuild();
    std::int32_t Count = -1;
    // Rows 0 and 1 exist, so -1 and 2 are the nearest ones outside; the extremes check that no
    // arithmetic on P wraps back into the range.
    for (std::int32_t P : {-1, 2, 2147483647, -2147483647 - 1})
        EXPECT_THROW(CountBelowRowMean(Matrix, P, Count), EMatrixError) << "row " << P;

    // With columns but no rows, even row 0 is outside and EMatrixError is raised. Without columns
    // the same call gives EInvalidOp.
    MatrixCols = 3;
    MatrixRows = 0;
    Rebuild();
    EXPECT_THROW(CountBelowRowMean(Matrix, 0, Count), EMatrixError);
}

// Task 3.

TEST_F(MatrixTest, TransposeWritesTheMirroredElementsAsPlainDecimal)
{
    // The texts use several spellings of numbers, so the result shows that the transposition
    // writes numbers from Matrix and does not move texts: "$1F" comes back as "31", "+9" as "9"
    // and the empty cell as "0".
    Fill({{"1", "007", ""}, {"$1F", "5", "-6"}, {"7", "8", "+9"}});
    Rebuild();
    TransposeIntoGrid(Grid, Matrix);
    const std::vector<std::vector<std::string>> Shown = {
        {"1", "31", "7"}, {"7", "5", "8"}, {"0", "-6", "9"}};
    for (int R = 0; R < 3; ++R)
        for (int C = 0; C < 3; ++C)
            EXPECT_EQ(Grid.Cell(C, R), Shown[R][C]) << "column " << C << ", row " << R;
    // Only the grid is transposed. Matrix keeps the numbers it was read with until the next
    // rebuild.
    const matr Unchanged = {{1, 31, 7}, {7, 5, 8}, {0, -6, 9}};
    EXPECT_EQ(Matrix, Unchanged);
}

TEST_F(MatrixTest, TransposingTwiceGivesBackTheValues)
{
    Fill({{"", "007"}, {"-$10", "2147483647"}});
    Rebuild();
    TransposeIntoGrid(Grid, Matrix);
    // The transposition wrote to the grid only, so Matrix must be read again. Without this the
    // second call would write the same transposed texts once more.
    Rebuild();
    TransposeIntoGrid(Grid, Matrix);
    // The values are back in their first places, but not the spellings: the empty cell is now "0"
    // and "-$10" is "-16".
    EXPECT_EQ(Grid.Cell(0, 0), "0");
    EXPECT_EQ(Grid.Cell(1, 0), "7");
    EXPECT_EQ(Grid.Cell(0, 1), "-16");
    EXPECT_EQ(Grid.Cell(1, 1), "2147483647");
}

TEST_F(MatrixTest, TransposingANonSquareMatrixWritesOnlyTheTransposedArea)
{
    // 3 columns, 2 rows become 2 columns, 3 rows.
    Fill({{"1", "2", "3"}, {"4", "5", "6"}});
    // Both cells lie outside the 3 x 2 area that is read and the 2 x 3 area that is written, so
    // neither step may touch them.
    Grid.SetCell(2, 2, "outside");
    Grid.SetCell(3, 0, "outside");
    Rebuild();
    TransposeIntoGrid(Grid, Matrix);
    const std::vector<std::vector<std::string>> Shown = {{"1", "4"}, {"2", "5"}, {"3", "6"}};
    for (int R = 0; R < 3; ++R)
        for (int C = 0; C < 2; ++C)
            EXPECT_EQ(Grid.Cell(C, R), Shown[R][C]) << "column " << C << ", row " << R;
    // Column 2 keeps its old texts in row 0 and 1; nothing else was touched.
    EXPECT_EQ(Grid.Cell(2, 0), "3");
    EXPECT_EQ(Grid.Cell(2, 1), "6");
    EXPECT_EQ(Grid.Cell(2, 2), "outside");
    EXPECT_EQ(Grid.Cell(3, 0), "outside");
}

// Task 4.

TEST_F(MatrixTest, MinDiagonalColumnFindsTheLeftmostSmallestDiagonalElement)
{
    // The answer is a column index, not the smallest value. For the diagonal 5, 2, 2 it is 1,
    // since a later equal element does not replace an earlier one.
    const struct
    {
        const char *Name;
        TRows Rows;
        std::int32_t Column;
    } Cases[] = {
        {"the smaller of two", {{"5", "1"}, {"1", "2"}}, 1},
        {"equal minima: the leftmost", {{"5", "0", "0"}, {"0", "2", "0"}, {"0", "0", "2"}}, 1},
        {"equal everywhere: the first column", {{"4", "0"}, {"0", "4"}}, 0},
        {"one element", {{"3"}}, 0},
        {"elements off the diagonal are not read", {{"1", "-9"}, {"-9", "2"}}, 0},
        {"the 32-bit extremes",
         {{"2147483647", "0", "0"}, {"0", "-2147483648", "0"}, {"0", "0", "-2147483648"}},
         1},
    };
    for (const auto &Case : Cases) {
        Build(Case.Rows);
        // No column has the index -1, so a result that was never stored cannot pass for column 0.
        std::int32_t Column = -1;
        MinDiagonalColumn(Matrix, Column);
        EXPECT_EQ(Column, Case.Column) << Case.Name;
    }
}

} // namespace
