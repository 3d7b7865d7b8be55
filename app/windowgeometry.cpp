#include "app/windowgeometry.h"

#include "settings/savedgeometry.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace {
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
