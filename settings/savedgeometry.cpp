/*
 * Reads a saved geometry block's header and two rectangles, and yields the second only when the
 * stream read cleanly, the marker matched and that rectangle is valid.
 */
#include "settings/savedgeometry.h"

#include <QDataStream>

std::optional<QRect> saved_normal_geometry(const QByteArray &saved)
{
    QDataStream stream(saved);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    stream >> magic >> major >> minor >> frame >> normal;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || !normal.isValid())
        return std::nullopt;
    return normal;
}
