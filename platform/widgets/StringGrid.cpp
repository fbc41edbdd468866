#include "platform/widgets/StringGrid.h"

#include "platform/core/TextBlock.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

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

// A cell's editor: a plain line edit in the cell's own rectangle, whose every change is written
// through to the store. The store's echo of that change is not pushed back into the editor, which
// would move its cursor to the end and clear its undo history.
class TCellEditorDelegate : public QStyledItemDelegate
{
public:
    explicit TCellEditorDelegate(TStringGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &,
                          const QModelIndex &Index) const override
    {
        auto *Editor = new QLineEdit(Parent);
        Editor->setFrame(false);
        // A cell holds a text of any length; the line edit's default limit would cut it.
        Editor->setMaxLength(std::numeric_limits<int>::max());
        FGrid->EditorOpened(Index);
        const QPersistentModelIndex Cell(Index);
        connect(Editor, &QLineEdit::textEdited, Editor, [Grid = FGrid, Cell](const QString &Text) {
            if (Cell.isValid())
                Grid->FModel->setData(Cell, Text, Qt::EditRole);
        });
        return Editor;
    }

    void setEditorData(QWidget *Editor, const QModelIndex &Index) const override
    {
        auto *Line = static_cast<QLineEdit *>(Editor);
        const QString Text = Index.data(Qt::EditRole).toString();
        if (Line->text() != Text)
            Line->setText(Text);
    }

    void updateEditorGeometry(QWidget *Editor, const QStyleOptionViewItem &Option,
                              const QModelIndex &) const override
    {
        Editor->setGeometry(Option.rect);
    }

protected:
    bool eventFilter(QObject *Object, QEvent *Event) override
    {
        auto *Editor = qobject_cast<QLineEdit *>(Object);
        if (!Editor || Event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(Object, Event);
        const auto *Key = static_cast<QKeyEvent *>(Event);
        switch (TStringGrid::KeyAction(*Key)) {
        case TStringGrid::TKeyAction::ToggleEditor:
            // At once: the toolkit's own delegate closes the editor later, and a key typed
            // before then would reach the editor after its text was taken.
            emit commitData(Editor);
            emit closeEditor(Editor, SubmitModelCache);
            return true;
        case TStringGrid::TKeyAction::LeaveForward:
        case TStringGrid::TKeyAction::LeaveBackward:
            emit commitData(Editor);
            emit closeEditor(Editor, NoHint);
            FGrid->Leave(TStringGrid::KeyAction(*Key) == TStringGrid::TKeyAction::LeaveForward);
            return true;
        default:
            return QStyledItemDelegate::eventFilter(Object, Event);
        }
    }

private:
    TStringGrid *FGrid;
};

namespace {

// Grid lines on whole device pixels. At a fractional scale a line one pixel wide covers part of a
// device pixel, and lines come out one or two device pixels wide by turns; each line instead
// starts on the device pixel nearest to its place and is equally many device pixels wide.
class TDeviceLines
{
public:
    TDeviceLines(const QWidget *Painted, int LineWidth)
        : FOrigin(Painted->mapTo(Painted->window(), QPoint(0, 0))),
          FRatio(Painted->devicePixelRatioF()), FLineWidth(LineWidth),
          FWidth(std::max(1.0, std::round(LineWidth * FRatio)) / FRatio)
    {
    }

    // The line whose left edge is at X, from Top down to Bottom (where a line across ends).
    QRectF Down(int X, int Top, int Bottom) const
    {
        const qreal Left = Snap(X, FOrigin.x());
        return {QPointF(Left, Snap(Top, FOrigin.y())),
                QPointF(Left + FWidth, Snap(Bottom - FLineWidth, FOrigin.y()) + FWidth)};
    }

    // The line whose top edge is at Y, from Left across to Right (where a line down ends).
    QRectF Across(int Y, int Left, int Right) const
    {
        const qreal Top = Snap(Y, FOrigin.y());
        return {QPointF(Snap(Left, FOrigin.x()), Top),
                QPointF(Snap(Right - FLineWidth, FOrigin.x()) + FWidth, Top + FWidth)};
    }

private:
    // The place nearest to Position that is on a device pixel's edge. The window's own origin is.
    qreal Snap(int Position, int Origin) const
    {
        return std::round((Position + Origin) * FRatio) / FRatio - Origin;
    }

    QPoint FOrigin;
    qreal FRatio;
    int FLineWidth;
    qreal FWidth;
};

} // namespace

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
        const int Right = std::min(LineWidth + ColCount() * columnWidth(0), width());
        const int Bottom = std::min(LineWidth + RowCount() * rowHeight(0), height());
        const TDeviceLines Lines(this, LineWidth);
        QPainter Painter(this);
        if (Right > 0 && Bottom > 0) {
            Painter.fillRect(Lines.Across(0, 0, Right), LineColor());
            Painter.fillRect(Lines.Down(0, 0, Bottom), LineColor());
        }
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
    const TDeviceLines Lines(viewport(), LineWidth);
    const int Right = Left + Cols * Width, Bottom = Top + Rows * Height;
    for (int C = 1; C <= Cols; ++C)
        Painter.fillRect(Lines.Down(Left + C * Width - LineWidth, Top, Bottom), Line);
    for (int R = 1; R <= Rows; ++R)
        Painter.fillRect(Lines.Across(Top + R * Height - LineWidth, Left, Right), Line);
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

TStringGrid::TKeyAction TStringGrid::KeyAction(const QKeyEvent &Event)
{
    const Qt::KeyboardModifiers Modifiers = Event.modifiers() & ~Qt::KeypadModifier;
    const int Key = Event.key();
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && Modifiers == Qt::NoModifier)
        return TKeyAction::ToggleEditor;
    if (Modifiers & Qt::ControlModifier) {
        if (Key == Qt::Key_Backtab || (Key == Qt::Key_Tab && (Modifiers & Qt::ShiftModifier)))
            return TKeyAction::LeaveBackward;
        if (Key == Qt::Key_Tab)
            return TKeyAction::LeaveForward;
    }
    return TKeyAction::None;
}

