#include "platform/core/CellStore.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FloatMath.h"
#include "platform/core/Plural.h"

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

TEST(PluralForm, TakesTheFormRussianGivesEachCount)
{
    const std::pair<std::int64_t, const char *> Cases[] = {
        {0, "ячеек"},
        {1, "ячейка"},
        {2, "ячейки"},
        {4, "ячейки"},
        {5, "ячеек"},
        {11, "ячеек"},
        {12, "ячеек"},
        {14, "ячеек"},
        {21, "ячейка"},
        {22, "ячейки"},
        {25, "ячеек"},
        {101, "ячейка"},
        {111, "ячеек"},
        {112, "ячеек"},
        {1001, "ячейка"},
        {-1, "ячейка"},
        {-3, "ячейки"},
        {-11, "ячеек"},
        // The smallest value: its magnitude ends in ...808.
        {INT64_MIN, "ячеек"},
    };
    for (const auto &[Count, Form] : Cases)
        EXPECT_STREQ(PluralForm(Count, "ячейка", "ячейки", "ячеек"), Form) << "count " << Count;
}

TEST(DivideExtended, RoundsTheExtendedQuotientToDouble)
{
    EXPECT_EQ(DivideExtended(3, 2), 1.5);
    EXPECT_EQ(DivideExtended(-7, 2), -3.5);
    // A third has no exact binary form, so this holds only if the extended quotient narrows to the
    // same double as a direct division.
    EXPECT_EQ(DivideExtended(1, 3), 1.0 / 3.0);
    // A sum beyond 32 bits divides exactly as it is.
    EXPECT_EQ(DivideExtended(9LL * 2147483647, 9), 2147483647.0);
}

TEST(DivideExtended, RaisesOnDivisionByZero)
{
    EXPECT_THROW(DivideExtended(0, 0), EInvalidOp);
    EXPECT_THROW(DivideExtended(5, 0), EZeroDivide);
    // EXPECT_THROW does not show the message, so the call is repeated to read it. If nothing were
    // thrown, this block would pass silently, but the first expectation would already have failed.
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
    // The column comes first in the key, so the text at (2, 1) must not show up at (1, 2).
    EXPECT_EQ(Cells.Cell(1, 2), "");
    EXPECT_EQ(Cells.Cell(100, 100), "far away");
    Cells.SetCell(2, 1, "");
    EXPECT_EQ(Cells.Cell(2, 1), "");
}

// Records the cells a store reports, and holds the store it observes.
struct TRecorder : TCellObserver
{
    std::vector<std::pair<int, int>> Changed;
    // The store's constructor only keeps the pointer, so passing it while the recorder is still
    // being built calls nothing on it.
    TCellStore Cells{this};
    void CellChanged(int Col, int Row) override { Changed.emplace_back(Col, Row); }
};

TEST(CellStore, ReportsEveryWrite)
{
    TRecorder Recorder;
    Recorder.Cells.SetCell(1, 2, "x");
    Recorder.Cells.SetCell(1, 2, "x"); // no change
    Recorder.Cells.SetCell(1, 2, "");
    // The two notices come from the first and third writes; SetCell returns early on the second
    // because the text is equal.
    const std::vector<std::pair<int, int>> Expected = {{1, 2}, {1, 2}};
    EXPECT_EQ(Recorder.Changed, Expected);
}

TEST(CellStore, ACopyHasTheTextsButNotTheObserver)
{
    TRecorder Recorder;
    Recorder.Cells.SetCell(0, 0, "1");
    // Despite the equals sign this is copy construction, which leaves the copy without an
    // observer. The write to it is therefore not logged, and the count below stays at the one
    // notice from the original's own write.
    TCellStore Copy = Recorder.Cells;
    Copy.SetCell(0, 0, "2");
    EXPECT_EQ(Copy.Cell(0, 0), "2");
    EXPECT_EQ(Recorder.Cells.Cell(0, 0), "1");
    EXPECT_EQ(Recorder.Changed.size(), 1u);
}

TEST(CellStore, AssignedTextsReportEachChangedCellToTheStoresOwnObserver)
{
    TRecorder Recorder;
    Recorder.Cells.SetCell(0, 0, "kept");
    Recorder.Cells.SetCell(1, 0, "gone");
    Recorder.Cells.SetCell(2, 0, "old");
    TCellStore Other;
    Other.SetCell(0, 0, "kept");
    Other.SetCell(2, 0, "new");
    Other.SetCell(0, 3, "added");
    // The three writes that set up the store were logged too; clearing them leaves only the
    // notices of the assignment.
    Recorder.Changed.clear();
    Recorder.Cells = Other;
    EXPECT_EQ(Recorder.Cells.Cell(1, 0), "");
    EXPECT_EQ(Recorder.Cells.Cell(2, 0), "new");
    EXPECT_EQ(Recorder.Cells.Cell(0, 3), "added");
    // The first pass empties (1, 0), which Other lacks. The second walks Other by column: (0, 0)
    // is equal and stays silent, then (0, 3) is added and (2, 0) changes.
    const std::vector<std::pair<int, int>> Expected = {{1, 0}, {0, 3}, {2, 0}};
    EXPECT_EQ(Recorder.Changed, Expected);
    // The source has no observer, and the target's is not handed to it.
    Other.SetCell(5, 5, "x");
    EXPECT_EQ(Recorder.Changed.size(), 3u);
}

