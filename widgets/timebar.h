#pragma once

#include <QSlider>
#include <QWidget>

class ForecastTimeline;
class QLabel;
class QToolButton;

// The slider of the time bar: a tick per frame, a mark under each frame that is kept (on
// disk or in memory) or failed, and the day under the first frame of each day. Hovering a
// tick tells its valid time.
class TimeSlider : public QSlider
{
    Q_OBJECT

public:
    TimeSlider(const ForecastTimeline &timeline, QWidget *parent);
    void setUtc(bool utc) { m_utc = utc; }
    // The frame under a point of the slider.
    int frameAt(int x) const;
    QString frameToolTip(int frame) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int handleLength() const;
    int xOf(int frame) const;

    const ForecastTimeline &m_timeline;
    bool m_utc = false;
};

// The forecast time bar over the globe, above the legend bar: previous frame, play/pause,
// next frame, "Now", and the slider. Disabled, with the reason, where there is no timeline.
class TimeBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BarHeight = 40;

    TimeBar(ForecastTimeline &timeline, QWidget *parent);

    void setUtc(bool utc) { m_slider->setUtc(utc); }
    // Docks it at the bottom of its parent, this far above the bottom edge.
    void setBottomMargin(int margin);
    // Why there is no timeline, when there is none.
    void setNoTimelineText(const QString &text);

    QToolButton *previousButton() const { return m_previous; }
    QToolButton *playButton() const { return m_play; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *nowButton() const { return m_now; }
    TimeSlider *slider() const { return m_slider; }
    QLabel *loadingLabel() const { return m_loading; }

    // Follows the timeline: enabled, range, current frame, play or pause, loading.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void dock();

    ForecastTimeline &m_timeline;
    QToolButton *m_previous;
    QToolButton *m_play;
    QToolButton *m_next;
    QToolButton *m_now;
    TimeSlider *m_slider;
    QLabel *m_loading;
    QLabel *m_none;
    int m_bottomMargin = 0;
    bool m_following = false;
};
