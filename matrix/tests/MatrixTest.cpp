#include "matrix/Matrix.h"

#include "platform/core/Conversion.h"
#include "platform/core/Exceptions.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Every test starts from the program's start state: no dimensions, an empty matrix.
class MatrixTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        MatrixCols = 0;
        MatrixRows = 0;
        Matrix.clear();
    }

    // Fills the grid as a person sees it, row by row, and sets the dimensions from the shape.
    void Fill(std::initializer_list<std::vector<std::string>> Rows)
    {
        MatrixRows = static_cast<std::int32_t>(Rows.size());
        MatrixCols = MatrixRows == 0 ? 0 : static_cast<std::int32_t>(Rows.begin()->size());
        int R = 0;
        for (const auto &Row : Rows) {
            for (int C = 0; C < static_cast<int>(Row.size()); ++C)
                Grid.SetCell(C, R, Row[C]);
            ++R;
        }
    }

    void Rebuild()
    {
        ResizeMatrix(Matrix);
        GridToMatrix(Grid, Matrix);
    }

    std::string ConversionMessage()
    {
        try {
            Rebuild();
        } catch (const EConvertError &E) {
            return E.Message();
        }
        return "no error";
    }

    TCellStore Grid;
};

// Rebuilding.

TEST_F(MatrixTest, RebuildIndexesByColumnThenRowAndReadsEmptyCellsAsZero)
{
    Fill({{"1", "2", "$1F"}, {"", "-5", "007"}});
    Rebuild();
    const matr Expected = {{1, 0}, {2, -5}, {31, 7}};
    EXPECT_EQ(Matrix, Expected);
}

TEST_F(MatrixTest, ResizeKeepsExistingElementsAndZeroesNewOnes)
{
    MatrixCols = 1;
    MatrixRows = 1;
    ResizeMatrix(Matrix);
    Matrix[0][0] = 9;
    MatrixCols = 2;
    MatrixRows = 2;
    ResizeMatrix(Matrix);
    const matr Expected = {{9, 0}, {0, 0}};
    EXPECT_EQ(Matrix, Expected);
}

TEST_F(MatrixTest, NoColumnsGiveAnEmptyMatrixAndNoRowsEmptyColumns)
{
    Grid.SetCell(0, 0, "not a number");
    MatrixCols = 0;
    MatrixRows = 3;
    Rebuild();
    EXPECT_TRUE(Matrix.empty());

    MatrixCols = 3;
    MatrixRows = 0;
    Rebuild();
    EXPECT_EQ(Matrix, matr(3));
}

TEST_F(MatrixTest, CellsOutsideTheAreaAreNeverRead)
{
    Fill({{"1", "2"}, {"3", "4"}});
    Grid.SetCell(2, 0, "bad");
    Grid.SetCell(0, 2, "bad");
    Grid.SetCell(5, 5, "bad");
    Rebuild();
    const matr Expected = {{1, 3}, {2, 4}};
    EXPECT_EQ(Matrix, Expected);
}

TEST_F(MatrixTest, TheFirstBadCellInColumnOrderIsTheOneNamed)
{
    Fill({{"1", "bad in column 1"}, {"2", "3"}, {" ", "4"}});
    EXPECT_EQ(ConversionMessage(), "' ' is not a valid integer value");
}

TEST_F(MatrixTest, ReadingStopsAtTheFirstBadCell)
{
    Fill({{"1", "4"}, {"x", "5"}, {"3", "6"}});
    MatrixCols = 2;
    MatrixRows = 3;
    ResizeMatrix(Matrix);
    Matrix = {{-1, -1, -1}, {-1, -1, -1}};
    EXPECT_EQ(ConversionMessage(), "'x' is not a valid integer value");
    // Column 0 row 0 was read; the bad cell and everything after it were not.
    const matr Expected = {{1, -1, -1}, {-1, -1, -1}};
    EXPECT_EQ(Matrix, Expected);
}

// Task 0.

TEST_F(MatrixTest, CountGreaterCountsStrictlyGreaterElements)
{
    Fill({{"1", "5", "5"}, {"7", "-3", "6"}});
    Rebuild();
    std::int32_t Count = -1;
    CountGreater(Matrix, 5, Count);
    EXPECT_EQ(Count, 2);
    CountGreater(Matrix, -2147483647 - 1, Count);
    EXPECT_EQ(Count, 6);
    CountGreater(Matrix, 2147483647, Count);
    EXPECT_EQ(Count, 0);
}

TEST_F(MatrixTest, CountGreaterOnAnEmptyMatrixIsZero)
{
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
    Fill({{"1", "3"}, {"2", "4"}});
    Rebuild();
    std::int32_t Max = 0;
    MaxSecondaryDiagonal(Matrix, Max);
    EXPECT_EQ(Max, 3);

    Fill({{"9", "9", "-5"}, {"9", "-7", "9"}, {"-6", "9", "9"}});
    Rebuild();
    MaxSecondaryDiagonal(Matrix, Max);
    EXPECT_EQ(Max, -5);
}

TEST_F(MatrixTest, MaxSecondaryDiagonalOfOneElementIsThatElement)
{
    Fill({{"-42"}});
    Rebuild();
    std::int32_t Max = 0;
    MaxSecondaryDiagonal(Matrix, Max);
    EXPECT_EQ(Max, -42);
}

