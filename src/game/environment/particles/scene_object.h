#pragma once

#include "game/core/nodes.h"
#include "host/module.h"

namespace ferrovane {

/// The base of emitters and affectors: an object on a node of its own, below the transform that places it.
class SceneObject : public NodeInstance {
public:
    // The engine's calls, guarded: nothing that an emitter or affector meets reaches the engine.
    void update(const Matrix4& world) final;
    void draw(const Matrix4& world, const Matrix4& camera) final;
    bool bounds(BoundingBox& box) final;

    ObjectHandle handle() const final { return handleOf(this); }
    /// A disabled emitter emits nothing, and a disabled affector changes nothing.
    void setDisabled(bool disabled) final { isDisabled_ = disabled; }
    bool isDisabled() const { return isDisabled_; }

    // Null until a creation function or a descriptor has set them.
    SceneNode* node() const { return node_; }
    SceneNode* transformNode() const { return transformNode_; }
    void setNodes(SceneNode* node, SceneNode* transformNode);

    /// The matrix of the transform node; the identity without one.
    Matrix4 placement() const;
    void setPlacement(const Matrix4& matrix);

protected:
    virtual void advance(const Matrix4& world) = 0;
    virtual void drawParticles(const Matrix4& /*world*/, const Matrix4& /*camera*/) {}
    /// Grows the box by what draw would show. An object that has no box to give answers false.
    virtual bool measureBounds(BoundingBox& /*box*/) { return false; }

    /// Without a parent, the transform node hangs under the world's root.
    void createNodes(std::string_view transformName, std::string_view nodeName, SceneNode* parent);

private:
    bool isDisabled_ = false;
    SceneNode* node_ = nullptr;
    SceneNode* transformNode_ = nullptr;
};

/// Emitters and affectors act along their Z axis. This placement points it at the ground.
inline constexpr Matrix4 kPointingDown = makeBasisMatrix({1, 0, 0}, {0, 0, 1}, {0, -1, 0});

/// The handle without its pointer, to be kept: it resolves to null once its object is gone.
constexpr ObjectHandle weakHandle(ObjectHandle handle)
{
    return {handle.classWord, handle.serial};
}

/// Deletes the object's node, and with it the object.
void removeSceneObject(SceneObject& object);

} // namespace ferrovane
