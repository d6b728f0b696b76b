/*
 * Passes the engine's calls on to the virtual functions of the derived class, each inside guarded.
 * It also ties the object to two nodes, one that carries the placement and one below it for the
 * object itself.
 */
#include "game/environment/particles/scene_object.h"

#include "game/core/guard.h"

namespace ferrovane {

void SceneObject::update(const Matrix4& world)
{
    guarded([&] { advance(world); });
}

void SceneObject::draw(const Matrix4& world, const Matrix4& camera)
{
    guarded([&] { drawParticles(world, camera); });
}

bool SceneObject::bounds(BoundingBox& box)
{
    return guarded([&] { return measureBounds(box); });
}

void SceneObject::setNodes(SceneNode* node, SceneNode* transformNode)
{
    node_ = node;
    transformNode_ = transformNode;
}

Matrix4 SceneObject::placement() const
{
    // Looked up at each call, and there may be none: then placement answers the identity and
    // setPlacement does nothing.
    const Transform* transform = transformOfNode(transformNode_);
    return transform ? transform->matrix() : Matrix4{};
}

void SceneObject::setPlacement(const Matrix4& matrix)
{
    if (Transform* transform = transformOfNode(transformNode_))
        transform->setMatrix(matrix);
}

void SceneObject::createNodes(std::string_view transformName, std::string_view nodeName, SceneNode* parent)
{
    const ObjectLayer layer = layerOf(*this);
    // The transform node has to come first, since the object's own node is created under it.
    transformNode_ = &createTransformChildNode(parent ? parent : &worldRoot(), layer).node;
    transformNode_->setName(transformName);
    node_ = &createNodeFor(*this, transformNode_, layer);
    node_->setName(nodeName);
}

void removeSceneObject(SceneObject& object)
{
    // An object without a node is left as it is; otherwise the reference must not be used
    // afterwards.
    if (const SceneNode* node = object.node())
        deleteNode(*node);
}

} // namespace ferrovane