TEST_F(MatrixTest, DiagonalTasksRefuseMatricesWithoutADiagonal)
{
    std::int32_t Result = 0;
    Rebuild(); // 0 x 0
    EXPECT_THROW(MaxSecondaryDiagonal(Matrix, Result), EMatrixError);
    EXPECT_THROW(MinDiagonalColumn(Matrix, Result), EMatrixError);

    Fill({{"1", "2", "3"}, {"4", "5", "6"}});
    Rebuild();
    EXPECT_THROW(MaxSecondaryDiagonal(Matrix, Result), EMatrixError);
    EXPECT_THROW(MinDiagonalColumn(Matrix, Result), EMatrixError);
}

// Task 2.

TEST_F(MatrixTest, CountBelowRowMeanComparesTheWholeMatrixWithTheRowsMean)
{
    // Row 0 has mean 1.5: the 1s count, the 2s do not; row 1 is not part of the mean.
    Fill({{"1", "2"}, {"1", "-100"}});
    Rebuild();
    std::int32_t Count = -1;
    CountBelowRowMean(Matrix, 0, Count);
    EXPECT_EQ(Count, 3);
}

TEST_F(MatrixTest, CountBelowRowMeanDoesNotCountAnElementEqualToTheMean)
{
    Fill({{"2", "4"}, {"3", "1"}});
    Rebuild();
    std::int32_t Count = -1;
    CountBelowRowMean(Matrix, 0, Count); // mean 3
    EXPECT_EQ(Count, 2);
}

TEST_F(MatrixTest, CountBelowRowMeanSumsLargeRowsExactly)
{
    // A 32-bit sum would wrap to a negative mean and count nothing.
    Fill({{"2147483647", "2147483647", "2147483646"}});
    Rebuild();
    std::int32_t Count = -1;
    CountBelowRowMean(Matrix, 0, Count);
    EXPECT_EQ(Count, 1);
}

TEST_F(MatrixTest, CountBelowRowMeanComparesWithTheRoundedMean)
{
    // 2147483647 / 2 = 1073741823.5 exactly; the integer part is below, the next one is not.
    Fill({{"1073741823", "1073741824"}, {"2147483647", "0"}});
    Rebuild();
    std::int32_t Count = -1;
    CountBelowRowMean(Matrix, 1, Count);
    EXPECT_EQ(Count, 2);
}

TEST_F(MatrixTest, CountBelowRowMeanWithNoColumnsIsAnInvalidOperation)
{
    MatrixCols = 0;
    MatrixRows = 3;
    Rebuild();
    std::int32_t Count = -1;
    EXPECT_THROW(CountBelowRowMean(Matrix, 1, Count), EInvalidOp);
}

TEST_F(MatrixTest, CountBelowRowMeanRefusesRowsOutsideTheMatrix)
{
    Fill({{"1", "2"}, {"3", "4"}});
    Rebuild();
    std::int32_t Count = -1;
    for (std::int32_t P : {-1, 2, 2147483647, -2147483647 - 1})
        EXPECT_THROW(CountBelowRowMean(Matrix, P, Count), EMatrixError) << "row " << P;

    MatrixCols = 3;
    MatrixRows = 0;
    Rebuild();
    EXPECT_THROW(CountBelowRowMean(Matrix, 0, Count), EMatrixError);
}

// Task 3.

TEST_F(MatrixTest, TransposeWritesTheMirroredElementsAsPlainDecimal)
{
    Fill({{"1", "007", ""}, {"$1F", "5", "-6"}, {"7", "8", "+9"}});
    Rebuild();
    TransposeIntoGrid(Grid, Matrix);
    const std::vector<std::vector<std::string>> Shown = {
        {"1", "31", "7"}, {"7", "5", "8"}, {"0", "-6", "9"}};
    for (int R = 0; R < 3; ++R)
        for (int C = 0; C < 3; ++C)
            EXPECT_EQ(Grid.Cell(C, R), Shown[R][C]) << "column " << C << ", row " << R;
    const matr Unchanged = {{1, 31, 7}, {7, 5, 8}, {0, -6, 9}};
    EXPECT_EQ(Matrix, Unchanged);
}

TEST_F(MatrixTest, TransposingTwiceGivesBackTheValues)
{
    Fill({{"", "007"}, {"-$10", "2147483647"}});
    Rebuild();
    TransposeIntoGrid(Grid, Matrix);
    Rebuild();
    TransposeIntoGrid(Grid, Matrix);
    EXPECT_EQ(Grid.Cell(0, 0), "0");
    EXPECT_EQ(Grid.Cell(1, 0), "7");
    EXPECT_EQ(Grid.Cell(0, 1), "-16");
    EXPECT_EQ(Grid.Cell(1, 1), "2147483647");
}

TEST_F(MatrixTest, TransposingANonSquareMatrixWritesOnlyTheTransposedArea)
{
    // 3 columns, 2 rows become 2 columns, 3 rows.
    Fill({{"1", "2", "3"}, {"4", "5", "6"}});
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
    Fill({{"5", "1"}, {"1", "2"}});
    Rebuild();
    std::int32_t Column = -1;
    MinDiagonalColumn(Matrix, Column);
    EXPECT_EQ(Column, 1);

    Fill({{"5", "0", "0"}, {"0", "2", "0"}, {"0", "0", "2"}});
    Rebuild();
    MinDiagonalColumn(Matrix, Column);
    EXPECT_EQ(Column, 1);

    Fill({{"3"}});
    Rebuild();
    MinDiagonalColumn(Matrix, Column);
    EXPECT_EQ(Column, 0);
}

} // namespace
