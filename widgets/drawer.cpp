/*
 * Moves one column widget between two places: inside the body's box layout as a docked panel, or
 * out of the layout and laid over the body, where a position animation slides it in and out.
 * m_mode records which placement is active, and m_shown whether the column is meant to be on
 * screen; showDrawer and hideDrawer act only in drawer mode. An event filter on the body keeps the
 * overlay sized to it, and one on a narrow strip along the left edge turns a rightward drag into
 * showDrawer.
 */
#include "widgets/drawer.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPropertyAnimation>

Drawer::Drawer(QFrame *column, QWidget *body, QBoxLayout *bodyLayout, QObject *parent)
    : QObject(parent)
    , m_column(column)
    , m_body(body)
    , m_layout(bodyLayout)
    , m_swipe(new QWidget(body))
    , m_slide(new QPropertyAnimation(column, "pos", this))
{
    m_swipe->setObjectName(QStringLiteral("SwipeStrip"));
    m_swipe->hide();
    m_swipe->installEventFilter(this);
    m_body->installEventFilter(this);
    m_slide->setDuration(180);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // Hides the column once a slide-out ends, but not after a slide-in or after a switch to panel
    // mode.
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (m_mode == Mode::Drawer && !m_shown)
            m_column->hide();
    });
}

void Drawer::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Stops a running slide so it does not keep moving the column after its placement changes.
    m_slide->stop();
    if (mode == Mode::Drawer) {
        // Out of the layout, the column can be positioned freely; raise puts it above the body's
        // other children.
        m_layout->removeWidget(m_column);
        m_column->raise();
        m_shown = false;
        m_column->hide();
        placeOverlay();
        m_swipe->show();
        m_swipe->raise();
    } else {
        m_swipe->hide();
        // Back at the front of the layout, which sets its geometry from then on.
        m_layout->insertWidget(0, m_column);
        m_shown = true;
        m_column->show();
    }
}

void Drawer::placeOverlay()
{
    // A shown column sits at the left edge; a hidden one is a full width further left, e.g. a
    // 300-pixel column hidden sits at x = -300. Either way it takes the body's height.
    m_column->setGeometry(m_shown ? 0 : -m_column->width(), 0, m_column->width(), m_body->height());
    m_swipe->setGeometry(0, 0, SwipeWidth, m_body->height());
}

void Drawer::showDrawer()
{
    if (m_mode == Mode::Panel || m_shown)
        return;
    m_shown = true;
    // Starts from fully off screen, so each slide-in covers the whole width.
    m_column->move(-m_column->width(), 0);
    m_column->resize(m_column->width(), m_body->height());
    m_column->show();
    m_column->raise();
    m_slide->stop();
    m_slide->setStartValue(m_column->pos());
    m_slide->setEndValue(QPoint(0, 0));
    m_slide->start();
}

void Drawer::hideDrawer()
{
    if (m_mode == Mode::Panel || !m_shown)
        return;
    m_shown = false;
    // Starts from the current position, so hiding during a slide-in reverses from wherever the
    // column is.
    m_slide->stop();
    m_slide->setStartValue(m_column->pos());
    m_slide->setEndValue(QPoint(-m_column->width(), 0));
    m_slide->start();
}

bool Drawer::isDrawerShown() const { return m_mode == Mode::Panel || m_shown; }

bool Drawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize && m_mode == Mode::Drawer)
        placeOverlay();
    if (watched == m_swipe) {
        // The strip gets every kind of event; only the mouse's are QMouseEvents.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The press position in strip coordinates; -1 means no drag is in progress.
            m_swipeStartX = int(static_cast<QMouseEvent *>(event)->position().x());
            return true;
        case QEvent::MouseMove:
            // A drag of more than 10 pixels to the right opens the drawer; resetting the start
            // means later moves in the same drag do not call it again.
            if (m_swipeStartX >= 0 &&
                static_cast<QMouseEvent *>(event)->position().x() - m_swipeStartX > 10) {
                m_swipeStartX = -1;
                showDrawer();
            }
            return true;
        case QEvent::MouseButtonRelease:
            m_swipeStartX = -1;
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
