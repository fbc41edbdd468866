// The grid's painting: the one pass over its cells and lines, the cells' looks kept as images,
// the colours cells are painted in, their texts laid out, and the marks drawn over them.

#include "platform/widgets/Colours.h"
#include "platform/widgets/StringGrid.h"
#include "platform/widgets/StringGridParts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Whether V is a whole number, but for rounding.
bool Whole(qreal V)
{
    return std::abs(V - std::round(V)) < 1e-6;
}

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

    // A right triangle in the top-right corner of a cell whose right edge is at Right and top at
    // Top, Side pixels along each leg: rows one device pixel high, each one device pixel shorter
    // than the one above, so that its edge is as smooth as the screen allows at any scale.
    void FillCorner(QPainter &Painter, int Right, int Top, int Side, const QColor &Colour) const
    {
        const qreal Edge = Snap(Right, FOrigin.x()), Start = Snap(Top, FOrigin.y());
        const qreal Pixel = 1 / FRatio;
        const int Rows = std::max(1, static_cast<int>(std::lround(Side * FRatio)));
        for (int Row = 0; Row < Rows; ++Row)
            Painter.fillRect(QRectF(Edge - (Rows - Row) * Pixel, Start + Row * Pixel,
                                    (Rows - Row) * Pixel, Pixel),
                             Colour);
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

// The most of Over, up to Percent in steps of 5 and at least 10, that can be laid on each of
// Unders and leave Text readable there: a contrast of 7 (WCAG's enhanced one for text), so that
// a thin glyph's smoothed pixels keep at least 4.5.
int MostOf(const QColor &Over, std::initializer_list<QColor> Unders, const QColor &Text,
           int Percent)
{
    const auto Readable = [&](int P) {
        for (const QColor &Under : Unders)
            if (Contrast(Blend(Under, Over, P), Text) < 7)
                return false;
        return true;
    };
    while (Percent > 10 && !Readable(Percent))
        Percent -= 5;
    return Percent;
}

} // namespace

void TStringGrid::SetMarks(TCellMarks Marks)
{
    RepaintMarked();
    FMarks = std::move(Marks);
    FModel->SetMarkWords(TMarkWords());
    FMarked = true;
    // Row by row, as the paint reads them; cells outside the counts show no marks.
    const int Cols = ColCount(), Rows = RowCount();
    FMarkKinds.assign(FMarks.empty() ? 0 : static_cast<std::size_t>(Cols) * Rows, 0);
    for (const auto &[Cell, Kinds] : FMarks)
        if (Cell.first >= 0 && Cell.first < Cols && Cell.second >= 0 && Cell.second < Rows)
            FMarkKinds[static_cast<std::size_t>(Cell.second) * Cols + Cell.first] = Kinds;
    RepaintMarked();
}

void TStringGrid::ClearMarks()
{
    if (!FMarked)
        return;
    RepaintMarked();
    FMarks.clear();
    FMarkKinds.clear();
    FModel->SetMarkWords(TMarkWords());
    FMarked = false;
    emit MarksCleared();
}

void TStringGrid::SetErrorCell(int Col, int Row)
{
    ClearErrorCell();
    FErrorCell = std::make_pair(Col, Row);
    RepaintCell(Col, Row);
}

void TStringGrid::ClearErrorCell()
{
    if (!FErrorCell)
        return;
    const auto [Col, Row] = *FErrorCell;
    FErrorCell.reset();
    RepaintCell(Col, Row);
}

void TStringGrid::RepaintCell(int Col, int Row)
{
    const QModelIndex Cell = FModel->index(Row, Col);
    if (Cell.isValid())
        viewport()->update(visualRect(Cell));
}

void TStringGrid::SetMarkWords(TMarkWords Words)
{
    FModel->SetMarkWords(std::move(Words));
}

void TStringGrid::SetMarkWords(std::function<TMarkWords()> Source)
{
    FModel->SetMarkWords(std::move(Source));
}

