// The record of each task's run, step by step, against a model of the loop written out here from
// its description, and against the routines' own results.

#include "matrix/Trace.h"

#include "MatrixFixture.h"
#include "matrix/Matrix.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A full-size grid with both 32-bit extremes on both diagonals and elsewhere, equal elements and
// negative ones.
TRows NineWithExtremes()
{
    // The formula gives numbers from -3 to 3, so 81 cells must hold many equal ones. The fixed
    // texts below then replace seven of them.
    TRows Rows(9);
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            Rows[R].push_back(std::to_string((C * 5 + R * 3) % 7 - 3));
    Rows[0][0] = "2147483647";
    // Column 0, row 8 is where the secondary diagonal starts, so the search for the maximum begins
    // with the smallest possible number.
    Rows[8][0] = "-2147483648";
    // The centre belongs to both diagonals. The same smallest number follows at column 6, row 6,
    // so the leftmost minimum of the main diagonal is in column 4.
    Rows[4][4] = "-2147483648";
    Rows[0][8] = "2147483647";
    Rows[6][6] = "-2147483648";
    // Column 3, row 5 is on the secondary diagonal too (3 + 5 = 8), so the largest number is met
    // there first and again at column 8, row 0.
    Rows[5][3] = "2147483647";
    Rows[2][7] = "-2147483648";
    return Rows;
}

// Every grid here is square and has at least one element, so each of the four models can run on
// each of them. The diagonal models read a first element without checking that there is one.
const struct
{
    const char *Name;
    TRows Rows;
} Fixtures[] = {
    // The secondary diagonal 5, 7, 7: the later 7 is not larger. The main diagonal 4, 7, 7.
    {"3 x 3 with equal maxima", {{"4", "2", "7"}, {"1", "7", "3"}, {"5", "0", "7"}}},
    // The main diagonal 3, -4, 8, -4: the leftmost -4 keeps its place.
    {"4 x 4 with a negative minimum",
     {{"3", "0", "-1", "6"}, {"2", "-4", "5", "9"}, {"-7", "1", "8", "0"}, {"4", "4", "-2", "-4"}}},
    {"1 x 1", {{"-3"}}},
    {"9 x 9 with the 32-bit extremes", NineWithExtremes()},
};

// The loops as a student writes them, straight from the tasks' descriptions.

std::vector<TTraceStep> ModelCountGreater(std::int32_t X)
{
    // The step is stored after the count is raised, so its running value already includes the
    // element just compared. The running column has no meaning for a count and stays 0.
    std::vector<TTraceStep> Steps;
    std::int32_t Count = 0;
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R) {
            const bool Greater = Matrix[C][R] > X;
            if (Greater)
                ++Count;
            Steps.push_back({C, R, Matrix[C][R], X, Greater, Count, 0});
        }
    return Steps;
}

std::vector<TTraceStep> ModelMaxSecondaryDiagonal()
{
    // The column count serves as the size of the square, so the model holds only for square
    // matrices.
    const std::int32_t N = MatrixCols;
    std::vector<TTraceStep> Steps;
    // The search starts from the bottom-left element itself, so the first step compares it with
    // itself and never holds.
    std::int32_t Max = Matrix[0][N - 1];
    for (std::int32_t I = 0; I < N; ++I) {
        const std::int32_t Value = Matrix[I][N - 1 - I];
        // The step must note Max before it is updated, as the number compared against, and the
        // running value after. For the diagonal 5, 7, 7 the steps read 5 against 5, 7 against 5
        // (holds, running 7) and 7 against 7 (does not hold).
        TTraceStep Step{I, N - 1 - I, Value, Max, Value > Max, 0, 0};
        if (Value > Max)
            Max = Value;
        Step.Running = Max;
        Steps.push_back(Step);
    }
    return Steps;
}

// Takes the mean ready-made. The steps keep 0 as the number compared against, because the mean may
// be fractional and the record holds it separately in Mean.
std::vector<TTraceStep> ModelCountBelowRowMean(double Mean)
{
    std::vector<TTraceStep> Steps;
    std::int32_t Count = 0;
    for (std::int32_t C = 0; C < MatrixCols; ++C)
        for (std::int32_t R = 0; R < MatrixRows; ++R) {
            // A double holds every 32-bit integer exactly, so the comparison adds no rounding
            // beyond that of the mean itself.
            const bool Below = Matrix[C][R] < Mean;
            if (Below)
                ++Count;
            Steps.push_back({C, R, Matrix[C][R], 0, Below, Count, 0});
        }
    return Steps;
}

