#pragma once

#include "base/bounding_box.h"

#include <cstdint>
#include <vector>

namespace ferrovane {

/// The shape that every particle of a mesh is drawn as, in units of the particle's size.
struct PolygonTemplate {
    struct Vertex {
        Vec3 position;
        Vec2 texCoord;

        friend bool operator==(const Vertex&, const Vertex&) = default;
    };

    std::vector<Vertex> vertices;
    /// Three to a triangle, each below the number of vertices.
    std::vector<std::uint16_t> indices;
    /// For GeometryBuffer::setFlag.
    bool flag = false;

    friend bool operator==(const PolygonTemplate&, const PolygonTemplate&) = default;
};

/// Two triangles in the XY plane that show the whole texture.
PolygonTemplate makeRectangleTemplate(Vec2 min = {-1, -1}, Vec2 max = {1, 1});

/// A square of side 1 as four triangles around its centre.
PolygonTemplate makeFanTemplate();

BoundingBox templateBounds(const PolygonTemplate& polygon);

} // namespace ferrovane