void TStringGrid::RepaintMarked()
{
    // Only the pixels the marks change: a shaded or framed cell whole, a cornered one only its
    // corner, where the triangle is drawn.
    const int Cols = ColCount(), Rows = RowCount();
    const int Width = columnWidth(0), Height = rowHeight(0);
    const int Left = columnViewportPosition(0), Top = rowViewportPosition(0);
    std::vector<QRect> Pieces;
    Pieces.reserve(FMarks.size());
    for (const auto &[Cell, Kinds] : FMarks) {
        const auto [C, R] = Cell;
        if (C < 0 || C >= Cols || R < 0 || R >= Rows)
            continue;
        // The cell's own pixels, as the paint places them. The corner is drawn on device
        // pixels, which at a fractional scale may reach a pixel past its place either way.
        const QRect Own(Left + C * Width, Top + R * Height, Width - LineWidth, Height - LineWidth);
        if (Kinds == mkCorner)
            Pieces.emplace_back(Own.right() - CornerSide, Own.top() - 1, CornerSide + 2,
                                CornerSide + 2);
        else
            Pieces.push_back(Own);
    }
    if (Pieces.empty())
        return;
    // Where most cells around them are marked, the rectangle around them: painting a region of
    // many pieces costs more than copying the cells between them as well.
    int AroundLeft = Pieces.front().left(), AroundTop = Pieces.front().top();
    int AroundRight = Pieces.front().right(), AroundBottom = Pieces.front().bottom();
    for (const QRect &Piece : Pieces) {
        AroundLeft = std::min(AroundLeft, Piece.left());
        AroundTop = std::min(AroundTop, Piece.top());
        AroundRight = std::max(AroundRight, Piece.right());
        AroundBottom = std::max(AroundBottom, Piece.bottom());
    }
    const QRect Around(QPoint(AroundLeft, AroundTop), QPoint(AroundRight, AroundBottom));
    const std::size_t Inside = static_cast<std::size_t>((Around.width() + Width - 1) / Width) *
                               static_cast<std::size_t>((Around.height() + Height - 1) / Height);
    if (2 * Pieces.size() >= Inside) {
        viewport()->update(Around);
        return;
    }
    // Top to bottom and left to right, each piece joined to the one before it where they meet
    // side by side: a region grows by appending such pieces, and by much more work otherwise.
    std::sort(Pieces.begin(), Pieces.end(), [](const QRect &A, const QRect &B) {
        return A.top() != B.top() ? A.top() < B.top() : A.left() < B.left();
    });
    QRegion Marked;
    QRect Run = Pieces.front();
    for (std::size_t I = 1; I < Pieces.size(); ++I) {
        const QRect &Next = Pieces[I];
        if (Next.top() == Run.top() && Next.height() == Run.height() &&
            Next.left() == Run.right() + 1) {
            Run.setRight(Next.right());
            continue;
        }
        Marked += Run;
        Run = Next;
    }
    Marked += Run;
    viewport()->update(Marked);
}

unsigned TStringGrid::MarksAt(int Col, int Row) const
{
    const auto Found = FMarks.find({Col, Row});
    return Found == FMarks.end() ? 0 : Found->second;
}

