/*
 * Walks the segments of a level and collects their structures in two meshes: one for tunnel
 * mouths, one for bridges and buffer stops. The builders append to the mesh they are given and
 * change its transform as they go, so whoever draws next must set the transform it needs.
 */
#include "packer/layout/ground.h"
#include "packer/layout/scene_parts.h"

namespace ferrovane::packer {

namespace {

constexpr Colour32 kStone = rgb(0xb9ae9c);
constexpr Colour32 kDarkness = rgb(0x0c0b0e);
constexpr Colour32 kGirder = rgb(0xb5503c);

/// From the left foot over the crown to the right one.
std::vector<Vec3> arch(float halfWidth, float depth)
{
    constexpr int kStones = 6;
    constexpr float kSpringing = 4.4f;
    std::vector<Vec3> outline{{-halfWidth, 0, depth}};
    for (int i = 0; i <= kStones; ++i) {
        // The angle runs from 0 to 180 degrees, so x goes from left to right. With a half width of
        // 2.6, the middle point (i = 3) is the crown, at x = 0 and 4.4 + 2.6 = 7 high.
        const float angle = kPi * static_cast<float>(i) / kStones;
        outline.push_back({-halfWidth * std::cos(angle), kSpringing + halfWidth * std::sin(angle), depth});
    }
    outline.push_back({halfWidth, 0, depth});
    return outline;
}

/// An exit's arch and coping have its colour, so that it can be told from above as well as from the front.
void buildMouth(MeshBuilder& mesh, Pose mouth, Colour32 trim)
{
    constexpr float kHalfOpening = 2.6f;
    const auto [depth, height, halfTop, slope] = kPortalWall;
    const float halfFoot = halfTop + height / slope;
    mesh.setTransform(mouth.groundFrame());

    std::vector<Vec3> wall = arch(kHalfOpening, 0);
    // The outline goes on from the arch's right foot round the outside to the left, so the opening
    // is a notch in one loop and needs no hole.
    wall.insert(wall.end(),
                {{halfFoot, 0, 0}, {halfTop, height, 0}, {-halfTop, height, 0}, {-halfFoot, 0, 0}});
    mesh.extrude(wall, {0, 0, depth}, kStone);

    std::vector<Vec3> ring = arch(kHalfOpening - 0.1f, -0.4f);
    const std::vector<Vec3> outer = arch(kHalfOpening + 1, -0.4f);
    // The outer arch is added backwards, which makes one closed band. It starts 0.4 in front of
    // the wall and ends 0.1 inside it.
    ring.insert(ring.end(), outer.rbegin(), outer.rend());
    mesh.extrude(ring, {0, 0, 0.5f}, trim);
    mesh.box({-halfTop - 0.5f, height, -0.5f}, {halfTop + 0.5f, height + 0.7f, depth + 0.3f}, trim);

    // Trains vanish into this.
    mesh.setMaterial(kUnlit);
    mesh.polygon(arch(kHalfOpening, 1), kDarkness);
    mesh.setMaterial({});
}

/// The girders are low, and hide little of a train.
void buildBridge(MeshBuilder& mesh, const Path& path)
{
    constexpr float kHalfWidth = 2.7f;
    constexpr float kPanel = 4;
    constexpr float kRise = 3.6f;
    mesh.sweep(
        std::array<Vec2, 4>{
            {{-kHalfWidth, -0.9f}, {-kHalfWidth, 0.1f}, {kHalfWidth, 0.1f}, {kHalfWidth, -0.9f}}},
        path.frames(), shade(kGirder, 0.7f));

    const std::vector<Pose> posts = path.poses(kPanel);
    for (const float side : {-kHalfWidth, kHalfWidth}) {
        const auto foot = [&](std::size_t i) { return atHeight(posts[i].moved(0, side).position, 0.2f); };
        const auto top = [&](std::size_t i) {
            // A parabola over the length of the bridge: 0 at both ends, 2.7 at a quarter and 3.6
            // in the middle. The first and last posts would have no height, so they get no
            // upright.
            const float along = static_cast<float>(i) / static_cast<float>(posts.size() - 1);
            return foot(i) + kUp * (4 * kRise * along * (1 - along));
        };
        for (std::size_t i = 1; i < posts.size(); ++i) {
            mesh.beam(top(i - 1), top(i), 0.55f, 0.55f, kGirder);
            if (i + 1 < posts.size())
                mesh.beam(foot(i), top(i), 0.3f, 0.3f, kGirder);
        }
    }
    // The end is reversed so that both frames look onto the bridge, and each block reaches 3 under
    // the deck and 1 back.
    for (const Pose abutment : {path.start(), path.end().reversed()}) {
        mesh.setTransform(abutment.groundFrame());
        mesh.box({-kHalfWidth - 0.8f, kWaterLevel, -1}, {kHalfWidth + 0.8f, 0.16f, 3}, kStone);
    }
}

void buildBufferStop(MeshBuilder& mesh, Pose end)
{
    mesh.setTransform(end.groundFrame());
    mesh.box({-2, 0, 0}, {2, 1.7f, 2}, kStone);
    mesh.box({-2.2f, 1.1f, -0.5f}, {2.2f, 2.1f, 0.3f}, rgb(0xd23c32));
}

} // namespace

void addStructures(LevelScene& scene, const Level& level)
{
    MeshBuilder mouths;
    MeshBuilder steelwork;
    for (std::size_t i = 0; i < level.layout.segments.size(); ++i) {
        const Segment& segment = level.layout.segments[i];
        const auto* gate = level.definition.gateAt(i);
        for (const Pose mouth : segment.mouths())
            buildMouth(mouths, mouth, gate && gate->exit ? gate->colour : shade(kStone, 0.8f));
        // Bridges are laid in the level's own coordinates, but an earlier abutment or buffer stop
        // leaves its frame set. Without this the next bridge would be displaced.
        steelwork.setTransform({});
        if (segment.kind == Segment::Kind::Bridge)
            buildBridge(steelwork, segment.path);
        if (segment.buffer)
            buildBufferStop(steelwork, segment.path.end());
    }
    scene.addMesh(Package::kRoot, "ms:tunnel_mouths", mouths);
    scene.addMesh(Package::kRoot, "ms:steelwork", steelwork, kSlender);
}

} // namespace ferrovane::packer
