#include "packer/layout/dice.h"
#include "packer/layout/ground.h"
#include "packer/layout/scene_parts.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

void addCamera(LevelScene& scene, const Layout& layout)
{
    const NodeId mount = scene.addTransform(Package::kRoot, "tr:camera", cameraFrame(layout.view));
    scene.package().add(mount, layout.isIntro() ? "camera:cam_A" : "ob:cam", Camera{kVerticalFieldOfView});
    if (layout.isIntro())
        return;

    // The room reaches a little above the opening view. A flight from up there may end this far out from a
    // goal at the board's edge: it stops where it looks down at the goal at 54 degrees.
    constexpr float kCeilingAboveView = 12;
    constexpr float kFlightStandOffPerHeight = 0.7265425f;
    constexpr float kRoomBeyondView = 40;
    const Vec3 from = layout.view.from;
    const float ceiling = from.y + kCeilingAboveView;
    const float reach = (ceiling - kWaterLevel) * kFlightStandOffPerHeight;
    const float x = std::max(layout.board.x / 2 + reach, std::abs(from.x) + kRoomBeyondView);
    const float z = std::max(layout.board.y / 2 + reach, std::abs(from.z) + kRoomBeyondView);
    MeshBuilder room;
    room.box({-x, kWaterLevel - 1, -z}, {x, ceiling, z}, kWhite);
    room.turnInsideOut();
    scene.addMesh(scene.addTransform(Package::kRoot, "tr:camera_limit"), "ms:camera_limit", room,
                  {.drawn = false, .picked = false, .shadow = false});
}

void addSun(LevelScene& scene)
{
    constexpr float kDistance = 500;
    const NodeId sun =
        scene.addTransform(Package::kRoot, "tr:sun", frameAlong(kSunDirection, kSunDirection * -kDistance));
    scene.package().add(sun, "light:sun", Light{rgb(0xa8a294)});
}

void addSky(LevelScene& scene)
{
    constexpr int kMeridians = 16;
    constexpr int kParallels = 10;
    constexpr float kRadius = 500;
    const auto corner = [](int meridian, int parallel) {
        const Vec2 uv{static_cast<float>(meridian) / kMeridians, static_cast<float>(parallel) / kParallels};
        const float ring = parallel % kParallels == 0 ? 0 : std::sin(uv.y * kPi);
        const Vec3 direction{ring * std::sin(uv.x * 2 * kPi), std::cos(uv.y * kPi),
                             ring * std::cos(uv.x * 2 * kPi)};
        return Vertex{direction * kRadius, kWhite, uv};
    };
    MeshBuilder dome;
    dome.setMaterial({.sky = "skybox01_cubic", .lit = false});
    for (int m = 0; m < kMeridians; ++m)
        for (int p = 0; p < kParallels; ++p) {
            dome.triangle({corner(m, p), corner(m + 1, p), corner(m + 1, p + 1)});
            dome.triangle({corner(m, p), corner(m + 1, p + 1), corner(m, p + 1)});
        }
    scene.addMesh(Package::kRoot, "ms:skybox", dome, kFlat);
}

/// Where the board's ground meets its edge, once round from the south-west corner, with the heights there.
std::vector<Vec3> boardOutline(const Level& level)
{
    const Vec2 half{level.layout.board.x / 2, level.layout.board.y / 2};
    const auto alongEdge = [half](Vec3 point) {
        const float x = point.x + half.x;
        const float z = point.z + half.y;
        if (point.z <= -half.y + 0.01f)
            return x;
        if (point.x >= half.x - 0.01f)
            return 2 * half.x + z;
        if (point.z >= half.y - 0.01f)
            return 4 * half.x + 2 * half.y - x;
        return 4 * (half.x + half.y) - z;
    };
    std::vector<std::pair<float, Vec3>> found;
    for (const Facet& facet : level.ground.facets())
        for (const Vec3& corner : facet)
            if (!level.layout.isOnBoard(corner, 0.01f))
                found.emplace_back(alongEdge(corner), corner);
    std::ranges::sort(found, [](const auto& a, const auto& b) { return a.first < b.first; });

    constexpr float kSamePlace = 0.05f;
    std::vector<Vec3> outline;
    for (const auto& [place, corner] : found)
        if (outline.empty() || planDistance(outline.back(), corner) > kSamePlace)
            outline.push_back(corner);
    return outline;
}

