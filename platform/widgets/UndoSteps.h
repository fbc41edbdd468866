#pragma once

#include <QUndoCommand>
#include <cstddef>
#include <deque>
#include <memory>

// Undo steps, oldest first, and where undo stands among them, as the toolkit's undo stack keeps
// them; but bounded by the memory the steps keep: a step pushed past the bound drops the oldest
// steps first until the rest fit, and the newest step is kept whatever its size.
class TUndoSteps
{
public:
    // 64 MB of texts in all.
    static constexpr std::size_t DefaultBound = std::size_t{64} << 20;

    TUndoSteps() = default;
    TUndoSteps(const TUndoSteps &) = delete;
    TUndoSteps &operator=(const TUndoSteps &) = delete;

    // The bound from the next push on.
    void SetBound(std::size_t Bytes) { FBound = Bytes; }

    // Does Step and keeps it, with Size, the memory it keeps; the steps undone before it go.
    void push(std::unique_ptr<QUndoCommand> Step, std::size_t Size);

    int count() const { return static_cast<int>(FSteps.size()); }
    // How many steps are done: the next undo takes back the step before it.
    int index() const { return FIndex; }
    const QUndoCommand *command(int Index) const;
    void undo();
    void redo();
    // The memory the steps keep, as their sizes say.
    std::size_t Kept() const { return FKept; }

private:
    struct TStep
    {
        std::unique_ptr<QUndoCommand> Command;
        std::size_t Size;
    };
    std::deque<TStep> FSteps;
    int FIndex = 0;
    std::size_t FKept = 0;
    std::size_t FBound = DefaultBound;
};
