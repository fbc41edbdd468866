#include "platform/core/CellStore.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FloatMath.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterCharactersAboveIt)
{
    const std::pair<const char *, const char *> Cases[] = {
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Ends with a comma,", "Ends with a comma,"},   // ',' is below '.'
        {"Ends with a slash/", "Ends with a slash/."},  // '/' is just above
        {"Ends with a quote '", "Ends with a quote '"}, // '\'' is below
        {"Поле", "Поле."},                              // Cyrillic is above
        {"", ""},
    };
    for (const auto &[Message, Shown] : Cases)
        EXPECT_EQ(ErrorBoxText(Message), Shown) << "message: \"" << Message << "\"";
}

TEST(DivideExtended, RoundsTheExtendedQuotientToDouble)
{
    EXPECT_EQ(DivideExtended(3, 2), 1.5);
    EXPECT_EQ(DivideExtended(-7, 2), -3.5);
    EXPECT_EQ(DivideExtended(1, 3), 1.0 / 3.0);
    // A sum beyond 32 bits divides exactly as it is.
    EXPECT_EQ(DivideExtended(9LL * 2147483647, 9), 2147483647.0);
}

TEST(DivideExtended, RaisesOnDivisionByZero)
{
    EXPECT_THROW(DivideExtended(0, 0), EInvalidOp);
    EXPECT_THROW(DivideExtended(5, 0), EZeroDivide);
    try {
        DivideExtended(0, 0);
    } catch (const EInvalidOp &E) {
        EXPECT_EQ(E.Message(), "Invalid floating point operation");
    }
}

TEST(CellStore, UnwrittenCellsAreEmptyAndWrittenOnesKeepTheirText)
{
    TCellStore Cells;
    EXPECT_EQ(Cells.Cell(0, 0), "");
    EXPECT_EQ(Cells.Cell(8, 8), "");
    Cells.SetCell(2, 1, "42");
    Cells.SetCell(100, 100, "far away");
    EXPECT_EQ(Cells.Cell(2, 1), "42");
    EXPECT_EQ(Cells.Cell(1, 2), "");
    EXPECT_EQ(Cells.Cell(100, 100), "far away");
    Cells.SetCell(2, 1, "");
    EXPECT_EQ(Cells.Cell(2, 1), "");
}

TEST(CellStore, ReportsEveryWrite)
{
    TCellStore Cells;
    std::vector<std::pair<int, int>> Changed;
    Cells.OnChange = [&](int Col, int Row) { Changed.emplace_back(Col, Row); };
    Cells.SetCell(1, 2, "x");
    Cells.SetCell(1, 2, "");
    const std::vector<std::pair<int, int>> Expected = {{1, 2}, {1, 2}};
    EXPECT_EQ(Changed, Expected);
}

} // namespace
