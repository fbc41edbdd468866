/*
 * Checks that item indexes 0 to 4 and the five tasks map to each other in both directions, that
 * any other index tried gives no task, and that AllTasks holds the tasks in item order.
 */
#include "matrix/Tasks.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(TasksTest, EveryItemIndexNamesItsTask)
{
    const struct
    {
        const char *Name;
        int ItemIndex;
        std::optional<TTask> Task;
    } Cases[] = {
        {"nothing chosen", -1, std::nullopt},
        {"first item", 0, TTask::CountGreater},
        {"second item", 1, TTask::MaxSecondaryDiagonal},
        {"third item", 2, TTask::CountBelowRowMean},
        {"fourth item", 3, TTask::Transpose},
        {"fifth item", 4, TTask::MinDiagonalColumn},
        {"past the list", 5, std::nullopt},
        {"far below", -2147483647 - 1, std::nullopt},
        {"far above", 2147483647, std::nullopt},
    };
    for (const auto &Case : Cases) {
        EXPECT_EQ(TaskAt(Case.ItemIndex), Case.Task) << Case.Name;
        // Cases without a task have nothing to look up in reverse, so they are checked one way
        // only.
        if (Case.Task) {
            EXPECT_EQ(ItemIndexOf(*Case.Task), Case.ItemIndex) << Case.Name;
        }
    }
}

TEST(TasksTest, AllTasksGoesFromTheFirstItemToTheLast)
{
    ASSERT_EQ(AllTasks.size(), static_cast<std::size_t>(TaskCount));
    for (int I = 0; I < TaskCount; ++I)
        EXPECT_EQ(TaskAt(I), AllTasks[I]) << "item " << I;
}

} // namespace
