/*
 * Prepares images for mipmapped textures. premultiplied_bgra tells whether a 32-bit image's bytes
 * can be used unchanged as premultiplied BGRA. halved_levels builds each smaller level from the
 * one before with halve_columns.
 */
#include "globe/texturelevels.h"

#include "globe/globescene.h"

#include <QSysInfo>

bool premultiplied_bgra(const QImage &image)
{
    // On big-endian machines the bytes are not in B, G, R, A order, so the answer is no whatever
    // the format.
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return false;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    case QImage::Format_ARGB32:
        // Unpremultiplied ARGB equals its premultiplied form only where alpha is 255; one
        // translucent texel is enough to answer no.
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(row[x]) != 255)
                    return false;
        }
        return true;
    default:
        return false;
    }
}

void halve_columns(const QImage &larger, QImage &smaller, ColumnSpan columns)
{
    const int lastX = larger.width() - 1, lastY = larger.height() - 1;
    for (int y = 0; y < smaller.height(); ++y) {
        // Clamping to the last row or column makes a side of 1 use its only line twice; for
        // example, a 1 x 4 level halves to 1 x 2.
        const uchar *top = larger.constScanLine(qMin(2 * y, lastY));
        const uchar *bottom = larger.constScanLine(qMin(2 * y + 1, lastY));
        uchar *out = smaller.scanLine(y);
        for (int x = columns.begin; x < columns.end; ++x) {
            const int left = 4 * qMin(2 * x, lastX), right = 4 * qMin(2 * x + 1, lastX);
            for (int c = 0; c < 4; ++c)
                out[4 * x + c] = uchar(
                    (top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) >>
                    2);
        }
    }
}

QList<QImage> halved_levels(const QImage &level0)
{
    QList<QImage> levels;
    QImage larger = level0; // shared, not copied
    // A 1 x 1 level0 gives an empty list. Each pass halves both sides but never below 1: 8 x 2
    // gives 4 x 1, then 2 x 1, then 1 x 1.
    while (larger.width() > 1 || larger.height() > 1) {
        QImage smaller(qMax(1, larger.width() / 2), qMax(1, larger.height() / 2), larger.format());
        halve_columns(larger, smaller, {0, smaller.width()});
        levels.append(smaller);
        larger = smaller;
    }
    return levels;
}
