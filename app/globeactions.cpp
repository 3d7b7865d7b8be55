#include "app/globeactions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace {
// Degrees an arrow key turns the globe, and the wheel delta a zoom key stands for.
constexpr float KeyTurnStep = 5;
constexpr int KeyZoomDelta = 120;
} // namespace

GlobeActions::GlobeActions(QWidget *window, Handlers h)
    : QObject(window)
    , m_window(window)
{
    // The same ways as a drag: right turns like a drag to the right, up like a drag upwards.
    add(tr("Turn left"), {Qt::Key_Left}, [t = h.turn] { t(-KeyTurnStep, 0); });
    add(tr("Turn right"), {Qt::Key_Right}, [t = h.turn] { t(KeyTurnStep, 0); });
    add(tr("Turn up"), {Qt::Key_Up}, [t = h.turn] { t(0, KeyTurnStep); });
    add(tr("Turn down"), {Qt::Key_Down}, [t = h.turn] { t(0, -KeyTurnStep); });
    // '=' too: '+' needs Shift on many keyboards.
    add(tr("Zoom in"), {Qt::Key_Plus, Qt::Key_Equal}, [z = h.zoom] { z(KeyZoomDelta); });
    add(tr("Zoom out"), {Qt::Key_Minus}, [z = h.zoom] { z(-KeyZoomDelta); });
    m_resetView = add(tr("Reset view"), {Qt::Key_Home}, h.resetView);
    m_refresh = add(tr("Refresh"), {Qt::Key_F5}, h.refresh);
    m_savePicture = add(tr("Save picture..."), {QKeySequence(Qt::CTRL | Qt::Key_S)}, h.savePicture);
    const Qt::Key viewKeys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5};
    for (int i = 0; i < h.views.size() && i < 5; ++i)
        add(h.views.at(i).first, {viewKeys[i]}, h.views.at(i).second);
    add(tr("Help"), {Qt::Key_F1}, h.help);
    add(tr("Settings"), {QKeySequence(Qt::CTRL | Qt::Key_Comma)}, h.settings);
    add(tr("Full screen"), {Qt::Key_F11}, h.fullScreen);
    add(tr("Previous frame"), {Qt::Key_PageUp}, h.previousFrame);
    add(tr("Next frame"), {Qt::Key_PageDown}, h.nextFrame);
    add(tr("Play or pause"), {Qt::Key_P}, h.playPause);
    // A close, so the settings are saved as when the window is closed.
    add(tr("Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, h.quit);

    //: Menu entry: the true day and night for the date instead of the terminator now.
    m_realistic = new QAction(tr("Realistic day and night"), this);
    m_realistic->setCheckable(true);
    connect(m_realistic, &QAction::toggled, this, h.setRealisticDayNight);

    auto *speeds = new QActionGroup(this);
    for (int fps = 1; fps <= 8; ++fps) {
        auto *speed = new QAction(tr("%1 frames a second").arg(fps), speeds);
        if (fps == 1)
            speed->setText(tr("1 frame a second"));
        speed->setCheckable(true);
        connect(speed, &QAction::triggered, this, [set = h.setFramesPerSecond, fps] { set(fps); });
        m_speeds << speed;
    }
}

void GlobeActions::setFramesPerSecond(int fps)
{
    if (fps >= 1 && fps <= m_speeds.size())
        m_speeds.at(fps - 1)->setChecked(true);
}

QAction *GlobeActions::add(const QString &text, const QList<QKeySequence> &keys,
                           std::function<void()> handler)
{
    auto *action = new QAction(text, m_window);
    action->setShortcuts(keys);
    // Window-wide, so the keys work whether a drawer button or nothing has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, std::move(handler));
    m_window->addAction(action);
    return action;
}

void GlobeActions::popupMenu(QPoint globalPos)
{
    if (!m_menu) {
        m_menu = new QMenu(m_window);
        m_menu->addAction(m_refresh);
        m_menu->addAction(m_resetView);
        m_menu->addAction(m_savePicture);
        m_menu->addSeparator();
        m_menu->addAction(m_realistic);
        QMenu *speed = m_menu->addMenu(tr("Playback speed"));
        speed->addActions(m_speeds);
    }
    m_menu->popup(globalPos);
}
