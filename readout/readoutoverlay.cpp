#include "readout/readoutoverlay.h"

#include "legend/legendbars.h"
#include "readout/pointerreadout.h"

#include <QEvent>
#include <QLabel>

namespace {
constexpr int Margin = 6;
} // namespace

ReadoutOverlay::ReadoutOverlay(QWidget *view, const GlobeScene &scene, const Clock &clock)
    : QObject(view)
    , m_view(view)
    , m_scene(scene)
    , m_clock(clock)
    , m_label(new QLabel(view))
{
    m_label->setObjectName(QStringLiteral("PointerReadout"));
    // Its own sheet, which the window's style cannot override: the toolbar's dark grey, a
    // little see-through over the globe.
    m_label->setStyleSheet(QStringLiteral(
        "QLabel { color: #F0F0F0; background: rgba(37, 37, 38, 210); border: 1px solid #3A3A3A;"
        " border-radius: 3px; padding: 3px 6px; font-size: 13px; }"));
    m_label->setTextFormat(Qt::PlainText);
    // The pointer reads the globe through it.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setAccessibleName(tr("Under the pointer"));
    m_label->hide();
    // Only to keep its place as the view resizes; the pointer comes from the globe's input.
    view->installEventFilter(this);
}

void ReadoutOverlay::setView(ViewKind shown, const UnitFlags &units)
{
    m_shownView = shown;
    m_units = units;
    refresh();
}

void ReadoutOverlay::pointerMoved(QPointF pos)
{
    m_pointer = pos;
    refresh();
}

void ReadoutOverlay::pointerLeft()
{
    m_pointer.reset();
    if (m_label)
        m_label->hide();
}

void ReadoutOverlay::suspend()
{
    if (m_label)
        m_label->hide();
}

void ReadoutOverlay::refresh()
{
    if (!m_pointer || !m_label)
        return;
    // Over the legend bar or another child the pointer is not on the globe, though the
    // moves reach the view.
    const QWidget *over = m_view->childAt(m_pointer->toPoint());
    const PointerReadout readout =
        over ? PointerReadout()
             : read_pointer(m_scene, m_shownView, m_view->size(), *m_pointer, m_units,
                            m_clock.nowUtc(), QLocale());
    if (!readout.point) {
        m_label->hide();
        return;
    }
    m_label->setText(readout.text());
    m_label->setAccessibleDescription(readout.spokenText());
    place();
    m_label->show();
}

void ReadoutOverlay::place()
{
    m_label->adjustSize();
    // Map views have their legend bar along the bottom, the time bar over it; the box sits
    // just above them.
    const ViewKind shown = m_shownView;
    const int bottom =
        m_view->height() - (View::isMap(shown) ? Legend::BarHeight : 0) - m_bottomReserve - Margin;
    m_label->move(Margin, bottom - m_label->height());
}

bool ReadoutOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::Resize && m_label && !m_label->isHidden())
            place();
    }
    return QObject::eventFilter(watched, event);
}