// Follows the smallest element and its column together. The strict comparison keeps the leftmost:
// for the diagonal 3, -4, 8, -4 the last step compares -4 with -4, does not hold and leaves column
// 1.
std::vector<TTraceStep> ModelMinDiagonalColumn()
{
    std::vector<TTraceStep> Steps;
    std::int32_t Best = Matrix[0][0];
    std::int32_t Column = 0;
    for (std::int32_t I = 0; I < MatrixCols; ++I) {
        const std::int32_t Value = Matrix[I][I];
        TTraceStep Step{I, I, Value, Best, Value < Best, 0, 0};
        if (Value < Best) {
            Best = Value;
            Column = I;
        }
        Step.Running = Best;
        Step.RunningCol = Column;
        Steps.push_back(Step);
    }
    return Steps;
}

// Every step, one by one, so that a failure names the step.
void ExpectSteps(const std::vector<TTraceStep> &Actual, const std::vector<TTraceStep> &Expected,
                 const std::string &Name)
{
    // A failed ASSERT leaves only this function, so the loop below cannot run past the shorter
    // list, while the calling test goes on.
    ASSERT_EQ(Actual.size(), Expected.size()) << Name;
    for (std::size_t I = 0; I < Expected.size(); ++I) {
        const TTraceStep &A = Actual[I];
        const TTraceStep &E = Expected[I];
        // In the message each actual value comes first and the expected one follows in brackets.
        // Steps are numbered from 1.
        EXPECT_EQ(A, E) << Name << ", step " << I + 1 << ": column " << A.Col << " (" << E.Col
                        << "), row " << A.Row << " (" << E.Row << "), value " << A.Value << " ("
                        << E.Value << "), against " << A.Against << " (" << E.Against << "), holds "
                        << A.Holds << " (" << E.Holds << "), running " << A.Running << " ("
                        << E.Running << "), column " << A.RunningCol << " (" << E.RunningCol << ")";
    }
}

// Adds nothing to the shared fixture; it only gives these tests a suite of their own.
class TraceTest : public TMatrixFixture
{
};

TEST_F(TraceTest, CountGreaterVisitsEveryElementColumnByColumn)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        // The 9 x 9 grid gives 161 values of x: three fixed ones, its 81 elements, and the number
        // below each of the 77 elements that are not already the smallest.
        for (std::int32_t X : XsToTry(Matrix)) {
            const std::string Name = std::string(Fixture.Name) + ", x = " + std::to_string(X);
            TTrace Trace;
            Trace = RunTask(TTask::CountGreater, Matrix, X);
            EXPECT_EQ(Trace.Task, TTask::CountGreater) << Name;
            EXPECT_EQ(Trace.X, X) << Name;
            ExpectSteps(Trace.Steps, ModelCountGreater(X), Name);
            std::int32_t Count = -1;
            CountGreater(Matrix, X, Count);
            // Calling back() on an empty list is undefined, and a failure inside ExpectSteps does
            // not stop this test, so the check is needed here.
            ASSERT_FALSE(Trace.Steps.empty()) << Name;
            // The last running count is the whole answer, so it must agree with the routine that
            // returns only the count.
            EXPECT_EQ(Trace.Steps.back().Running, Count) << Name;
        }
    }
}

TEST_F(TraceTest, MaxSecondaryDiagonalGoesFromTheBottomLeft)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        TTrace Trace;
        Trace = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
        EXPECT_EQ(Trace.Task, TTask::MaxSecondaryDiagonal) << Fixture.Name;
        ExpectSteps(Trace.Steps, ModelMaxSecondaryDiagonal(), Fixture.Name);
        std::int32_t Max = 0;
        MaxSecondaryDiagonal(Matrix, Max);
        // The running maximum after the last diagonal element is the answer, which ties the record
        // to the routine as well as to the model.
        EXPECT_EQ(Trace.Steps.back().Running, Max) << Fixture.Name;
    }
}

TEST_F(TraceTest, CountBelowRowMeanComparesEveryElementWithTheMean)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        for (std::int32_t P = 0; P < MatrixRows; ++P) {
            const std::string Name = std::string(Fixture.Name) + ", row " + std::to_string(P);
            TTrace Trace;
            Trace = RunTask(TTask::CountBelowRowMean, Matrix, P);
            // A row of nine 32-bit numbers needs a wider sum: row 0 of the 9 x 9 grid adds up to
            // 4294967294.
            std::int64_t Sum = 0;
            for (std::int32_t C = 0; C < MatrixCols; ++C)
                Sum += Matrix[C][P];
            // The mean is compared for exact equality, so the expected value is formed by one
            // division in long double followed by one rounding to double.
            const double Mean = static_cast<double>(static_cast<long double>(Sum) / MatrixCols);
            EXPECT_EQ(Trace.Task, TTask::CountBelowRowMean) << Name;
            EXPECT_EQ(Trace.Row, P) << Name;
            EXPECT_EQ(Trace.Sum, Sum) << Name;
            EXPECT_EQ(Trace.Cols, MatrixCols) << Name;
            EXPECT_EQ(Trace.Mean, Mean) << Name;
            ExpectSteps(Trace.Steps, ModelCountBelowRowMean(Mean), Name);
            std::int32_t Count = -1;
            CountBelowRowMean(Matrix, P, Count);
            EXPECT_EQ(Trace.Steps.back().Running, Count) << Name;
        }
    }
}

