#pragma once

// Pictures of printed text compared dot for dot: whether a line came out in the face it should, shaped as that
// face alone shapes it (no boxes, no letters of another face, no lost dots or broken joins).

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace tillora::testing {

inline bool inkAt(const QImage &picture, int x, int y)
{
    return qGray(picture.pixel(x, y)) < 128;
}

// The dark dots of `area` in a picture, cropped to their box; a null image for none.
inline QImage inkIn(const QImage &picture, const QRect &area)
{
    QRect box;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (inkAt(picture, x, y))
                box = box.united(QRect(x, y, 1, 1));
    return box.isNull() ? QImage() : picture.copy(box);
}

// The first row of a barcode's bars: they run down unchanged over many rows and span more than `span` dots,
// which a line of text does not. The picture's height when there is none.
inline int barsTop(const QImage &picture, int span)
{
    const auto rowAt = [&picture](int y) {
        QList<bool> dots(picture.width());
        for (int x = 0; x < picture.width(); ++x)
            dots[x] = inkAt(picture, x, y);
        return dots;
    };
    const int run = std::max(4, picture.height() / 20);
    for (int y = 0; y + run < picture.height(); ++y) {
        const QList<bool> dots = rowAt(y);
        const qsizetype first = dots.indexOf(true);
        if (first < 0 || dots.lastIndexOf(true) - first < span)
            continue;
        bool bars = true;
        for (int below = 1; below <= run && bars; ++below)
            bars = rowAt(y + below) == dots;
        if (bars)
            return y;
    }
    return picture.height();
}

// `text` drawn in `family` alone (no other face to fall back on) at `points` in 72-per-inch units, `scale`
// dots to the unit, cropped to its ink.
inline QImage drawnAlone(const QString &text, const QString &family, qreal points, bool bold, qreal scale = 1)
{
    QFont font(family);
    font.setFamilies({family});
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    const QSize size(qRound(40 + points * scale * text.size()), qRound(points * scale * 4));
    QImage canvas(size, QImage::Format_RGB32);
    canvas.setDotsPerMeterX(qRound(72 / 0.0254));
    canvas.setDotsPerMeterY(qRound(72 / 0.0254));
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(QPointF(20 / scale, 0), QSizeF(size) / scale), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         text);
    }
    return inkIn(canvas, canvas.rect());
}

// The share of `expected`'s dots that `line` lacks or adds, with `expected` placed at the line's start side (its
// right for right-to-left text) at the best-matching height, give or take a dot either way.
inline double inkMismatch(const QImage &line, const QImage &expected, bool fromRight)
{
    double best = 1e9;
    const int start = fromRight ? line.width() - expected.width() : 0;
    for (int dy = -2; dy <= std::max(0, line.height() - expected.height()) + 2; ++dy) {
        for (int x0 = start - 1; x0 <= start + 1; ++x0) {
            int wrong = 0, ink = 0;
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    const bool want = inkAt(expected, x, y);
                    const bool got = line.rect().contains(x0 + x, dy + y) && inkAt(line, x0 + x, dy + y);
                    ink += want ? 1 : 0;
                    wrong += want != got ? 1 : 0;
                }
            }
            if (ink)
                best = std::min(best, double(wrong) / ink);
        }
    }
    return best;
}

} // namespace tillora::testing
