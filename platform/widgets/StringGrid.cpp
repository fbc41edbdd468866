#include "platform/widgets/StringGrid.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <algorithm>

// The grid's view of its cell store. It holds no texts itself.
class TCellModel : public QAbstractTableModel
{
public:
    TCellModel(TCellStore &Cells, QObject *Parent) : QAbstractTableModel(Parent), FCells(Cells)
    {
        FCells.OnChange = [this](int Col, int Row) {
            if (Col < FColCount && Row < FRowCount)
                emit dataChanged(index(Row, Col), index(Row, Col));
        };
    }
    ~TCellModel() override { FCells.OnChange = nullptr; }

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
        if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::EditRole))
            return {};
        return QString::fromStdString(FCells.Cell(Index.column(), Index.row()));
    }

    bool setData(const QModelIndex &Index, const QVariant &Value, int Role) override
    {
        if (!Index.isValid() || Role != Qt::EditRole)
            return false;
        FCells.SetCell(Index.column(), Index.row(), Value.toString().toStdString());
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
    TCellStore &FCells;
    int FColCount = 1;
    int FRowCount = 1;
};

// Writes every keystroke of a cell editor through to the store.
class TCellEditorDelegate : public QStyledItemDelegate
{
public:
    explicit TCellEditorDelegate(TStringGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option,
                          const QModelIndex &Index) const override
    {
        QWidget *Editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        FGrid->EditorOpened(Index);
        if (auto *Line = qobject_cast<QLineEdit *>(Editor)) {
            Line->setFrame(false);
            const QPersistentModelIndex Cell(Index);
            connect(Line, &QLineEdit::textEdited, Line, [Grid = FGrid, Cell](const QString &Text) {
                if (Cell.isValid())
                    Grid->FModel->setData(Cell, Text, Qt::EditRole);
            });
        }
        return Editor;
    }

private:
    TStringGrid *FGrid;
};

TStringGrid::TStringGrid(QWidget *Parent) : QTableView(Parent), FModel(new TCellModel(FCells, this))
{
    setModel(FModel);

    setItemDelegate(new TCellEditorDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView *Header : {horizontalHeader(), verticalHeader()}) {
        Header->setMinimumSectionSize(0);
        Header->setSectionResizeMode(QHeaderView::Fixed);
    }
    setDefaultColWidth(FDefaultColWidth);
    setDefaultRowHeight(FDefaultRowHeight);

    setFrameStyle(QFrame::NoFrame);
    // Only the cells are white; the rest of the grid's rectangle shows the window behind it.
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setCurrentIndex(FModel->index(0, 0));
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const
{
    return FModel->columnCount();
}

void TStringGrid::setColCount(int Count)
{
    FModel->SetColCount(std::max(Count, 1));
}

int TStringGrid::RowCount() const
{
    return FModel->rowCount();
}

void TStringGrid::setRowCount(int Count)
{
    FModel->SetRowCount(std::max(Count, 1));
}

void TStringGrid::setDefaultColWidth(int Width)
{
    FDefaultColWidth = Width;
    horizontalHeader()->setDefaultSectionSize(Width + LineWidth);
}

void TStringGrid::setDefaultRowHeight(int Height)
{
    FDefaultRowHeight = Height;
    verticalHeader()->setDefaultSectionSize(Height + LineWidth);
}

QColor TStringGrid::LineColor() const
{
    QStyleOptionViewItem Option;
    Option.initFrom(this);
    return QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &Option, this)));
}

bool TStringGrid::event(QEvent *Event)
{
    const bool Handled = QTableView::event(Event);
    if (Event->type() == QEvent::Paint) {
        // The left and top closing lines, in the margin outside the viewport.
        const int Right = LineWidth + ColCount() * columnWidth(0);
        const int Bottom = LineWidth + RowCount() * rowHeight(0);
        QPainter Painter(this);
        Painter.fillRect(0, 0, std::min(Right, width()), LineWidth, LineColor());
        Painter.fillRect(0, 0, LineWidth, std::min(Bottom, height()), LineColor());
    }
    return Handled;
}

