/*
 * Steps below FIndex are done and those from it on are undone; undo and redo move that border by
 * one, and push first discards everything past it.
 */
#include "platform/widgets/UndoSteps.h"

void TUndoSteps::push(std::unique_ptr<QUndoCommand> Step, std::size_t Size)
{
    while (count() > FIndex) {
        FKept -= FSteps.back().Size;
        FSteps.pop_back();
    }
    Step->redo();
    FSteps.push_back({std::move(Step), Size});
    FKept += Size;
    // With a bound of 10, kept sizes 6 and 3 and a new 4, the total of 13 drops the 6 and leaves
    // 7.
    while (FKept > FBound && FSteps.size() > 1) {
        FKept -= FSteps.front().Size;
        FSteps.pop_front();
    }
    FIndex = count();
}

const QUndoCommand *TUndoSteps::command(int Index) const
{
    if (Index < 0 || Index >= count())
        return nullptr;
    return FSteps[static_cast<std::size_t>(Index)].Command.get();
}

void TUndoSteps::undo()
{
    if (FIndex == 0)
        return;
    --FIndex;
    FSteps[static_cast<std::size_t>(FIndex)].Command->undo();
}

void TUndoSteps::redo()
{
    if (FIndex == count())
        return;
    // FIndex counts the done steps, so it is also the position of the first undone one.
    FSteps[static_cast<std::size_t>(FIndex)].Command->redo();
    ++FIndex;
}
