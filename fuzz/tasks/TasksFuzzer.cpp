// Rebuilds the matrix from fuzzed grids and runs one task the way the window does, checking each
// result against a direct reading of the grid, and the working behind it against the result. Reads
// outside the matrix abort (bounds-checked standard library), and signed overflow aborts
// (UndefinedBehaviorSanitizer).

#include "matrix/Matrix.h"
#include "matrix/Tasks.h"
#include "matrix/Trace.h"
#include "matrix/Working.h"
#include "platform/core/Conversion.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes, snapshots and the transposition check share this bound, so a stray write in columns or
// rows 9 to 11 shows up too.
constexpr int Reach = 12; // cells are written up to here, beyond the largest 9 x 9 area

using TCells = std::map<std::pair<int, int>, std::string>;

// Aborts instead of throwing, so a failed check inside a try block cannot be mistaken for the
// exception being tested. The dimensions printed are the current globals, which are swapped during
// the second half of CheckTranspose.
[[noreturn]] void Fail(const char *What)
{
    std::fprintf(stderr, "%s (%d x %d)\n", What, MatrixCols, MatrixRows);
    std::abort();
}

void Check(bool Condition, const char *What)
{
    if (!Condition)
        Fail(What);
}

// Empty cells are left out, so a cell never written and one holding empty text compare equal, and
// two snapshots can be compared with ==.
TCells Snapshot(const TCellStore &Grid)
{
    TCells Cells;
    for (int C = 0; C < Reach; ++C)
        for (int R = 0; R < Reach; ++R)
            if (!Grid.Cell(C, R).empty())
                Cells[{C, R}] = Grid.Cell(C, R);
    return Cells;
}

