/*
 * Keeps only non-empty texts in a map sorted by column and then row, so a missing entry and an
 * empty text mean the same. A real change goes from SetCell to Changed, which tells the observer
 * at once or, while a batch is open, widens one pending rectangle. The end of the outermost batch
 * reports that rectangle. Assignment follows the same path when the store has an observer and
 * otherwise just copies the map.
 */
#include "platform/core/CellStore.h"

#include <algorithm>
#include <cassert>

TCellStore &TCellStore::operator=(const TCellStore &Other)
{
    if (this == &Other)
        return *this;
    if (!FObserver) {
        FCells = Other.FCells;
        return *this;
    }
    // Cell by cell, so the observer hears of each text that changes: the cells that go, then the
    // ones that come or change.
    for (auto It = FCells.begin(); It != FCells.end();) {
        // The key is copied and the iterator moved on before SetCell may erase the entry; erasing
        // from a map leaves iterators to the other entries valid.
        const auto [Col, Row] = (It++)->first;
        if (Other.Cell(Col, Row).empty())
            SetCell(Col, Row, {});
    }
    for (const auto &[Place, Text] : Other.FCells)
        SetCell(Place.first, Place.second, Text);
    return *this;
}

const std::string &TCellStore::Cell(int Col, int Row) const
{
    // Returned by reference, so the empty text has to outlive the call.
    static const std::string Empty;
    const auto Found = FCells.find({Col, Row});
    return Found == FCells.end() ? Empty : Found->second;
}

void TCellStore::SetCell(int Col, int Row, std::string Text)
{
    assert(Col >= 0 && Row >= 0 && "cell coordinates start at 0");
    // This also stops an empty text written to a missing cell, which would otherwise be reported
    // as a change.
    if (Text == Cell(Col, Row))
        return;
    if (Text.empty())
        FCells.erase({Col, Row});
    else
        FCells[{Col, Row}] = std::move(Text);
    Changed(Col, Row);
}

std::vector<TCellChange> TCellStore::Changes(const TCellStore &Before, const TCellStore &After)
{
    // Both maps in their common order at once: a cell missing from one of them is empty there.
    std::vector<TCellChange> Found;
    auto Old = Before.FCells.begin(), New = After.FCells.begin();
    while (Old != Before.FCells.end() || New != After.FCells.end()) {
        if (New == After.FCells.end() || (Old != Before.FCells.end() && Old->first < New->first)) {
            Found.push_back({Old->first.first, Old->first.second, Old->second, {}});
            ++Old;
        } else if (Old == Before.FCells.end() || New->first < Old->first) {
            Found.push_back({New->first.first, New->first.second, {}, New->second});
            ++New;
        } else {
            if (Old->second != New->second)
                Found.push_back({Old->first.first, Old->first.second, Old->second, New->second});
            ++Old;
            ++New;
        }
    }
    return Found;
}

void TCellStore::Changed(int Col, int Row)
{
    if (!FObserver)
        return;
    if (FBatches == 0) {
        FObserver->CellChanged(Col, Row);
        return;
    }
    if (!FPending) {
        FPending = true;
        FLeft = FRight = Col;
        FTop = FBottom = Row;
        return;
    }
    // Changes at (3, 1) and then (1, 4) give columns 1 to 3 and rows 1 to 4.
    FLeft = std::min(FLeft, Col);
    FRight = std::max(FRight, Col);
    FTop = std::min(FTop, Row);
    FBottom = std::max(FBottom, Row);
}

TCellStore::TBatch::~TBatch()
{
    if (--FStore.FBatches > 0 || !FStore.FPending)
        return;
    // Cleared before the call, so a batch opened inside CellsChanged starts a range of its own.
    // FPending is set only when there is an observer, so the pointer needs no test here.
    FStore.FPending = false;
    FStore.FObserver->CellsChanged(FStore.FLeft, FStore.FTop, FStore.FRight, FStore.FBottom);
}
