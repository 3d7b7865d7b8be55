/*
 * Makes a dialog application modal and transient for its owner's window, and makes its finished
 * signal close it and reactivate the owner.
 */
#include "widgets/modal.h"

#include <QDialog>
#include <QWindow>

void show_modal(QDialog *window, QWidget *owner)
{
    if (!window)
        return;
    window->setWindowModality(Qt::ApplicationModal);
    // winId creates the native window, so windowHandle below is not null.
    window->winId();
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(owner->windowHandle());
    // Removes the handler from an earlier call, so showing the same dialog again does not stack
    // handlers.
    QObject::disconnect(window, &QDialog::finished, owner, nullptr);
    QObject::connect(window, &QDialog::finished, owner, [window, owner] {
        window->close();
        owner->activateWindow();
    });
    window->show();
    window->raise();
    window->activateWindow();
}
