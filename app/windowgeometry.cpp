#include "app/windowgeometry.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace {
// The normal (not maximised) geometry inside a QWidget::saveGeometry() block.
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

// A window fits a screen that holds its middle and is at least as large.
bool fits_a_screen(const QRect &rect)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        if (area.contains(rect.center()) && rect.width() <= area.width() &&
            rect.height() <= area.height())
            return true;
    }
    return false;
}
} // namespace

void restore_window_geometry(QWidget *window, const QByteArray &saved)
{
    if (saved.isEmpty())
        return;
    const std::optional<QRect> normal = saved_normal_geometry(saved);
    if (normal && fits_a_screen(*normal) && window->restoreGeometry(saved))
        return;
    // A screen that has gone, or a block that is no geometry: as at a first start, centred.
    window->setWindowState(Qt::WindowNoState);
    window->resize(DesignSize);
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), DesignSize);
        placed.moveCenter(primary->availableGeometry().center());
        window->move(placed.topLeft());
    }
}
