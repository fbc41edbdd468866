#pragma once

#include "matrix/Matrix.h"
#include "platform/core/CellStore.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
