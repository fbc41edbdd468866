#include "platform/core/CellStore.h"

#include <cassert>

const std::string &TCellStore::Cell(int Col, int Row) const
{
    static const std::string Empty;
    const auto Found = FCells.find({Col, Row});
    return Found == FCells.end() ? Empty : Found->second;
}

void TCellStore::SetCell(int Col, int Row, std::string Text)
{
    assert(Col >= 0 && Row >= 0 && "cell coordinates start at 0");
    if (Text == Cell(Col, Row))
        return;
    if (Text.empty())
        FCells.erase({Col, Row});
    else
        FCells[{Col, Row}] = std::move(Text);
    if (OnChange)
        OnChange(Col, Row);
}
