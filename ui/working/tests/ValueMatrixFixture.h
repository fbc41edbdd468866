#pragma once

#include "matrix/Matrix.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

// A matrix as a person reads it: rows from the top, each row from the left.
using TValueRows = std::vector<std::vector<std::int32_t>>;

// Every test starts from the program's start state and leaves it there, with a matrix of its own.
class TValueMatrixFixture : public ::testing::Test
{
protected:
    void SetUp() override { ResetMatrixState(); }
    void TearDown() override { ResetMatrixState(); }

    // Puts the values straight into the matrix and sets the dimensions from their shape.
    static void Use(const TValueRows &Rows)
    {
        MatrixRows = static_cast<std::int32_t>(Rows.size());
        MatrixCols = static_cast<std::int32_t>(Rows.front().size());
        ResizeMatrix(Matrix);
        for (std::int32_t R = 0; R < MatrixRows; ++R)
            for (std::int32_t C = 0; C < MatrixCols; ++C)
                Matrix[C][R] = Rows[R][C];
    }
};
