#include "matrix/Working.h"

#include "matrix/TaskRules.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Gathers marks cell by cell; a cell marked twice keeps both marks.
class TMarkSheet
{
public:
    TMarks &At(std::int32_t Col, std::int32_t Row) { return FCells[{Col, Row}]; }

    // In column order, since the map orders by column first.
    std::vector<TCellMark> Cells() const
    {
        std::vector<TCellMark> Result;
        Result.reserve(FCells.size());
        for (const auto &[Place, Marks] : FCells)
            Result.push_back({Place.first, Place.second, Marks});
        return Result;
    }

private:
    std::map<std::pair<std::int32_t, std::int32_t>, TMarks> FCells;
};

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
    if (Place == Working.Marks.end() || Place->Col != Col || Place->Row != Row)
        return {};
    return Place->Marks;
}

void CountGreaterWorking(const matr &M, std::int32_t X, TWorking &Working)
{
    TCountGreaterWorking Numbers;
    Numbers.X = X;
    CountGreater(M, X, Numbers.Count);
    TMarkSheet Sheet;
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
    TMarkSheet Sheet;
    ForEachOnSecondaryDiagonal([&](std::int32_t C, std::int32_t R) {
        Numbers.Diagonal.push_back({C, R, M[C][R]});
        TMarks &Marks = Sheet.At(C, R);
        Marks.InLine = true;
        Marks.Found = M[C][R] == Numbers.Max;
    });
    Working = {Sheet.Cells(), std::move(Numbers)};
}

void CountBelowRowMeanWorking(const matr &M, std::int32_t P, TWorking &Working)
{
    TCountBelowRowMeanWorking Numbers;
    CountBelowRowMean(M, P, Numbers.Count);
    const TRowMean RowMean = RowMeanOf(M, P);
    Numbers.Row = P;
    Numbers.Sum = RowMean.Sum;
    Numbers.Cols = MatrixCols;
    Numbers.Mean = RowMean.Mean;
    TMarkSheet Sheet;
    ForEachInRow(P, [&](std::int32_t C, std::int32_t R) {
        Numbers.RowElements.push_back({C, R, M[C][R]});
        Sheet.At(C, R).InLine = true;
    });
    ForEachBelow(M, RowMean.Mean, [&](std::int32_t C, std::int32_t R) {
        Numbers.Counted.push_back({C, R, M[C][R]});
        Sheet.At(C, R).Counted = true;
    });
    Working = {Sheet.Cells(), std::move(Numbers)};
}

void MinDiagonalColumnWorking(const matr &M, TWorking &Working)
{
    TMinDiagonalColumnWorking Numbers;
    MinDiagonalColumn(M, Numbers.Column);
    Numbers.Min = M[Numbers.Column][Numbers.Column];
    TMarkSheet Sheet;
    ForEachOnMainDiagonal([&](std::int32_t C, std::int32_t R) {
        Numbers.Diagonal.push_back({C, R, M[C][R]});
        TMarks &Marks = Sheet.At(C, R);
        Marks.InLine = true;
        Marks.Found = C == Numbers.Column;
    });
    Working = {Sheet.Cells(), std::move(Numbers)};
}
