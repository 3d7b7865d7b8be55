/*
 * Keeps a scene node's position, rotation and visibility, and calls the change handler only when a
 * setter really changes what shows. Builds the node's matrices by chaining up through its parents.
 */
#include "globe/scenenode.h"

#include <cmath>

float reduce_angle(float degrees)
{
    // fmod keeps the sign of its argument: -90 gives -90, which the next step lifts to 270.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0)
        r += 360.0f;
    if (r >= 360.0f) // a tiny negative value can round up to 360
        r = 0;
    return r;
}

void SceneNode::moved()
{
    if (m_visible && m_changed)
        m_changed();
}

void SceneNode::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_changed)
        m_changed();
}

void SceneNode::setPosition(const QVector3D &position)
{
    if (position == m_position)
        return;
    m_position = position;
    moved();
}

void SceneNode::setRotation(int axis, float degrees)
{
    // Compared after reducing, so 370 over a stored 10 counts as no change and raises nothing.
    const float reduced = reduce_angle(degrees);
    if (reduced == m_rotation[axis])
        return;
    m_rotation[axis] = reduced;
    moved();
}

QMatrix4x4 SceneNode::localMatrix() const
{
    QMatrix4x4 m;
    m.translate(m_position);
    // Each node turns about one axis only, so the order never matters here.
    m.rotate(m_rotation.y(), 0, 1, 0);
    m.rotate(m_rotation.x(), 1, 0, 0);
    m.rotate(m_rotation.z(), 0, 0, 1);
    return m;
}

QMatrix4x4 SceneNode::worldMatrix() const
{
    // Recursive: the parent's world matrix comes first, so the whole chain of ancestors is rebuilt
    // on every call.
    return m_parent ? m_parent->worldMatrix() * localMatrix() : localMatrix();
}

QMatrix4x4 SceneNode::modelMatrix() const
{
    QMatrix4x4 m = worldMatrix();
    // Scaling last in the product means it acts on the mesh before the turn and the move.
    m.scale(size);
    return m;
}