TEST_F(TraceTest, MinDiagonalColumnKeepsTheLeftmostOfEqualMinima)
{
    for (const auto &Fixture : Fixtures) {
        Build(Fixture.Rows);
        TTrace Trace;
        Trace = RunTask(TTask::MinDiagonalColumn, Matrix);
        EXPECT_EQ(Trace.Task, TTask::MinDiagonalColumn) << Fixture.Name;
        ExpectSteps(Trace.Steps, ModelMinDiagonalColumn(), Fixture.Name);
        std::int32_t Column = -1;
        MinDiagonalColumn(Matrix, Column);
        // For this task the last step carries both parts of the result: RunningCol is the column
        // the routine returns, and Running is the element that stands there on the diagonal.
        EXPECT_EQ(Trace.Steps.back().RunningCol, Column) << Fixture.Name;
        EXPECT_EQ(Trace.Steps.back().Running, Matrix[Column][Column]) << Fixture.Name;
    }
}

// A few steps written out, where the model and the trace could share a mistake.
TEST_F(TraceTest, AFewStepsWrittenOut)
{
    Build({{"3", "0", "-1", "6"},
           {"2", "-4", "5", "9"},
           {"-7", "1", "8", "0"},
           {"4", "4", "-2", "-4"}});
    TTrace Trace;
    Trace = RunTask(TTask::MinDiagonalColumn, Matrix);
    // Each row lists column, row, value, the number compared against, whether the comparison
    // holds, then the running value and the running column after the step.
    const std::vector<TTraceStep> Min = {{0, 0, 3, 3, false, 3, 0},
                                         {1, 1, -4, 3, true, -4, 1},
                                         {2, 2, 8, -4, false, -4, 1},
                                         {3, 3, -4, -4, false, -4, 1}};
    EXPECT_EQ(Trace.Steps, Min);

    Trace = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
    // The walk goes from column 0, row 3 up to column 3, row 0 and meets 4, 1, 5, 6, so the
    // running maximum is 4, 4, 5, 6. The running column stays 0, as this task does not follow it.
    const std::vector<TTraceStep> Max = {{0, 3, 4, 4, false, 4, 0},
                                         {1, 2, 1, 4, false, 4, 0},
                                         {2, 1, 5, 4, true, 5, 0},
                                         {3, 0, 6, 5, true, 6, 0}};
    EXPECT_EQ(Trace.Steps, Max);

    Build({{"1", "2"}, {"1", "-100"}}); // the first row's mean is 1.5
    Trace = RunTask(TTask::CountBelowRowMean, Matrix, 0);
    // The 1 in row 1 is compared with the mean of row 0 as well. The number compared against reads
    // 0 in every step, although the comparison was made with 1.5.
    const std::vector<TTraceStep> Below = {{0, 0, 1, 0, true, 1, 0},
                                           {0, 1, 1, 0, true, 2, 0},
                                           {1, 0, 2, 0, false, 2, 0},
                                           {1, 1, -100, 0, true, 3, 0}};
    EXPECT_EQ(Trace.Steps, Below);
    EXPECT_EQ(Trace.Mean, 1.5);

    Trace = RunTask(TTask::CountGreater, Matrix, 1);
    // The same grid with x = 1: both 1s are equal and do not count, so only the 2 raises the
    // count.
    const std::vector<TTraceStep> Greater = {{0, 0, 1, 1, false, 0, 0},
                                             {0, 1, 1, 1, false, 0, 0},
                                             {1, 0, 2, 1, true, 1, 0},
                                             {1, 1, -100, 1, false, 1, 0}};
    EXPECT_EQ(Trace.Steps, Greater);
}

TEST_F(TraceTest, TheTranspositionHasNoSteps)
{
    // Two rows of three: the transposition needs no square matrix, and its answer is 0 because
    // there are no steps to take one from.
    Build({{"4", "2", "7"}, {"1", "7", "3"}});
    const TTrace Trace = RunTask(TTask::Transpose, Matrix);
    EXPECT_EQ(Trace.Task, TTask::Transpose);
    EXPECT_TRUE(Trace.Steps.empty());
    EXPECT_EQ(AnswerOf(Trace), 0);
}

TEST_F(TraceTest, AnEmptyMatrixHasNoStepsToCount)
{
    for (auto [Cols, Rows] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
        MatrixCols = Cols;
        MatrixRows = Rows;
        Rebuild();
        TTrace Trace;
        // Puts a step into the record first, so the check below also shows that assigning the new
        // record leaves nothing of the old one.
        Trace.Steps = {{}};
        Trace = RunTask(TTask::CountGreater, Matrix, Int32Min);
        EXPECT_TRUE(Trace.Steps.empty()) << Cols << " x " << Rows;
    }
}

} // namespace
