#pragma once

#include "globe/globeviewport.h"
#include <QEvent>
#include <QImage>

#include <QScreen>
#include <QTest>
#include <QWindow>

// Watches what the globe view puts on the screen: the frames it draws and hands to the
// screen (by either renderer) and the window's pixels as the screen has them. A texture in
// the scene or grabFramebuffer() would show a frame that was never asked for.
class ScreenFrames : public QObject
{
public:
    explicit ScreenFrames(GlobeViewport *view)
        : m_view(view)
    {
        connect(view, &GlobeViewport::frameStarted, this,
                [this](int serial) { m_started = serial; });
        connect(view, &GlobeViewport::frameShown, this, [this](int serial) { m_shown = serial; });
    }

    // Frames started so far, shown or not yet: a mark for waitForCentre, which waits for a
    // frame started after it, one that took the scene as it is now.
    int drawn() const { return m_started; }

    // The view's window as the screen shows it, in the window's own pixels.
    QImage window() const
    {
        QWidget *top = m_view->window();
        QImage shot = top->screen()->grabWindow(top->winId()).toImage();
        return shot.scaled(top->size()).convertToFormat(QImage::Format_RGB32);
    }

    // The colour the screen shows at the middle of the view.
    QRgb centre() const
    {
        const QPoint middle = m_view->mapTo(m_view->window(), m_view->rect().center());
        return window().pixel(middle);
    }

    // Waits until a frame started after `since` has reached the screen with `accept` true
    // of its middle; fails after `timeoutMs`. Every check follows a frame shown.
    bool waitForCentre(int since, const std::function<bool(QRgb)> &accept, int timeoutMs = 5000)
    {
        int checked = since;
        return QTest::qWaitFor(
            [&] {
                if (m_shown <= checked)
                    return false;
                checked = m_shown;
                return accept(centre());
            },
            timeoutMs);
    }

    // Waits until the screen shows the globe in full as the scene is now: after a quick
    // change the CPU renderer may show a coarse frame first.
    bool waitUntilFullFrame(int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return m_view->showsFullFrame(); }, timeoutMs);
    }

    // For setting a scene up: waits until the screen shows `accept` true of the middle of
    // the view, whichever frame put it there.
    bool waitUntilCentre(const std::function<bool(QRgb)> &accept, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return accept(centre()); }, timeoutMs);
    }

private:
    GlobeViewport *m_view;
    int m_started = 0;
    int m_shown = 0;
};

// Colours within a few steps of each other per channel, as a filtered texel may differ.
inline bool near_colour(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}
