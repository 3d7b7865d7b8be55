/*
 * Keeps texture images with a generation count and a short log of column edits, so a renderer that
 * kept the generation it last uploaded can fetch just the columns changed since, or else upload
 * the whole image. GlobeScene sets up the default spheres, materials, camera and light. It routes
 * every node change, and every texture change a visible sphere draws, into its changed() signal.
 */
#include "globe/globescene.h"

void SceneTexture::setImage(QImage image)
{
    // A null image over a null image, or the same image again, changes nothing and bumps no
    // generation.
    if (image.cacheKey() == m_image.cacheKey() && image.isNull() == m_image.isNull())
        return;
    m_image = std::move(image);
    markChanged();
}

void SceneTexture::changed()
{
    if (m_changed)
        m_changed();
}

void SceneTexture::markChanged()
{
    ++m_generation;
    // Dropping the log makes columnsChangedSince answer nothing for any older generation, forcing
    // a whole upload.
    m_columnEdits.clear();
    changed();
}

void SceneTexture::markColumnsChanged(const QList<ColumnSpan> &columns)
{
    // An empty span list still advances the generation and is logged, so a renderer at the
    // previous generation receives an empty list rather than a whole upload; no redraw is asked
    // for.
    ++m_generation;
    m_columnEdits.append({m_generation, columns});
    // A renderer further behind than this uploads the whole image, as after markChanged.
    if (m_columnEdits.size() > 32)
        m_columnEdits.removeFirst();
    if (!columns.isEmpty())
        changed();
}

std::optional<QList<ColumnSpan>> SceneTexture::columnsChangedSince(quint64 generation) const
{
    if (generation == m_generation)
        return QList<ColumnSpan>();
    // The log must start no later than generation + 1. For example, a renderer at 5 with the first
    // logged edit at 6 gets the spans of every edit after 5. If the first is at 8, edits 6 and 7
    // were dropped or were whole changes, so it gets nothing. A generation ahead of the texture,
    // such as the renderer's initial ~0, also gets nothing.
    if (generation > m_generation || m_columnEdits.isEmpty() ||
        m_columnEdits.first().first > generation + 1)
        return std::nullopt;
    QList<ColumnSpan> columns;
    // Spans are concatenated as logged, so they may overlap or repeat.
    for (const auto &[edit, spans] : m_columnEdits)
        if (edit > generation)
            columns += spans;
    return columns;
}

GlobeScene::GlobeScene()
{
    // Slightly larger than the earth sphere, so the night layer lies just outside it.
    NightSphere.size = QVector3D(10.1f, 10.1f, 10.1f);
    NightSphere.opacity = 0.8f;
    EarthSphere.size = QVector3D(10, 10, 10);
    ClimateSphere.size = QVector3D(10, 10, 10);
    Camera1.setPosition(QVector3D(0, 0, -15));
    Light1.setPosition(QVector3D(0, 0, -10));

    EarthMaterialSource = {true,
                           QColor(0xFF, 0xFF, 0xFF),
                           QColor(0x2B, 0x2B, 0x2B),
                           QColor(0x15, 0x15, 0x15),
                           QColor(0x60, 0x60, 0x60),
                           30,
                           &earthTexture,
                           Material::SunShading::Daylight};
    NightLightSource = {true,
                        QColor(0xFF, 0xFF, 0xFF),
                        QColor(0xFF, 0xFF, 0xFF),
                        QColor(0xFF, 0xFF, 0xFF),
                        QColor(0x60, 0x60, 0x60),
                        30,
                        &nightTexture,
                        Material::SunShading::NightOnly};
    ClimateMaterial.lit = false;
    ClimateMaterial.texture = &climateTexture;

    for (SceneNode *node :
         {&NightSphere, &EarthSphere, &CameraY, &CameraX, &Camera1, &Light1, &ClimateSphere})
        node->setChangeHandler([this] { emit changed(); });
    // Node changes always emit; texture changes emit only when isShown finds a visible sphere
    // drawing that texture.
    for (SceneTexture *texture : {&earthTexture, &nightTexture, &climateTexture})
        texture->setChangeHandler([this, texture] {
            if (isShown(*texture))
                emit changed();
        });
}

bool GlobeScene::isShown(const SceneTexture &texture) const
{
    const std::pair<const SceneNode *, const Material *> spheres[] = {
        {&EarthSphere, &EarthMaterialSource},
        {&ClimateSphere, &ClimateMaterial},
        {&NightSphere, &NightLightSource}};
    for (const auto &[sphere, material] : spheres) {
        if (!sphere->isVisible() || !material->texture)
            continue;
        // A sphere whose texture is still null draws the earth texture instead, so earthTexture
        // edits count as shown for it.
        const SceneTexture *drawn =
            material->texture->image().isNull() ? &earthTexture : material->texture;
        if (drawn == &texture)
            return true;
    }
    return false;
}

void GlobeScene::setSunDirection(const std::optional<QVector3D> &direction)
{
    if (direction == m_sunDirection)
        return;
    m_sunDirection = direction;
    // Only the earth and night spheres use the sun, so a change to it alone while they are hidden
    // asks for no frame.
    if (EarthSphere.isVisible() || NightSphere.isVisible())
        emit changed();
}

QMatrix4x4 GlobeScene::viewMatrix() const
{
    QMatrix4x4 e;
    e.scale(1, -1, -1);
    return e * Camera1.worldMatrix().inverted();
}

QMatrix4x4 GlobeScene::projectionMatrix(float aspect) const
{
    QMatrix4x4 p;
    p.perspective(viewAngle, aspect, 1.0f, 100.0f);
    return p;
}

QVector3D GlobeScene::lightDirection() const
{
    // mapVector ignores the light's translation, so only its orientation counts.
    return Light1.worldMatrix().mapVector(QVector3D(0, 0, 1)).normalized();
}

QVector3D GlobeScene::cameraPosition() const { return Camera1.worldMatrix().map(QVector3D()); }

bool apply_view_visibility(GlobeScene &scene, ViewKind kind)
{
    const bool map = View::isMap(kind);
    const bool dayNight = kind == View::DayNight;
    scene.ClimateSphere.setVisible(map);
    scene.EarthSphere.setVisible(dayNight);
    scene.NightSphere.setVisible(dayNight);
    if (dayNight)
        scene.ClimateSphere.setRotationY(scene.EarthSphere.rotationY());
    return map || dayNight;
}
