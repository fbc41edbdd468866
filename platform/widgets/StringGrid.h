#pragma once

#include "platform/core/CellStore.h"
#include "platform/core/TextBlock.h"
#include "platform/widgets/UndoSteps.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPersistentModelIndex>
#include <QStaticText>
#include <QString>
#include <QTableView>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QHelpEvent;
class QMenu;

class TCellModel;

// A grid of editable text cells over a TCellStore, which behaves as a desktop's grids do: an
// open editor is a real line edit whose text is in the store at once, Tab stays in the grid,
// and the clipboard, Delete, undo and a context menu act on the selected range. ColCount and
// RowCount say how many cells are shown; the texts live in the store and survive every change
// of count. It draws marks over cells from a set it is given and drops them when a text or a
// count changes; what a mark means is its owner's business. docs/grid.md has the keys, the
// clipboard's rules and undo in detail.
class TStringGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(int ColCount READ ColCount WRITE setColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE setRowCount)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE setDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)

public:
    explicit TStringGrid(QWidget *Parent = nullptr);
    ~TStringGrid() override;

    // The texts, which the grid's model owns: they live as long as the model, which is the
    // grid's child.
    TCellStore &Cells();
    const TCellStore &Cells() const;

    int ColCount() const;
    void setColCount(int Count);
    int RowCount() const;
    void setRowCount(int Count);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void setDefaultColWidth(int Width);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void setDefaultRowHeight(int Height);

    // Makes the cell current and selects it, as a click would, without taking the focus: a range
    // by Shift and the arrows then starts from it.
    void SetCurrentCell(int Col, int Row);
    // Whether any of the cells can be seen; a grid sized 0 pixels wide or high shows none.
    bool ShowsCells() const;
    // Where the cells can show, in the grid's own coordinates: empty one way (no column or no
    // row seen) or both where it shows none.
    QRect CellsArea() const;
    // Changes texts as one step that Undo takes back whole: whatever Write changes in the store,
    // and Along, the caller's own part of the step (what else the change changed), when given.
    // Along is done right after the texts, the first time too, and undone right before them; a
    // step with a part of its own is a step even where no text changed. A cell being edited is
    // ended first, with its text, as a step of its own.
    void ChangeCells(const std::function<void(TCellStore &Cells)> &Write,
                     std::unique_ptr<QUndoCommand> Along = nullptr);
    // The most memory the undo steps' texts may keep, TUndoSteps::DefaultBound unless set; past
    // it the oldest steps go.
    void SetUndoBound(std::size_t Bytes) { FUndo.SetBound(Bytes); }

    // Marks drawn over cells, named by how they look; a cell's marks combine. What a mark
    // means is the business of whoever sets it.
    enum TMarkKind : unsigned {
        mkShade = 1,     // a shaded background
        mkCorner = 2,    // a triangle in the cell's top-right corner
        mkFrame = 4,     // a frame inside the cell, and the text in bold
        mkUnderline = 8, // a thick bar along the cell's bottom edge, in the text's colour
        mkDot = 16,      // a small square in the cell's bottom-right corner
    };
    using TCellMarks = std::map<std::pair<int, int>, unsigned>; // (column, row) -> kinds
    // Shows the marks (none at all is a valid set) until a cell's text or a count changes, or
    // ClearMarks; either way MarksCleared follows.
    void SetMarks(TCellMarks Marks);
public slots:
    void ClearMarks();

public:
    bool Marked() const { return FMarked; }
    unsigned MarksAt(int Col, int Row) const;

    // The cell a reading of the grid stopped at, shown whatever has the focus (a tint and a
    // double frame in an error colour, the text inside them) until that cell's text changes or
    // ClearErrorCell. One cell at a time; it outlasts the marks and the counts' changes.
    void SetErrorCell(int Col, int Row);
    void ClearErrorCell();
    std::optional<std::pair<int, int>> ErrorCell() const { return FErrorCell; }

    // What the marks say in words, by cell: a screen reader says a cell's words after its text
    // (Qt::AccessibleTextRole), and then the cell's place (Qt::AccessibleDescriptionRole). They
    // go with the marks: set them after SetMarks; ClearMarks drops them too.
    using TMarkWords = std::map<std::pair<int, int>, QString>; // (column, row) -> words
    void SetMarkWords(TMarkWords Words);
    // The same, worked out by Source the first time a screen reader asks for them, if it does.
    void SetMarkWords(std::function<TMarkWords()> Source);

signals:
    void MarksCleared();
    // The context menu has all its entries and is about to show.
    void ContextMenuOpening(QMenu *Menu);