QColor TStringGrid::LineColor() const
{
    QStyleOptionViewItem Option;
    Option.initFrom(this);
    const QColor Styled = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &Option, this)));
    // The style's line, where it stands out from the cells at least as much as Fusion's does in
    // its light palette; a style derives it from the window's colour, which in a dark or
    // high-contrast palette can be the cells' own. Otherwise the cells' colour tinted with the
    // text's, just enough.
    // The contrasts take the time: the line is worked out again only when one of the three
    // colours it comes from changes.
    const QPalette::ColorGroup Group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QColor Base = palette().color(Group, QPalette::Base);
    const QColor Text = palette().color(Group, QPalette::Text);
    const std::array<QRgb, 3> From{Styled.rgba(), Base.rgba(), Text.rgba()};
    if (FLineFrom != From) {
        constexpr double Visible = 1.6;
        int Percent = 5;
        if (Contrast(Styled, Base) < Visible)
            while (Percent < 100 && Contrast(Blend(Base, Text, Percent), Base) < Visible)
                Percent += 5;
        FLine = Contrast(Styled, Base) >= Visible ? Styled : Blend(Base, Text, Percent);
        FLineFrom = From;
    }
    return FLine;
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
    // The region's own cells, not its bounding rectangle's: marks on a diagonal repaint nine
    // cells, not the grid.
    const QRegion &Dirty = Event->region();
    const QRect Bounds = Dirty.boundingRect();
    const QPalette::ColorGroup Group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QModelIndex Current = currentIndex();
    const bool ShowFocus = hasFocus() && Current.isValid();
    const int Cols = ColCount(), Rows = RowCount();
    const int Width = columnWidth(0), Height = rowHeight(0);
    const int Left = columnViewportPosition(0), Top = rowViewportPosition(0);
    const QRect CellsArea(Left, Top, Cols * Width, Rows * Height);

    // The viewport paints every pixel itself (it is opaque, so the window is not painted under
    // it): outside the cells, the window's own background.
    if (!CellsArea.contains(Bounds)) {
        const QRegion Outside = Dirty - CellsArea;
        Painter.setBrushOrigin(-viewport()->mapTo(window(), QPoint(0, 0)));
        const QBrush &Window = window()->palette().brush(Group, QPalette::Window);
        for (const QRect &Part : Outside)
            Painter.fillRect(Part, Window);
        Painter.setBrushOrigin(0, 0);
    }
    // The selection is a tint over a cell's background and the marks are drawn over it, in
    // colours that stand out from it: no mark hides under a selection.
    const TGridColours &Kinds = GridColours();
    TCellPaint Paint;
    Paint.Margin = TextMargin(0);
    Paint.FramedMargin = TextMargin(mkFrame);
    Paint.ErrorMargin = TextMargin(ErrorMark);
    Paint.Plain = font();
    Paint.Bold = BoldFont();
    std::vector<QRect> Selection; // as columns x rows
    for (const QItemSelectionRange &Range : selectionModel()->selection())
        Selection.emplace_back(QPoint(Range.left(), Range.top()),
                               QPoint(Range.right(), Range.bottom()));

    // Where the cells lie on whole device pixels (at scales 1 and 2 all of them), a cell's look,
    // focus frame and all, is drawn once into an image of those pixels and copied from there:
    // the same pixels, for a fraction of the drawing. The other cells are drawn in place.
    const QTransform &Device = Painter.deviceTransform();
    const qreal Ratio = Device.m11();
    const QSize CellSize(Width - LineWidth, Height - LineWidth);
    const bool Copyable = Device.type() <= QTransform::TxScale && Device.m22() == Ratio &&
                          Whole(CellSize.width() * Ratio) && Whole(CellSize.height() * Ratio);
    const QImage::Format Format = LookFormat(Painter);
    // At a whole-number scale a cell's lines, on its right and below, are whole device pixels
    // too, and its image holds them: nothing is drawn over the copied cells.
    const bool WithLines = Copyable && Whole(Ratio) && showGrid();
    // At a whole-number scale from a whole device pixel, every cell starts on one.
    const QPointF Origin = Device.map(QPointF(0, 0));
    const bool AllOnWholePixels =
        Copyable && Whole(Ratio) && Whole(Origin.x()) && Whole(Origin.y());
    const QColor Line = LineColor();
    const QSize LookSize = WithLines ? QSize(Width, Height) : CellSize;
    if (FLooksRatio != Ratio || FLooksSize != LookSize || FLooksFormat != Format) {
        ClearLooks();
        FLooksRatio = Ratio;
        FLooksSize = LookSize;
        FLooksFormat = Format;
    }
    // At whole-number scales the cells and their lines cover every pixel between them;
    // elsewhere a line's device pixels may leave one uncovered, which this background fills.
    if (!Copyable || !Whole(Ratio))
        for (const QRect &Part : Dirty)
            Painter.fillRect(Part & CellsArea, Kinds.Plain.Background);

    // The cells the region's rectangles reach, line pixels and all.
    std::vector<bool> Touched(static_cast<std::size_t>(Cols) * Rows);
    for (const QRect &Part : Dirty) {
        const QRect In = Part & CellsArea;
        if (In.isEmpty())
            continue;
        for (int R = (In.top() - Top) / Height; R <= (In.bottom() - Top) / Height; ++R)
            for (int C = (In.left() - Left) / Width; C <= (In.right() - Left) / Width; ++C)
                Touched[static_cast<std::size_t>(R) * Cols + C] = true;
    }
    // Plain, shaded, tinted, tinted and shaded, and the error cell: the colours as a look's key
    // holds them.
    const TCellColours *const KindColours[] = {&Kinds.Plain, &Kinds.Shaded, &Kinds.Selected,
                                               &Kinds.SelectedShaded, &Kinds.Error};
    constexpr int ErrorKind = 4;
    unsigned KindInks[5][3];
    for (int Kind = 0; Kind < 5; ++Kind) {
        KindInks[Kind][0] = KindColours[Kind]->Background.rgba();
        KindInks[Kind][1] = KindColours[Kind]->Text.rgba();
        KindInks[Kind][2] = KindColours[Kind]->Corner.rgba();
    }
    const unsigned LineInk = WithLines ? Line.rgba() : 0;
    TPainterState State;
    Painter.setFont(Paint.Plain);
    // Clipped to a region of more than one rectangle, the painter lays each copy on it row by
    // row; a cell on whole device pixels is clipped to its own pixels as well, which where the
    // cell lies in one of the region's rectangles is that rectangle's part, and copied whole.
    const bool Pieces = Dirty.rectCount() > 1;
    bool Clipped = false;
    const auto ClipTo = [&](const QRect &Cell) {
        if (!Pieces)
            return;
        Painter.setClipRect(QRect(Cell.topLeft(), LookSize));
        Clipped = true;
    };
    const auto Unclip = [&] {
        if (Clipped)
            Painter.setClipping(false);
        Clipped = false;
    };
    // Whether a look drawn in place covers the cell's own pixels and no others, as its image
    // does: at a fractional scale a corner may reach past them, as a corner wider than the cell
    // or a text taller than it would. Such looks are kept at once.
    std::optional<bool> InPlaceFits;
    const auto FitsInPlace = [&] {
        if (!InPlaceFits)
            InPlaceFits = Whole(Ratio) && CellSize.width() > CornerSide + ErrorFrameWidth &&
                          TextHeight(Paint) <= CellSize.height();
        return *InPlaceFits;
    };
    for (int R = 0; R < Rows; ++R) {
        if (Top + (R + 1) * Height <= Bounds.top() || Top + R * Height > Bounds.bottom())
            continue;
        for (int C = 0; C < Cols; ++C) {
            // A cell's own pixels, without the line on its right and below.
            const QRect Cell(QPoint(Left + C * Width, Top + R * Height), CellSize);
            if (!Touched[static_cast<std::size_t>(R) * Cols + C])
                continue;
            const bool IsCurrent = R == Current.row() && C == Current.column();
            // The current cell of a grid without the focus is not filled: nothing but the marks
            // is drawn where no key goes.
            const bool Tinted =
                (!IsCurrent || ShowFocus) &&
                std::any_of(Selection.begin(), Selection.end(),
                            [C, R](const QRect &Range) { return Range.contains(C, R); });
            unsigned Marks = FMarkKinds.empty() ? 0 : FMarkKinds[R * Cols + C];
            // The error cell is its own kind, whatever its marks and the selection: it shows
            // where the focus is not.
            const bool IsError = FErrorCell && FErrorCell->first == C && FErrorCell->second == R;
            if (IsError)
                Marks |= ErrorMark;
            const int Kind = IsError ? ErrorKind : (Marks & mkShade ? 1 : 0) + (Tinted ? 2 : 0);
            const TLookKey Look{PaintedPart(Cells().Cell(C, R)),
                                Marks,
                                KindInks[Kind][0],
                                KindInks[Kind][1],
                                KindInks[Kind][2],
                                LineInk,
                                ShowFocus && IsCurrent};
            const auto OnWholePixels = [&] {
                const QPointF At = Device.map(QPointF(Cell.topLeft()));
                return Whole(At.x()) && Whole(At.y());
            };
            if (!Copyable || !(AllOnWholePixels || OnWholePixels())) {
                Unclip();
                PaintCell(Painter, State, Cell, Look, Paint, &Dirty);
                continue;
            }
            ClipTo(Cell);
            const std::size_t Place = static_cast<std::size_t>(R) * Cols + C;
            if (const QImage *Kept = KeptLook(Place, Look)) {
                Painter.drawImage(Cell.topLeft(), *Kept);
                continue;
            }
            // A look without marks is kept at once: most of the grid shows it most of the time.
            if (!Look.Marks || !FitsInPlace() || DrawnBefore(Look)) {
                Painter.drawImage(Cell.topLeft(), KeepLook(Place, Look, Paint, Ratio, Format));
                continue;
            }
            // Drawn in place, as its image would have been: a look that is only a kept one
            // with a corner added is that one's pixels and the corner.
            if (const QImage *Base = CornerBase(Look)) {
                Painter.drawImage(Cell.topLeft(), *Base);
                PaintCorner(Painter, Cell, QColor::fromRgba(Look.Corner), Ratio, Format);
                continue;
            }
            PaintCell(Painter, State, Cell, Look, Paint, &Dirty);
        }
    }
    Unclip();

    if (!showGrid() || WithLines)
        return;
    const TDeviceLines Lines(viewport(), LineWidth);
    const int Right = Left + Cols * Width, Bottom = Top + Rows * Height;
    // Lines the region does not reach are left out; the painter clips the others. At a
    // fractional scale a line's device pixels reach a little past its place.
    const int Reach = Whole(Ratio) ? 0 : 1;
    const auto Reached = [&](const QRectF &Line) {
        const QRect Around = Line.toAlignedRect().adjusted(-Reach, -Reach, Reach, Reach);
        return Bounds.intersects(Around) && Dirty.intersects(Around);
    };
    for (int C = 1; C <= Cols; ++C) {
        const QRectF Down = Lines.Down(Left + C * Width - LineWidth, Top, Bottom);
        if (Reached(Down))
            Painter.fillRect(Down, Line);
    }
    for (int R = 1; R <= Rows; ++R) {
        const QRectF Across = Lines.Across(Top + R * Height - LineWidth, Left, Right);
        if (Reached(Across))
            Painter.fillRect(Across, Line);
    }
}

