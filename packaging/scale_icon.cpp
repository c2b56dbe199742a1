// Build-time tool: writes the program's icon at one size of the desktop's icon theme.
//   scale_icon <source.png> <size> <out.png>
// The theme wants square pictures of exactly the size its folder names.
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: scale_icon <source.png> <size> <out.png>\n");
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "scale_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    bool ok = false;
    const int size = QByteArray(argv[2]).toInt(&ok);
    if (!ok || size <= 0) {
        std::fprintf(stderr, "scale_icon: bad size %s\n", argv[2]);
        return 2;
    }
    // A paletted source scales smoothly only once it has real colours and alpha.
    QImage scaled = source.convertToFormat(QImage::Format_ARGB32)
                        .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.width() != size || scaled.height() != size) {
        // Not square: centred on a transparent square of the theme's size.
        QImage square(size, size, QImage::Format_ARGB32);
        square.fill(Qt::transparent);
        QPainter painter(&square);
        painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
        painter.end();
        scaled = square;
    }
    if (!scaled.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "scale_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
