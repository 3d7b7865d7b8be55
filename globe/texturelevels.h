#pragma once

#include <QImage>
#include <QList>

struct ColumnSpan;

// Whether Qt's 32-bit pixels (B, G, R, A in memory on little-endian machines) are already
// premultiplied: by their format, or because every texel is opaque.
bool premultiplied_bgra(const QImage &image);

// Level k+1 of a mipmap chain from level k, over the given columns of the smaller image:
// each texel the rounded mean of the 2 x 2 block above it (a row or column stands in twice
// where a side is 1). Both images hold 4 bytes a texel in the same order.
void halve_columns(const QImage &larger, QImage &smaller, ColumnSpan columns);

// Levels 1 and up of `level0`'s chain, down to 1 x 1, in its own byte order.
QList<QImage> halved_levels(const QImage &level0);
