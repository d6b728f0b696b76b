/*
 * Builds the flat shapes that particles are drawn as, and measures such a shape.
 */
#include "game/environment/particles/polygon_template.h"

namespace ferrovane {

PolygonTemplate makeRectangleTemplate(Vec2 min, Vec2 max)
{
    // The texture's v runs against y, so the vertices at min.y get v = 1. Both triangles share the
    // edge 1-3.
    return {.vertices = {{{min.x, min.y, 0}, {0, 1}},
                         {{min.x, max.y, 0}, {0, 0}},
                         {{max.x, max.y, 0}, {1, 0}},
                         {{max.x, min.y, 0}, {1, 1}}},
            .indices = {0, 3, 1, 1, 3, 2}};
}

PolygonTemplate makeFanTemplate()
{
    // Vertex 0 is the centre and belongs to every triangle; the last one, 0, 4, 1, closes the
    // ring.
    return {.vertices = {{{0, 0, 0}, {0.5f, 0.5f}},
                         {{0.5f, 0.5f, 0}, {1, 0}},
                         {{-0.5f, 0.5f, 0}, {0, 0}},
                         {{-0.5f, -0.5f, 0}, {0, 1}},
                         {{0.5f, -0.5f, 0}, {1, 1}}},
            .indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}};
}

BoundingBox templateBounds(const PolygonTemplate& polygon)
{
    BoundingBox box;
    for (const PolygonTemplate::Vertex& vertex : polygon.vertices)
        extendBox(box, vertex.position);
    return box;
}

} // namespace ferrovane
