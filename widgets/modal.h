#pragma once

class QDialog;
class QWidget;

// Shows a window modal over its owner, above it and out of the task bar. Its completion
// closes it, whatever the result, and hands the focus back to the owner: a window manager
// would, a bare X server does not.
void show_modal(QDialog *window, QWidget *owner);
