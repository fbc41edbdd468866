/*
 * Works out which cells an answer came from and the numbers behind it. Each working function runs
 * the task's routine first, so errors leave the caller's working alone, then walks the same cells
 * through TaskRules.h, listing elements and marking a TMarkSheet. The sheet hands its cells over
 * in column order, and MarksAt depends on that order for its binary search.
 */
#include "matrix/Working.h"

#include "matrix/TaskRules.h"

#include <algorithm>
#include <utility>

namespace {

// Gathers marks cell by cell; a cell marked twice keeps both marks. One place per cell of the
// matrix, column by column, as the working lists them.
class TMarkSheet
{
public:
    // The row count comes from the first column; an empty matrix gives no rows and no places. Two
    // columns of three elements give six places.
    explicit TMarkSheet(const matr &M)
        : FRows(M.empty() ? 0 : static_cast<std::int32_t>(M.front().size())),
          FCells(M.size() * static_cast<std::size_t>(FRows))
    {
    }

    TMarks &At(std::int32_t Col, std::int32_t Row)
    {
        // Column-major position: with 3 rows, column 1, row 2 is place 5. The returned reference
        // stays valid because FCells keeps its size after construction. The place counts as used
        // from here on, so the caller must set a mark.
        TPlace &Place = FCells[static_cast<std::size_t>(Col) * FRows + Row];
        Place.Used = true;
        return Place.Marks;
    }

    std::vector<TCellMark> Cells() const
    {
        std::vector<TCellMark> Result;
        // Reverses the index of At: with 3 rows, place 5 is column 5 / 3 = 1, row 5 % 3 = 2.
        // Without rows there are no places, so the division by FRows is not reached.
        for (std::size_t I = 0; I < FCells.size(); ++I)
            if (FCells[I].Used)
                Result.push_back({static_cast<std::int32_t>(I / FRows),
                                  static_cast<std::int32_t>(I % FRows), FCells[I].Marks});
        return Result;
    }

private:
    struct TPlace
    {
        TMarks Marks;
        bool Used = false;
    };
    std::int32_t FRows;
    std::vector<TPlace> FCells;
};

// Joins several lambdas into one visitor, so std::visit picks by type and a variant alternative
// without a lambda does not compile.
template <class... TAlternatives> struct TOverloaded : TAlternatives...
{
    using TAlternatives::operator()...;
};
template <class... TAlternatives> TOverloaded(TAlternatives...) -> TOverloaded<TAlternatives...>;

} // namespace

TTask TaskOf(const TWorking &Working)
{
    return std::visit(
        TOverloaded{
            [](const TCountGreaterWorking &) { return TTask::CountGreater; },
            [](const TMaxSecondaryDiagonalWorking &) { return TTask::MaxSecondaryDiagonal; },
            [](const TCountBelowRowMeanWorking &) { return TTask::CountBelowRowMean; },
            [](const TMinDiagonalColumnWorking &) { return TTask::MinDiagonalColumn; },
        },
        Working.Numbers);
}

TMarks MarksAt(const TWorking &Working, std::int32_t Col, std::int32_t Row)
{
    const auto Place = std::lower_bound(
        Working.Marks.begin(), Working.Marks.end(), std::pair{Col, Row},
        [](const TCellMark &Cell, const std::pair<std::int32_t, std::int32_t> &Wanted) {
            return std::pair{Cell.Col, Cell.Row} < Wanted;
        });
    // The search stops at the first cell not before the wanted one, which may be a later cell or
    // the end.
    if (Place == Working.Marks.end() || Place->Col != Col || Place->Row != Row)
        return {};
    return Place->Marks;
}

void CountGreaterWorking(const matr &M, std::int32_t X, TWorking &Working)
{
    TCountGreaterWorking Numbers;
    Numbers.X = X;
    CountGreater(M, X, Numbers.Count);
    TMarkSheet Sheet(M);
    // The routine has already counted, so the exact size is known and the list does not grow while
    // it is filled.
    Numbers.Counted.reserve(static_cast<std::size_t>(Numbers.Count));
    ForEachGreater(M, X, [&](std::int32_t C, std::int32_t R) {
        Numbers.Counted.push_back({C, R, M[C][R]});
        Sheet.At(C, R).Counted = true;
    });
    Working = {Sheet.Cells(), std::move(Numbers)};
}

void MaxSecondaryDiagonalWorking(const matr &M, TWorking &Working)
{
    TMaxSecondaryDiagonalWorking Numbers;
    MaxSecondaryDiagonal(M, Numbers.Max);
    TMarkSheet Sheet(M);
    ForEachOnSecondaryDiagonal([&](std::int32_t C, std::int32_t R) {
        Numbers.Diagonal.push_back({C, R, M[C][R]});
        TMarks &Marks = Sheet.At(C, R);
        Marks.InLine = true;
        // Compares values, so a maximum that occurs twice is marked twice.
        Marks.Found = M[C][R] == Numbers.Max;
    });
    Working = {Sheet.Cells(), std::move(Numbers)};
}

void CountBelowRowMeanWorking(const matr &M, std::int32_t P, TWorking &Working)
{
    TCountBelowRowMeanWorking Numbers;
    CountBelowRowMean(M, P, Numbers.Count);
    // P is a valid row by now, since the routine above raises otherwise.
    const TRowMean RowMean = RowMeanOf(M, P);
    Numbers.Row = P;
    Numbers.Sum = RowMean.Sum;
    Numbers.Cols = MatrixCols;
    Numbers.Mean = RowMean.Mean;
    TMarkSheet Sheet(M);
    ForEachInRow(P, [&](std::int32_t C, std::int32_t R) {
        Numbers.RowElements.push_back({C, R, M[C][R]});
        Sheet.At(C, R).InLine = true;
    });
    ForEachBelow(M, RowMean.Mean, [&](std::int32_t C, std::int32_t R) {
        Numbers.Counted.push_back({C, R, M[C][R]});
        // At returns the same marks for a cell of row P, so InLine set above is kept.
        Sheet.At(C, R).Counted = true;
    });
    Working = {Sheet.Cells(), std::move(Numbers)};
}

void MinDiagonalColumnWorking(const matr &M, TWorking &Working)
{
    TMinDiagonalColumnWorking Numbers;
    MinDiagonalColumn(M, Numbers.Column);
    Numbers.Min = M[Numbers.Column][Numbers.Column];
    TMarkSheet Sheet(M);
    ForEachOnMainDiagonal([&](std::int32_t C, std::int32_t R) {
        Numbers.Diagonal.push_back({C, R, M[C][R]});
        TMarks &Marks = Sheet.At(C, R);
        Marks.InLine = true;
        // Compares columns, not values: with a diagonal of 5, 2, 2 just column 1 is marked.
        Marks.Found = C == Numbers.Column;
    });
    Working = {Sheet.Cells(), std::move(Numbers)};
}
