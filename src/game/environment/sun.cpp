/*
 * Reads a light and its parent's transform into one Sun value.
 */
#include "game/environment/sun.h"

#include "game/core/handles.h"

namespace ferrovane {

Sun sunAt(const SceneNode* node)
{
    return node ? Sun{lightOfNode(node), transformOfNode(node->parent())} : Sun{};
}

} // namespace ferrovane
