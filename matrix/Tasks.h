#pragma once

#include <array>
#include <cstdlib>
#include <optional>

// The five tasks, in the order of the window's task list: a task's value is the index of its
// item. Reordering the list means reordering this enumeration and AllTasks below (a check at
// compile time keeps the two in step), and nothing else.
enum class TTask : int {
    CountGreater = 0,     // the elements greater than an entered number
    MaxSecondaryDiagonal, // the largest element of the secondary diagonal
    CountBelowRowMean,    // the elements less than the mean of an entered row
    Transpose,            // the matrix transposed into the grid
    MinDiagonalColumn,    // the column of the smallest main-diagonal element
};

inline constexpr int TaskCount = 5;

// Every task, in item order.
inline constexpr std::array<TTask, TaskCount> AllTasks = {
    TTask::CountGreater, TTask::MaxSecondaryDiagonal, TTask::CountBelowRowMean, TTask::Transpose,
    TTask::MinDiagonalColumn};

static_assert(
    [] {
        for (int I = 0; I < TaskCount; ++I)
            if (static_cast<int>(AllTasks[I]) != I)
                return false;
        return true;
    }(),
    "AllTasks lists every task once, in item order");

// The task of a task-list index; none for -1 (nothing chosen) or any other index outside the
// list.
constexpr std::optional<TTask> TaskAt(int ItemIndex)
{
    if (ItemIndex < 0 || ItemIndex >= TaskCount)
        return std::nullopt;
    return static_cast<TTask>(ItemIndex);
}

// The task-list index of a task.
constexpr int ItemIndexOf(TTask Task)
{
    return static_cast<int>(Task);
}

// What follows a switch that returns for every task, which has no default so that the compiler
// names each switch a new task must be added to. No other value of TTask is ever made: TaskAt
// makes one from a list index only.
[[noreturn]] inline void NoSuchTask()
{
    std::abort();
}
