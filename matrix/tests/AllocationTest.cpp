// The tasks allocate nothing, and rebuilding allocates only when the matrix changes size.

#include "MatrixFixture.h"
#include "matrix/Matrix.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace {
std::atomic<long> Allocations{0};
}

// Replaces the global allocation function for the whole test program, so what std::vector and
// std::string allocate through it is counted too.
void *operator new(std::size_t Size)
{
    ++Allocations;
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void *P = std::malloc(Size ? Size : 1))
        return P;
    throw std::bad_alloc();
}
// Has to be replaced together with operator new, because memory from malloc must go back through
// free.
void operator delete(void *P) noexcept
{
    std::free(P);
}
void operator delete(void *P, std::size_t) noexcept
{
    std::free(P);
}

namespace {

class AllocationTest : public TMatrixFixture
{
protected:
    void SetUp() override
    {
        TMatrixFixture::SetUp();
        MatrixCols = 9;
        MatrixRows = 9;
        for (int C = 0; C < 9; ++C)
            for (int R = 0; R < 9; ++R)
                Grid.SetCell(C, R, std::to_string(C * 9 - R * 5));
    }

    // Takes the difference of the counter, so allocations made earlier, such as those of SetUp, do
    // not matter.
    template <class TWork> static long AllocationsDuring(TWork Work)
    {
        const long Before = Allocations;
        Work();
        return Allocations - Before;
    }
};

TEST_F(AllocationTest, RebuildingAtTheSameSizeAllocatesNothing)
{
    EXPECT_GT(AllocationsDuring([this] { Rebuild(); }), 0); // the first time
    EXPECT_EQ(AllocationsDuring([this] { Rebuild(); }), 0);
    MatrixRows = 4;
    EXPECT_EQ(AllocationsDuring([this] { Rebuild(); }), 0); // shrinking keeps the storage
}

TEST_F(AllocationTest, TheCountingTasksAllocateNothing)
{
    Rebuild();
    // The 9 x 9 matrix has both diagonals and a row 4, so no routine raises; an exception would
    // allocate.
    EXPECT_EQ(AllocationsDuring([] {
                  std::int32_t Result = 0;
                  CountGreater(Matrix, 3, Result);
                  MaxSecondaryDiagonal(Matrix, Result);
                  CountBelowRowMean(Matrix, 4, Result);
                  MinDiagonalColumn(Matrix, Result);
              }),
              0);
}

} // namespace
