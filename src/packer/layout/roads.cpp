/*
 * Paves a layout's roads and builds a level crossing wherever one passes close to open track. Each
 * road is swept into one shared mesh, then walked to find the stretches near rails. Each stretch
 * gets a second strip at nearly rail height and a node of its own, under which hang two posts with
 * their lamps and, if the road asks for them, gates.
 */
#include "packer/layout/ground.h"
#include "packer/layout/scene_parts.h"

#include <fmt/core.h>

#include <set>

namespace ferrovane::packer {

namespace {

constexpr Colour32 kTarmac = rgb(0xb8b2a6);
constexpr Colour32 kPaint = rgb(0xf4f2ea);
constexpr Colour32 kWarning = rgb(0xd8352a);
constexpr float kHalfRoad = kRoadWidth / 2;

/// The stretch of a road that lies between two warning posts.
struct Crossing {
    // Distances along the road; they are equal where only one step came near a track.
    float from = 0;
    float to = 0;
    std::set<std::string> segments;
};

/// Tracks that lie side by side share a crossing.
std::vector<Crossing> findCrossings(const Layout& layout, const Path& road)
{
    constexpr float kStopShort = 4;
    constexpr float kWidestIsland = 12;
    std::vector<Crossing> crossings;
    const float length = road.length();
    for (float along = 0; along < length; ++along) {
        const Vec3 point = road.poseAt(along).position;
        for (const Segment& segment : layout.segments) {
            if (!segment.isOpen() || segment.path.distanceTo(point) > kStopShort)
                continue;
            // With track near at 10 to 18, a step at 30 still belongs to that crossing (30 - 18 =
            // 12), but one at 31 opens another.
            if (crossings.empty() || along - crossings.back().to > kWidestIsland)
                crossings.push_back({along});
            crossings.back().to = along;
            // A segment is met at many steps; the set keeps its name once.
            crossings.back().segments.insert(segment.name);
        }
    }
    return crossings;
}

/// The game raises a gate by turning its -X upwards about Z. In the package it is down.
void addGate(LevelScene& scene, NodeId post, char end)
{
    constexpr int kStripes = 5;
    constexpr float kStripe = (kRoadWidth + 1) / kStripes;
    MeshBuilder boom;
    for (int i = 0; i < kStripes; ++i) {
        // The boom starts at the origin and runs along -X, so it turns about its post end. It is
        // one metre longer than the road is wide.
        const float x = -kStripe * static_cast<float>(i);
        boom.box({x, -0.2f, -0.2f}, {x - kStripe, 0.2f, 0.2f}, i % 2 == 0 ? kWarning : kPaint);
    }
    scene.addMesh(
        scene.addTransform(post, fmt::format("tr:$ap_gate{}", end), makeTranslation({0, 1.3f, 0.5f})),
        "ms:gate", boom, kSlender);
}

/// On the right of those who come up to the crossing. `end` is 'A' or 'B'.
void addPost(LevelScene& scene, NodeId crossing, Pose approach, char end, bool gates)
{
    // Half a metre short of the crossing and 0.7 m beyond the road's right edge, as a negative
    // second argument moves to the right.
    const NodeId post =
        scene.addTransform(crossing, "tr:post", approach.moved(-0.5f, -kHalfRoad - 0.7f).groundFrame());
    MeshBuilder mesh;
    mesh.cylinder({}, {0, 4.2f, 0}, 0.16f, 4, kPaint);
    mesh.box({-0.9f, 2.2f, -0.25f}, {0.9f, 3, -0.1f}, rgb(0x1b1c21));
    // The two passes lean opposite ways and make an X.
    for (const float x : {-1.0f, 1.0f})
        mesh.beam({x, 3.3f, -0.2f}, {-x, 4.5f, -0.2f}, 0.1f, 0.3f, kWarning);
    scene.addMesh(post, "ms:crossing_post", mesh, kSlender);

    // Lamps carry the end as a small letter, gates as a capital: end 'A' gives "tr:$ap_redaB" but
    // "tr:$ap_gateA".
    const char side = end == 'A' ? 'a' : 'b';
    scene.addLamp(post, fmt::format("tr:$ap_red{}A", side), {-0.5f, 2.6f, -0.5f}, kWarning, 2);
    scene.addLamp(post, fmt::format("tr:$ap_red{}B", side), {0.5f, 2.6f, -0.5f}, kWarning, 2);
    scene.addLamp(post, fmt::format("tr:$ap_blue{}", side), {0, 1.8f, -0.5f}, kPaint, 1);
    if (gates)
        addGate(scene, post, end);
}

} // namespace

void paveRoad(MeshBuilder& mesh, const std::vector<Matrix4>& frames, float height)
{
    // Flat across the road's width, with a slope 0.3 m wide down to 0 on either side.
    mesh.sweep(
        std::array<Vec2, 4>{
            {{-kHalfRoad - 0.3f, 0}, {-kHalfRoad, height}, {kHalfRoad, height}, {kHalfRoad + 0.3f, 0}}},
        frames, kTarmac);
}

void addRoads(LevelScene& scene, const Layout& layout)
{
    MeshBuilder mesh;
    int number = 0;
    for (const Road& road : layout.landscape.roads) {
        paveRoad(mesh, road.path.frames(), kRoadTop);
        for (const Crossing& crossing : findCrossings(layout, road.path)) {
            paveRoad(mesh, road.path.frames(crossing.from, crossing.to), kRailHeight - 0.09f);
            // The number runs on across roads, so no two crossings share one. The first, over
            // rail_a and rail_b, is "tr:prej1|rail_a|rail_b".
            std::string name = fmt::format("tr:prej{}", ++number);
            for (const std::string& segment : crossing.segments)
                name += '|' + segment;
            // Its place is where the bell rings; the posts are set out from there.
            const Pose middle = road.path.poseAt((crossing.from + crossing.to) / 2);
            const Vec3 origin = atHeight(middle.position, 0);
            const NodeId node = scene.addTransform(Package::kRoot, name, makeTranslation(origin));
            // The node is only shifted, not turned, so positions lose its origin and headings stay
            // as they are.
            const auto relative = [origin](Pose pose) { return Pose{pose.position - origin, pose.forward}; };
            addPost(scene, node, relative(road.path.poseAt(crossing.from)), 'A', road.gates);
            // Reversed, so that this post stands on the right of those coming from the far end.
            addPost(scene, node, relative(road.path.poseAt(crossing.to).reversed()), 'B', road.gates);
        }
    }
    scene.addMesh(Package::kRoot, "ms:roads", mesh, kFlat);
}

} // namespace ferrovane::packer
