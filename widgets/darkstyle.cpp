/*
 * Sets the application-wide look: the Fusion style, a dark palette and a style sheet read from the
 * resources. It also provides a helper that fixes a widget's font size in pixels.
 */
#include "widgets/darkstyle.h"

#include "widgets/resources.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

void apply_dark_style(QApplication &application)
{
    // The resources must be registered before the style sheet is read from them below.
    init_skyloom_resources();
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(0x1E, 0x1E, 0x1E), base(0x12, 0x12, 0x12), text(0xF0, 0xF0, 0xF0);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x2A, 0x2A, 0x2A));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(0x2B, 0x56, 0x97));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Only disabled text and button text get their own grey; every other role set above applies to
    // all colour groups, including the disabled one.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    application.setPalette(p);

    QFile sheet(QStringLiteral(":/style/dark.qss"));
    // A missing or unreadable sheet leaves the palette-only look and reports no error.
    if (sheet.open(QIODevice::ReadOnly))
        application.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void set_font_pixel_size(QWidget *widget, int pixels)
{
    // Works on a copy of the current font so family and weight stay; setPixelSize replaces any
    // point size.
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}
