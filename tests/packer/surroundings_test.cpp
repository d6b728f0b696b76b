/*
 * Builds the starter levels from their sources and tests the geometry around the board without
 * starting the engine. PackedLevel runs the packing steps in order and hands out nodes and
 * triangles by name. Two of the tests cast rays at those triangles through distanceAlong, one to
 * look for land in the camera's view and one, by way of heightOver, to measure heights beyond the
 * board. The tunnel test asks the Ground for its heights instead. Layout and Ground work in metres
 * and the package's meshes in centimetres, so values must be converted where the two meet.
 */
#include "packer/layout/ground.h"
#include "packer/layout/level_scene.h"
#include "packer/layout/read_layout.h"
#include "packer/layout/rolling_stock.h"
#include "packer/layout/track_definition.h"
#include "packer/source_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <tuple>

namespace ferrovane::packer {
namespace {

/// A starter level's package, as the packer builds it.
struct PackedLevel {
    explicit PackedLevel(const std::string& name)
        : layout(readLayout(TomlValue::load(FERROVANE_DATA_SOURCES "/levels/" + name + ".toml"))),
          definition(readTrackDefinition(readText(FERROVANE_DATA_SOURCES "/levels/" + name + ".dat"),
                                         name + ".dat", layout, readRollingStock(FERROVANE_DATA_SOURCES))),
          ground(layout), package(buildLevelPackage({layout, definition, ground}))
    {
    }

    /// Null when there is none.
    const Node* node(const std::string& name) const
    {
        // The first node of that name wins. The pointer leads into this level's package, so it
        // must not outlive the level.
        const auto found = std::ranges::find(package.nodes(), name, &Node::name);
        return found == package.nodes().end() ? nullptr : &*found;
    }

    /// None when there is no such mesh.
    std::vector<Triangle> triangles(const std::string& name) const
    {
        // Gathers the triangles of all the mesh's surfaces into one list, with positions as the
        // mesh stores them: no node matrix is applied. A missing name and a node without a mesh
        // both give an empty list.
        std::vector<Triangle> all;
        const Node* found = node(name);
        if (!found || !std::holds_alternative<MeshId>(found->content))
            return all;
        for (const Surface& surface : package.mesh(std::get<MeshId>(found->content)).surfaces)
            all.insert(all.end(), surface.triangles.begin(), surface.triangles.end());
        return all;
    }