void TStringGrid::PaintCell(QPainter &Painter, TPainterState &State, const QRect &Cell,
                            const TLookKey &Look, const TCellPaint &Paint,
                            const QRegion *Dirty) const
{
    const QColor Ink = QColor::fromRgba(Look.Ink);
    Painter.fillRect(Cell, QColor::fromRgba(Look.Background));
    const bool Framed = Look.Marks & mkFrame;
    const bool Error = Look.Marks & ErrorMark;
    if (Error)
        PaintErrorFrame(Painter, Cell, QColor::fromRgba(Look.Corner));
    if (Look.Focused) {
        // A dotted frame in the text's colour shows where the keys go, inside a frame mark or
        // the error frame where there is one.
        const qreal Inset = (Error ? ErrorFrameWidth : Framed ? FrameWidth : 0) + 1.5;
        Painter.save();
        Painter.setPen(QPen(Ink, 1, Qt::DotLine));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(QRectF(Cell).adjusted(Inset, Inset, -Inset, -Inset));
        Painter.restore();
    }
    if (!Look.Text.empty())
        PaintText(Painter, State, Cell, Look.Text, Look.Marks, Ink, Paint, Dirty);
    // Last, so that nothing is drawn over them.
    if (Look.Marks & ~ErrorMark)
        PaintMarks(Painter, Cell, Look.Marks, Ink, QColor::fromRgba(Look.Corner));
    if (Look.Line)
        PaintCellLines(Painter, Cell, QColor::fromRgba(Look.Line), Dirty);
}