// An empty cell counts as 0 and bad text as no value. Callers may dereference the result only for
// cells that Rebuild has already read without an error.
std::optional<std::int32_t> ValueOf(const std::string &Text)
{
    if (Text.empty())
        return 0;
    try {
        return StrToInt(Text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

std::string TextFor(FuzzedDataProvider &In)
{
    // Full-range numbers reach the extremes, and -3 to 3 makes ties and equal values common. The
    // two remaining choices give raw text of up to 12 characters, which may be empty, malformed or
    // a number; -2147483648 needs 11.
    switch (In.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return IntToStr(In.ConsumeIntegral<std::int32_t>());
    case 1:
        return IntToStr(In.ConsumeIntegralInRange(-3, 3));
    default:
        return In.ConsumeRandomLengthString(12);
    }
}

// Only EMatrixError counts as the expected refusal; another exception type leaves this function
// and ends the run.
template <class TTask> bool RaisesMatrixError(TTask &&Task)
{
    try {
        Task();
    } catch (const EMatrixError &) {
        return true;
    }
    return false;
}

// MatrixCols and MatrixRows must be set before the call. A conversion error passes through to the
// caller.
void Rebuild(const TCellStore &Grid)
{
    ResizeMatrix(Matrix);
    GridToMatrix(Grid, Matrix);
}

void CheckTranspose(TCellStore &Grid, const TCells &Before)
{
    // The copy and the saved dimensions are taken first, because the globals are swapped and
    // Matrix is rebuilt further down. With 2 columns and 3 rows, element [1][2] has to land in
    // cell (2, 1), while cell (0, 2) lies outside the 3 by 2 result and must keep its old text.
    const matr Original = Matrix;
    const int Cols = MatrixCols, Rows = MatrixRows;
    TransposeIntoGrid(Grid, Matrix);
    Check(Matrix == Original, "transposition changed the matrix");
    for (int C = 0; C < Reach; ++C)
        for (int R = 0; R < Reach; ++R) {
            const auto Old = Before.find({C, R});
            const std::string Was = Old == Before.end() ? "" : Old->second;
            // Cell (column r, row c) holds element [c][r].
            if (C < Rows && R < Cols)
                Check(Grid.Cell(C, R) == IntToStr(Original[R][C]), "transposed cell is wrong");
            else
                Check(Grid.Cell(C, R) == Was, "transposition wrote outside its area");
        }
    // The window swaps the dimensions of a non-square matrix; twice gives the values back.
    std::swap(MatrixCols, MatrixRows);
    // This cannot raise a conversion error, since the area read now holds only texts just checked
    // against IntToStr.
    Rebuild(Grid);
    TransposeIntoGrid(Grid, Matrix);
    std::swap(MatrixCols, MatrixRows);
    Rebuild(Grid);
    // Values are compared, not texts, because a cell that began empty comes back as "0".
    Check(Matrix == Original, "transposing twice did not give the values back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    FuzzedDataProvider In(Data, Size);
    // Zero is allowed in either dimension, so empty matrices reach the refusal branches of the
    // tasks.
    MatrixCols = In.ConsumeIntegralInRange(0, 9);
    MatrixRows = In.ConsumeIntegralInRange(0, 9);
    TCellStore Grid;
    // Up to 288 writes for 144 cells, so later writes can replace earlier ones. The loop also
    // stops once the input is used up.
    const int Writes = In.ConsumeIntegralInRange(0, 2 * Reach * Reach);
    for (int I = 0; I < Writes && In.remaining_bytes() > 0; ++I) {
        const int C = In.ConsumeIntegralInRange(0, Reach - 1);
        const int R = In.ConsumeIntegralInRange(0, Reach - 1);
        Grid.SetCell(C, R, TextFor(In));
    }
    // -1 is the list with nothing chosen.
    const std::optional<TTask> Task = TaskAt(In.ConsumeIntegralInRange(-1, TaskCount - 1));
    const std::int32_t X = In.ConsumeIntegral<std::int32_t>();
    // Half of the choices stay near the edges: with at most 9 rows, -1 and 10 are outside and the
    // rest may be either.
    const std::int32_t Row =
        In.ConsumeBool() ? In.ConsumeIntegralInRange(-1, 10) : In.ConsumeIntegral<std::int32_t>();
    const TCells Before = Snapshot(Grid);

    // The first bad cell in column order, read directly.
    std::optional<std::pair<int, int>> FirstBad;
    // Columns form the outer loop because the order decides which error is expected: with bad
    // cells at (0, 5) and (1, 0), the one at (0, 5) must be named.
    for (int C = 0; C < MatrixCols && !FirstBad; ++C)
        for (int R = 0; R < MatrixRows && !FirstBad; ++R)
            if (!ValueOf(Grid.Cell(C, R)))
                FirstBad = {C, R};
    try {
        Rebuild(Grid);
        Check(!FirstBad, "a bad cell was read as a number");
    } catch (const EConvertError &E) {
        Check(FirstBad.has_value(), "a good grid raised a conversion error");
        const std::string &Text = Grid.Cell(FirstBad->first, FirstBad->second);
        Check(E.Message() == "'" + Text + "' is not a valid integer value",
              "the error names another cell than the first bad one");
        Check(Snapshot(Grid) == Before, "reading changed the grid");
        // No task runs after a failed read, as Matrix may not match the grid.
        return 0;
    }
    Check(Snapshot(Grid) == Before, "reading changed the grid");

    const std::int32_t N = MatrixCols;
    // A 0 by 0 matrix is square but still has no diagonal.
    const bool HasDiagonal = MatrixCols == MatrixRows && N > 0;
    // No count or column index is -1, so a counting or column task that left Result untouched
    // would fail its check.
    std::int32_t Result = -1;
    if (!Task)
        return 0;
    switch (*Task) {
    case TTask::CountGreater: {
        CountGreater(Matrix, X, Result);
        std::int32_t Expected = 0;
        for (int C = 0; C < MatrixCols; ++C)
            for (int R = 0; R < MatrixRows; ++R)
                Expected += *ValueOf(Grid.Cell(C, R)) > X;
        Check(Result == Expected, "CountGreater miscounted");
        const TTrace Record = RunTask(TTask::CountGreater, Matrix, X);
        // Result already equals a count that starts at 0, so the casts to size_t cannot wrap.
        Check(AnswerOf(Record) == Result && CountedOf(Record).size() == std::size_t(Result) &&
                  MarksOf(Record).size() == std::size_t(Result),
              "the working of CountGreater does not match its count");
        break;
    }
    case TTask::MaxSecondaryDiagonal: {
        if (!HasDiagonal) {
            Check(RaisesMatrixError([&] { MaxSecondaryDiagonal(Matrix, Result); }),
                  "MaxSecondaryDiagonal ran without a diagonal");
            Check(RaisesMatrixError([&] { RunTask(TTask::MaxSecondaryDiagonal, Matrix); }),
                  "the record of MaxSecondaryDiagonal ran without a diagonal");
            break;
        }
        MaxSecondaryDiagonal(Matrix, Result);
        // The start lies below every 32-bit value, so the first diagonal cell always replaces it.
        // For N = 3 the cells are (0, 2), (1, 1) and (2, 0).
        std::int64_t Expected = INT64_MIN;
        for (int C = 0; C < N; ++C)
            Expected = std::max<std::int64_t>(Expected, *ValueOf(Grid.Cell(C, N - 1 - C)));
        Check(Result == Expected, "MaxSecondaryDiagonal is wrong");
        const TTrace Record = RunTask(TTask::MaxSecondaryDiagonal, Matrix);
        const std::vector<TCellMark> Marks = MarksOf(Record);
        Check(AnswerOf(Record) == Result && Marks.size() == std::size_t(N),
              "the working of MaxSecondaryDiagonal does not match its maximum");
        // Every cell equal to the maximum must be marked as found, so ties give several.
        for (const TCellMark &Cell : Marks)
            Check(Cell.Marks.InLine && Cell.Marks.Found == (Matrix[Cell.Col][Cell.Row] == Result),
                  "the working of MaxSecondaryDiagonal marks another cell than the maxima");
        break;
    }
    case TTask::CountBelowRowMean: {
        // Tested before the row: with no columns, EInvalidOp is expected even when the row is
        // outside too.
        if (MatrixCols == 0) {
            bool Invalid = false, WorkingInvalid = false;
            try {
                CountBelowRowMean(Matrix, Row, Result);
            } catch (const EInvalidOp &) {
                Invalid = true;
            }
            try {
                RunTask(TTask::CountBelowRowMean, Matrix, Row);
            } catch (const EInvalidOp &) {
                WorkingInvalid = true;
            }
            Check(Invalid && WorkingInvalid, "a mean over no columns did not raise EInvalidOp");
            break;
        }
        // With no rows, every row index ends up here.
        if (Row < 0 || Row >= MatrixRows) {
            Check(RaisesMatrixError([&] { CountBelowRowMean(Matrix, Row, Result); }),
                  "CountBelowRowMean ran on a row outside the matrix");
            Check(RaisesMatrixError([&] { RunTask(TTask::CountBelowRowMean, Matrix, Row); }),
                  "the record of CountBelowRowMean ran on a row outside the matrix");
            break;
        }
        CountBelowRowMean(Matrix, Row, Result);
        // At most nine 32-bit values are added, so the sum is exact and cannot overflow.
        long double Sum = 0;
        for (int C = 0; C < MatrixCols; ++C)
            Sum += *ValueOf(Grid.Cell(C, Row));
        const double Mean = static_cast<double>(Sum / MatrixCols);
        std::int32_t Expected = 0;
        // The mean comes from one row, but cells of the whole matrix are compared with it. If that
        // row holds 1, 2 and 6, the mean is 3: a 2 anywhere counts, a 3 does not.
        for (int C = 0; C < MatrixCols; ++C)
            for (int R = 0; R < MatrixRows; ++R)
                Expected += *ValueOf(Grid.Cell(C, R)) < Mean;
        Check(Result == Expected, "CountBelowRowMean miscounted");
        const TTrace Record = RunTask(TTask::CountBelowRowMean, Matrix, Row);
        // The mean is compared exactly, so the record must hold the very same double.
        Check(AnswerOf(Record) == Result && CountedOf(Record).size() == std::size_t(Result) &&
                  Record.Mean == Mean,
              "the working of CountBelowRowMean does not match its count");
        break;
    }
    case TTask::Transpose:
        CheckTranspose(Grid, Before);
        break;
    case TTask::MinDiagonalColumn: {
        if (!HasDiagonal) {
            Check(RaisesMatrixError([&] { MinDiagonalColumn(Matrix, Result); }),
                  "MinDiagonalColumn ran without a diagonal");
            Check(RaisesMatrixError([&] { RunTask(TTask::MinDiagonalColumn, Matrix); }),
                  "the record of MinDiagonalColumn ran without a diagonal");
            break;
        }
        MinDiagonalColumn(Matrix, Result);
        // Must come before the loop, which uses Result as a cell index.
        Check(Result >= 0 && Result < N, "MinDiagonalColumn is outside the matrix");
        for (int C = 0; C < N; ++C) {
            const std::int32_t Value = *ValueOf(Grid.Cell(C, C));
            const std::int32_t Best = *ValueOf(Grid.Cell(Result, Result));
            // Columns to the left must be strictly larger, those to the right may tie. For a
            // diagonal of 4, 1, 1 the answer is 1; answering 2 fails at column 1, where 1 > 1 is
            // false.
            Check(C < Result ? Value > Best : Value >= Best,
                  "MinDiagonalColumn is not the leftmost smallest");
        }
        const TTrace Record = RunTask(TTask::MinDiagonalColumn, Matrix);
        const std::vector<TCellMark> Marks = MarksOf(Record);
        Check(AnswerColumnOf(Record) == Result && Marks.size() == std::size_t(N),
              "the working of MinDiagonalColumn does not match its column");
        // Unlike the maximum, only the chosen column is marked as found, even when another
        // diagonal cell ties with it.
        for (const TCellMark &Cell : Marks)
            Check(Cell.Marks.InLine && Cell.Marks.Found == (Cell.Col == Result),
                  "the working of MinDiagonalColumn marks another cell than the one found");
        break;
    }
    }
    return 0;
}
