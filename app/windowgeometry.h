#pragma once

#include <QByteArray>
#include <QSize>

class QWidget;

// The window's size in the designer, and after a saved geometry that fits no screen.
constexpr QSize DesignSize(640, 480);

// Gives a window the size, place and state it had at its last close, when it still fits a
// screen; the design size in the middle of the primary screen when it no longer does. An
// empty block leaves the window as it is.
void restore_window_geometry(QWidget *window, const QByteArray &saved);
