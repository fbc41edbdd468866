#pragma once

// The grid's own classes that more than one of its sources needs: its model over the cell store,
// and the undo step on its texts. Only the grid's own sources include this header.

#include "platform/core/CellStore.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/StringGrid.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QColor>
#include <QRect>
#include <QString>
#include <QUndoCommand>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The grid's cells: the store, and its view for the grid. The model owns the store and is its
// observer, so neither outlives the other.
class TCellModel : public QAbstractTableModel, private TCellObserver
{
public:
    explicit TCellModel(TStringGrid *Grid) : QAbstractTableModel(Grid), FGrid(Grid) {}

    TCellStore &Cells() { return FCells; }
    const TCellStore &Cells() const { return FCells; }

    int rowCount(const QModelIndex &Parent = {}) const override
    {
        return Parent.isValid() ? 0 : FRowCount;
    }
    int columnCount(const QModelIndex &Parent = {}) const override
    {
        return Parent.isValid() ? 0 : FColCount;
    }

    QVariant data(const QModelIndex &Index, int Role) const override
    {
        if (!Index.isValid())
            return {};
        switch (Role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdString(Cells().Cell(Index.column(), Index.row()));
        case Qt::AccessibleTextRole: {
            // The value first, then what the marks say. An empty cell is never silent: it says
            // so, or, where it is marked, the 0 it counted as; a screen reader skips a cell with
            // no name, and what follows would sound like the cell before it.
            if (FMarkWordsSource) {
                FMarkWords = FMarkWordsSource();
                FMarkWordsSource = nullptr;
            }
            const std::string &Text = Cells().Cell(Index.column(), Index.row());
            // The cell a reading of the grid stopped at says so, as its frame shows it.
            const QString Error = FGrid->ErrorCell() == std::pair(Index.column(), Index.row())
                                      ? QStringLiteral(", недопустимое значение")
                                      : QString();
            const auto Found = FMarkWords.find({Index.column(), Index.row()});
            if (Found == FMarkWords.end())
                return SpokenCellText(Text) + Error;
            return (Text.empty() ? QStringLiteral("0") : SpokenCellText(Text)) + Error +
                   QStringLiteral(", ") + Found->second;
        }
        case Qt::AccessibleDescriptionRole:
            // Said after the cell, also where it is empty and its text says nothing.
            return CellPlace(Index.column(), Index.row());
        default:
            return {};
        }
    }

    // Read when a screen reader asks, so nothing is announced when they change.
    void SetMarkWords(TStringGrid::TMarkWords Words)
    {
        FMarkWords = std::move(Words);
        FMarkWordsSource = nullptr;
    }
    void SetMarkWords(std::function<TStringGrid::TMarkWords()> Source)
    {
        FMarkWords.clear();
        FMarkWordsSource = std::move(Source);
    }

    bool setData(const QModelIndex &Index, const QVariant &Value, int Role) override
    {
        if (!Index.isValid() || Role != Qt::EditRole)
            return false;
        Cells().SetCell(Index.column(), Index.row(), Value.toString().toStdString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &Index) const override
    {
        if (!Index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    void SetColCount(int Count)
    {
        if (Count > FColCount) {
            beginInsertColumns({}, FColCount, Count - 1);
            FColCount = Count;
            endInsertColumns();
        } else if (Count < FColCount) {
            beginRemoveColumns({}, Count, FColCount - 1);
            FColCount = Count;
            endRemoveColumns();
        }
    }

    void SetRowCount(int Count)
    {
        if (Count > FRowCount) {
            beginInsertRows({}, FRowCount, Count - 1);
            FRowCount = Count;
            endInsertRows();
        } else if (Count < FRowCount) {
            beginRemoveRows({}, Count, FRowCount - 1);
            FRowCount = Count;
            endRemoveRows();
        }
    }

private:
    void CellChanged(int Col, int Row) override { CellsChanged(Col, Row, Col, Row); }

    void CellsChanged(int Left, int Top, int Right, int Bottom) override
    {
        Right = std::min(Right, FColCount - 1);
        Bottom = std::min(Bottom, FRowCount - 1);
        if (Left <= Right && Top <= Bottom)
            emit dataChanged(index(Top, Left), index(Bottom, Right));
    }

    const TStringGrid *const FGrid; // the parent
    int FColCount = 1;
    int FRowCount = 1;
    mutable TStringGrid::TMarkWords FMarkWords;
    // What works FMarkWords out when they are first asked for; empty once it has.
    mutable std::function<TStringGrid::TMarkWords()> FMarkWordsSource;
    TCellStore FCells{this};
};

// One step on the grid's texts: the cells it changed, each with its text before and after.
class TCellsStep : public QUndoCommand
{
public:
    TCellsStep(TCellStore &Cells, std::vector<TCellChange> Changes,
               std::unique_ptr<QUndoCommand> Along = nullptr)
        : FCells(Cells), FChanges(std::move(Changes)), FAlong(std::move(Along))
    {
    }

    void undo() override
    {
        if (FAlong)
            FAlong->undo();
        Write(&TCellChange::Before);
    }
    void redo() override
    {
        Write(&TCellChange::After);
        if (FAlong)
            FAlong->redo();
    }

    const std::vector<TCellChange> &Changes() const { return FChanges; }
    bool HasOwnPart() const { return FAlong != nullptr; }
    // The memory the step keeps: its texts, and their places.
    std::size_t Size() const
    {
        std::size_t Bytes = sizeof(*this);
        for (const TCellChange &Change : FChanges)
            Bytes += sizeof(Change) + Change.Before.size() + Change.After.size();
        return Bytes;
    }

private:
    void Write(std::string TCellChange::*Text)
    {
        const TCellStore::TBatch Batch(FCells);
        for (const TCellChange &Change : FChanges)
            FCells.SetCell(Change.Col, Change.Row, Change.*Text);
    }

    TCellStore &FCells;
    const std::vector<TCellChange> FChanges;
    // The part of the step that the grid's owner added.
    const std::unique_ptr<QUndoCommand> FAlong;
};

// Does Step and keeps it among the grid's undo steps, by the memory it keeps.
inline void PushStep(TUndoSteps &Steps, std::unique_ptr<TCellsStep> Step)
{
    const std::size_t Size = Step->Size();
    Steps.push(std::move(Step), Size);
}

class QPainter;

// A frame Width pixels wide just inside Rect: the answer's frame mark, the error cell's two
// lines and the open editor's frame.
void FillRing(QPainter &Painter, const QRect &Rect, int Width, const QColor &Colour);

// A block of cells on the clipboard or in the desktop's selection: its text, and how its rows
// split. The grid's own copies carry a format of their own beside the plain text, so that they
// paste back as they were whatever their cells hold; any other text splits by the rules.
struct TClipboardBlock
{
    QString Text;
    TRowSplit Split = TRowSplit::ByRules;
};
TClipboardBlock ClipboardBlock(QClipboard::Mode Mode);
// Puts Text on the clipboard as the grid's own copy of its cells.
void PutCopiedCells(const QString &Text);
