/*
 * Draws a three-quarter arc in the palette's highlight colour and makes it turn by repainting it
 * at a shifted angle on every timer tick. changeEvent, showEvent and hideEvent each call
 * updateTimer, which starts or stops the timer from the current enabled and visible state.
 */
#include "widgets/busyindicator.h"

#include <QEvent>
#include <QPainter>

BusyIndicator::BusyIndicator(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to the widgets underneath, so the indicator can sit over them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(33);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // 12 degrees every 33 ms: one full turn takes 30 ticks, just under a second.
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 6-pixel margin on each side keeps the 3-pixel round-capped pen inside the widget.
    const int side = qMin(width(), height()) - 12;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QPen pen(palette().color(QPalette::Highlight), 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // Qt arc angles are in sixteenths of a degree, with positive angles counter-clockwise, so the
    // negated angle turns the arc clockwise.
    p.drawArc(box, -m_angle * 16, 270 * 16);
}

void BusyIndicator::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        updateTimer();
    QWidget::changeEvent(event);
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    updateTimer();
    QWidget::showEvent(event);
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    updateTimer();
    QWidget::hideEvent(event);
}

void BusyIndicator::updateTimer()
{
    if (isEnabled() && isVisible())
        m_timer.start();
    else
        m_timer.stop();
}
