/*
 * Filters the globe view's raw events and routes them to the controller. Mouse presses and moves
 * become drag steps, a left-button release ends the drag, the wheel zooms, and touch and touchpad
 * gestures go through the pinch and swipe adapters. Every press and move is also re-emitted, so
 * listeners learn where the pointer is. Mouse, wheel and touch events are consumed; a leave is
 * reported and then passed on.
 */
#include "globe/globeinput.h"

#include "globe/globecontroller.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

GlobeInput::GlobeInput(QWidget *view, GlobeController &controller)
    : QObject(view)
    , m_view(view)
    , m_controller(controller)
{
    // Without this attribute the view receives no touch events to filter.
    view->setAttribute(Qt::WA_AcceptTouchEvents);
    // Moves without a button pressed reach the view only while it tracks the mouse.
    view->setMouseTracking(true);
    view->installEventFilter(this);
}

void GlobeInput::press(QPointF pos)
{
    m_controller.press(pos);
    // Emitted after the controller's press, so any spin is already caught when listeners hear of
    // it.
    emit pressed();
}

void GlobeInput::move(bool leftButton, QPointF pos)
{
    m_controller.drag(leftButton, pos);
    emit pointerMoved(pos);
}

bool GlobeInput::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other object go to the default filter.
    if (watched != m_view)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(static_cast<QMouseEvent *>(event)->position());
        // Mouse events are consumed, so the view itself never handles them.
        return true;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        move(mouse->buttons().testFlag(Qt::LeftButton), mouse->position());
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A drag still moving leaves the globe spinning.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_controller.release();
        return true;
    case QEvent::Wheel:
        // Only the vertical wheel angle is passed on to zoom.
        m_controller.zoom(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    case QEvent::Leave:
        emit pointerLeft();
        // Leaving is reported but not consumed.
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touch(event);
    case QEvent::NativeGesture:
        return nativeGesture(event);
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool GlobeInput::touch(QEvent *event)
{
    auto *touch = static_cast<QTouchEvent *>(event);
    // A second finger makes a pinch: the swipe so far leaves no spin behind. A lifted last
    // finger ends the swipe as a released button does.
    if (event->type() == QEvent::TouchUpdate && touch->pointCount() > 1)
        m_controller.forgetSwipe();
    else if (event->type() == QEvent::TouchEnd)
        m_controller.release();
    // Released points are dropped, so a lifted finger no longer counts toward the pinch or the
    // swipe.
    QList<QPointF> points;
    for (const QEventPoint &p : touch->points())
        if (p.state() != QEventPoint::Released)
            points << p.position();
    if (const auto info = m_pinch.touch(event->type(), points))
        m_controller.pinch(*info);
    // The swipe adapter decides whether the first remaining finger presses or moves, driving the
    // same path a mouse drag takes.
    switch (m_swipe.touch(event->type(), points)) {
    case SwipeAdapter::Step::Press:
        press(points.first());
        break;
    case SwipeAdapter::Step::Move:
        move(true, points.first());
        break;
    case SwipeAdapter::Step::None:
        break;
    }
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel)
        emit pointerLeft();
    // Every touch event is accepted and consumed, so it never reaches the view as a touch.
    event->accept();
    return true;
}

bool GlobeInput::nativeGesture(QEvent *event)
{
    // Touchpad pinches arrive as scale steps; turn them into a finger distance.
    auto *native = static_cast<QNativeGestureEvent *>(event);
    GestureInfo info;
    switch (native->gestureType()) {
    case Qt::BeginNativeGesture:
        // Each touchpad pinch starts again from a scale of 1.
        m_nativeZoom = 1;
        info.flags = GestureInfo::Begin;
        break;
    case Qt::EndNativeGesture:
        info.flags = GestureInfo::End;
        break;
    case Qt::ZoomNativeGesture:
        // Each step multiplies the running scale by one plus the reported change: steps of 0.1 and
        // then -0.1 give 1.1 × 0.9 = 0.99.
        m_nativeZoom *= 1 + native->value();
        break;
    default:
        // Other native gestures are not consumed.
        return false;
    }
    // The scale becomes a finger distance from a base of 200: a scale of 1.5 reads as 300, which
    // the pinch code takes as fingers moving apart.
    info.distance = qint32(200 * m_nativeZoom);
    m_controller.pinch(info);
    return true;
}
