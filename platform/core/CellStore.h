#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

// The texts of a string grid, one per (column, row), both from 0. A cell never written reads as
// the empty text. The store has no size of its own: how many columns and rows a grid shows is
// the grid's business, and cells outside that area keep their texts.
class TCellStore
{
public:
    const std::string &Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, std::string Text);

    // Called after every SetCell that changes a text, so that a view of the store can repaint
    // that cell.
    std::function<void(int Col, int Row)> OnChange;

private:
    std::map<std::pair<int, int>, std::string> FCells;
};