/// The country round the board lies in rings, each the board's outline moved out by as much on every side.
struct Rings {
    Vec2 half;

    explicit Rings(const Layout& layout) : half{layout.board.x / 2, layout.board.y / 2} {}

    /// Where a place on the board's edge lies on the ring `out` metres beyond it.
    Vec3 outwards(Vec3 edge, float out) const
    {
        return {edge.x * (half.x + out) / half.x, 0, edge.z * (half.y + out) / half.y};
    }
    float beyond(Vec3 place) const
    {
        return std::max(std::abs(place.x) - half.x, std::abs(place.z) - half.y);
    }
    /// The place on the board's edge whose ring goes through this place beside the board.
    Vec3 inwards(Vec3 place) const
    {
        const float out = beyond(place);
        return {place.x * half.x / (half.x + out), 0, place.z * half.y / (half.y + out)};
    }
};

/// Gentle rolls that grow into low hills further out. Their height is 0 at the board's edge.
float rollingHeight(Vec3 point, float fromBoard)
{
    constexpr float kNearby = 60;
    constexpr float kHighest = 14;
    const float rise = kHighest * std::min(fromBoard / kNearby, 1.0f) * std::min(fromBoard / 600, 1.0f);
    const float wave = std::sin(point.x * 0.011f + 1.3f) * std::sin(point.z * 0.013f) +
                       0.5f * std::sin(point.x * 0.031f - point.z * 0.023f);
    return rise * (0.6f + 0.4f * wave);
}

/// The country's height `out` metres beyond the board's edge, where the edge has its height.
float countryHeight(float edgeHeight, Vec3 place, float out)
{
    constexpr float kEdgeFalloff = 25;
    return edgeHeight * std::exp(-out / kEdgeFalloff) + rollingHeight(place, out);
}

/// Copses here and there beside the board.
void addCountryWoods(LevelScene& scene, const Level& level)
{
    constexpr int kCopses = 18;
    constexpr int kTreesPerCopse = 9;
    constexpr Colour32 kFir = rgb(0x3d7350);
    const Rings rings(level.layout);
    const Vec2 half = rings.half;
    Dice dice;
    MeshBuilder lasting;
    MeshBuilder extra;
    for (int copse = 0; copse < kCopses; ++copse) {
        // A place on the edge, and then out from it.
        const float along = dice.between(-1, 1);
        const float sign = dice.between(0, 1) < 0.5f ? -1 : 1;
        const bool northOrSouth = dice.between(0, 1) < 0.5f;
        const Vec3 edge =
            northOrSouth ? Vec3{along * half.x, 0, sign * half.y} : Vec3{sign * half.x, 0, along * half.y};
        const float out = dice.between(30, 260);
        const Vec3 centre = rings.outwards(edge, out);
        const float radius = dice.between(12, 28);
        for (int tree = 0; tree < kTreesPerCopse; ++tree) {
            const Vec3 spot = Pose{centre}
                                  .turned(dice.between(0, 360))
                                  .moved(radius * std::sqrt(dice.between(0, 1)))
                                  .position;
            const float beyond = rings.beyond(spot);
            if (beyond < 8)
                continue;
            // Just inside the board: beside it the ground has no height.
            const float edgeHeight = level.ground.heightAt(rings.inwards(spot) * 0.999f);
            MeshBuilder& mesh = tree % 2 == 0 ? lasting : extra;
            mesh.setTransform(makeScale(dice.between(0.8f, 1.25f)) *
                              frameAlong(Pose{}.turned(dice.between(0, 360)).forward,
                                         atHeight(spot, countryHeight(edgeHeight, spot, beyond))));
            const bool fir = dice.between(0, 1) < 0.4f;
            buildTree(mesh, fir,
                      shade(fir ? kFir : level.layout.landscape.leaves, dice.between(0.85f, 1.15f)));
        }
    }
    scene.addMesh(Package::kRoot, "ms:country_woods", lasting, kSlender);
    scene.addMesh(Package::kRoot, "ms:country_woods", extra,
                  {.picked = false, .collides = false, .detail = true});
}

