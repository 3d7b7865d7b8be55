#pragma once

#include "core/globetypes.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

template <typename Receiver> class PoolMailbox;
class QLabel;
class QWidget;

// The picture Save picture writes: what the globe view shows, its legend bar included, with
// the status text over its top, encoded and written on the pool.
class GlobePicture : public QObject
{
    Q_OBJECT

public:
    GlobePicture(QWidget *view, QLabel *status, QWidget *toolBar, QObject *parent = nullptr);
    ~GlobePicture() override;

    QImage compose() const;
    // skyloom-<view>-<time, UTC>.png
    static QString suggestedName(ViewKind shown, const QDateTime &when);
    // Writes compose() as a PNG; saved() follows on this thread, unless this is gone by then.
    void save(const QString &path);

signals:
    void saved(const QString &path, bool ok);

private:
    QWidget *m_view;
    QLabel *m_status;
    QWidget *m_toolBar;
    std::shared_ptr<PoolMailbox<GlobePicture>> m_mailbox;
};
