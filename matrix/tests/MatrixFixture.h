#pragma once

#include "matrix/Matrix.h"
#include "platform/core/CellStore.h"
#include "platform/core/Exceptions.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// The class and message of what Work raises, or "nothing".
inline std::string Raised(const std::function<void()> &Work)
{
    try {
        Work();
    } catch (const Exception &E) {
        return std::string(typeid(E).name()) + ": " + E.Message();
    }
    return "nothing";
}

// The numbers worth counting the elements of Matrix greater than: both extremes, zero, every
// element (an equal element is not counted) and the number just below each.
inline std::vector<std::int32_t> XsToTry(const matr &Matrix)
{
    std::vector<std::int32_t> Xs = {Int32Min, Int32Max, 0};
    for (const auto &Column : Matrix)
        for (std::int32_t Value : Column) {
            Xs.push_back(Value);
            if (Value > Int32Min)
                Xs.push_back(Value - 1);
        }
    return Xs;
}

// A grid as a person reads it: rows from the top, each row's texts from the left.
using TRows = std::vector<std::vector<std::string>>;

// Every test starts from the program's start state and leaves it there, with a grid of its own.
class TMatrixFixture : public ::testing::Test
{
protected:
    void SetUp() override { ResetMatrixState(); }
    void TearDown() override { ResetMatrixState(); }

    // Writes the texts into an empty grid and sets the dimensions from their shape.
    void Fill(const TRows &Rows)
    {
        Grid = TCellStore();
        MatrixRows = static_cast<std::int32_t>(Rows.size());
        MatrixCols = Rows.empty() ? 0 : static_cast<std::int32_t>(Rows.front().size());
        for (std::size_t R = 0; R < Rows.size(); ++R)
            for (std::size_t C = 0; C < Rows[R].size(); ++C)
                Grid.SetCell(static_cast<int>(C), static_cast<int>(R), Rows[R][C]);
    }

    // What Solve and Find do first.
    void Rebuild()
    {
        ResizeMatrix(Matrix);
        GridToMatrix(Grid, Matrix);
    }

    void Build(const TRows &Rows)
    {
        Fill(Rows);
        Rebuild();
    }

    TCellStore Grid;
};
