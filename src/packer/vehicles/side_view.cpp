#include "packer/vehicles/side_view.h"

#include <fmt/core.h>

#include <algorithm>

namespace ferrovane::packer {
namespace {

// In UI units. The game writes a train's countdown across the middle of its cell, and its next station and
// its state at the right: the locomotive keeps to the left of them all.
constexpr Vec2 kCellSize{130, 43};
constexpr Vec2 kRoomSize{40, 35};
constexpr Vec2 kRoomBottomCentre{23, 39};
constexpr float kOutlineWidth = 2;
/// Covers the hairlines that smoothing leaves between triangles.
constexpr float kSeamWidth = 0.3f;
constexpr float kPixelsPerUnit = 2;

/// Dark paint stays dark, so that windows and wheels show. Any bright one becomes nearly white.
std::string greyFor(Colour32 paint)
{
    const int level = std::min(255, 50 + std::max({paint.red, paint.green, paint.blue}));
    return fmt::format("rgb({0},{0},{0})", level);
}

/// Those that face someone who looks along +Z, the farthest first.
std::vector<Triangle> visibleTriangles(const MeshBuilder& mesh)
{
    std::vector<Triangle> visible;
    for (const Surface& surface : mesh.surfaces())
        std::ranges::copy_if(surface.triangles, std::back_inserter(visible),
                             [](const Triangle& t) { return areaNormal(t).z < 0; });
    std::ranges::stable_sort(visible, std::greater{}, [](const Triangle& t) {
        return std::min({t[0].position.z, t[1].position.z, t[2].position.z});
    });
    return visible;
}

} // namespace

std::string drawSideView(const MeshBuilder& vehicle)
{
    const BoundingBox box = vehicle.bounds();
    const float scale = std::min(kRoomSize.x / (box.max.x - box.min.x), kRoomSize.y / box.max.y);

    std::string outline;
    std::string faces;
    for (const Triangle& triangle : visibleTriangles(vehicle)) {
        std::string points;
        for (const Vertex& corner : triangle)
            points += fmt::format("{:.2f},{:.2f} ",
                                  kRoomBottomCentre.x + (corner.position.x - box.centre().x) * scale,
                                  kRoomBottomCentre.y - corner.position.y * scale);
        outline += fmt::format("<polygon points='{}'/>", points);
        faces += fmt::format("<polygon points='{0}' fill='{1}' stroke='{1}'/>", points,
                             greyFor(triangle[0].colour));
    }
    return fmt::format("<svg xmlns='http://www.w3.org/2000/svg' width='{}' height='{}' viewBox='0 0 {} {}' "
                       "stroke-linejoin='round'><g stroke='#202020' stroke-width='{}'>{}</g>"
                       "<g stroke-width='{}'>{}</g></svg>",
                       kCellSize.x * kPixelsPerUnit, kCellSize.y * kPixelsPerUnit, kCellSize.x, kCellSize.y,
                       kOutlineWidth, outline, kSeamWidth, faces);
}

} // namespace ferrovane::packer
