// Every request a task cannot answer, in one table: the routine raises, the run that records the
// task raises the same and changes nothing kept from before, and the window (and the answer key)
// shows the refusal written for it, or, where there is none, the run's own error.

#include "matrix/Matrix.h"
#include "matrix/Tasks.h"
#include "matrix/Trace.h"
#include "platform/core/Exceptions.h"
#include "ui/classwork/ResultText.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// The class and message of what Work raises, or "nothing".
template <class TWork> std::string Raised(TWork &&Work)
{
    try {
        Work();
    } catch (const Exception &E) {
        return std::string(typeid(E).name()) + ": " + E.Message();
    }
    return "nothing";
}

class TaskErrorsTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetMatrixState(); }
    void TearDown() override { ResetMatrixState(); }
};

TEST_F(TaskErrorsTest, ARequestNoTaskCanAnswerIsRefusedOrRaisesAndChangesNothing)
{
    const struct
    {
        const char *Name;
        std::int32_t Cols;
        std::int32_t Rows;
        TTask Task;
        std::int32_t RowNumber; // task 2: the row as the user numbers it, from 1
        const char *Shown;      // the refusal; empty where the run's own error is shown
    } Cases[] = {
        {"no diagonal in an empty matrix", 0, 0, TTask::MaxSecondaryDiagonal, 0,
         "Матрица не должна быть пустой"},
        {"no diagonal when not square", 3, 2, TTask::MaxSecondaryDiagonal, 0,
         "Матрица должна быть квадратной"},
        {"no main diagonal in an empty matrix", 0, 0, TTask::MinDiagonalColumn, 0,
         "Матрица не должна быть пустой"},
        {"no main diagonal when not square", 2, 3, TTask::MinDiagonalColumn, 0,
         "Матрица должна быть квадратной"},
        {"row before the first", 2, 2, TTask::CountBelowRowMean, 0,
         "Номер строки должен быть от 1 до 2"},
        {"row after the last", 2, 2, TTask::CountBelowRowMean, 3,
         "Номер строки должен быть от 1 до 2"},
        // The smallest number wraps round to the largest row, as the platform's integers do.
        {"the smallest number, which is the largest row", 2, 2, TTask::CountBelowRowMean, Int32Min,
         "Номер строки должен быть от 1 до 2"},
        {"the smallest row", 2, 2, TTask::CountBelowRowMean, Int32Min + 1,
         "Номер строки должен быть от 1 до 2"},
        {"no rows", 3, 0, TTask::CountBelowRowMean, 1, "В матрице нет строк"},
        {"a mean over no columns", 0, 3, TTask::CountBelowRowMean, 2, ""},
    };
    const TTraceStep Kept = {7, 7, 7, 7, true, 7, 7};
    for (const auto &Case : Cases) {
        MatrixCols = Case.Cols;
        MatrixRows = Case.Rows;
        ResizeMatrix(Matrix);
        // The row from 0, as the window works it out.
        const auto P = static_cast<std::int32_t>(std::int64_t{Case.RowNumber} - 1);
        std::int32_t Result = 7;
        std::string ByRoutine;
        std::optional<std::string> Refusal;
        switch (Case.Task) {
        case TTask::MaxSecondaryDiagonal:
            ByRoutine = Raised([&] { MaxSecondaryDiagonal(Matrix, Result); });
            Refusal = WhyNoDiagonal(MatrixCols, MatrixRows);
            break;
        case TTask::MinDiagonalColumn:
            ByRoutine = Raised([&] { MinDiagonalColumn(Matrix, Result); });
            Refusal = WhyNoDiagonal(MatrixCols, MatrixRows);
            break;
        case TTask::CountBelowRowMean:
            ByRoutine = Raised([&] { CountBelowRowMean(Matrix, P, Result); });
            Refusal = WhyNoRow(MatrixCols, MatrixRows, Case.RowNumber);
            break;
        case TTask::CountGreater:
        case TTask::Transpose:
            FAIL() << Case.Name << ": these tasks answer every matrix";
        }
        TTrace Trace;
        Trace.Steps = {Kept};
        const std::string ByRun = Raised([&] { Trace = RunTask(Case.Task, Matrix, P); });
        EXPECT_NE(ByRoutine, "nothing") << Case.Name;
        EXPECT_EQ(ByRun, ByRoutine) << Case.Name;
        EXPECT_EQ(Result, 7) << Case.Name;
        EXPECT_EQ(Trace.Steps, std::vector<TTraceStep>{Kept}) << Case.Name;
        EXPECT_EQ(Refusal.value_or(""), Case.Shown) << Case.Name;
    }
}

} // namespace
