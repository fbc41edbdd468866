#pragma once

#include "Actions.h"
#include "Session.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Sessions {

// Replays a list of actions in a fresh window, and cuts a failing list down to the shortest that
// still fails.
struct TReplayer
{
    TWarningTrap Warnings;
    bool ArrowsStop = ArrowsStopAtSelectionEnds();

    // Plays the actions in a fresh window; the first fault, with the number of actions played.
    std::optional<std::pair<std::string, std::size_t>> Replay(const std::vector<TAction> &Actions,
                                                              TSession::TTally *Seen = nullptr);
    bool Fails(const std::vector<TAction> &Actions);

    // Drops chunks of actions, smaller and smaller, for as long as the rest still fails; then
    // the steps of cell edits, the arrows and commands on ranges, and characters of what the
    // actions type or paste, one by one.
    std::vector<TAction> Shortest(std::vector<TAction> Actions);
};

} // namespace Sessions
