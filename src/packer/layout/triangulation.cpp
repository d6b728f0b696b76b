#include "packer/layout/triangulation.h"

#include <algorithm>
#include <cstdint>

namespace ferrovane::packer {

namespace {

/// On a grid of 3 cm the two tests below are exact for any board, so points in a row do no harm.
struct GridPoint {
    std::int64_t x;
    std::int64_t z;
};

GridPoint snap(Vec3 point)
{
    constexpr float kStepsPerMetre = 32;
    return {std::llround(point.x * kStepsPerMetre), std::llround(point.z * kStepsPerMetre)};
}

/// Positive when the three run clockwise on the map.
std::int64_t turn(GridPoint a, GridPoint b, GridPoint c)
{
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

bool isInCircle(GridPoint a, GridPoint b, GridPoint c, GridPoint p)
{
    const auto lifted = [p](GridPoint q) { return (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z); };
    return lifted(a) * turn(p, b, c) + lifted(b) * turn(p, c, a) + lifted(c) * turn(p, a, b) > 0;
}

} // namespace

std::vector<Facet> triangulate(std::span<const Vec3> points)
{
    using Corners = std::array<std::size_t, 3>;
    using Edge = std::pair<std::size_t, std::size_t>;

    std::vector<GridPoint> grid(points.size());
    std::ranges::transform(points, grid.begin(), snap);

    // Each new point replaces the triangles whose circles hold it by a fan to the rim of their hole.
    std::vector<Corners> triangles{{0, 1, 2}, {0, 2, 3}};
    std::vector<Edge> edges;
    for (std::size_t p = 4; p < grid.size(); ++p) {
        edges.clear();
        std::erase_if(triangles, [&](const Corners& t) {
            if (!isInCircle(grid[t[0]], grid[t[1]], grid[t[2]], grid[p]))
                return false;
            edges.insert(edges.end(), {{t[0], t[1]}, {t[1], t[2]}, {t[2], t[0]}});
            return true;
        });
        for (const auto& [from, to] : edges)
            if (std::ranges::count(edges, Edge{to, from}) == 0 && turn(grid[from], grid[to], grid[p]) > 0)
                triangles.push_back({from, to, p});
    }

    std::vector<Facet> facets;
    facets.reserve(triangles.size());
    for (const auto& [a, b, c] : triangles)
        facets.push_back({points[a], points[b], points[c]});
    return facets;
}

} // namespace ferrovane::packer
