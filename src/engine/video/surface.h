#pragma once

#include "engine/scene/mesh.h"
#include "engine/scene/node.h"

namespace ferrovane::engine {

/// One subset of a mesh where it stands, with what its material comes to at one moment.
struct Surface {
    Surface(const Node& node, const Subset& subset, double time);

    /// Whether it marks something on the ground.
    bool isOverlay() const { return effect == Effect::FlatColour; }

    const Matrix4* world;
    const Geometry* geometry;
    Effect effect;
    Colour32 colour;
    /// With id 0 when there is none.
    const TextureRecord* texture;
    BlendMode blending;
    bool isSky;
    bool isLit;
    bool isFogged;
    bool isOneSided;
    bool isInBlendedPass;
    bool testsDepth;
    bool writesDepth;
};

/// As the eye sees it, from 0 to 1.
inline float brightnessOf(Colour32 colour)
{
    return (0.3f * colour.red + 0.6f * colour.green + 0.1f * colour.blue) / 255;
}

/// Calls `visit` with each subset that the node draws.
template <typename Visit>
void forEachDrawnSubset(const Node& node, Visit visit)
{
    const MeshObject* mesh = node.carried<MeshObject>();
    if (!mesh || !mesh->isDrawn())
        return;
    for (const auto& subset : mesh->subsets())
        if (subset->material() && subset->geometry() && !subset->geometry()->vertices().indices.empty())
            visit(*subset);
}

} // namespace ferrovane::engine
