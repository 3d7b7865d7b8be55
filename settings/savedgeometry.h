#pragma once

#include <QByteArray>
#include <QRect>

#include <optional>

// The normal (not maximised) geometry inside a block that QWidget::saveGeometry() wrote, as
// the settings file keeps it; nothing when the block is no such geometry.
std::optional<QRect> saved_normal_geometry(const QByteArray &saved);