// Records the ranges a store reports at the end of its batches, and the cells it reports alone.
struct TBatchRecorder : TCellObserver
{
    struct TRange
    {
        int Left, Top, Right, Bottom;
        bool operator==(const TRange &) const = default;
    };
    std::vector<TRange> Ranges;
    std::vector<std::pair<int, int>> Alone;
    TCellStore Cells{this};
    void CellChanged(int Col, int Row) override { Alone.emplace_back(Col, Row); }
    void CellsChanged(int Left, int Top, int Right, int Bottom) override
    {
        Ranges.push_back({Left, Top, Right, Bottom});
    }
};

struct TBatchCase
{
    const char *Name;
    std::vector<std::pair<int, int>> Writes; // each writes "x" there, in this order
    std::vector<TBatchRecorder::TRange> Expected;
};

TEST(CellStore, ABatchReportsOnceTheRangeAroundEveryCellItChanged)
{
    const TBatchCase Cases[] = {
        {"one cell", {{2, 3}}, {{2, 3, 2, 3}}},
        {"a column downwards", {{1, 0}, {1, 1}, {1, 2}}, {{1, 0, 1, 2}}},
        {"a column upwards", {{1, 2}, {1, 1}, {1, 0}}, {{1, 0, 1, 2}}},
        {"a row rightwards", {{0, 4}, {1, 4}, {2, 4}}, {{0, 4, 2, 4}}},
        {"a row leftwards", {{2, 4}, {1, 4}, {0, 4}}, {{0, 4, 2, 4}}},
        {"the middle, then both corners", {{2, 2}, {4, 1}, {0, 5}}, {{0, 1, 4, 5}}},
        {"nothing written", {}, {}},
        {"a text the cell already has", {{7, 7}}, {}},
    };
    for (const TBatchCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TBatchRecorder Recorder;
        Recorder.Cells.SetCell(7, 7, "x");
        Recorder.Alone.clear();
        {
            const TCellStore::TBatch Batch(Recorder.Cells);
            for (const auto &[Col, Row] : Case.Writes)
                Recorder.Cells.SetCell(Col, Row, "x");
            EXPECT_TRUE(Recorder.Ranges.empty()) << "nothing is told before the batch ends";
        }
        EXPECT_EQ(Recorder.Ranges, Case.Expected);
        EXPECT_TRUE(Recorder.Alone.empty());
    }
}

TEST(CellStore, NestedBatchesReportOnceAtTheOutermostEndAndTheNextStartsAfresh)
{
    TBatchRecorder Recorder;
    {
        const TCellStore::TBatch Outer(Recorder.Cells);
        Recorder.Cells.SetCell(3, 3, "a");
        {
            const TCellStore::TBatch Inner(Recorder.Cells);
            Recorder.Cells.SetCell(1, 6, "b");
        }
        EXPECT_TRUE(Recorder.Ranges.empty());
        Recorder.Cells.SetCell(5, 0, "c");
    }
    {
        const TCellStore::TBatch Next(Recorder.Cells);
        Recorder.Cells.SetCell(9, 9, "d");
    }
    const std::vector<TBatchRecorder::TRange> Expected = {{1, 0, 5, 6}, {9, 9, 9, 9}};
    EXPECT_EQ(Recorder.Ranges, Expected);
    // After the batches, each write is told alone again.
    Recorder.Cells.SetCell(0, 0, "e");
    const std::vector<std::pair<int, int>> Alone = {{0, 0}};
    EXPECT_EQ(Recorder.Alone, Alone);
}

} // namespace

TEST(CellStore, ChangesListEveryCellWrittenGoneOrAddedInColumnOrder)
{
    TCellStore Before, After;
    Before.SetCell(0, 0, "kept");
    Before.SetCell(1, 0, "gone");
    Before.SetCell(2, 1, "old");
    Before.SetCell(4, 4, "last");
    After.SetCell(0, 0, "kept");
    After.SetCell(0, 3, "added");
    After.SetCell(2, 1, "new");
    After.SetCell(4, 4, "last");
    // Before ends at (4, 4), so this cell is reached when only the map of After has entries left.
    After.SetCell(5, 0, "after the end");
    const std::vector<TCellChange> Changes = TCellStore::Changes(Before, After);
    // An assertion that ends the test, because the lines below index four elements.
    ASSERT_EQ(Changes.size(), 4u);
    const auto Is = [](const TCellChange &Change, int Col, int Row, const char *Old,
                       const char *New) {
        return Change.Col == Col && Change.Row == Row && Change.Before == Old &&
               Change.After == New;
    };
    EXPECT_TRUE(Is(Changes[0], 0, 3, "", "added"));
    EXPECT_TRUE(Is(Changes[1], 1, 0, "gone", ""));
    EXPECT_TRUE(Is(Changes[2], 2, 1, "old", "new"));
    EXPECT_TRUE(Is(Changes[3], 5, 0, "", "after the end"));
    // Equal entries are stepped over in both maps at once and add nothing.
    EXPECT_TRUE(TCellStore::Changes(After, After).empty());
    EXPECT_TRUE(TCellStore::Changes(TCellStore(), TCellStore()).empty());
}