void TStringGrid::PaintErrorFrame(QPainter &Painter, const QRect &Cell, const QColor &Frame) const
{
    // Two lines, not one: a shape that no other mark has, which shows without its colour too.
    FillRing(Painter, Cell, 2, Frame);
    FillRing(Painter, Cell.adjusted(3, 3, -3, -3), ErrorFrameWidth - 3, Frame);
}

void TStringGrid::PaintText(QPainter &Painter, TPainterState &State, const QRect &Cell,
                            const std::string &Text, unsigned Marks, const QColor &Ink,
                            const TCellPaint &Paint, const QRegion *Dirty) const
{
    const bool Bold = Marks & mkFrame;
    const int Inset = Marks & ErrorMark ? Paint.ErrorMargin
                      : Bold            ? Paint.FramedMargin
                                        : Paint.Margin;
    const QRect Area = Cell.adjusted(Inset, 0, -Inset, 0);
    // Where its plain look is cut, a framed one, with less room, is cut straight away, without
    // laying out the whole text in bold first. The cut is the whole text where that fits.
    const bool CutAtOnce =
        Bold && CutWhenPlain(Text, Cell.adjusted(Paint.Margin, 0, -Paint.Margin, 0).width());
    const QStaticText *Laid = CutAtOnce ? nullptr : &LaidOut(Text, Bold);
    // Cut where it no longer fits, and the cut shown: the whole text is in the tooltip and in
    // what a screen reader hears.
    if (!Laid || Laid->size().width() > Area.width())
        Laid = &LaidOut(Elided(Text, Bold, Area.width(), Bold ? Paint.Bold : Paint.Plain), Bold);
    const QSizeF Size = Laid->size();
    // On whole pixels, so the text stays sharp; what of it still reaches past its place is cut
    // at the place's edge.
    const QPoint Place(Area.left(), Area.top() + qRound((Area.height() - Size.height()) / 2));
    // A text the region does not reach (a cornered cell's corner only) stays as it is; a pixel
    // around it holds what its edges' smoothing touches.
    if (Dirty && !Dirty->intersects(QRect(Place, Size.toSize()).adjusted(-1, -1, 1, 1) & Area))
        return;
    if (State.Pen != Ink) {
        Painter.setPen(Ink);
        State.Pen = Ink;
    }
    // A static text is drawn in the painter's font.
    if (State.Bold != Bold) {
        Painter.setFont(Bold ? Paint.Bold : Paint.Plain);
        State.Bold = Bold;
    }
    if (Size.width() <= Area.width()) {
        Painter.drawStaticText(Place, *Laid);
        return;
    }
    Painter.save();
    Painter.setClipRect(Area, Qt::IntersectClip);
    Painter.drawStaticText(Place, *Laid);
    Painter.restore();
}

std::size_t TStringGrid::TLookKeyHash::operator()(const TLookKey &Key) const noexcept
{
    std::size_t Hash = std::hash<std::string>()(Key.Text);
    for (const unsigned Part :
         {Key.Marks, Key.Background, Key.Ink, Key.Corner, Key.Line, unsigned(Key.Focused)})
        Hash = Hash * 1000003u ^ Part;
    return Hash;
}

const QImage *TStringGrid::KeptLook(std::size_t Place, const TLookKey &Key) const
{
    // A cell mostly looks as it did the last time it was painted.
    if (Place < FCellLooks.size()) {
        const TCellLook &Last = FCellLooks[Place];
        if (Last.Look && Last.Key == Key)
            return &Last.Look->Image;
    }
    const auto Found = FLooks.find(Key);
    if (Found == FLooks.end())
        return nullptr;
    Remember(Place, Key, Found->second);
    return &Found->second.Image;
}

bool TStringGrid::DrawnBefore(const TLookKey &Key) const
{
    if (FDrawnOnce.size() >= MaxLooks)
        FDrawnOnce.clear();
    // A hash that two looks share only keeps the second one sooner.
    return !FDrawnOnce.insert(TLookKeyHash()(Key)).second;
}

const QImage *TStringGrid::CornerBase(const TLookKey &Key) const
{
    // The corner is drawn after the text and before the other marks, and clear of the lines.
    if (!(Key.Marks & mkCorner) || (Key.Marks & ~(mkCorner | mkShade)))
        return nullptr;
    TLookKey Base = Key;
    Base.Marks &= ~mkCorner;
    const auto Found = FLooks.find(Base);
    return Found == FLooks.end() ? nullptr : &Found->second.Image;
}

