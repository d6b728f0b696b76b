#include "packer/layout/ground.h"
#include "packer/layout/scene_parts.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

constexpr int kSegmentClass = 0x260;

constexpr Colour32 kBallast = rgb(0x857a70);
constexpr Colour32 kSleeper = rgb(0x5e4c3e);
constexpr Colour32 kRail = rgb(0xd5d8dc);
// Points are plain black, so that the game's green or red ridge stands out, and lie on a pad that says "click
// here".
constexpr Colour32 kPointsBed = rgb(0x0a0a0d);
constexpr Colour32 kPointsRail = rgb(0x2c2d33);
constexpr Colour32 kPointsPad = rgb(0xffdf70);
constexpr Colour32 kOverhead = rgb(0x3d8fe0);

constexpr float kHalfGauge = 0.75f;
constexpr float kBallastTop = 0.28f;
constexpr float kWireHeight = kRailHeight + 5.6f;
constexpr float kPadHalfWidth = 4;

/// How the wheels sound on it.
std::int32_t soundEnvironment(const Segment& segment)
{
    enum : std::int32_t { kOpenAir = 1, kReverberation = 2, kEcho = 3 };
    if (segment.kind == Segment::Kind::Bridge)
        return kEcho;
    return segment.underground().empty() ? kOpenAir : kReverberation;
}

void addSegment(LevelScene& scene, const Segment& segment)
{
    Curve curve{segment.curve()};
    for (Vec3& point : curve.points)
        point *= kCentimetresPerMetre;
    Package& package = scene.package();
    const NodeId node = package.add(Package::kRoot, segment.name);
    const NodeId curveNode = package.add(node, "curve:" + segment.name, std::move(curve));
    package.setContent(node, ModuleObject{kSegmentClass,
                                          {segment.name, ObjectOf{curveNode}, segment.wired,
                                           !segment.underground().empty(), soundEnvironment(segment)}});
}

void layTrack(MeshBuilder& mesh, const Path& path, bool isPoints)
{
    constexpr float kSleeperSpacing = 1.5f;
    constexpr float kSleeperTop = kBallastTop + 0.07f;
    const std::vector<Matrix4> frames = path.frames();
    mesh.sweep(
        std::array<Vec2, 4>{
            {{-kBallastHalfWidth, 0}, {-1.8f, kBallastTop}, {1.8f, kBallastTop}, {kBallastHalfWidth, 0}}},
        frames, isPoints ? kPointsBed : kBallast);
    for (const float x : {-kHalfGauge, kHalfGauge})
        mesh.sweep(
            std::array<Vec2, 3>{{{x - 0.13f, kBallastTop}, {x, kRailHeight}, {x + 0.13f, kBallastTop}}},
            frames, isPoints ? kPointsRail : kRail);

    if (isPoints)
        return;
    for (const Pose pose :
         path.poses(kSleeperSpacing, kSleeperSpacing / 2, path.length() - kSleeperSpacing / 2)) {
        const auto corner = [pose](float ahead, float left) {
            return atHeight(pose.moved(ahead, left).position, kSleeperTop);
        };
        mesh.quad(corner(-0.3f, 1.35f), corner(0.3f, 1.35f), corner(0.3f, -1.35f), corner(-0.3f, -1.35f),
                  kSleeper);
    }
}

