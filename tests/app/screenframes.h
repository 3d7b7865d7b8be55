#pragma once

#include <QEvent>
#include <QImage>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTest>
#include <QWindow>

// Watches what a GL view puts on the screen: the frames it draws (a paint of the view
// followed by the swap that shows it) and the window's pixels as the screen has them.
// A texture in the scene or grabFramebuffer() would show a frame that was never asked for.
class ScreenFrames : public QObject
{
public:
    explicit ScreenFrames(QOpenGLWidget *view)
        : m_view(view)
    {
        view->installEventFilter(this);
        connect(view, &QOpenGLWidget::frameSwapped, this, [this] {
            if (m_painted)
                ++m_drawn;
            m_painted = false;
        });
    }

    // Frames drawn and swapped so far.
    int drawn() const { return m_drawn; }
    // Paints of the view so far, swapped or not yet.
    int paints() const { return m_paints; }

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

    // Waits until a frame drawn after `since` has reached the screen with `accept` true of
    // its middle; fails after `timeoutMs`. Every check follows a swap.
    bool waitForCentre(int since, const std::function<bool(QRgb)> &accept, int timeoutMs = 5000)
    {
        int checked = since;
        return QTest::qWaitFor(
            [&] {
                if (m_drawn == checked)
                    return false;
                checked = m_drawn;
                return accept(centre());
            },
            timeoutMs);
    }

    // For setting a scene up: waits until the screen shows `accept` true of the middle of
    // the view, whichever frame put it there.
    bool waitUntilCentre(const std::function<bool(QRgb)> &accept, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return accept(centre()); }, timeoutMs);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Paint) {
            ++m_paints;
            m_painted = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QOpenGLWidget *m_view;
    int m_drawn = 0;
    int m_paints = 0;
    bool m_painted = false;
};

// Colours within a few steps of each other per channel, as a filtered texel may differ.
inline bool near_colour(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}
