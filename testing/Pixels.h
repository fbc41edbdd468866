#pragma once

// Reading what a window painted: where a grid's cells lie, logical pixels as device pixels, and
// where an image shows ink.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

class QWidget;
class TStringGrid;

// A cell's own pixels in its window's coordinates, without its lines, from the grid's place and
// its stored column width and row height: the grid draws a closing line on the left and at the
// top, and each cell has its line on the right and below.
QRect CellRect(const TStringGrid *Grid, int Col, int Row);

// Logical pixels to device pixels at a device pixel ratio: a rectangle rounded, a point as the
// device pixel it falls in.
QRect Device(const QRect &Logical, qreal Ratio);
QPoint Device(QPointF Logical, qreal Ratio);

// The bounding box of the pixels in an area that clearly differ from the area's commonest colour:
// where a text or a mark is drawn on a plain background, inside a frame or not. Null when there
// are none.
QRect InkIn(const QImage &Image, const QRect &Area);
QRect InkIn(const QImage &Image);

// A text drawn alone in a font, black on white, at a device pixel ratio: what InkIn finds of a
// control's text is compared with InkIn of this.
QImage DrawnAlone(const QString &Text, const QFont &Font, qreal Ratio);

// What the window last painted in the event loop, one image pixel per device pixel: a copy of its
// backing store, which the platform shows on the screen. Unlike QWidget::grab, which paints the
// whole window afresh, this shows a repaint that never happened. The pending events are
// processed first, as they would be before a person looks.
QImage Painted(QWidget *Window);
