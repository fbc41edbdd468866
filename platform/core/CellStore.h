#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Told of every text a TCellStore changes, so that a view of the store can repaint that cell.
class TCellObserver
{
public:
    virtual void CellChanged(int Col, int Row) = 0;
    // The texts of some of the cells from (Left, Top) to (Right, Bottom) changed: one notice for
    // the changes made under a TCellStore::TBatch. By default each cell of the range is told.
    virtual void CellsChanged(int Left, int Top, int Right, int Bottom)
    {
        for (int Row = Top; Row <= Bottom; ++Row)
            for (int Col = Left; Col <= Right; ++Col)
                CellChanged(Col, Row);
    }

protected:
    ~TCellObserver() = default;
};

// A cell whose text differs between two stores, and its two texts.
struct TCellChange
{
    int Col;
    int Row;
    std::string Before;
    std::string After;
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

    // The cells that hold a text (never an empty one), by column and then row.
    using TTexts = std::map<std::pair<int, int>, std::string>;
    const TTexts &Texts() const { return FCells; }

    // The cells whose texts differ from Before to After, by column and then row.
    static std::vector<TCellChange> Changes(const TCellStore &Before, const TCellStore &After);

    // While a batch lives, the observer hears nothing; when the outermost one ends, it hears once
    // of the range around every cell whose text changed meanwhile (CellsChanged). A view then
    // repaints once for many changes, such as a whole matrix rewritten.
    class TBatch
    {
    public:
        explicit TBatch(TCellStore &Store) : FStore(Store) { ++FStore.FBatches; }
        ~TBatch();
        TBatch(const TBatch &) = delete;
        TBatch &operator=(const TBatch &) = delete;

    private:
        TCellStore &FStore;
    };

private:
    void Changed(int Col, int Row);

    TCellObserver *const FObserver;
    int FBatches = 0;
    // The range changed under the current batches, while there is one.
    bool FPending = false;
    int FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
    TTexts FCells;
};