const QImage &TStringGrid::KeepLook(std::size_t Place, const TLookKey &Key, const TCellPaint &Paint,
                                    qreal Ratio, QImage::Format Format) const
{
    const std::size_t DropAt = FDropLooksAt ? FDropLooksAt : FCellLooks.size() + SpareLooks;
    if (FLooks.size() >= std::min(DropAt, MaxLooks))
        DropUnusedLooks();
    // Drawn on one canvas and kept as a copy: an image that has been painted on keeps its
    // paint engine, which a kept look would hold for nothing. PaintCell covers every pixel, as
    // a kept look that this one only adds a corner to does.
    const QSize Pixels = (QSizeF(FLooksSize) * Ratio).toSize();
    const QImage *Base = CornerBase(Key);
    if (Base)
        FLookCanvas = *Base;
    else if (FLookCanvas.size() != Pixels || FLookCanvas.format() != Format)
        FLookCanvas = QImage(Pixels, Format);
    FLookCanvas.setDevicePixelRatio(Ratio);
    {
        QPainter Painter(&FLookCanvas);
        const QSize Lines = Key.Line ? QSize(LineWidth, LineWidth) : QSize(0, 0);
        const QRect Cell(QPoint(0, 0), FLooksSize - Lines);
        if (Base) {
            PaintCorner(Painter, Cell, QColor::fromRgba(Key.Corner), Ratio, Format);
        } else {
            Painter.setFont(Paint.Plain);
            TPainterState State;
            PaintCell(Painter, State, Cell, Key, Paint, nullptr);
        }
    }
    const auto Kept = FLooks.emplace(Key, TKeptLook{FLookCanvas.copy()}).first;
    Remember(Place, Key, Kept->second);
    return Kept->second.Image;
}

void TStringGrid::Remember(std::size_t Place, const TLookKey &Key, TKeptLook &Look) const
{
    // Sized here, after the looks may have been cleared, which forgets every cell's last look.
    if (FCellLooks.size() <= Place)
        FCellLooks.resize(Place + 1);
    TCellLook &Cell = FCellLooks[Place];
    if (Cell.Look != &Look)
        Cell.Before = Cell.Look;
    Cell.Key = Key;
    Cell.Look = &Look;
}

void TStringGrid::PaintCorner(QPainter &Painter, const QRect &Cell, const QColor &Corner,
                              qreal Ratio, QImage::Format Format) const
{
    // An opaque pixel of an image is copied as it is onto these formats, and a clear one leaves
    // what is under it: the same pixels as the triangle's rows filled one by one, for a
    // fraction of the work. Any other colour, format or scale is filled row by row.
    const bool Copied = Format == QImage::Format_RGB32 || Format == QImage::Format_ARGB32 ||
                        Format == QImage::Format_ARGB32_Premultiplied;
    if (!Copied || Corner.alpha() != 255 || !Whole(Ratio)) {
        PaintMarks(Painter, Cell, mkCorner, Corner, Corner);
        return;
    }
    // On whole device pixels the triangle's right edge is the cell's, its rows CornerSide
    // device pixels a pixel of the scale.
    const int Rows = static_cast<int>(std::lround(CornerSide * Ratio));
    if (FCornerStamp.width() != Rows || FCornerStamp.pixel(Rows - 1, 0) != Corner.rgba()) {
        FCornerStamp = QImage(Rows, Rows, QImage::Format_ARGB32_Premultiplied);
        FCornerStamp.fill(Qt::transparent);
        for (int Row = 0; Row < Rows; ++Row)
            for (int X = Row; X < Rows; ++X)
                FCornerStamp.setPixel(X, Row, Corner.rgba());
    }
    FCornerStamp.setDevicePixelRatio(Ratio);
    Painter.drawImage(QPoint(Cell.right() + 1 - CornerSide, Cell.top()), FCornerStamp);
}

void TStringGrid::ClearLooks() const
{
    FLooks.clear();
    FCellLooks.clear();
    FDrawnOnce.clear();
    FDropLooksAt = 0;
}

// The looks each cell was last painted with, and the one before, stay: a cell mostly goes back
// and forth between two, as a result's marks come and go. A look of a text gone from the grid,
// or of marks since changed, is drawn again if it comes back.
void TStringGrid::DropUnusedLooks() const
{
    for (const TCellLook &Cell : FCellLooks)
        for (TKeptLook *Look : {Cell.Look, Cell.Before})
            if (Look)
                Look->Used = true;
    for (auto Look = FLooks.begin(); Look != FLooks.end();)
        if (std::exchange(Look->second.Used, false))
            ++Look;
        else
            Look = FLooks.erase(Look);
    // As many cells as looks kept: none is worth more than another.
    if (FLooks.size() >= MaxLooks)
        ClearLooks();
    else
        FDropLooksAt = FLooks.size() + SpareLooks;
}

