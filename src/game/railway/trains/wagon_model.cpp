/*
 * Finds a vehicle's body mesh by name and gives access to the anchors beside it. find is the only
 * maker of a WagonModel, so each one has a body.
 */
#include "game/railway/trains/wagon_model.h"

#include "game/core/nodes.h"
#include "game/railway/scene_parts.h"

namespace ferrovane {

std::optional<WagonModel> WagonModel::find(std::string_view wagonName)
{
    const SceneNode* node = findTrainModel("ms:" + std::string(wagonName));
    const Mesh* body = meshOfNode(node);
    if (!body)
        return std::nullopt;
    return WagonModel(*body, *node->parent());
}

const Transform* WagonModel::anchor(std::string_view name) const
{
    // The search starts at this model's group, because every model uses the same anchor names.
    return transformOfNode(findNode(name, handleOf(group_)));
}

SceneNode* WagonModel::createAnchorNode(std::string_view anchorName, std::string_view nodeName,
                                        SceneNode& parent, ObjectLayer layer) const
{
    const Transform* place = anchor(anchorName);
    if (!place)
        return nullptr;
    SceneNode& node = createNodeFor(*place, &parent, layer);
    node.setName(nodeName);
    return &node;
}

} // namespace ferrovane
