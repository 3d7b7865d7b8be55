#pragma once

#include "core/globetypes.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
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
    // Asks where, given the suggested file name, then saves there; a cancel saves nothing.
    void saveAs(QWidget *parent, const QString &suggested);
    // Asks instead of the file dialog; empty cancels. Tests put their own in its place.
    void setPathPrompt(std::function<QString(const QString &)> prompt)
    {
        m_prompt = std::move(prompt);
    }

signals:
    void saved(const QString &path, bool ok);

private:
    QWidget *m_view;
    QLabel *m_status;
    QWidget *m_toolBar;
    std::shared_ptr<PoolMailbox<GlobePicture>> m_mailbox;
    std::function<QString(const QString &)> m_prompt;
};