void TStringGrid::PaintCellLines(QPainter &Painter, const QRect &Cell, const QColor &Line,
                                 const QRegion *Dirty)
{
    // The line on the cell's right, down to the one below it, which is drawn across. A line the
    // Dirty region does not reach would be clipped away whole: a marked cell repaints its own
    // pixels, not its lines.
    const QRect Right(Cell.right() + 1, Cell.top(), LineWidth, Cell.height() + LineWidth);
    const QRect Below(Cell.left(), Cell.bottom() + 1, Cell.width(), LineWidth);
    for (const QRect &Part : {Right, Below})
        if (!Dirty || Dirty->intersects(Part))
            Painter.fillRect(Part, Line);
}

QImage::Format TStringGrid::LookFormat(const QPainter &Painter)
{
    // The format of the pixels painted into, so that a cell drawn into an image is the cell drawn
    // in place, down to how its text's edges are blended.
    const QPaintDevice *Target =
        Painter.paintEngine() ? Painter.paintEngine()->paintDevice() : nullptr;
    if (Target && Target->devType() == QInternal::Image)
        return static_cast<const QImage *>(Target)->format();
    if (Target && Target->devType() == QInternal::Pixmap)
        return static_cast<const QPixmap *>(Target)->hasAlphaChannel()
                   ? QImage::Format_ARGB32_Premultiplied
                   : QImage::Format_RGB32;
    return QImage::Format_ARGB32_Premultiplied;
}

const TStringGrid::TGridColours &TStringGrid::GridColours() const
{
    // Worked out again only when the palette or the window's activity changes.
    const QPalette::ColorGroup Group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const qint64 Key = palette().cacheKey();
    if (!FColoursFor || FColoursFor->first != Key || FColoursFor->second != Group) {
        FColours = WorkOutGridColours();
        FColoursFor = std::make_pair(Key, Group);
    }
    return FColours;
}

TStringGrid::TGridColours TStringGrid::WorkOutGridColours() const
{
    const QPalette::ColorGroup Group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QPalette &Colors = palette();
    const QColor Text = Colors.color(Group, QPalette::Text);
    const QColor Highlight = Colors.color(Group, QPalette::Highlight);
    const QColor Base = Colors.color(Group, QPalette::Base);
    // The shade is a light tint of the selection's colour, and the selection the same tint over
    // a shaded and a plain cell alike, so that the shade shows through it. The text keeps its
    // contrast on all four.
    const QColor Shade = Blend(Base, Highlight, MostOf(Highlight, {Base}, Text, 22));
    const int Selection = MostOf(Highlight, {Base, Shade}, Text, 40);
    const auto Cell = [&](const QColor &Background) {
        // The corner in a darker selection colour, or in the text's where that would not stand
        // out from the cell (WCAG asks 3 for a shape).
        QColor Corner = Highlight.darker(120);
        if (Contrast(Corner, Background) < 3)
            Corner = Text;
        return TCellColours{Background, Text, Corner};
    };
    // The error cell: a tint of red, light enough for the text as the shade is, and its frame
    // in that red, or nearer the text's colour where red would not stand out from the tint.
    const QColor Red(0xd0, 0x1c, 0x1c);
    const QColor ErrorTint = Blend(Base, Red, MostOf(Red, {Base}, Text, 22));
    const TCellColours Error{ErrorTint, Text, ReadableOn(ErrorTint, Red, Text, 3)};
    return {Cell(Base), Cell(Shade), Cell(Blend(Base, Highlight, Selection)),
            Cell(Blend(Shade, Highlight, Selection)), Error};
}

void TStringGrid::PaintMarks(QPainter &Painter, const QRect &Cell, unsigned Marks,
                             const QColor &Ink, const QColor &Corner) const
{
    if (Marks & mkCorner) {
        // A shape, not only a colour: it reads the same to every eye and in grey. Drawn as rows
        // of plain fills, which cost a fraction of a filled polygon. Inside a frame mark, so
        // that neither hides the other's edges.
        const int Inset = Marks & mkFrame ? FrameWidth : 0;
        TDeviceLines(viewport(), LineWidth)
            .FillCorner(Painter, Cell.right() + 1 - Inset, Cell.top() + Inset, CornerSide, Corner);
    }
    if (Marks & mkFrame) {
        // In the text's colour, unlike the selection's: the frame is not a selection.
        FillRing(Painter, Cell, FrameWidth, Ink);
    }
    if (Marks & mkUnderline)
        // Below the text, which is centred in the cell, and as wide as the cell.
        Painter.fillRect(Cell.left(), Cell.bottom() - UnderlineWidth + 1, Cell.width(),
                         UnderlineWidth, Ink);
    if (Marks & mkDot)
        Painter.fillRect(Cell.right() - DotSide - 1, Cell.bottom() - DotSide - 1, DotSide, DotSide,
                         Corner);
}