    // Members are initialised in the order they are declared here, whatever the constructor's list
    // says. The definition and the ground read the layout, and the package reads all three, so
    // moving one up would use a member before it is built.
    Layout layout;
    TrackDefinition definition;
    Ground ground;
    Package package;
};

/// How far along the ray it meets the triangle, from either side.
std::optional<float> distanceAlong(Vec3 from, Vec3 direction, const Triangle& triangle)
{
    // The Möller-Trumbore method: solves from + along * direction = a + u * edge1 + v * edge2 by
    // determinants. For the corners (0,0,0), (1,0,0), (0,0,1) and a ray straight down from (0.25,
    // 5, 0.25), the determinant is -1, u and v are 0.25 and along is 5.
    const Vec3 a = triangle[0].position;
    const Vec3 edge1 = triangle[1].position - a;
    const Vec3 edge2 = triangle[2].position - a;
    const Vec3 p = cross(direction, edge2);
    const float determinant = dot(edge1, p);
    // Near zero when the ray runs parallel to the triangle or the triangle has no area. Only the
    // size is tested, since the sign merely tells which side is hit.
    if (std::abs(determinant) < 1e-9f)
        return std::nullopt;
    const Vec3 t = from - a;
    const float u = dot(t, p) / determinant;
    const Vec3 q = cross(t, edge1);
    const float v = dot(direction, q) / determinant;
    const float along = dot(edge2, q) / determinant;
    // Hits on an edge count, so a ray through the seam of two triangles isn't lost. Hits at or
    // behind the start don't. The result is a true distance only if direction has length 1, as
    // both callers ensure.
    if (u < 0 || v < 0 || u + v > 1 || along <= 0)
        return std::nullopt;
    return along;
}

// The parameter is the level's name, which picks its .toml and .dat sources.
class Surroundings : public testing::TestWithParam<std::string> {};

TEST_P(Surroundings, ShowLandBelowTheHorizonFromEveryHighCornerOfTheCamerasRoom)
{
    const PackedLevel level(GetParam());
    BoundingBox room;
    for (const Triangle& triangle : level.triangles("ms:camera_limit"))
        for (const Vertex& corner : triangle)
            extendBox(room, corner.position);
    const Node* camera = level.node("tr:camera");
    ASSERT_TRUE(camera && std::holds_alternative<Matrix4>(camera->content));
    const Vec3 view = std::get<Matrix4>(camera->content).translation();
    for (const auto& [low, high, at] : {std::tuple{room.min.x, room.max.x, view.x},
                                        {room.min.y, room.max.y, view.y},
                                        {room.min.z, room.max.z, view.z}}) {
        EXPECT_LT(low, at);
        EXPECT_GT(high, at);
    }
    // In centimetres: the ceiling lies between 5 and 20 m above the camera's first place.
    EXPECT_GT(room.max.y, view.y + 500) << "room enough to climb a little";
    EXPECT_LT(room.max.y, view.y + 2000) << "but only a little";

    std::vector<Triangle> land = level.triangles("ms:ground");
    const std::vector<Triangle> country = level.triangles("ms:country");
    // Either mesh may fill the view, so a ray passes if it meets the board's ground or the country
    // around it.
    land.insert(land.end(), country.begin(), country.end());
    // The camera's sphere keeps it 3 m inside the room.
    constexpr float kInside = 300;
    const float top = room.max.y - kInside;
    std::vector<Vec3> places{view};
    for (const float x : {room.min.x + kInside, 0.0f, room.max.x - kInside})
        for (const float z : {room.min.z + kInside, 0.0f, room.max.z - kInside})
            places.push_back({x, top, z});
    // Ten places, 24 bearings and five depressions make 1200 rays a level. The flattest are the
    // hardest: at 0.1 degrees down, an eye 10 m above level land meets it only some 5.7 km away.
    for (const Vec3 place : places)
        for (int bearing = 0; bearing < 360; bearing += 15)
            for (const float depression : {0.1f, 1.0f, 10.0f, 60.0f, 89.0f}) {
                const float heading = static_cast<float>(bearing) * kRadiansPerDegree;
                const float down = depression * kRadiansPerDegree;
                // Bearing 0 looks along +z and 90 along +x.
                const Vec3 ray{std::cos(down) * std::sin(heading), -std::sin(down),
                               std::cos(down) * std::cos(heading)};
                const bool seen = std::ranges::any_of(land, [&](const Triangle& triangle) {
                    return distanceAlong(place, ray, triangle).has_value();
                });
                EXPECT_TRUE(seen) << "from " << place.x << " " << place.y << " " << place.z << " at "
                                  << bearing << " degrees, " << depression << " down";
            }
}

TEST_P(Surroundings, HideTheBackOfEveryTunnelMouthUnderTheHill)
{
    const PackedLevel level(GetParam());
    // The wall with its coping, and the wings that fall away from it to either side.
    const PortalWall wall = kPortalWall;
    constexpr float kCopingTop = 0.7f;
    const float halfCoping = wall.halfTop + 0.5f;
    // Where the sloping wing reaches height zero: a wall 6 m high with a slope of 2 would have its
    // foot 3 m beyond halfTop.
    const float halfFoot = wall.halfTop + wall.height / wall.slope;
    const auto outline = [&](float across) {
        return std::abs(across) <= halfCoping ? wall.height + kCopingTop
                                              : wall.height - wall.slope * (std::abs(across) - wall.halfTop);
    };
    for (const Segment& segment : level.layout.segments)
        for (const Pose mouth : segment.mouths())
            for (float across = -halfFoot; across <= halfFoot; across += 0.5f)
                for (const float behind : {0.6f, 3.0f, 6.0f}) {
                    // Starts from the wall's back face, as the depth is added first.
                    const Vec3 place = mouth.moved(wall.depth + behind, across).position;
                    EXPECT_GE(level.ground.heightAt(place), outline(across))
                        << segment.name << ", " << behind << " m behind its wall and " << across
                        << " m across";
                }
}

/// The height of the highest of the triangles over that place on the map, in metres.
std::optional<float> heightOver(const std::vector<Triangle>& triangles, Vec3 place)
{
    constexpr float kAbove = 100000;
    // Drops a ray from 1 km up, in centimetres. A triangle at 250 cm is met after 99750, which
    // gives back 2.5 m.
    const Vec3 from = atHeight(place * kCentimetresPerMetre, kAbove);
    // Stays empty if nothing lies below, which callers must tell apart from a height of zero.
    std::optional<float> highest;
    for (const Triangle& triangle : triangles)
        if (const auto along = distanceAlong(from, {0, -1, 0}, triangle))
            highest = std::max(highest.value_or(-FLT_MAX), (kAbove - *along) / kCentimetresPerMetre);
    return highest;
}

TEST_P(Surroundings, CarryEveryRiverAndRoadThatReachesTheBoardsEdgeOnIntoTheCountry)
{
    const PackedLevel level(GetParam());
    const Layout& layout = level.layout;
    const std::vector<Triangle> country = level.triangles("ms:country");
    const std::vector<Triangle> roads = level.triangles("ms:country_roads");
    // Along the path beyond the board, and then straight on from each of its ends that lies there.
    const auto beyondTheBoard = [&](const Path& path) {
        std::vector<Vec3> places;
        for (const Pose pose : path.poses(5))
            if (!layout.isOnBoard(pose.position, -1))
                places.push_back(pose.position);
        // The start is reversed so that moving forward leads away from the path at either end.
        for (const Pose end : {path.start().reversed(), path.end()})
            if (!layout.isOnBoard(end.position, 1))
                for (const float out : {5.0f, 20.0f, 60.0f, 150.0f, 400.0f, 1000.0f})
                    places.push_back(end.moved(out).position);
        return places;
    };
    // Counts the places tested, not the rivers and roads. Without it, a level where nothing leaves
    // the board would pass with no check made.
    int reachingTheEdge = 0;
    for (const River& river : layout.landscape.rivers)
        for (const Vec3 place : beyondTheBoard(river.path)) {
            ++reachingTheEdge;
            const std::optional<float> land = heightOver(country, place);
            ASSERT_TRUE(land) << place.x << " " << place.z;
            // The country must dip to the water level or below it, give or take 1 cm.
            EXPECT_LE(*land, kWaterLevel + 0.01f)
                << "no water at " << place.x << " " << place.z << ": " << *land;
        }
    for (const Road& road : layout.landscape.roads)
        for (const Vec3 place : beyondTheBoard(road.path)) {
            ++reachingTheEdge;
            const std::optional<float> land = heightOver(country, place);
            const std::optional<float> surface = heightOver(roads, place);
            ASSERT_TRUE(land) << place.x << " " << place.z;
            // A road level with the land fails as well as a missing one: its surface must lie
            // strictly higher.
            EXPECT_TRUE(surface && *surface > *land) << "no road at " << place.x << " " << place.z;
        }
    EXPECT_GT(reachingTheEdge, 0) << "every starter level has a river or a road that leaves the board";
}

// The last argument names each test after its level. GoogleTest accepts only letters, digits and
// underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Levels, Surroundings,
                         testing::Values("training", "level001", "level002", "level003"),
                         [](const auto& level) { return level.param; });

} // namespace
} // namespace ferrovane::packer
