/*
 * Measures drawn text and marks in pixels. Painted copies what a window holds and DrawnAlone makes
 * a reference image; CellRect gives a place in logical window coordinates, Device turns such
 * places into image pixels, and InkIn finds the box of the marks there. Nothing is kept between
 * calls.
 */
#include "testing/Pixels.h"

#include "platform/widgets/StringGrid.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtMath>

QRect CellRect(const TStringGrid *Grid, int Col, int Row)
{
    const QPoint Place = Grid->mapTo(Grid->window(), QPoint(0, 0));
    const int Width = Grid->DefaultColWidth();
    const int Height = Grid->DefaultRowHeight();
    // With columns 64 wide, column 2 starts 1 + 2 * 65 = 131 pixels right of the grid's left edge.
    return {Place.x() + 1 + Col * (Width + 1), Place.y() + 1 + Row * (Height + 1), Width, Height};
}

QRect Device(const QRect &Logical, qreal Ratio)
{
    // Corner and size are rounded separately: at ratio 1.5, x 1 with width 1 becomes x 2 with
    // width 2.
    return {qRound(Logical.x() * Ratio), qRound(Logical.y() * Ratio),
            qRound(Logical.width() * Ratio), qRound(Logical.height() * Ratio)};
}

QPoint Device(QPointF Logical, qreal Ratio)
{
    // Floor, not rounding: at 1.5, logical 3 gives 4.5, which lies in device pixel 4.
    return {qFloor(Logical.x() * Ratio), qFloor(Logical.y() * Ratio)};
}

QRect InkIn(const QImage &Image, const QRect &Area)
{
    QHash<QRgb, int> Counts;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            ++Counts[Image.pixel(X, Y)];
    // An absent colour counts as 0, so the first colour met replaces this start value.
    QRgb Background = 0;
    for (auto It = Counts.cbegin(); It != Counts.cend(); ++It)
        if (It.value() > Counts.value(Background))
            Background = It.key();
    // A null box united with a pixel becomes that pixel. On white, grey 255, a pixel of grey 194
    // is ink and one of 195 is not, so faint edge smoothing is left out.
    QRect Box;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (qAbs(qGray(Image.pixel(X, Y)) - qGray(Background)) > 60)
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

QRect InkIn(const QImage &Image)
{
    return InkIn(Image, Image.rect());
}

QImage DrawnAlone(const QString &Text, const QFont &Font, qreal Ratio)
{
    const QFontMetrics Metrics(Font);
    const QSize Size(Metrics.horizontalAdvance(Text) + 8, Metrics.height() + 4);
    QImage Image(Device(QRect(QPoint(), Size), Ratio).size(), QImage::Format_RGB32);
    // Must precede the painter, which then takes logical coordinates and scales them to the device
    // pixels allocated above.
    Image.setDevicePixelRatio(Ratio);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setFont(Font);
    Painter.setPen(Qt::black);
    Painter.drawText(QPoint(4, 2 + Metrics.ascent()), Text);
    return Image;
}

QImage Painted(QWidget *Window)
{
    QCoreApplication::processEvents();
    // The backing store paints into an image on both platforms the tests use; outside a paint
    // it holds what was last painted and flushed.
    QBackingStore *Store = Window->backingStore();
    const auto *Image = Store ? dynamic_cast<const QImage *>(Store->paintDevice()) : nullptr;
    if (!Image) {
        qWarning("the window paints into no image that can be read");
        return {};
    }
    const QSize Size = (QSizeF(Window->size()) * Window->devicePixelRatioF()).toSize();
    QImage Copy = Image->copy(QRect(QPoint(), Size)).convertToFormat(QImage::Format_RGB32);
    Copy.setDevicePixelRatio(1);
    return Copy;
}