/// Every few metres of the outline, so that the country's facets are not thin slivers; the first is the
/// outline's first.
std::vector<std::size_t> sparseCorners(const std::vector<Vec3>& outline)
{
    constexpr float kSpacing = 14;
    std::vector<std::size_t> chosen{0};
    for (std::size_t i = 1; i < outline.size(); ++i)
        if (planDistance(outline[i], outline[chosen.back()]) >= kSpacing &&
            planDistance(outline[i], outline[0]) >= kSpacing / 2)
            chosen.push_back(i);
    return chosen;
}

/// More country round the board, on every side, far into the fog. It continues the board's ground from the
/// edge, so neither the edge nor the sky shows below the horizon.
void addCountry(LevelScene& scene, const Level& level)
{
    // How far each ring lies from the board's edge; the last one is beyond any fog.
    constexpr std::array kRings{0.f,   8.f,   20.f,   40.f,   70.f,   110.f,  170.f,   260.f,   400.f,
                                600.f, 900.f, 1400.f, 2200.f, 4000.f, 8000.f, 20000.f, 60000.f, 200000.f};
    const std::vector<Vec3> outline = boardOutline(level);
    if (outline.size() < 3)
        return;
    const std::vector<std::size_t> sparse = sparseCorners(outline);
    const Rings rings(level.layout);
    const Landscape& landscape = level.layout.landscape;
    const auto outwards = [&](Vec3 edge, std::size_t ring) {
        const float out = kRings[ring];
        const Vec3 place = rings.outwards(edge, out);
        return atHeight(place, countryHeight(edge.y, place, out));
    };
    const auto sparsePoint = [&](std::size_t ring, std::size_t i) {
        return outwards(outline[sparse[i % sparse.size()]], ring);
    };

    MeshBuilder country;
    Dice dice;
    const auto lay = [&](std::span<const Vec3> corners) {
        const Vec3 a = corners[0];
        const float patch = 0.5f + 0.5f * std::sin(a.x * 0.02f) * std::cos(a.z * 0.017f);
        const Colour32 colour = shade(Colour32::lerp(landscape.grass, landscape.leaves, 0.6f * patch),
                                      dice.between(0.96f, 1.03f));
        // Upwards, however the outline runs.
        const bool up = cross(corners[1] - a, corners[2] - a).y >= 0;
        if (corners.size() == 3)
            country.triangle(a, up ? corners[1] : corners[2], up ? corners[2] : corners[1], colour);
        else if (up)
            country.quad(a, corners[1], corners[2], corners[3], colour);
        else
            country.quad(a, corners[3], corners[2], corners[1], colour);
    };
    // The first ring follows every corner of the board's edge, and gathers them into the sparse ones.
    for (std::size_t s = 0; s < sparse.size(); ++s) {
        const std::size_t end = s + 1 < sparse.size() ? sparse[s + 1] : outline.size();
        const Vec3 far = sparsePoint(1, s);
        for (std::size_t i = sparse[s]; i < end; ++i)
            lay(std::array{outline[i], outline[(i + 1) % outline.size()], far});
        lay(std::array{outline[end % outline.size()], sparsePoint(1, s + 1), far});
    }
    for (std::size_t ring = 1; ring + 1 < kRings.size(); ++ring)
        for (std::size_t i = 0; i < sparse.size(); ++i)
            lay(std::array{sparsePoint(ring, i), sparsePoint(ring, i + 1), sparsePoint(ring + 1, i + 1),
                           sparsePoint(ring + 1, i)});
    // It stops the camera, which would otherwise see the sky from below it.
    scene.addMesh(Package::kRoot, "ms:country", country, {.picked = false, .shadow = false});
}

} // namespace

void addSurroundings(LevelScene& scene, const Level& level)
{
    addCamera(scene, level.layout);
    addSun(scene);
    addSky(scene);
    addCountry(scene, level);
    addCountryWoods(scene, level);
}

} // namespace ferrovane::packer