// The grid paints itself in one pass: the cells' background, each cell's text, then the lines.
// The view's own painting asks the style to draw each cell and each cell's two lines, which
// costs many times more when a whole grid is rewritten (a transposition).
void TStringGrid::paintEvent(QPaintEvent *Event)
{
    QPainter Painter(viewport());
    const QRect Dirty = Event->rect();
    const QPalette::ColorGroup Group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QPalette &Colors = palette();
    const int Margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QModelIndex Current = currentIndex();
    const int Cols = ColCount(), Rows = RowCount();
    const int Width = columnWidth(0), Height = rowHeight(0);
    const int Left = columnViewportPosition(0), Top = rowViewportPosition(0);

    // The cells' common background in one fill; only selected cells get one of their own.
    Painter.fillRect(Dirty & QRect(Left, Top, Cols * Width, Rows * Height),
                     Colors.brush(Group, QPalette::Base));
    const QColor TextColor = Colors.color(Group, QPalette::Text);
    for (int R = 0; R < Rows; ++R)
        for (int C = 0; C < Cols; ++C) {
            // A cell's own pixels, without the line on its right and below.
            const QRect Cell(Left + C * Width, Top + R * Height, Width - LineWidth,
                             Height - LineWidth);
            if (!Dirty.intersects(Cell))
                continue;
            const QModelIndex Index = FModel->index(R, C);
            const bool Selected = selectionModel()->isSelected(Index);
            if (Selected)
                Painter.fillRect(Cell, Colors.brush(Group, QPalette::Highlight));
            const std::string &Text = FCells.Cell(C, R);
            if (!Text.empty()) {
                Painter.setPen(Selected ? Colors.color(Group, QPalette::HighlightedText)
                                        : TextColor);
                const QRect Area = Cell.adjusted(Margin, 0, -Margin, 0);
                const QStaticText &Laid = LaidOut(Text);
                const QSizeF Size = Laid.size();
                // On whole pixels, so the text stays sharp; a text longer than its cell is cut
                // at the cell's edge.
                const QPoint Place(Area.left(),
                                   Area.top() + qRound((Area.height() - Size.height()) / 2));
                if (Size.width() <= Area.width()) {
                    Painter.drawStaticText(Place, Laid);
                } else {
                    Painter.save();
                    Painter.setClipRect(Area, Qt::IntersectClip);
                    Painter.drawStaticText(Place, Laid);
                    Painter.restore();
                }
            }
            if (Index == Current && hasFocus()) {
                QStyleOptionFocusRect Focus;
                Focus.initFrom(this);
                Focus.rect = Cell;
                Focus.backgroundColor =
                    Colors.color(Group, Selected ? QPalette::Highlight : QPalette::Base);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Focus, &Painter, this);
            }
        }

    if (!showGrid())
        return;
    const QColor Line = LineColor();
    for (int C = 1; C <= Cols; ++C)
        Painter.fillRect(Left + C * Width - LineWidth, Top, LineWidth, Rows * Height, Line);
    for (int R = 1; R <= Rows; ++R)
        Painter.fillRect(Left, Top + R * Height - LineWidth, Cols * Width, LineWidth, Line);
}

const QStaticText &TStringGrid::LaidOut(const std::string &Text) const
{
    const QString Key = QString::fromStdString(Text);
    const auto Found = FLaidOut.constFind(Key);
    if (Found != FLaidOut.constEnd())
        return *Found;
    if (FLaidOut.size() >= MaxLaidOut)
        FLaidOut.clear();
    QStaticText Laid(Key);
    Laid.setTextFormat(Qt::PlainText);
    Laid.prepare(QTransform(), font());
    return *FLaidOut.insert(Key, Laid);
}

void TStringGrid::changeEvent(QEvent *Event)
{
    if (Event->type() == QEvent::FontChange)
        FLaidOut.clear();
    QTableView::changeEvent(Event);
}

void TStringGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The view sets its margins to fit its headers, which the grid does not show; the margins
    // hold the closing lines instead.
    const QMargins Lines(LineWidth, LineWidth, 0, 0);
    if (viewportMargins() != Lines)
        setViewportMargins(Lines);
}

void TStringGrid::EditorOpened(const QModelIndex &Index)
{
    FEditedCell = Index;
    FTextBeforeEdit = Index.data(Qt::EditRole).toString();
}

void TStringGrid::closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    if (Hint == QAbstractItemDelegate::RevertModelCache && FEditedCell.isValid())
        FModel->setData(FEditedCell, FTextBeforeEdit, Qt::EditRole);
    FEditedCell = QPersistentModelIndex();
    QTableView::closeEditor(Editor, Hint);
}
