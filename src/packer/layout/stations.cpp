/*
 * Builds the platforms of a level into one shared mesh, then hangs a loudspeaker node for each
 * station. A platform is a set of flat profiles, written for positive x, mirrored for the other
 * side and swept along its segment's path. The roof posts are placed by the same side value, so
 * the two must keep agreeing on its sign.
 */
#include "packer/layout/scene_parts.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

constexpr Colour32 kPaving = rgb(0xe3dccb);
constexpr float kNearEdge = 2.1f;
constexpr float kFarEdge = 6;
constexpr float kTop = 1.2f;

/// A line across the track that faces up on either side of it.
std::vector<Vec2> profileOn(float side, std::vector<Vec2> toTheRight)
{
    if (side > 0) {
        // Negating x alone would turn the faces inside out, so the order is reversed too: x of
        // 2.1, 2.1, 2.9, 2.9 becomes -2.9, -2.9, -2.1, -2.1 and still runs upwards.
        std::ranges::reverse(toTheRight);
        for (Vec2& point : toTheRight)
            point.x = -point.x;
    }
    return toTheRight;
}

/// A profile that is swept along the path, and closed at both ends.
void addSolid(MeshBuilder& mesh, std::vector<Vec2> profile, const std::vector<Matrix4>& frames,
              Colour32 colour)
{
    const auto outline = [&profile](const Matrix4& frame) {
        std::vector<Vec3> corners;
        corners.reserve(profile.size());
        for (const Vec2 point : profile)
            corners.push_back(transformPoint(frame, {point.x, point.y, 0}));
        return corners;
    };
    mesh.polygon(outline(frames.front()), colour);
    std::vector<Vec3> farEnd = outline(frames.back());
    // Reversed, this end faces away from the first one.
    std::ranges::reverse(farEnd);
    mesh.polygon(farEnd, colour);
    // The first corner is repeated so that the sweep closes the last side. This waits until both
    // ends are made, since outline reads the same profile and would give them a doubled corner.
    profile.push_back(profile.front());
    mesh.sweep(profile, frames, colour);
}

/// Its edge and its roof have the station's colour.
void buildPlatform(MeshBuilder& mesh, const Path& path, float side, Colour32 colour)
{
    constexpr float kRoomForSignals = 5;
    constexpr float kEdgeLine = kNearEdge + 0.8f;
    constexpr float kEaves = 4;
    const float length = path.length();
    const std::vector<Matrix4> frames = path.frames(kRoomForSignals, length - kRoomForSignals);
    addSolid(mesh, profileOn(side, {{kNearEdge, 0}, {kNearEdge, kTop}, {kEdgeLine, kTop}, {kEdgeLine, 0}}),
             frames, colour);
    addSolid(mesh, profileOn(side, {{kEdgeLine, 0}, {kEdgeLine, kTop}, {kFarEdge, kTop}, {kFarEdge, 0}}),
             frames, kPaving);

    // On a path 100 long the platform runs from 5 to 95, the roof from 30 to 70, and the posts
    // stay between 31 and 69.
    const float from = length * 0.3f;
    const float to = length * 0.7f;
    addSolid(mesh, profileOn(side, {{3, kEaves}, {4.6f, kEaves + 0.7f}, {6.2f, kEaves}}),
             path.frames(from, to), colour);
    for (const Pose pose : path.poses(7, from + 1, to - 1)) {
        const Vec3 foot = pose.moved(0, side * 4.6f).position;
        mesh.cylinder(atHeight(foot, kTop), atHeight(foot, kEaves), 0.22f, 4, rgb(0x4b4f58));
    }
}

} // namespace

void addStations(LevelScene& scene, const Level& level)
{
    MeshBuilder mesh;
    for (const Platform& platform : level.layout.platforms) {
        const auto* station = level.definition.stationAt(platform.segment);
        buildPlatform(mesh, level.layout.segments[platform.segment].path, platform.side,
                      station ? station->colour : rgb(0xa9553f));
    }
    scene.addMesh(Package::kRoot, "ms:platforms", mesh, kSlender);

    for (const auto& station : level.definition.stations) {
        // A station with several segments sounds from the middle of the first one.
        const Path& path = level.layout.segments[station.segments.front()].path;
        const Vec3 position = atHeight(path.poseAt(path.length() / 2).position, 5);
        scene.package().add(scene.addTransform(Package::kRoot, "tr:loudspeaker", makeTranslation(position)),
                            "sound:sound3d:" + station.name, SoundSource{});
    }
}

} // namespace ferrovane::packer
