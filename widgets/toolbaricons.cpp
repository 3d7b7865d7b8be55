/*
 * Draws white tool-bar icons with QPainter into transparent pixmaps sized for the given device
 * pixel ratio.
 */
#include "widgets/toolbaricons.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace {
QIcon draw_icon(QSize size, qreal dpr, const std::function<void(QPainter &)> &draw)
{
    // The pixmap holds size times dpr device pixels, while the ratio keeps drawing in logical
    // units, so 30 x 20 at dpr 2 gives a 60 x 40 pixmap.
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    draw(p);
    p.end();
    return QIcon(pixmap);
}
} // namespace

QIcon menu_icon(qreal dpr)
{
    return draw_icon(QSize(30, 20), dpr, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Bars at y 1, 8.5 and 17, each 2 high, fill the 20-high box down to y 19.
        for (qreal y : {1.0, 8.5, 17.0})
            p.drawRect(QRectF(0, y, 30, 2));
    });
}

QIcon back_arrow_icon(qreal dpr)
{
    return draw_icon(QSize(20, 20), dpr, [](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(3, 10), QPointF(17, 10));
        p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(3, 10), QPointF(9, 16)}));
    });
}