protected:
    using QTableView::edit;
    bool edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event) override;
    bool event(QEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;
    bool focusNextPrevChild(bool Next) override;
    void updateGeometries() override;
    // Every cell's editor comes from the grid's own delegate.
    QAbstractItemDelegate *itemDelegateForIndex(const QModelIndex &Index) const override;
    void changeEvent(QEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    bool viewportEvent(QEvent *Event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &Index,
                                                         const QEvent *Event) const override;
    // Entering the grid also tells a screen reader which cell is current.
    void focusInEvent(QFocusEvent *Event) override;

private:
    friend class TCellEditorDelegate;
    friend class TCellEditor;

    // The current cell, the keys, the cell editor and the tooltip (StringGrid.cpp).

    // What a key does to the grid beyond moving from cell to cell, with or without an open editor.
    enum class TKeyAction { None, ToggleEditor, LeaveForward, LeaveBackward };
    static TKeyAction KeyAction(const QKeyEvent &Event);
    // Moves the focus to the next or previous control of the form.
    void Leave(bool Forward);
    // Makes Cell current and the cell a range by Shift and the arrows starts from; Command says
    // what becomes of the selection.
    void MakeCurrent(const QModelIndex &Cell, QItemSelectionModel::SelectionFlags Command);
    // What a cell made current by the program does to the selection.
    QItemSelectionModel::SelectionFlags FCommandForCurrent = QItemSelectionModel::ClearAndSelect;
    void EditorOpened(const QModelIndex &Index);
    void ShowCellToolTip(const QHelpEvent &Help);

    static constexpr int LineWidth = 1;
    TCellModel *const FModel;                     // a child: it outlives every member of the grid
    QAbstractItemDelegate *const FEditorDelegate; // a child, likewise
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    // The cell being edited and its text from before the edit.
    QPersistentModelIndex FEditedCell;
    QString FTextBeforeEdit;
    // While an editor opens on a text too long to edit, by a typed key that replaces it.
    bool FOpeningEmpty = false;
    // The geometries the view would have worked out while the grid was hidden, due when it shows.
    bool FGeometriesDue = false;

    // Painting, the cells' looks and colours, and the marks (StringGridPaint.cpp).

    QColor LineColor() const;
    // The line's colour, and the style's line, the cells' and the text's colours it came from.
    mutable QColor FLine;
    mutable std::optional<std::array<QRgb, 3>> FLineFrom;
    // What of a cell's text is painted: its first MaxPainted bytes, cut where a character
    // begins. No cell is that wide, and a look is kept by the text it shows.
    static constexpr std::size_t MaxPainted = 1024;
    static std::string PaintedPart(const std::string &Text);
    // A text laid out for painting. Kept by text, not by cell: a value looks the same in every
    // cell, and a transposition only moves values about.
    const QStaticText &LaidOut(const std::string &Text, bool Bold) const;
    // Text cut where it no longer fits Width pixels, with an ellipsis; the cut of the width last
    // asked for is kept with the text's layout, as a cell's text is cut the same way in each of
    // its looks.
    std::string Elided(const std::string &Text, bool Bold, int Width, const QFont &Font) const;
    // What a cell is painted in; a paint looks them up once for each of a plain, a shaded, a
    // selected and a selected shaded cell.
    struct TCellColours
    {
        QColor Background;
        QColor Text;   // the text, the frame and underline marks, and the focus frame
        QColor Corner; // the corner and dot marks
    };
    struct TGridColours
    {
        // Error is the error cell's: its frame is drawn in Corner.
        TCellColours Plain, Shaded, Selected, SelectedShaded, Error;
    };
    const TGridColours &GridColours() const;
    TGridColours WorkOutGridColours() const;
    mutable TGridColours FColours;
    // The palette and colour group FColours were worked out for.
    mutable std::optional<std::pair<qint64, QPalette::ColorGroup>> FColoursFor;
    void PaintMarks(QPainter &Painter, const QRect &Cell, unsigned Marks, const QColor &Ink,
                    const QColor &Corner) const;
    // All that the painting of a cell needs besides what decides it (TLookKey): the same for
    // every cell of a grid until its font or style changes.
    struct TCellPaint
    {
        int Margin = 0, FramedMargin = 0, ErrorMargin = 0; // of the text, from the cell's sides
        QFont Plain, Bold;
    };
    // What a painter was last given, so that it is given it only when it changes.
    struct TPainterState
    {
        QColor Pen;        // none yet
        bool Bold = false; // the painter starts with the plain font
    };
    // What decides a cell's pixels: its text and marks, its colours, the colour of its lines on
    // the right and below (0 for none) and whether it has the focus frame. A cell is drawn from
    // this alone, in place or into the image kept for it, so a look kept is the look drawn.
    struct TLookKey
    {
        std::string Text;
        unsigned Marks = 0, Background = 0, Ink = 0, Corner = 0, Line = 0;
        bool Focused = false;
        bool operator==(const TLookKey &) const = default;
    };
    // The one drawing of a cell, whose own pixels (without its lines) are Cell. A text the Dirty
    // region (when given) does not reach is left out.
    void PaintCell(QPainter &Painter, TPainterState &State, const QRect &Cell, const TLookKey &Look,
                   const TCellPaint &Paint, const QRegion *Dirty) const;
    // A text wider than its place ends in an ellipsis where it is cut.
    void PaintText(QPainter &Painter, TPainterState &State, const QRect &Cell,
                   const std::string &Text, unsigned Marks, const QColor &Ink,
                   const TCellPaint &Paint, const QRegion *Dirty) const;
    void PaintErrorFrame(QPainter &Painter, const QRect &Cell, const QColor &Frame) const;
    // The taller of the plain and the bold face's lines, kept until the font changes.
    int TextHeight(const TCellPaint &Paint) const;
    mutable int FTextHeight = -1;
    // The lines on a cell's right and below; of those, only the ones the Dirty region (when
    // given) reaches.
    static void PaintCellLines(QPainter &Painter, const QRect &Cell, const QColor &Line,
                               const QRegion *Dirty);
    static QImage::Format LookFormat(const QPainter &Painter);
    void RepaintMarked();

    // Where a cell's text is painted, in viewport coordinates, for a cell's rectangle without
    // its lines and the marks it has (ErrorMark among them).
    QRect TextArea(const QRect &Cell, unsigned Marks) const;
    int TextMargin(unsigned Marks) const;
    // The error cell's look among the marks in a look's key; not a mark anyone sets.
    static constexpr unsigned ErrorMark = 1u << 8;
    std::optional<std::pair<int, int>> FErrorCell;
    void RepaintCell(int Col, int Row);
    static constexpr int FrameWidth = 2;      // of the mkFrame mark
    static constexpr int ErrorFrameWidth = 4; // of the error cell's frame: 2, a gap of 1, and 1
    static constexpr int UnderlineWidth = 3;  // of the mkUnderline mark
    static constexpr int DotSide = 5;         // of the mkDot mark
    static constexpr int CornerSide = 7;      // of the mkCorner mark's triangle

    // The bold face of a framed answer, loaded and its digits shaped when the grid is shown (at
    // Create), so that the first answer does not wait for it, nor start-up, when the grid is
    // hidden. Held, so that the toolkit keeps the face.
    void PrepareBoldFace();
    QFont FBoldFace;
    // The grid's font in bold, made once a font: one font, whose face the toolkit finds once.
    const QFont &BoldFont() const;
    mutable std::optional<QFont> FBold;
    // Texts laid out, of each face, before they are all dropped: a text is laid out only to draw
    // a look not kept, and the largest grid shows 81, so more would mostly hold numbers gone.
    static constexpr int MaxLaidOut = 128;
    struct TLaidOut
    {
        std::optional<QStaticText> Laid; // none until it is drawn or measured: a cut one may
                                         // only need its cut laid out
        int ElidedFor = -1;              // the width Elided was cut for; none yet
        std::string Elided;
    };
    mutable std::unordered_map<std::string, TLaidOut> FLaidOut;
    mutable std::unordered_map<std::string, TLaidOut> FLaidOutBold;
    // The text's entry, found or made (not yet laid out).
    TLaidOut &LaidOutEntry(const std::string &Text, bool Bold) const;
    // True when Text's plain layout is kept and wider than Width.
    bool CutWhenPlain(const std::string &Text, int Width) const;
    TCellMarks FMarks;
    // The same marks, row by row over ColCount x RowCount, for the paint to read; empty when no
    // cell is marked.
    std::vector<unsigned> FMarkKinds;
    // The cells' looks drawn so far, for cells of FLooksSize at FLooksRatio in FLooksFormat;
    // emptied when the font or the style changes. When SpareLooks have been kept since the last
    // time (the first time: SpareLooks more than there are cells), only those a cell shows or
    // showed just before stay (DropUnusedLooks): a result's marks put on and taken off again find
    // both looks of every cell. Never more than MaxLooks, which the largest grid (81 cells, two
    // looks each) stays within: at scale 1 about 0.65 MB of pixels where every cell changes, 0.4
    // MB where a few do; four times that at 2.
    static constexpr std::size_t MaxLooks = 192;
    static constexpr std::size_t SpareLooks = 16;
    // How many looks kept make the next drop; 0 before the first.
    mutable std::size_t FDropLooksAt = 0;
    struct TLookKeyHash
    {
        std::size_t operator()(const TLookKey &Key) const noexcept;
    };
    // The kept pixels of the cell at Place (row by row) as PaintCell draws them for Key, or
    // none.
    const QImage *KeptLook(std::size_t Place, const TLookKey &Key) const;
    // Draws Key's look into an image at Ratio device pixels a pixel and keeps it for the cell at
    // Place.
    const QImage &KeepLook(std::size_t Place, const TLookKey &Key, const TCellPaint &Paint,
                           qreal Ratio, QImage::Format Format) const;
    // Whether a marked look not kept has been asked for before (it is kept the second time);
    // remembers that it has now.
    bool DrawnBefore(const TLookKey &Key) const;
    // The kept look that Key's is with a corner mark added, where nothing drawn after the
    // corner is in Key's marks; or none.
    const QImage *CornerBase(const TLookKey &Key) const;
    // The corner mark over a cell that lies on whole device pixels, in Format at Ratio device
    // pixels a pixel, as PaintMarks draws it.
    void PaintCorner(QPainter &Painter, const QRect &Cell, const QColor &Corner, qreal Ratio,
                     QImage::Format Format) const;
    // The corner mark's triangle alone, opaque where it is drawn and clear around it, in Colour
    // at Ratio device pixels a pixel.
    mutable QImage FCornerStamp;
    // The cell at Place now shows Look, kept for Key.
    struct TKeptLook
    {
        QImage Image;
        bool Used = false; // by a cell, while the looks are dropped
    };
    void Remember(std::size_t Place, const TLookKey &Key, TKeptLook &Look) const;
    void ClearLooks() const;
    void DropUnusedLooks() const;
    mutable std::unordered_map<TLookKey, TKeptLook, TLookKeyHash> FLooks;
    // The hashes of the marked looks drawn once, in place, and not kept. A first result marks
    // many cells, and its marks mostly go with the next change of a text: a marked look is kept
    // only when it is asked for again.
    mutable std::unordered_set<std::size_t> FDrawnOnce;
    mutable QImage FLookCanvas; // where a new look is drawn before it is kept
    // The look each cell had when it was last painted: most cells look the same the next time.
    struct TCellLook
    {
        TLookKey Key;
        TKeptLook *Look = nullptr;   // in FLooks
        TKeptLook *Before = nullptr; // the cell's look before that one, when still kept
    };
    mutable std::vector<TCellLook> FCellLooks;
    qreal FLooksRatio = 0;
    QSize FLooksSize;
    QImage::Format FLooksFormat = QImage::Format_Invalid;
    bool FMarked = false;

    // Undo, the clipboard, Delete and the context menu (StringGridActions.cpp).

    // The selected cells as columns x rows, or the current cell when none is selected.
    QRect SelectedCells() const;
    void PasteClipboard();
    // Spreads a block of text (SplitTextBlock) over the cells from (Col, Row) on, leaving out
    // what falls outside ColCount x RowCount.
    void PasteText(const QString &Text, int Col, int Row, TRowSplit Split);
    // Closes the open editor, keeping its text, and spreads a block pasted into it from its cell.
    void PasteIntoEditedCell(QWidget *Editor, const QString &Text, TRowSplit Split);
    void CopySelectedCells();
    void ClearSelectedCells();
    // Whether Delete would clear a text.
    bool SelectionHasText() const;
    bool AllSelected() const;
    void ShowContextMenu(const QContextMenuEvent &Event, const QPoint &At);
    // Changes texts as ChangeCells does, and tells a screen reader, which sees nothing of it, what
    // was Done (when given) and what changed: "Вставлено: изменено ячеек: 6."
    void ChangeCellsSaying(const QString &Done, const std::function<void(TCellStore &Cells)> &Write,
                           std::unique_ptr<QUndoCommand> Along = nullptr);
    // How many steps one Undo (Back) or Redo takes now, from the current one on; 0 for none.
    int StepsToTake(bool Back) const;
    // The changes to cells in ColCount x RowCount.
    std::vector<TCellChange> ShownChanges(const std::vector<TCellChange> &Changes) const;
    void Undo();
    void Redo();
    // The steps that change texts from the grid. Declared after the model, so it goes first and
    // its steps never outlive the store they change.
    TUndoSteps FUndo;
};
