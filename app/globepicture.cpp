/*
 * Makes the Save picture image. compose grabs the globe view and paints the status text over a
 * band at its top, as tall as the tool bar. save hands the image to the global thread pool to
 * encode and write. The result comes back through the mailbox shared with that task as saved().
 * The destructor closes the mailbox.
 */
#include "app/globepicture.h"

#include "core/poolmailbox.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWidget>

GlobePicture::GlobePicture(QWidget *view, QLabel *status, QWidget *toolBar, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_status(status)
    , m_toolBar(toolBar)
    , m_mailbox(std::make_shared<PoolMailbox<GlobePicture>>(this))
{}

GlobePicture::~GlobePicture() { m_mailbox->close(); }

QImage GlobePicture::compose() const
{
    // The view with its children: the globe and the legend bar docked on it.
    QImage picture = m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString status = m_status->text();
    if (status.isEmpty())
        return picture;
    QPainter painter(&picture);
    const qreal dpr = picture.devicePixelRatio();
    // The band width is in logical pixels: an image 1600 pixels wide at ratio 2 gives a band 800
    // wide, matching the tool bar's height units.
    const QRectF band(0, 0, picture.width() / dpr, m_toolBar->height());
    // Alpha 200 of 255 lets the globe show faintly through the band.
    painter.fillRect(band, QColor(0x25, 0x25, 0x26, 200));
    painter.setFont(m_status->font());
    painter.setPen(QColor(0xF0, 0xF0, 0xF0));
    painter.drawText(band.adjusted(8, 2, -8, -2),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, status);
    return picture;
}

QString GlobePicture::suggestedName(ViewKind shown, const QDateTime &when)
{
    return QStringLiteral("skyloom-%1-%2.png")
        .arg(view_slug(shown) ? QLatin1String(view_slug(shown)) : QLatin1String("globe"),
             when.toUTC().toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

void GlobePicture::saveAs(QWidget *parent, const QString &suggested)
{
    QString path;
    // A prompt set with setPathPrompt stands in for the file dialog; an empty answer saves
    // nothing.
    if (m_prompt) {
        path = m_prompt(suggested);
    } else {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        path = QFileDialog::getSaveFileName(
            parent, tr("Save picture"), QDir(folder).filePath(suggested), tr("PNG images (*.png)"));
    }
    if (!path.isEmpty())
        save(path);
}

void GlobePicture::save(const QString &path)
{
    // Encoding and writing run on the pool so the window never waits on the disk.
    QThreadPool::globalInstance()->start([mailbox = m_mailbox, picture = compose(), path] {
        const bool ok = picture.save(path, "PNG");
        mailbox->post([path, ok](GlobePicture &self) { emit self.saved(path, ok); });
    });
}
