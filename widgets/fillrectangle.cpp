/*
 * Paints its whole area in m_fill and turns raw pointer events into the enter, leave and click
 * signals. A click needs a left-button press followed by a left-button release that lands inside
 * the rectangle.
 */
#include "widgets/fillrectangle.h"

#include <QMouseEvent>
#include <QPainter>

FillRectangle::FillRectangle(QWidget *parent)
    : QWidget(parent)
{}

void FillRectangle::setFill(QRgb fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

void FillRectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(m_fill));
}

void FillRectangle::enterEvent(QEnterEvent *) { emit mouseEntered(); }

void FillRectangle::leaveEvent(QEvent *) { emit mouseLeft(); }

void FillRectangle::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    // Presses of other buttons are ignored, so they go on to the parent.
    event->setAccepted(m_pressed);
}

void FillRectangle::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}
