/*
 * Translates between scene nodes and the handles that the host engine works with.
 */
#include "game/core/nodes.h"

namespace ferrovane {

SceneNode& worldRoot()
{
    // The root node has to exist by now, since the answer is a reference.
    return *nodeFromHandle(kWorldRootHandle);
}

SceneNode* findNode(std::string_view name, ObjectHandle root)
{
    return nodeFromHandle(hostEngine().findNode(name, root));
}

void deleteNode(const SceneNode& node)
{
    hostEngine().deleteNode(handleOf(&node));
}

SceneNode& createNodeFor(const RegistryObject& object, SceneNode* parent, ObjectLayer layer)
{
    auto& node = createObject<SceneNode>(layer);
    node.setParent(parent);
    node.attach(handleOf(&object));
    return node;
}

} // namespace ferrovane
