// icon_pixels PNG RGBA: writes the picture in PNG as raw RGBA pixels, 8 bits a channel, not
// premultiplied, row by row and nothing else, which is how the application object takes the
// window's icon. Exit code 1, with a word on the error stream, where PNG cannot be read or RGBA
// cannot be written.
#include <QFile>
#include <QImage>
#include <QTextStream>

int main(int argc, char **argv)
{
    QTextStream Errors(stderr);
    if (argc != 3) {
        Errors << "usage: icon_pixels PNG RGBA\n";
        return 1;
    }
    const QImage Picture =
        QImage(QString::fromLocal8Bit(argv[1]), "PNG").convertToFormat(QImage::Format_RGBA8888);
    if (Picture.isNull()) {
        Errors << "icon_pixels: cannot read " << argv[1] << "\n";
        return 1;
    }
    QFile Out(QString::fromLocal8Bit(argv[2]));
    bool Written = Out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const qsizetype Row = qsizetype{4} * Picture.width();
    for (int y = 0; Written && y < Picture.height(); ++y)
        Written = Out.write(reinterpret_cast<const char *>(Picture.constScanLine(y)), Row) == Row;
    if (!Written || !Out.flush()) {
        Errors << "icon_pixels: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
