#pragma once

#include "core/datetime.h"
#include "core/globetypes.h"
#include "core/unitflags.h"

#include <QDateTime>
#include <QLabel>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class GlobeScene;
class QWidget;

// The small box in the globe view's bottom-left corner, above the legend bar, that says
// where the pointer is on the globe and what the map shows there. It looks only when the
// pointer moves or when told that the globe changed; a resting pointer costs nothing.
// Off the globe, over the legend and outside the view it is hidden.
class ReadoutOverlay : public QObject
{
    Q_OBJECT

public:
    // Lives as long as the view, a child of it.
    ReadoutOverlay(QWidget *view, const GlobeScene &scene, const Clock &clock);

    QLabel *label() const { return m_label; }
    // What the globe shows and in which units; looks again.
    void setView(ViewKind shown, const UnitFlags &units);
    // Height kept free along the bottom besides the legend bar (the time bar's).
    void setBottomReserve(int pixels) { m_bottomReserve = pixels; }
    // Looks again at the last pointer position: the globe turned, or its map changed.
    void refresh();
    // Where the pointer is over the globe, after the globe turned with it; or that it left.
    void pointerMoved(QPointF pos);
    void pointerLeft();
    // Hidden until the next refresh or pointer move, for while the globe turns on by itself.
    void suspend();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_view;
    const GlobeScene &m_scene;
    const Clock &m_clock;
    UnitFlags m_units;
    // Goes with the view, which may still send an event or two on its way out.
    QPointer<QLabel> m_label;
    int m_bottomReserve = 0;
    std::optional<QPointF> m_pointer;
    // What the globe shows, whose legend bar the box keeps clear of.
    ViewKind m_shownView = View::Temperature;
};