std::string TStringGrid::PaintedPart(const std::string &Text)
{
    if (Text.size() <= MaxPainted)
        return Text;
    std::size_t End = MaxPainted;
    // Back to the first byte of a UTF-8 character.
    while (End > 0 && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
        --End;
    return Text.substr(0, End);
}

void FillRing(QPainter &Painter, const QRect &Rect, int Width, const QColor &Colour)
{
    Painter.fillRect(Rect.left(), Rect.top(), Rect.width(), Width, Colour);
    Painter.fillRect(Rect.left(), Rect.bottom() - Width + 1, Rect.width(), Width, Colour);
    Painter.fillRect(Rect.left(), Rect.top(), Width, Rect.height(), Colour);
    Painter.fillRect(Rect.right() - Width + 1, Rect.top(), Width, Rect.height(), Colour);
}

const QStaticText &TStringGrid::LaidOut(const std::string &Text, bool Bold) const
{
    TLaidOut &Entry = LaidOutEntry(Text, Bold);
    if (!Entry.Laid) {
        QStaticText Laid(QString::fromStdString(Text));
        Laid.setTextFormat(Qt::PlainText);
        Laid.prepare(QTransform(), Bold ? BoldFont() : font());
        Entry.Laid = std::move(Laid);
    }
    return *Entry.Laid;
}

bool TStringGrid::CutWhenPlain(const std::string &Text, int Width) const
{
    // Only where the two ways of measuring agree by construction: one line of characters that
    // the face draws as they come (no line breaks, controls or alternatives to choose from).
    if (!std::all_of(Text.begin(), Text.end(), [](char C) { return C >= ' ' && C <= '~'; }))
        return false;
    const auto Found = FLaidOut.find(Text);
    return Found != FLaidOut.end() && Found->second.Laid &&
           Found->second.Laid->size().width() > Width;
}

std::string TStringGrid::Elided(const std::string &Text, bool Bold, int Width,
                                const QFont &Font) const
{
    TLaidOut &Entry = LaidOutEntry(Text, Bold);
    if (Entry.ElidedFor != Width) {
        Entry.Elided = QFontMetrics(Font)
                           .elidedText(QString::fromStdString(Text), Qt::ElideRight, Width)
                           .toStdString();
        Entry.ElidedFor = Width;
    }
    return Entry.Elided;
}

TStringGrid::TLaidOut &TStringGrid::LaidOutEntry(const std::string &Text, bool Bold) const
{
    // Found by the store's own text, which takes no conversion.
    std::unordered_map<std::string, TLaidOut> &Cache = Bold ? FLaidOutBold : FLaidOut;
    const auto Found = Cache.find(Text);
    if (Found != Cache.end())
        return Found->second;
    if (Cache.size() >= MaxLaidOut)
        Cache.clear();
    return Cache.emplace(Text, TLaidOut{}).first->second;
}

void TStringGrid::showEvent(QShowEvent *Event)
{
    QTableView::showEvent(Event);
    if (FGeometriesDue)
        updateGeometries();
    PrepareBoldFace();
}

const QFont &TStringGrid::BoldFont() const
{
    if (!FBold) {
        FBold = font();
        FBold->setBold(true);
    }
    return *FBold;
}

void TStringGrid::PrepareBoldFace()
{
    const QFont &Bold = BoldFont();
    if (Bold == FBoldFace)
        return;
    // One digit: the face and its shaping are what take the time, not its glyphs.
    QStaticText Digits(QStringLiteral("0"));
    Digits.setTextFormat(Qt::PlainText);
    Digits.prepare(QTransform(), Bold);
    FBoldFace = Bold;
}

int TStringGrid::TextHeight(const TCellPaint &Paint) const
{
    if (FTextHeight < 0)
        FTextHeight =
            std::max(QFontMetrics(Paint.Plain).height(), QFontMetrics(Paint.Bold).height());
    return FTextHeight;
}

void TStringGrid::changeEvent(QEvent *Event)
{
    if (Event->type() == QEvent::FontChange) {
        FLaidOut.clear();
        FLaidOutBold.clear();
        FTextHeight = -1;
        FBold.reset();
    }
    // The looks hold the text's font and its margins, which come from the style.
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange)
        ClearLooks();
    QTableView::changeEvent(Event);
}

int TStringGrid::TextMargin(unsigned Marks) const
{
    // A framed cell's text keeps clear of the frame, the error cell's of its frame.
    const int Frame = Marks & ErrorMark ? ErrorFrameWidth : Marks & mkFrame ? FrameWidth : 1;
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + Frame;
}

QRect TStringGrid::TextArea(const QRect &Cell, unsigned Marks) const
{
    const int Margin = TextMargin(Marks);
    return Cell.adjusted(Margin, 0, -Margin, 0);
}
