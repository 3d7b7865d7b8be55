#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// The keys of the main window and the globe's right-click menu. Each action calls what the
// window hands it; the window decides what happens.
class GlobeActions : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<void(float dYaw, float dPitch)> turn;
        std::function<void(int wheelDelta)> zoom;
        std::function<void()> resetView, refresh, savePicture, help, settings, fullScreen, quit;
        std::function<void(bool)> setRealisticDayNight;
        // The forecast timeline: Page Up and Page Down step, P plays and pauses.
        std::function<void()> previousFrame, nextFrame, playPause;
        std::function<void(int)> setFramesPerSecond;
        // The view keys 1 to 5, each with its button's text.
        QList<std::pair<QString, std::function<void()>>> views;
    };

    GlobeActions(QWidget *window, Handlers handlers);

    QAction *savePictureAction() const { return m_savePicture; }
    QAction *realisticDayNightAction() const { return m_realistic; }
    // Checks the playback speed in the menu.
    void setFramesPerSecond(int fps);
    QList<QAction *> speedActions() const { return m_speeds; }
    // Null until first opened.
    QMenu *menu() const { return m_menu; }
    void popupMenu(QPoint globalPos);

private:
    QAction *add(const QString &text, const QList<QKeySequence> &keys,
                 std::function<void()> handler);

    QWidget *m_window;
    QAction *m_refresh = nullptr;
    QAction *m_resetView = nullptr;
    QAction *m_savePicture = nullptr;
    QAction *m_realistic = nullptr;
    QList<QAction *> m_speeds;
    QMenu *m_menu = nullptr;
};
