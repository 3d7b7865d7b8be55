/*
 * Shows and drives the forecast timeline from a translucent bar docked at the bottom of its
 * parent. The buttons and the slider send requests to ForecastTimeline: step, togglePlay, goTo and
 * goToNow. Slider and Now requests pause playback first. The timeline's changed signal calls
 * refresh, which mirrors the timeline's state back into the widgets, and the m_following flag
 * keeps refresh's own slider moves from being sent back as requests. TimeSlider reads the same
 * timeline to paint a mark for each kept or failed frame, day labels and hover tooltips.
 */
#include "widgets/timebar.h"

#include "core/uilanguage.h"
#include "maps/timeline.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QToolTip>

namespace {
// `id` names the button for the code, `name` for the user.
QToolButton *make_button(QWidget *parent, const QString &text, const QString &name, const char *id)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setObjectName(QLatin1String(id));
    button->setAutoRaise(true);
    // The window's keys stay with the globe.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

TimeSlider::TimeSlider(const ForecastTimeline &timeline, QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
    , m_timeline(timeline)
{
    setAccessibleName(tr("Forecast time"));
    setObjectName(QStringLiteral("ForecastTime"));
    setTickPosition(QSlider::TicksAbove);
    // A tick interval of 1 puts one tick at every frame value, and a page step moves four frames.
    setTickInterval(1);
    setPageStep(4);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

// The handle's centre is what lines up with a value, so positions are offset by half of the
// style's handle length.
int TimeSlider::handleLength() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
}

// Values are spread over the width minus the handle and then shifted by half a handle. With a
// 20-pixel handle, a width of 220 and a range of 0..10, frame 5 gives 10 + 100 = 110.
int TimeSlider::xOf(int frame) const
{
    const int handle = handleLength();
    return handle / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), frame, width() - handle, false);
}

// Works as the inverse of xOf: x 110 in the same case gives position 100 of 200, which is frame 5.
// sliderValueFromPosition rounds to the nearest value and clamps positions outside the span to the
// range ends.
int TimeSlider::frameAt(int x) const
{
    const int handle = handleLength();
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x - handle / 2, width() - handle,
                                           false);
}

QString TimeSlider::frameToolTip(int frame) const
{
    const QDateTime valid = m_timeline.validTime(frame);
    // A translated program names the UTC day in its own language too.
    const QString utcFormat = QStringLiteral("ddd d MMM HH:mm 'UTC'");
    // Local time always goes through the locale. UTC goes through QDateTime::toString when
    // ui_language() is empty, and through the locale otherwise.
    QString text = !m_utc
                       ? QLocale().toString(valid.toLocalTime(), QStringLiteral("ddd d MMM HH:mm"))
                   : ui_language().isEmpty() ? valid.toUTC().toString(utcFormat)
                                             : QLocale().toString(valid.toUTC(), utcFormat);
    if (frame == m_timeline.nowFrame())
        //: After the time of the forecast frame that is the present map.
        text += tr(" (Now)");
    // A failed frame's reason goes on a second line under its time.
    const QString failure = m_timeline.failure(frame);
    if (!failure.isEmpty())
        text += QLatin1Char('\n') + tr("Not loaded: ") + failure;
    return text;
}

bool TimeSlider::event(QEvent *event)
{
    // Without a timeline the event falls through to QSlider. Returning true tells Qt the tooltip
    // event was handled here.
    if (event->type() == QEvent::ToolTip && m_timeline.isAvailable()) {
        auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), frameToolTip(frameAt(help->pos().x())), this);
        return true;
    }
    return QSlider::event(event);
}

void TimeSlider::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    if (!m_timeline.isAvailable())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Frame marks sit 4 pixels above the bottom edge, and day labels run along the top with their
    // baseline at y 10.
    const int y = height() - 4;
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    // Starting far to the left lets the first day label always be drawn. A later label is skipped
    // if it would start before the previous label's end.
    int lastLabelEnd = -1000;
    for (int frame = minimum(); frame <= maximum(); ++frame) {
        const int x = xOf(frame);
        // The red mark of a failed frame takes precedence over the kept mark.
        if (m_timeline.state(frame) == ForecastTimeline::FrameState::Failed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xE0, 0x40, 0x40));
            p.drawEllipse(QPointF(x, y), 2.5, 2.5);
        } else if (m_timeline.isKept(frame)) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x60, 0xC0, 0xFF));
            p.drawEllipse(QPointF(x, y), 2, 2);
        }
        // The day under its first frame.
        const QDateTime valid =
            m_utc ? m_timeline.validTime(frame).toUTC() : m_timeline.validTime(frame).toLocalTime();
        // When frames lie FrameHours apart, only the first frame of a day has an hour below
        // FrameHours.
        if (valid.time().hour() < FrameHours && x > lastLabelEnd) {
            const QString day = QLocale().toString(valid.date(), QStringLiteral("ddd d"));
            p.setPen(QColor(0xD0, 0xD0, 0xD0));
            p.drawText(QPointF(x + 2, 10), day);
            // The label is drawn from x + 2 to x + 2 plus its advance, and the extra 2 pixels
            // leave a gap before the next label.
            lastLabelEnd = x + 4 + p.fontMetrics().horizontalAdvance(day);
        }
    }
}

