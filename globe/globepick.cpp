/*
 * Maps between the screen and a globe sphere of diameter 1. pick_globe unprojects the pointer into
 * a ray and moves it into the sphere's own frame. It solves the ray–sphere quadratic for the
 * nearer hit, then turns the hit's normal into texture coordinates, latitude and longitude.
 * texel_at turns those coordinates into a bounded pixel index. sphere_screen_rect bounds a sphere
 * on the screen by projecting a square drawn around its silhouette.
 */
#include "globe/globepick.h"

#include "globe/globescene.h"

#include <QtMath>

#include <cmath>

std::optional<GlobePoint> pick_globe(const GlobeScene &scene, const SceneNode &sphere,
                                     QSizeF viewSize, QPointF pos)
{
    // An empty view has no aspect ratio to build the projection from.
    if (viewSize.width() <= 0 || viewSize.height() <= 0)
        return std::nullopt;
    const QMatrix4x4 viewProjection =
        scene.projectionMatrix(float(viewSize.width() / viewSize.height())) * scene.viewMatrix();
    bool invertible = false;
    const QMatrix4x4 inverse = viewProjection.inverted(&invertible);
    const QMatrix4x4 inverseModel = sphere.modelMatrix().inverted();
    if (!invertible)
        return std::nullopt;
    // The screen's y runs up in normalised device coordinates, down in the widget.
    const float x = float(2 * pos.x() / viewSize.width() - 1);
    const float y = float(1 - 2 * pos.y() / viewSize.height());
    const QVector4D nearPoint = inverse * QVector4D(x, y, -1, 1);
    const QVector4D farPoint = inverse * QVector4D(x, y, 1, 1);
    // The near and far points, each divided by its w, differ along the ray. The result need not be
    // unit length, which the quadratic allows for through a.
    const QVector3D world =
        farPoint.toVector3D() / farPoint.w() - nearPoint.toVector3D() / nearPoint.w();

    // In the sphere's frame it is the mesh's: diameter 1 about the origin.
    const QVector3D eye = inverseModel.map(scene.cameraPosition());
    const QVector3D d = inverseModel.mapVector(world);
    const double a = QVector3D::dotProduct(d, d);
    const double b = QVector3D::dotProduct(eye, d);
    // With the ray eye + t·d and radius 0.5, |eye + t·d|² = 0.25 gives a·t² + 2b·t + (|eye|² −
    // 0.25) = 0; disc is a quarter of its discriminant.
    const double disc = b * b - a * (double(QVector3D::dotProduct(eye, eye)) - 0.25);
    if (a <= 0 || disc < 0)
        return std::nullopt;
    // The smaller root is the near surface, the one the eye sees.
    const double t = (-b - std::sqrt(disc)) / a;
    // A negative root, which occurs when the eye is inside the sphere, gives no point.
    if (t < 0)
        return std::nullopt;
    // Doubling the hit point gives the unit normal, since the radius is 0.5.
    const double nx = 2 * (eye.x() + t * d.x());
    const double ny = 2 * (eye.y() + t * d.y());
    const double nz = 2 * (eye.z() + t * d.z());

    // The renderer's mapping: u from +X toward +Z, v from the -Y pole (row 0, north).
    GlobePoint point;
    point.u = std::atan2(nz, nx) / (2 * M_PI);
    // atan2 lies in [-π, π], so u starts in [-0.5, 0.5]; subtracting its floor brings it into [0,
    // 1), turning -0.25 into 0.75.
    point.u -= std::floor(point.u);
    // Clamping keeps asin defined when rounding carries ny just past ±1.
    const double sine = qBound(-1.0, ny, 1.0);
    point.v = std::asin(sine) / M_PI + 0.5;
    // The sign flips because row 0 is the North Pole: ny = -1 gives v = 0 and a latitude of 90.
    point.latitude = -qRadiansToDegrees(std::asin(sine));
    // u = 0 gives 180 W and u = 0.5 the prime meridian.
    point.longitude = 360 * point.u - 180;
    return point;
}

QPoint texel_at(QSize size, const GlobePoint &point)
{
    // Flooring picks the texel whose square holds the point. u = 1 would fall one past the edge,
    // so the bound keeps it on the last column, and qMax covers an empty image.
    const int x = qBound(0, int(std::floor(point.u * size.width())), qMax(0, size.width() - 1));
    const int y = qBound(0, int(std::floor(point.v * size.height())), qMax(0, size.height() - 1));
    return {x, y};
}

QRectF sphere_screen_rect(const QMatrix4x4 &model, const QMatrix4x4 &viewProjection, QVector3D eye,
                          QSizeF pixel)
{
    const QRectF screen(-1, -1, 2, 2);
    const QVector3D centre = model.map(QVector3D());
    // The largest axis scale sets the radius, so a sphere scaled unevenly is still covered.
    const float radius = 0.5f * qMax(model.mapVector(QVector3D(1, 0, 0)).length(),
                                     qMax(model.mapVector(QVector3D(0, 1, 0)).length(),
                                          model.mapVector(QVector3D(0, 0, 1)).length()));
    const QVector3D toCentre = centre - eye;
    const float distance = toCentre.length();
    // With the eye inside or barely outside the surface, the tangent cone breaks down and the
    // whole screen is used.
    if (distance <= radius * 1.001f)
        return screen;
    // The cone of rays touching the sphere crosses the plane through its centre, square to
    // the line of sight, in a circle of this radius; a square around it covers the sphere.
    const float half = distance * radius / std::sqrt(distance * distance - radius * radius);
    const QVector3D forward = toCentre / distance;
    QVector3D side = QVector3D::crossProduct(forward, QVector3D(0, 1, 0));
    // A line of sight along the world's y axis makes the first cross product vanish, so the x axis
    // is used instead.
    if (side.length() < 1e-3f)
        side = QVector3D::crossProduct(forward, QVector3D(1, 0, 0));
    side.normalize();
    const QVector3D up = QVector3D::crossProduct(side, forward);
    qreal x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            const QVector4D clip =
                viewProjection * QVector4D(centre + half * (sx * side + sy * up), 1);
            // A corner at or behind the eye's plane cannot be divided by w, so the whole screen is
            // used.
            if (clip.w() <= 1e-6f)
                return screen;
            x0 = qMin(x0, qreal(clip.x() / clip.w()));
            x1 = qMax(x1, qreal(clip.x() / clip.w()));
            y0 = qMin(y0, qreal(clip.y() / clip.w()));
            y1 = qMax(y1, qreal(clip.y() / clip.w()));
        }
    }
    // Two pixels on each side in normalised units, for the coverage fade.
    const qreal mx = 2 * pixel.width(), my = 2 * pixel.height();
    return QRectF(QPointF(x0 - mx, y0 - my), QPointF(x1 + mx, y1 + my)).intersected(screen);
}
