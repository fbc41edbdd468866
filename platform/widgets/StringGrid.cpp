// The grid's core: its counts and sizes, the current cell, the keys, the cell editor and what an
// edit leaves, and the tooltip of a cut text. Painting and the marks are in StringGridPaint.cpp;
// undo, the clipboard, Delete and the context menu in StringGridActions.cpp.

#include "platform/widgets/StringGrid.h"

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGridParts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <limits>

namespace {

// Whether a pasted text is a block of cells rather than a piece of one cell's text.
bool IsBlock(const QString &Text)
{
    return Text.contains(u'\t') || Text.contains(u'\n') || Text.contains(u'\r');
}

// Ctrl+Shift+Z and Ctrl+Y both redo, whichever of them the platform's own binding is.
bool IsRedoKey(const QKeyEvent &Event)
{
    const Qt::KeyboardModifiers Modifiers = Event.modifiers() & ~Qt::KeypadModifier;
    return Event.matches(QKeySequence::Redo) ||
           (Event.key() == Qt::Key_Z && Modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
           (Event.key() == Qt::Key_Y && Modifiers == Qt::ControlModifier);
}

// Text broken into lines that fit a tooltip of at most Room in Font: at spaces where a line can
// end there, anywhere in a word longer than a line. Only line ends are added. A text that needs
// more lines than Room holds ends its last line in an ellipsis. Only the first MaxShown
// characters are laid out: no screen holds more.
QString WrappedToFit(const QString &Whole, const QFont &Font, QSize Room)
{
    const bool Cut = Whole.size() > MaxShown;
    const QString Text = Cut ? Whole.left(MaxShown) : Whole;
    // A tooltip's label keeps a margin all round, an indent and a pixel to spare inside its
    // window; a few pixels more keep clear of the screen's edges.
    const int Margin = 1 + QApplication::style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth);
    const int Spare = 8;
    const QFontMetricsF Metrics(Font);
    const qreal Width = Room.width() - 2 * Margin - 2 - Spare;
    if (Width <= 0 || (!Cut && Metrics.horizontalAdvance(Text) <= Width))
        return Text;
    const int MostLines =
        std::max(1, static_cast<int>((Room.height() - 2 * Margin - Spare) / Metrics.lineSpacing()));
    QTextLayout Layout(Text, Font);
    QTextOption Option;
    Option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Layout.setTextOption(Option);
    QStringList Lines;
    Layout.beginLayout();
    // One line more than fit tells whether the text goes on.
    for (QTextLine Line = Layout.createLine(); Line.isValid() && Lines.size() <= MostLines;
         Line = Layout.createLine()) {
        Line.setLineWidth(Width);
        Lines << Text.mid(Line.textStart(), Line.textLength());
    }
    Layout.endLayout();
    if (Lines.size() > MostLines) {
        const QString Last = Lines[MostLines - 1] + Lines[MostLines];
        Lines.resize(MostLines);
        Lines.back() = Metrics.elidedText(Last, Qt::ElideRight, Width);
    } else if (Cut && !Lines.isEmpty()) {
        Lines.back() = Metrics.elidedText(Lines.back() + u'…', Qt::ElideRight, Width);
    }
    return Lines.join(u'\n');
}

// The keys that move from cell to cell.
bool IsMoveKey(const QKeyEvent &Event)
{
    switch (Event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

// An open cell's line edit. A block of cells pasted into it, by any route, is the grid's to
// spread, from this cell on; any other text pastes into the line as usual.
class TCellEditor : public QLineEdit
{
public:
    TCellEditor(TStringGrid *Grid, QWidget *Parent) : QLineEdit(Parent), FGrid(Grid)
    {
        setFrame(false);
        // Inside its own frame, where the cell's text was.
        setTextMargins(FrameWidth - 1, 0, FrameWidth - 1, 0);
    }

protected:
    void paintEvent(QPaintEvent *Event) override
    {
        QLineEdit::paintEvent(Event);
        // A frame that does not blink with the caret, so that the cell being edited always
        // shows: in the selection's colour, or nearer the text's where that would not stand out
        // from the editor (3, as WCAG asks of a shape).
        const QColor Base = palette().color(QPalette::Base);
        const QColor Frame = ReadableOn(Base, palette().color(QPalette::Highlight),
                                        palette().color(QPalette::Text), 3);
        QPainter Painter(this);
        FillRing(Painter, rect(), FrameWidth, Frame);
    }

    void keyPressEvent(QKeyEvent *Event) override
    {
        if (Event->matches(QKeySequence::Paste) && PasteTaken(QClipboard::Clipboard)) {
            Event->accept();
            return;
        }
        if (IsContextMenuKey(*Event)) {
            OpenContextMenuByKey(this);
            Event->accept();
            return;
        }
        QLineEdit::keyPressEvent(Event);
    }

    void contextMenuEvent(QContextMenuEvent *Event) override
    {
        QMenu *Menu = createStandardContextMenu();
        Menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QAction *Paste = ShowingShortcut(*Menu, QKeySequence::Paste)) {
            disconnect(Paste, &QAction::triggered, this, nullptr);
            connect(Paste, &QAction::triggered, this, [this] {
                if (!PasteTaken(QClipboard::Clipboard))
                    paste();
            });
        }
        PopUpContextMenu(*Menu, *Event, Event->globalPos());
    }

    void mouseReleaseEvent(QMouseEvent *Event) override
    {
        // The middle button pastes the desktop's selection.
        if (Event->button() == Qt::MiddleButton && !isReadOnly() &&
            QGuiApplication::clipboard()->supportsSelection() &&
            PasteTaken(QClipboard::Selection)) {
            Event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(Event);
    }

private:
    // Whether a paste from Mode is not the line edit's: a block, which the grid spreads, or a
    // text too long to edit, which is refused.
    bool PasteTaken(QClipboard::Mode Mode) { return PasteBlock(Mode) || PasteRefused(*this, Mode); }

    bool PasteBlock(QClipboard::Mode Mode)
    {
        const TClipboardBlock Pasted = ClipboardBlock(Mode);
        if (!IsBlock(Pasted.Text))
            return false;
        FGrid->PasteIntoEditedCell(this, Pasted.Text, Pasted.Split);
        return true;
    }

    static constexpr int FrameWidth = 2;
    TStringGrid *FGrid;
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
        auto *Editor = new TCellEditor(FGrid, Parent);
        HoldTextReportsUntilFocused(Editor);
        // A cell holds a text of any length; the line edit's default limit would cut it.
        Editor->setMaxLength(std::numeric_limits<int>::max());
        // Said with every report on the editor, so the listener knows which cell is edited.
        Editor->setAccessibleName(CellPlace(Index.column(), Index.row()));
        // The text from the start, before the editor has the focus: a screen reader that hears
        // of a caret move in a focused object takes it as the focus without a word, and the
        // editor's own report of its focus would then go unheard.
        if (!FGrid->FOpeningEmpty)
            Editor->setText(Index.data(Qt::EditRole).toString());
        BoundLength(Editor);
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
        if (FGrid->FOpeningEmpty)
            return;
        // A text too long to edit (given back by Escape as the editor closes) is not pushed into
        // it.
        const QString Text = Index.data(Qt::EditRole).toString();
        if (Line->text() != Text && Text.size() <= MaxEdited)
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
        const TStringGrid::TKeyAction Action =
            TStringGrid::KeyAction(*static_cast<QKeyEvent *>(Event));
        switch (Action) {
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
            FGrid->Leave(Action == TStringGrid::TKeyAction::LeaveForward);
            return true;
        default:
            return QStyledItemDelegate::eventFilter(Object, Event);
        }
    }

private:
    TStringGrid *FGrid;
};

TStringGrid::TStringGrid(QWidget *Parent)
    : QTableView(Parent), FModel(new TCellModel(this)),
      FEditorDelegate(new TCellEditorDelegate(this))
{
    // Hidden before they see a model: a shown header measures its sections, in a bold font
    // that nothing else needs at start-up.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setModel(FModel);

    // The view's own connections to a delegate it is given are made by name, at some cost;
    // these are the two an editor's delegate needs.
    connect(FEditorDelegate, &QAbstractItemDelegate::commitData, this, &TStringGrid::commitData);
    connect(FEditorDelegate, &QAbstractItemDelegate::closeEditor, this, &TStringGrid::closeEditor);
    for (QHeaderView *Header : {horizontalHeader(), verticalHeader()}) {
        Header->setMinimumSectionSize(0);
        Header->setSectionResizeMode(QHeaderView::Fixed);
    }
    setDefaultColWidth(FDefaultColWidth);
    setDefaultRowHeight(FDefaultRowHeight);

    setFrameStyle(QFrame::NoFrame);
    // Only the cells are white; the rest of the grid's rectangle shows the window's background,
    // which the grid paints itself: the window is not painted again under each of its updates.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setCurrentIndex(FModel->index(0, 0));
    // What marks say stops being true as soon as a text changes.
    connect(FModel, &QAbstractItemModel::dataChanged, this, &TStringGrid::ClearMarks);
    // So does an error cell's, once the cell it names has been changed.
    connect(FModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &TopLeft, const QModelIndex &BottomRight) {
                if (FErrorCell && FErrorCell->first >= TopLeft.column() &&
                    FErrorCell->first <= BottomRight.column() &&
                    FErrorCell->second >= TopLeft.row() && FErrorCell->second <= BottomRight.row())
                    ClearErrorCell();
            });
}

TStringGrid::~TStringGrid() = default;

TCellStore &TStringGrid::Cells()
{
    return FModel->Cells();
}

const TCellStore &TStringGrid::Cells() const
{
    return FModel->Cells();
}

int TStringGrid::ColCount() const
{
    return FModel->columnCount();
}

void TStringGrid::setColCount(int Count)
{
    ClearMarks();
    FModel->SetColCount(std::max(Count, 1));
}

int TStringGrid::RowCount() const
{
    return FModel->rowCount();
}

void TStringGrid::setRowCount(int Count)
{
    ClearMarks();
    FModel->SetRowCount(std::max(Count, 1));
}

void TStringGrid::SetCurrentCell(int Col, int Row)
{
    const QModelIndex Cell = FModel->index(Row, Col);
    if (Cell.isValid())
        MakeCurrent(Cell, QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::MakeCurrent(const QModelIndex &Cell, QItemSelectionModel::SelectionFlags Command)
{
    // Only the view's own setCurrentIndex moves the start of a range by Shift and the arrows; it
    // asks selectionCommand, without an event, what to do with the selection.
    FCommandForCurrent = Command;
    setCurrentIndex(Cell);
    FCommandForCurrent = QItemSelectionModel::ClearAndSelect;
}

QItemSelectionModel::SelectionFlags TStringGrid::selectionCommand(const QModelIndex &Index,
                                                                  const QEvent *Event) const
{
    // Without an event the program is moving the current cell, whatever keys are held just then.
    if (!Event)
        return FCommandForCurrent;
    return QTableView::selectionCommand(Index, Event);
}

bool TStringGrid::ShowsCells() const
{
    return !CellsArea().isEmpty();
}

QRect TStringGrid::CellsArea() const
{
    return rect().marginsRemoved(viewportMargins());
}

bool TStringGrid::edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event)
{
    // An editor in a grid that shows no cell would write to a cell nobody sees.
    if (!ShowsCells())
        return false;
    const std::string &Text =
        Index.isValid() ? Cells().Cell(Index.column(), Index.row()) : std::string();
    const qsizetype Length = Text.size() > std::size_t{MaxEdited}
                                 ? QString::fromStdString(Text).size()
                                 : static_cast<qsizetype>(Text.size());
    if (Length <= MaxEdited || state() == EditingState)
        return QTableView::edit(Index, Trigger, Event);
    // A text too long to edit: a key typed on the cell replaces it, as it always does, in an
    // editor that never holds it; any other way of opening the editor says why it does not.
    if (Trigger == AnyKeyPressed) {
        FOpeningEmpty = true;
        const bool Opened = QTableView::edit(Index, Trigger, Event);
        FOpeningEmpty = false;
        return Opened;
    }
    if (Trigger != AllEditTriggers && !(editTriggers() & Trigger))
        return false;
    ShowMessage(TooLongToEdit("Ячейка не открыта", Length) +
                " Ввод на ячейке заменяет его, Delete удаляет.");
    return false;
}

void TStringGrid::focusInEvent(QFocusEvent *Event)
{
    QTableView::focusInEvent(Event);
    ReportCurrentCellFocus(this);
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

QAbstractItemDelegate *TStringGrid::itemDelegateForIndex(const QModelIndex &) const
{
    return FEditorDelegate;
}

void TStringGrid::updateGeometries()
{
    // Nothing of them is seen or heard while the grid is hidden, and every count and size it is
    // given meanwhile would work them out again: they are worked out once, as it shows.
    if (!isVisible()) {
        FGeometriesDue = true;
        return;
    }
    FGeometriesDue = false;
    QTableView::updateGeometries();
    // The view sets its margins to fit its headers, which the grid does not show; the margins
    // hold the closing lines instead.
    const QMargins Lines(LineWidth, LineWidth, 0, 0);
    if (viewportMargins() != Lines)
        setViewportMargins(Lines);
    // A grid that shows no cell still takes the focus; a listener hears that it has none.
    const QString Described = ShowsCells() ? QString() : QStringLiteral("Ячеек нет.");
    if (accessibleDescription() != Described)
        setAccessibleDescription(Described);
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
    if (IsContextMenuKey(*Event)) {
        OpenContextMenuByKey(this);
        Event->accept();
        return;
    }
    // An open editor has these keys first; one that reaches the grid while editing is not meant
    // for the cells.
    if (state() != EditingState) {
        if (Event->matches(QKeySequence::Undo)) {
            Undo();
            Event->accept();
            return;
        }
        if (IsRedoKey(*Event)) {
            Redo();
            Event->accept();
            return;
        }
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
    const TKeyAction Action = KeyAction(*Event);
    switch (Action) {
    case TKeyAction::ToggleEditor:
        // Not the view's edit slot, which takes an editor that does not open for a fault.
        if (state() != EditingState && currentIndex().isValid() && ShowsCells())
            edit(currentIndex(), AllEditTriggers, nullptr);
        Event->accept();
        return;
    case TKeyAction::LeaveForward:
    case TKeyAction::LeaveBackward:
        Leave(Action == TKeyAction::LeaveForward);
        Event->accept();
        return;
    case TKeyAction::None:
        break;
    }
    const QPersistentModelIndex Before = currentIndex();
    QTableView::keyPressEvent(Event);
    // A move that stays on its cell (Home in the first column, Ctrl+Home at the top-left cell) is
    // still a move: unless it extends a range, the next range starts from that cell.
    if (IsMoveKey(*Event) && Before.isValid() && currentIndex() == Before) {
        const QItemSelectionModel::SelectionFlags Command = selectionCommand(Before, Event);
        if (!(Command & QItemSelectionModel::Current))
            MakeCurrent(Before, Command);
    }
}

bool TStringGrid::focusNextPrevChild(bool Next)
{
    if (!tabKeyNavigation())
        return QTableView::focusNextPrevChild(Next);
    // With no cell shown there is none to move to (the one kept inside is nobody's): the form's
    // own tab order, as Ctrl+Tab has it.
    if (!ShowsCells())
        return QWidget::focusNextPrevChild(Next);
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
    if (Hint == QAbstractItemDelegate::RevertModelCache && FEditedCell.isValid()) {
        FModel->setData(FEditedCell, FTextBeforeEdit, Qt::EditRole);
    } else if (FEditedCell.isValid()) {
        // The edit wrote through to the store as it went; as a step it is its first text and
        // its last.
        const int Col = FEditedCell.column(), Row = FEditedCell.row();
        std::string Before = FTextBeforeEdit.toStdString();
        if (Before != Cells().Cell(Col, Row))
            PushStep(FUndo, std::make_unique<TCellsStep>(
                                Cells(), std::vector<TCellChange>{{Col, Row, std::move(Before),
                                                                   Cells().Cell(Col, Row)}}));
    }
    FEditedCell = QPersistentModelIndex();
    QTableView::closeEditor(Editor, Hint);
    // The toolkit moves the edit on to the next cell past the view, which leaves a range by Shift
    // and the arrows starting from the cell before.
    if ((Hint == QAbstractItemDelegate::EditNextItem ||
         Hint == QAbstractItemDelegate::EditPreviousItem) &&
        currentIndex().isValid())
        MakeCurrent(currentIndex(), QItemSelectionModel::ClearAndSelect);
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
    const std::string &Text = Cells().Cell(Index.column(), Index.row());
    const QRect Section = visualRect(Index);
    const QRect Cell(Section.topLeft(), Section.size() - QSize(LineWidth, LineWidth));
    // Measured as the text is laid out for painting, so the tooltip appears exactly when the
    // painted text is cut.
    unsigned Marks = MarksAt(Index.column(), Index.row());
    if (FErrorCell == std::make_pair(Index.column(), Index.row()))
        Marks |= ErrorMark;
    if (Text.empty() || LaidOut(PaintedPart(Text), Marks & mkFrame).size().width() <=
                            TextArea(Cell, Marks).width()) {
        QToolTip::hideText();
        return;
    }
    const QScreen *Screen = QGuiApplication::screenAt(Help.globalPos());
    const QString Whole = WrappedToFit(QString::fromStdString(Text), QToolTip::font(),
                                       (Screen ? Screen : screen())->availableGeometry().size());
    // The tooltip reads a text that looks like markup as markup; a cell's text is shown as typed.
    const QString Shown = Qt::mightBeRichText(Whole)
                              ? "<p style=\"white-space:pre\">" + Whole.toHtmlEscaped() + "</p>"
                              : Whole;
    QToolTip::showText(Help.globalPos(), Shown, viewport(), Section);
}