TimeBar::TimeBar(ForecastTimeline &timeline, QWidget *parent)
    : QWidget(parent)
    , m_timeline(timeline)
{
    setObjectName(QStringLiteral("TimeBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(4);
    m_previous =
        make_button(this, QStringLiteral("\u25C1"), tr("Previous frame"), "Previous frame");
    m_play = make_button(this, QStringLiteral("\u25B6"), tr("Play"), "Play");
    m_next = make_button(this, QStringLiteral("\u25B7"), tr("Next frame"), "Next frame");
    //: The time bar's button back to the present map; short, the bar is narrow.
    m_now = make_button(this, tr("Now"), tr("Now"), "Now");
    m_slider = new TimeSlider(timeline, this);
    m_loading = new QLabel(tr("loading\u2026"), this);
    m_loading->setObjectName(QStringLiteral("TimeBarLoading"));
    m_loading->setAccessibleName(tr("Loading frames"));
    m_loading->hide();
    m_none = new QLabel(this);
    m_none->setObjectName(QStringLiteral("NoTimeline"));
    m_none->hide();
    for (QWidget *w : {static_cast<QWidget *>(m_previous), static_cast<QWidget *>(m_play),
                       static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_now)})
        layout->addWidget(w);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_none, 1);
    layout->addWidget(m_loading);

    // The buttons only issue requests; the widgets themselves change when the timeline's changed
    // signal reaches refresh.
    connect(m_previous, &QToolButton::clicked, this, [this] { m_timeline.step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_timeline.step(1); });
    connect(m_play, &QToolButton::clicked, this, [this] { m_timeline.togglePlay(); });
    connect(m_now, &QToolButton::clicked, this, [this] {
        m_timeline.pause();
        m_timeline.goToNow();
    });
    // A drag asks for the frame where it ends, not for every frame it crosses.
    connect(m_slider, &QSlider::valueChanged, this, [this](int frame) {
        // m_following is set while refresh moves the slider, so that move is not sent back to the
        // timeline as a new request.
        if (m_following || m_slider->isSliderDown())
            return;
        m_timeline.pause();
        m_timeline.goTo(frame);
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        m_timeline.pause();
        m_timeline.goTo(m_slider->value());
    });
    connect(&m_timeline, &ForecastTimeline::changed, this, &TimeBar::refresh);
    // The parent must be non-null, because its resize events re-dock the bar and dock reads its
    // size.
    parent->installEventFilter(this);
    // Docking and refreshing once here sets up the bar before any resize event or changed signal
    // arrives.
    dock();
    refresh();
}

void TimeBar::setBottomMargin(int margin)
{
    m_bottomMargin = margin;
    dock();
}

void TimeBar::setNoTimelineText(const QString &text)
{
    m_none->setText(text);
    // refresh decides whether the new text or the slider is shown.
    refresh();
}

void TimeBar::dock()
{
    const QWidget *view = parentWidget();
    // With a view 800 pixels high and a margin of 30, the bar spans y 730 to 769 across the full
    // width.
    setGeometry(0, view->height() - m_bottomMargin - BarHeight, view->width(), BarHeight);
}

bool TimeBar::eventFilter(QObject *watched, QEvent *event)
{
    // Returning the base result lets the parent still receive its resize event.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        dock();
    return QWidget::eventFilter(watched, event);
}

void TimeBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An alpha of 150 out of 255 leaves what lies beneath the bar partly visible.
    p.fillRect(rect(), QColor(0, 0, 0, 150));
}

void TimeBar::refresh()
{
    const bool available = m_timeline.isAvailable();
    m_play->setEnabled(available);
    m_slider->setEnabled(available);
    // Exactly one of the slider and the reason label fills the stretching slot. The label shows
    // only when there is no timeline and a reason is set; otherwise the slider shows, disabled
    // when there is no timeline.
    m_slider->setVisible(available || m_none->text().isEmpty());
    m_none->setVisible(!available && !m_none->text().isEmpty());
    const bool playing = m_timeline.isPlaying();
    const QString play = playing ? tr("Pause") : tr("Play");
    m_play->setAccessibleName(play);
    m_play->setToolTip(play);
    m_play->setText(playing ? QStringLiteral("\u275A\u275A") : QStringLiteral("\u25B6"));
    m_now->setEnabled(available && !m_timeline.atNow());
    m_previous->setEnabled(available && m_timeline.current() > 0);
    // With 10 frames, Previous is disabled at frame 0 and Next at frame 9.
    m_next->setEnabled(available && m_timeline.current() < m_timeline.frameCount() - 1);
    // Playback waiting for frames, or a step on its way from the server or the disk.
    m_loading->setVisible(
        available && (m_timeline.isBuffering() || m_timeline.target() != m_timeline.current()));
    m_following = true;
    // The max keeps an empty timeline at range 0..0 instead of 0..-1.
    m_slider->setRange(0, std::max(0, m_timeline.frameCount() - 1));
    m_slider->setValue(m_timeline.current());
    m_following = false;
    // This repaints the frame marks even when the range and value are unchanged, since frame
    // states may have changed.
    m_slider->update();
}
