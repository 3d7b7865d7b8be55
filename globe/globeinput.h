#pragma once

#include "globe/touchadapters.h"

#include <QObject>
#include <QPointF>

class GlobeController;
class QWidget;

// The one reader of the globe view's raw mouse, touch and gesture events: it turns them
// into the controller's drag, spin, zoom and pinch, then says where the pointer is.
class GlobeInput : public QObject
{
    Q_OBJECT

public:
    GlobeInput(QWidget *view, GlobeController &controller);

signals:
    // Any button pressed on the globe.
    void pressed();
    // The pointer over the globe, after the globe has turned with it.
    void pointerMoved(QPointF pos);
    // The pointer left the globe, or the last finger was lifted.
    void pointerLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool touch(QEvent *event);
    bool nativeGesture(QEvent *event);
    void press(QPointF pos);
    void move(bool leftButton, QPointF pos);

    QWidget *m_view;
    GlobeController &m_controller;
    PinchAdapter m_pinch;
    SwipeAdapter m_swipe;
    qreal m_nativeZoom = 1;
};
