// What the grid does to its texts beyond typing into a cell: the undo steps, copy, paste and
// Delete over a range of cells, and the context menu that offers them.

#include "platform/core/Plural.h"
#include "platform/core/TextBlock.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"
#include "platform/widgets/StringGridParts.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <string>
#include <vector>

namespace {

// What marks a clipboard text as cells the grid copied.
const QString CopiedCellsFormat = QStringLiteral("application/x-kvelt2-cells");

} // namespace

TClipboardBlock ClipboardBlock(QClipboard::Mode Mode)
{
    const QMimeData *Data = QGuiApplication::clipboard()->mimeData(Mode);
    if (!Data)
        return {};
    if (Data->hasFormat(CopiedCellsFormat))
        return {QString::fromUtf8(Data->data(CopiedCellsFormat)), TRowSplit::AtTabs};
    return {Data->text(), TRowSplit::ByRules};
}

void PutCopiedCells(const QString &Text)
{
    auto *Data = new QMimeData;
    Data->setText(Text);
    Data->setData(CopiedCellsFormat, Text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(Data);
}

void TStringGrid::PasteIntoEditedCell(QWidget *Editor, const QString &Text, TRowSplit Split)
{
    const QModelIndex Cell = FEditedCell;
    // The editor keeps its text from before the paste, and the block takes its place.
    commitData(Editor);
    closeEditor(Editor, QAbstractItemDelegate::NoHint);
    if (Cell.isValid())
        PasteText(Text, Cell.column(), Cell.row(), Split);
}

QRect TStringGrid::SelectedCells() const
{
    QRect Cells;
    for (const QItemSelectionRange &Range : selectionModel()->selection())
        Cells |= QRect(QPoint(Range.left(), Range.top()), QPoint(Range.right(), Range.bottom()));
    const QModelIndex Current = currentIndex();
    if (Cells.isEmpty() && Current.isValid())
        Cells = QRect(Current.column(), Current.row(), 1, 1);
    return Cells;
}

void TStringGrid::PasteClipboard()
{
    if (!ShowsCells())
        return;
    // From the selected range's top-left cell, as spreadsheets do: after Shift and the arrows
    // the current cell is the range's other corner.
    const QRect Cells = SelectedCells();
    if (Cells.isEmpty())
        return;
    const TClipboardBlock Pasted = ClipboardBlock(QClipboard::Clipboard);
    PasteText(Pasted.Text, Cells.left(), Cells.top(), Pasted.Split);
}

void TStringGrid::PasteText(const QString &Text, int Col, int Row, TRowSplit Split)
{
    const TTextBlock Block =
        SplitTextBlock(Text.toStdString(), RowCount() - Row, ColCount() - Col, Split);
    ChangeCellsSaying(QStringLiteral("Вставлено"), [&](TCellStore &Cells) {
        for (std::size_t R = 0; R < Block.size(); ++R)
            for (std::size_t C = 0; C < Block[R].size(); ++C)
                Cells.SetCell(Col + static_cast<int>(C), Row + static_cast<int>(R), Block[R][C]);
    });
}

void TStringGrid::ChangeCells(const std::function<void(TCellStore &Cells)> &Write,
                              std::unique_ptr<QUndoCommand> Along)
{
    ChangeCellsSaying({}, Write, std::move(Along));
}

void TStringGrid::ChangeCellsSaying(const QString &Done,
                                    const std::function<void(TCellStore &Cells)> &Write,
                                    std::unique_ptr<QUndoCommand> Along)
{
    // An edit in progress ends first, as a step of its own: left open, its editor would write
    // its text over the change when it closed, and its step would take back the wrong text.
    if (state() == EditingState && FEditedCell.isValid())
        if (QWidget *Editor = indexWidget(FEditedCell)) {
            commitData(Editor);
            closeEditor(Editor, QAbstractItemDelegate::NoHint);
        }
    // The step is what differs afterwards: the writer need not say what it wrote.
    const TCellStore Before = Cells();
    {
        const TCellStore::TBatch Batch(Cells());
        Write(Cells());
    }
    std::vector<TCellChange> Changes = TCellStore::Changes(Before, Cells());
    if (!Done.isEmpty())
        Announce(this, SpokenCellChanges(Done, Changes, &TCellChange::After));
    if (!Changes.empty() || Along)
        // Pushing does the step once more: the texts are already written, and Along is done now.
        PushStep(FUndo,
                 std::make_unique<TCellsStep>(Cells(), std::move(Changes), std::move(Along)));
}

int TStringGrid::StepsToTake(bool Back) const
{
    if (state() == EditingState)
        return 0;
    const int Direction = Back ? -1 : 1;
    int Taken = 0;
    for (int Step = Back ? FUndo.index() - 1 : FUndo.index(); Step >= 0 && Step < FUndo.count();
         Step += Direction) {
        ++Taken;
        const auto *Cells = dynamic_cast<const TCellsStep *>(FUndo.command(Step));
        if (!Cells)
            return Taken;
        // In a grid that shows no cell, a step would change cells nobody sees; one that changes
        // no cell (an empty matrix turned round) only gives back its owner's part.
        if (!ShowsCells())
            return Cells->Changes().empty() ? Taken : 0;
        // A step that changed only cells no longer shown is taken with the next one that
        // changed a shown cell, or has a part of its owner's; never alone.
        if (Cells->HasOwnPart() || !ShownChanges(Cells->Changes()).empty())
            return Taken;
    }
    return 0;
}

std::vector<TCellChange> TStringGrid::ShownChanges(const std::vector<TCellChange> &Changes) const
{
    std::vector<TCellChange> Shown;
    for (const TCellChange &Change : Changes)
        if (Change.Col < ColCount() && Change.Row < RowCount())
            Shown.push_back(Change);
    return Shown;
}

void TStringGrid::Undo()
{
    const int Steps = StepsToTake(true);
    if (Steps == 0)
        return;
    // Said before the step is undone, of the cells that can be seen: what the step's owner says
    // of its own part follows.
    if (const auto *Step = dynamic_cast<const TCellsStep *>(FUndo.command(FUndo.index() - Steps)))
        if (const std::vector<TCellChange> Shown = ShownChanges(Step->Changes()); !Shown.empty())
            Announce(this,
                     SpokenCellChanges(QStringLiteral("Отменено"), Shown, &TCellChange::Before));
    for (int I = 0; I < Steps; ++I)
        FUndo.undo();
}

void TStringGrid::Redo()
{
    const int Steps = StepsToTake(false);
    if (Steps == 0)
        return;
    if (const auto *Step =
            dynamic_cast<const TCellsStep *>(FUndo.command(FUndo.index() + Steps - 1)))
        if (const std::vector<TCellChange> Shown = ShownChanges(Step->Changes()); !Shown.empty())
            Announce(this,
                     SpokenCellChanges(QStringLiteral("Повторено"), Shown, &TCellChange::After));
    for (int I = 0; I < Steps; ++I)
        FUndo.redo();
}

void TStringGrid::CopySelectedCells()
{
    // What a grid that shows no cell would copy, nobody has seen.
    const QRect Cells = SelectedCells();
    if (Cells.isEmpty() || !ShowsCells())
        return;
    TTextBlock Block;
    for (int R = Cells.top(); R <= Cells.bottom(); ++R) {
        std::vector<std::string> &Row = Block.emplace_back();
        for (int C = Cells.left(); C <= Cells.right(); ++C)
            Row.push_back(this->Cells().Cell(C, R));
    }
    PutCopiedCells(QString::fromStdString(JoinTextBlock(Block)));
    // The clipboard shows nothing: "Скопировано: 6 ячеек."
    const int Count = Cells.width() * Cells.height();
    Announce(this, QStringLiteral("Скопировано: %1 %2.")
                       .arg(Count)
                       .arg(QString::fromUtf8(PluralForm(Count, "ячейка", "ячейки", "ячеек"))));
}

void TStringGrid::ClearSelectedCells()
{
    if (!ShowsCells())
        return;
    const QRect Selected = SelectedCells();
    ChangeCellsSaying(QStringLiteral("Удалено"), [&](TCellStore &Cells) {
        for (int R = Selected.top(); R <= Selected.bottom(); ++R)
            for (int C = Selected.left(); C <= Selected.right(); ++C)
                Cells.SetCell(C, R, {});
    });
}

bool TStringGrid::SelectionHasText() const
{
    const QRect Selected = SelectedCells();
    for (int R = Selected.top(); R <= Selected.bottom(); ++R)
        for (int C = Selected.left(); C <= Selected.right(); ++C)
            if (!Cells().Cell(C, R).empty())
                return true;
    return false;
}

bool TStringGrid::AllSelected() const
{
    return selectionModel()->selectedIndexes().size() >= ColCount() * RowCount();
}

void TStringGrid::contextMenuEvent(QContextMenuEvent *Event)
{
    QPoint At = Event->globalPos();
    // Asked for by a key, the menu opens at the current cell.
    if (Event->reason() != QContextMenuEvent::Mouse) {
        const QModelIndex Current = currentIndex();
        At = Current.isValid() && ShowsCells()
                 ? viewport()->mapToGlobal(visualRect(Current).center())
                 : mapToGlobal(QPoint(0, 0));
    }
    ShowContextMenu(*Event, At);
    Event->accept();
}

void TStringGrid::ShowContextMenu(const QContextMenuEvent &Event, const QPoint &At)
{
    auto *Menu = new QMenu(this);
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    // Said when it opens, before its first entry.
    Menu->setAccessibleName(QStringLiteral("Меню матрицы"));
    // In a grid that shows no cell, nothing but such an undo step would act.
    const bool Shown = ShowsCells();
    const auto Add = [&](const QString &Text, QKeySequence::StandardKey Key, bool Acts,
                         auto &&Act) {
        // The key is the entry's shortcut, not a tab and the key in its text as the text fields'
        // menus have it: the menu shows it the same, and a screen reader then says the words
        // without a tab. It acts only while the menu itself has the focus.
        QAction *Action = Menu->addAction(Text);
        Action->setShortcut(Key);
        Action->setShortcutContext(Qt::WidgetShortcut);
        Action->setShortcutVisibleInContextMenu(true);
        Action->setEnabled(Acts);
        connect(Action, &QAction::triggered, this, Act);
    };
    Add(QStringLiteral("&Отменить действие"), QKeySequence::Undo, StepsToTake(true) > 0,
        [this] { Undo(); });
    Add(QStringLiteral("&Повторить действие"), QKeySequence::Redo, StepsToTake(false) > 0,
        [this] { Redo(); });
    Menu->addSeparator();
    Add(QStringLiteral("&Копировать"), QKeySequence::Copy, Shown, [this] { CopySelectedCells(); });
    Add(QStringLiteral("В&ставить"), QKeySequence::Paste,
        Shown && !QGuiApplication::clipboard()->text().isEmpty(), [this] { PasteClipboard(); });
    Add(QStringLiteral("Удалить"), QKeySequence::Delete, Shown && SelectionHasText(),
        [this] { ClearSelectedCells(); });
    Menu->addSeparator();
    Add(QStringLiteral("Выделить всё"), QKeySequence::SelectAll, Shown && !AllSelected(),
        [this] { selectAll(); });
    if (const QList<QAction *> Added = actions(); !Added.isEmpty()) {
        Menu->addSeparator();
        Menu->addActions(Added);
    }
    emit ContextMenuOpening(Menu);
    PopUpContextMenu(*Menu, Event, At);
}