void TStringGrid::Leave(bool Forward)
{
    // The form's own tab order, past the grid's use of Tab.
    QWidget::focusNextPrevChild(Forward);
}

void TStringGrid::keyPressEvent(QKeyEvent *Event)
{
    // An open editor has these keys first; one that reaches the grid while editing is not meant
    // for the cells.
    if (state() != EditingState) {
        if (Event->matches(QKeySequence::Paste)) {
            PasteClipboard();
            Event->accept();
            return;
        }
        if (Event->matches(QKeySequence::Copy)) {
            CopySelectedCells();
            Event->accept();
            return;
        }
        if (Event->matches(QKeySequence::Delete)) {
            ClearSelectedCells();
            Event->accept();
            return;
        }
    }
    switch (KeyAction(*Event)) {
    case TKeyAction::ToggleEditor:
        if (state() != EditingState && currentIndex().isValid())
            edit(currentIndex());
        Event->accept();
        return;
    case TKeyAction::LeaveForward:
    case TKeyAction::LeaveBackward:
        Leave(KeyAction(*Event) == TKeyAction::LeaveForward);
        Event->accept();
        return;
    case TKeyAction::None:
        break;
    }
    QTableView::keyPressEvent(Event);
}

bool TStringGrid::focusNextPrevChild(bool Next)
{
    if (!tabKeyNavigation())
        return QTableView::focusNextPrevChild(Next);
    // Tab moves from cell to cell and wraps, so it never leaves the grid, even when there is only
    // one cell to move to.
    QKeyEvent Key(QEvent::KeyPress, Next ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
    QTableView::keyPressEvent(&Key);
    return true;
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
    const QModelIndex From = currentIndex();
    if (!From.isValid())
        return;
    const std::string Text = QGuiApplication::clipboard()->text().toStdString();
    const TTextBlock Block =
        SplitTextBlock(Text, RowCount() - From.row(), ColCount() - From.column());
    for (std::size_t R = 0; R < Block.size(); ++R)
        for (std::size_t C = 0; C < Block[R].size(); ++C)
            Write(From.column() + static_cast<int>(C), From.row() + static_cast<int>(R),
                  Block[R][C]);
}

void TStringGrid::CopySelectedCells() const
{
    const QRect Cells = SelectedCells();
    if (Cells.isEmpty())
        return;
    TTextBlock Block;
    for (int R = Cells.top(); R <= Cells.bottom(); ++R) {
        std::vector<std::string> &Row = Block.emplace_back();
        for (int C = Cells.left(); C <= Cells.right(); ++C)
            Row.push_back(FCells.Cell(C, R));
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(JoinTextBlock(Block)));
}

void TStringGrid::ClearSelectedCells()
{
    const QRect Cells = SelectedCells();
    for (int R = Cells.top(); R <= Cells.bottom(); ++R)
        for (int C = Cells.left(); C <= Cells.right(); ++C)
            Write(C, R, {});
}

void TStringGrid::Write(int Col, int Row, const std::string &Text)
{
    // A cell that keeps its text is not written, so it is not reported as changed.
    if (FCells.Cell(Col, Row) != Text)
        FCells.SetCell(Col, Row, Text);
}

QRect TStringGrid::TextArea(const QRect &Cell) const
{
    const int Margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return Cell.adjusted(Margin, 0, -Margin, 0);
}

bool TStringGrid::viewportEvent(QEvent *Event)
{
    if (Event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(Event);
    ShowCellToolTip(*static_cast<QHelpEvent *>(Event));
    return true;
}

void TStringGrid::ShowCellToolTip(const QHelpEvent &Help)
{
    const QModelIndex Index = indexAt(Help.pos());
    if (!Index.isValid()) {
        QToolTip::hideText();
        return;
    }
    const std::string &Text = FCells.Cell(Index.column(), Index.row());
    const QRect Section = visualRect(Index);
    const QRect Cell(Section.topLeft(), Section.size() - QSize(LineWidth, LineWidth));
    // Measured as the text is laid out for painting, so the tooltip appears exactly when the
    // painted text is cut.
    if (Text.empty() || LaidOut(Text).size().width() <= TextArea(Cell).width()) {
        QToolTip::hideText();
        return;
    }
    const QString Whole = QString::fromStdString(Text);
    // The tooltip reads a text that looks like markup as markup; a cell's text is shown as typed.
    const QString Shown = Qt::mightBeRichText(Whole)
                              ? "<p style=\"white-space:pre\">" + Whole.toHtmlEscaped() + "</p>"
                              : Whole;
    QToolTip::showText(Help.globalPos(), Shown, viewport(), Section);
}