void hangWire(MeshBuilder& mesh, const Layout& layout, const Segment& segment)
{
    constexpr float kMastSpacing = 18;
    constexpr float kMastOffset = 2.7f;
    constexpr float kMastRadius = 0.22f;
    constexpr float kHalf = 0.15f;
    const Path& path = segment.path;
    mesh.sweep(std::array<Vec2, 4>{{{0, kWireHeight},
                                    {-kHalf, kWireHeight + 2 * kHalf},
                                    {kHalf, kWireHeight + 2 * kHalf},
                                    {0, kWireHeight}}},
               path.frames(), kOverhead);

    const float inset = std::min(path.length(), kMastSpacing) / 2;
    for (const Pose pose : path.poses(kMastSpacing, inset, path.length() - inset + 0.02f)) {
        // Behind the track as the player first sees it, where there is room.
        const Vec3 foot = pose.moved(0, -layout.view.sideOf(pose) * kMastOffset).position;
        if (!keepsOffWays(layout, foot, kMastRadius))
            continue;
        mesh.cylinder(atHeight(foot, 0), atHeight(foot, kWireHeight + 1.2f), kMastRadius, 3, kOverhead);
        mesh.cylinder(atHeight(foot, kWireHeight + 1), atHeight(pose.position, kWireHeight + 0.2f), 0.14f, 3,
                      kOverhead);
    }
}

/// The pad is what the player aims at, and its click box lies over it alone: a box that reached over the
/// ground between the branches would take the clicks meant for what is seen there. The box is low, so that a
/// train on the points is hit first: it takes in the rails, and a click on the game's ridge over them goes
/// through that to the box. Beside the bed it is as flat as the pad, so that it stands in front of nothing on
/// the ground beyond the pad, such as a signal's arrow.
void addPoints(LevelScene& scene, MeshBuilder& pads, const Layout& layout, const Points& points)
{
    constexpr float kPadTop = 0.1f;
    constexpr float kBoxTop = kRailHeight + 0.05f;
    constexpr float kBoxTopHalfWidth = 1; // over the rails
    constexpr float kBoxTopBesideTheBed = kPadTop + 0.05f;
    constexpr float kPadInset = 1.2f; // keeps the pads of neighbours apart
    static constexpr std::array<Vec2, 9> kOutline{{{-kPadHalfWidth, 0},
                                                   {-kPadHalfWidth, kBoxTopBesideTheBed},
                                                   {-kBallastHalfWidth, kBoxTopBesideTheBed},
                                                   {-kBoxTopHalfWidth, kBoxTop},
                                                   {kBoxTopHalfWidth, kBoxTop},
                                                   {kBallastHalfWidth, kBoxTopBesideTheBed},
                                                   {kPadHalfWidth, kBoxTopBesideTheBed},
                                                   {kPadHalfWidth, 0},
                                                   {-kPadHalfWidth, 0}}};
    MeshBuilder box;
    for (const Segment& branch : layout.segments) {
        if (branch.owner != points.name)
            continue;
        const std::vector<Matrix4> frames = branch.path.frames(kPadInset, branch.path.length() - kPadInset);
        pads.sweep(std::array<Vec2, 2>{{{-kPadHalfWidth, kPadTop}, {kPadHalfWidth, kPadTop}}}, frames,
                   kPointsPad);
        box.sweep(kOutline, frames, kWhite);
        for (const Matrix4& end : {frames.front(), frames.back()}) {
            std::vector<Vec3> cap;
            for (std::size_t i = 0; i + 1 < kOutline.size(); ++i)
                cap.push_back(transformPoint(end, {kOutline[i].x, kOutline[i].y, 0}));
            box.polygon(cap, kWhite);
        }
    }
    scene.addMesh(Package::kRoot, "ms:vyh" + points.name + '_', box, kClickBox);
}

} // namespace

void addTrack(LevelScene& scene, const Layout& layout)
{
    MeshBuilder track;
    MeshBuilder wires;
    for (const Segment& segment : layout.segments) {
        addSegment(scene, segment);
        for (const Pose mouth : segment.mouths())
            layTrack(track, Path(mouth).straight(kPortalWall.depth), false);
        if (!segment.isOpen())
            continue;
        layTrack(track, segment.path, layout.isSwitched(segment));
        if (segment.wired)
            hangWire(wires, layout, segment);
    }
    for (const Points& points : layout.points)
        if (!points.fixed)
            addPoints(scene, track, layout, points);
    scene.addMesh(Package::kRoot, "ms:track", track, kFlat);
    scene.addMesh(Package::kRoot, "ms:wires", wires, kFlat);
}

} // namespace ferrovane::packer
