#pragma once

#include <map>
#include <string>
#include <utility>

// Told of every text a TCellStore changes, so that a view of the store can repaint that cell.
class TCellObserver
{
public:
    virtual void CellChanged(int Col, int Row) = 0;

protected:
    ~TCellObserver() = default;
};

// The texts of a string grid, one per (column, row), both from 0. A cell never written reads as
// the empty text. The store has no size of its own: how many columns and rows a grid shows is
// the grid's business, and cells outside that area keep their texts.
//
// A store's observer is given when the store is made and never changes; the observer must
// outlive the store, which it does by holding the store as a member. A copy takes the texts
// only: it has no observer, and assigning texts to a store keeps the store's own and tells it of
// every cell whose text changes.
class TCellStore
{
public:
    explicit TCellStore(TCellObserver *Observer = nullptr) : FObserver(Observer) {}
    TCellStore(const TCellStore &Other) : FObserver(nullptr), FCells(Other.FCells) {}
    TCellStore &operator=(const TCellStore &Other);
    ~TCellStore() = default;

    const std::string &Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, std::string Text);

private:
    TCellObserver *const FObserver;
    std::map<std::pair<int, int>, std::string> FCells;
};
