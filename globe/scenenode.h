#pragma once

#include <QMatrix4x4>
#include <QVector3D>

#include <functional>

// Angles are degrees and are kept reduced into [0, 360) after every change.
float reduce_angle(float degrees);

// One object of the globe scene, in the scene's own frame: +X right, +Y down the screen,
// +Z away from the viewer. Points are scaled, rotated, moved, then taken by the parent.
// Every setter that changes what a visible node shows tells the scene, and only then.
class SceneNode
{
public:
    explicit SceneNode(SceneNode *parent = nullptr)
        : m_parent(parent)
    {}
    SceneNode(const SceneNode &) = delete;
    SceneNode &operator=(const SceneNode &) = delete;

    QVector3D size{1, 1, 1};
    float opacity = 1;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    const QVector3D &position() const { return m_position; }
    void setPosition(const QVector3D &position);

    float rotationX() const { return m_rotation.x(); }
    float rotationY() const { return m_rotation.y(); }
    float rotationZ() const { return m_rotation.z(); }
    void setRotationX(float degrees) { setRotation(0, degrees); }
    void setRotationY(float degrees) { setRotation(1, degrees); }
    void setRotationZ(float degrees) { setRotation(2, degrees); }

    SceneNode *parent() const { return m_parent; }

    // Rotation and translation only: size scales a mesh, not its children.
    QMatrix4x4 localMatrix() const;
    QMatrix4x4 worldMatrix() const;
    // The world matrix with the node's own size applied, for drawing its mesh.
    QMatrix4x4 modelMatrix() const;

    // Called after a change that shows: any change of visibility, and a move or turn
    // while visible. The scene sets it once.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void setRotation(int axis, float degrees);
    void moved();

    SceneNode *m_parent;
    QVector3D m_position;
    QVector3D m_rotation;
    bool m_visible = true;
    std::function<void()> m_changed;
};
