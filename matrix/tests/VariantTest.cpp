/*
 * Checks that VariantMatrix turns a variant number, a shape and a range of values into the same
 * matrix each time. One test compares whole matrices with fixed tables, one changes a single
 * argument at a time and expects other numbers, and one runs many variants to see that the values
 * fill their range and stay in it. The matrix is stored by column, so RowsOf first turns it into
 * rows, the order in which the tables are written.
 */
#include "matrix/Variant.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using TRows = std::vector<std::vector<std::int32_t>>;

// The matrix row by row, as the tables below are written.
TRows RowsOf(const matr &M, std::int32_t Cols, std::int32_t Rows)
{
    // The rows are made before any element is added, so a matrix without columns still gives its
    // empty rows: 0 columns and 2 rows become {{}, {}}. The matrix alone could not tell how many
    // rows that should be, which is why the shape is passed in.
    TRows Out(static_cast<std::size_t>(Rows));
    for (std::int32_t R = 0; R < Rows; ++R)
        for (std::int32_t C = 0; C < Cols; ++C)
            Out[static_cast<std::size_t>(R)].push_back(
                M[static_cast<std::size_t>(C)][static_cast<std::size_t>(R)]);
    return Out;
}

// Worked out by hand from the rule in Variant.h (a separate script of a few lines), not by the
// program: a change of any of these is a change of every variant a class was handed.
TEST(VariantTest, VariantsAreTheSameInEveryVersion)
{
    // Besides ordinary ranges the table holds the edges: the whole 32-bit range, a range of one
    // number where every element must be 5, and shapes without rows or without columns.
    const struct
    {
        const char *Name;
        std::int32_t Variant, Cols, Rows, From, To;
        TRows Expected;
    } Cases[] = {
        {"the first variant", 1, 3, 3, -99, 99, {{36, 6, 96}, {15, -83, -44}, {-26, -72, -64}}},
        {"variant 17", 17, 3, 3, -99, 99, {{-36, 12, -82}, {-22, -23, -98}, {-62, 97, -60}}},
        {"the last variant, not square",
         9999,
         4,
         2,
         -99,
         99,
         {{-88, -75, 78, 44}, {99, -89, -7, -8}}},
        {"every 32-bit number",
         2,
         2,
         2,
         -2147483647 - 1,
         2147483647,
         {{-680271131, 560133750}, {-909820309, -1462220066}}},
        {"two numbers", 5, 3, 1, 0, 1, {{1, 1, 0}}},
        {"one number", 7, 2, 2, 5, 5, {{5, 5}, {5, 5}}},
        {"the largest grid",
         42,
         9,
         9,
         -99,
         99,
         {{-42, -77, 40, 43, -49, 98, -8, 47, -7},
          {-49, -66, -62, -49, -88, -72, 34, 98, 15},
          {-33, 20, 66, 34, -23, 66, 20, -89, 13},
          {-68, -77, -31, -72, 50, 52, 66, -56, 13},
          {-80, 23, 48, -95, 27, -34, 72, 32, -57},
          {98, -15, 87, 45, -32, -94, -63, 81, 50},
          {-56, -36, 75, -58, -53, -75, 51, 49, 64},
          {93, 12, 42, -87, 35, 76, 98, -42, 57},
          {14, 29, -43, 30, 59, -49, -48, -51, -66}}},
        {"no rows", 3, 4, 0, -99, 99, {}},
        {"no columns", 3, 0, 2, -99, 99, {{}, {}}},
    };
    for (const auto &Case : Cases) {
        matr M;
        VariantMatrix(Case.Variant, Case.Cols, Case.Rows, Case.From, Case.To, M);
        // RowsOf indexes the columns without checking them, so a wrong number of columns has to
        // end the test before it is called.
        ASSERT_EQ(M.size(), static_cast<std::size_t>(Case.Cols)) << Case.Name;
        EXPECT_EQ(RowsOf(M, Case.Cols, Case.Rows), Case.Expected) << Case.Name;
    }
}

// Each of the five numbers the start takes in changes the matrix: another shape is not the same
// numbers cut short or run on.
TEST(VariantTest, EveryNumberOfTheStartCounts)
{
    matr Base;
    VariantMatrix(17, 3, 3, -99, 99, Base);
    // Compares only the top-left 3 x 3 part, the area all the shapes share. If a fourth row or
    // column merely continued the same numbers, this part would equal the base and the test would
    // fail.
    const auto FirstRows = [](const matr &M) { return RowsOf(M, 3, 3); };
    // Each case differs from the base 17, 3, 3, -99, 99 in exactly one number, so a failure names
    // the argument that had no effect.
    const struct
    {
        const char *Name;
        std::int32_t Variant, Cols, Rows, From, To;
    } Cases[] = {
        {"another variant", 18, 3, 3, -99, 99}, {"another from", 17, 3, 3, -98, 99},
        {"another to", 17, 3, 3, -99, 98},      {"more rows", 17, 3, 4, -99, 99},
        {"more columns", 17, 4, 3, -99, 99},
    };
    for (const auto &Case : Cases) {
        matr M;
        VariantMatrix(Case.Variant, Case.Cols, Case.Rows, Case.From, Case.To, M);
        EXPECT_NE(FirstRows(M), FirstRows(Base)) << Case.Name;
    }
}

TEST(VariantTest, ValuesStayInTheirRangeAndReachBothEnds)
{
    const struct
    {
        const char *Name;
        std::int32_t From, To;
    } Cases[] = {
        {"the default range", -99, 99},
        {"three numbers at the bottom", -2147483647 - 1, -2147483647 + 1},
        {"three numbers at the top", 2147483645, 2147483647},
        {"a span just under 2^32", -2147483647, 2147483647},
    };
    for (const auto &Case : Cases) {
        std::set<std::int32_t> Seen;
        for (std::int32_t Variant = FirstVariant; Variant <= 200; ++Variant) {
            matr M;
            // The largest grid gives 81 values for each variant, enough over all the variants to
            // meet every number of a small range.
            VariantMatrix(Variant, 9, 9, Case.From, Case.To, M);
            for (const auto &Column : M)
                for (const std::int32_t Value : Column) {
                    ASSERT_GE(Value, Case.From) << Case.Name;
                    ASSERT_LE(Value, Case.To) << Case.Name;
                    Seen.insert(Value);
                }
        }
        // The difference is taken in 64 bits, since 2147483647 minus -2147483647 is 4294967294 and
        // would overflow 32. That range is too wide for every number to turn up, so only the
        // bounds are checked for it.
        if (std::int64_t{Case.To} - Case.From < 1000) {
            // All values seen are known to lie within the bounds, so as many different ones as the
            // range has numbers means that each was met, both ends included: 199 for -99 to 99.
            EXPECT_EQ(Seen.size(), static_cast<std::size_t>(std::int64_t{Case.To} - Case.From + 1))
                << Case.Name;
        }
    }
}

} // namespace
