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

/// Out to here from the board's edge the country is laid in facets as fine as what it shows; beyond, in
/// rings.
constexpr float kNearCountry = 2000;
// How far each ring lies from the board's edge, from the near country out; the last one is beyond any fog.
constexpr std::array kFarRings{kNearCountry, 4000.f, 8000.f, 20000.f, 60000.f, 200000.f};

/// Straight on from an end of a path that reaches the board's edge and points away from it, out through the
/// near country.
std::vector<Path> continuations(const Layout& layout, const Path& path)
{
    constexpr float kAtTheEdge = 1;
    const Rings rings(layout);
    std::vector<Path> onwards;
    for (const Pose end : {path.start().reversed(), path.end()})
        if (!layout.isOnBoard(end.position, kAtTheEdge) &&
            rings.beyond(end.moved(1).position) > rings.beyond(end.position))
            onwards.push_back(Path(end).straight(kNearCountry * 1.2f));
    return onwards;
}

/// The country round the board. Near the board it carries on the board's ground, its hills, and every river
/// and road that reaches the edge; further out it rolls gently on into the fog.
class Country {
public:
    explicit Country(const Level& level) : level_(level), rings_(level.layout), wider_(level.layout.landscape)
    {
        for (const River& river : level.layout.landscape.rivers)
            for (Path& onwards : continuations(level.layout, river.path))
                wider_.rivers.push_back({std::move(onwards), river.width});
        for (const Road& road : level.layout.landscape.roads)
            for (Path& onwards : continuations(level.layout, road.path)) {
                wider_.roads.push_back({onwards, road.gates});
                roadsOnwards_.push_back(std::move(onwards));
            }
    }

    const Rings& rings() const { return rings_; }
    const std::vector<Path>& roadsOnwards() const { return roadsOnwards_; }

    /// As the country's facets have it, once they are laid; for a place that they do not reach, as shaped.
    float heightAt(Vec3 place) const
    {
        const float beyond = rings_.beyond(place);
        return beyond < kNearCountry ? heightOnFacets(facets_, place) : shapeAt(place);
    }

    /// Whether the place is within `reach` of a river or its banks.
    bool isByARiver(Vec3 place, float reach) const
    {
        return std::ranges::any_of(wider_.rivers, [&](const River& river) {
            return river.path.distanceTo(place) < river.width / 2 + kBankWidth + reach;
        });
    }

    /// Whether a tree there would stand in a river or a road.
    bool isInTheWay(Vec3 place, float reach) const
    {
        const auto onRoad = [&](const Road& road) {
            return road.path.distanceTo(place) < kRoadWidth / 2 + kWorksVerge + reach;
        };
        return isByARiver(place, reach) || std::ranges::any_of(wider_.roads, onRoad);
    }

    /// Its height beside the board, as it is to be.
    float shapeAt(Vec3 place) const
    {
        constexpr float kEdgeFalloff = 25;
        const float out = rings_.beyond(place);
        // Just inside the board: beside it the ground has no height.
        const float edge = level_.ground.heightAt(rings_.inwards(place) * 0.999f);
        const float board = std::exp(-out / kEdgeFalloff);
        float height = edge * board + hillsAt(wider_, place) * (1 - board) + rollingHeight(place, out);
        height = std::min(height, valleysAt(wider_, place));
        for (const Road& road : wider_.roads)
            height = std::min(height, kCuttingSlope * std::max(0.0f, road.path.distanceTo(place) -
                                                                         kRoadWidth / 2 - kWorksVerge));
        return height;
    }

    void lay(std::vector<Facet> facets) { facets_ = std::move(facets); }
    const std::vector<Facet>& facets() const { return facets_; }

    const Landscape& wider() const { return wider_; }

private:
    const Level& level_;
    const Rings rings_;
    /// The landscape with its rivers and roads carried on beyond the board.
    Landscape wider_;
    std::vector<Path> roadsOnwards_;
    std::vector<Facet> facets_;
};

/// Copses here and there beside the board.
void addCountryWoods(LevelScene& scene, const Level& level, const Country& country)
{
    constexpr int kCopses = 18;
    constexpr int kTreesPerCopse = 9;
    constexpr Colour32 kFir = rgb(0x3d7350);
    const Rings& rings = country.rings();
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
            const float scale = dice.between(0.8f, 1.25f);
            const float heading = dice.between(0, 360);
            const bool fir = dice.between(0, 1) < 0.4f;
            const float tone = dice.between(0.85f, 1.15f);
            if (beyond < 8 || country.isInTheWay(spot, 2))
                continue;
            MeshBuilder& mesh = tree % 2 == 0 ? lasting : extra;
            mesh.setTransform(makeScale(scale) * frameAlong(Pose{}.turned(heading).forward,
                                                            atHeight(spot, country.heightAt(spot))));
            buildTree(mesh, fir, shade(fir ? kFir : level.layout.landscape.leaves, tone));
        }
    }
    scene.addMesh(Package::kRoot, "ms:country_woods", lasting, kSlender);
    scene.addMesh(Package::kRoot, "ms:country_woods", extra,
                  {.picked = false, .collides = false, .detail = true});
}

/// Every few metres of the outline, so that the country's facets are not thin slivers; the first is the
/// outline's first, and the board's corners are among them.
std::vector<std::size_t> sparseCorners(const Layout& layout, const std::vector<Vec3>& outline)
{
    constexpr float kSpacing = 14;
    const auto isCorner = [&](Vec3 point) {
        return std::abs(std::abs(point.x) - layout.board.x / 2) < 0.01f &&
               std::abs(std::abs(point.z) - layout.board.y / 2) < 0.01f;
    };
    std::vector<std::size_t> chosen{0};
    for (std::size_t i = 1; i < outline.size(); ++i)
        if (isCorner(outline[i]) || (planDistance(outline[i], outline[chosen.back()]) >= kSpacing &&
                                     planDistance(outline[i], outline[0]) >= kSpacing / 2))
            chosen.push_back(i);
    return chosen;
}

/// The corners of the near country's facets, outside the board: first those of the rectangle that holds them
/// all, clockwise, then the board's outline, then what rivers and roads need, then the rest.
class CountrySurvey {
public:
    CountrySurvey(const Country& country, const std::vector<Vec3>& outline, std::span<const Vec3> outerRing)
        : country_(country)
    {
        // As the rings beyond reckon them, so that they meet.
        const Vec2 half = country.rings().half;
        for (const Vec3 edge :
             {Vec3{-half.x, 0, -half.y}, {-half.x, 0, half.y}, {half.x, 0, half.y}, {half.x, 0, -half.y}}) {
            const Vec3 corner = country.rings().outwards(edge, kNearCountry);
            points_.push_back(atHeight(corner, country.shapeAt(corner)));
        }
        points_.insert(points_.end(), outline.begin(), outline.end());
        for (const Vec3 point : outerRing)
            if (std::ranges::none_of(points_, [point](Vec3 other) { return planDistance(other, point) < 1; }))
                points_.push_back(point);
        for (const River& river : country.wider().rivers) {
            const float water = river.width / 2;
            surveyAlong(river.path, {water, water + kBankWidth, water + kBankWidth + 5});
        }
        // Where a road crosses a river, the river's own corners shape the water under it.
        for (const Road& road : country.wider().roads) {
            const float verge = kRoadWidth / 2 + kWorksVerge;
            surveyAlong(road.path, {kRoadWidth / 2 + 0.3f, verge, verge + 6}, true);
        }
        surveyRings();
    }

    std::vector<Vec3> points() && { return std::move(points_); }

private:
    /// Further out, the facets may be larger.
    static float spacingAt(float out) { return 3.5f + 0.2f * out; }

    void add(Vec3 point, float room)
    {
        constexpr float kClearOfTheEdge = 2.5f;
        const float out = country_.rings().beyond(point);
        if (out < kClearOfTheEdge || out > kNearCountry - 1)
            return;
        const auto isNear = [&](const Vec3& other) {
            return std::abs(other.x - point.x) < room && planDistance(other, point) < room;
        };
        if (std::ranges::none_of(points_, isNear))
            points_.push_back(atHeight(point, country_.shapeAt(point)));
    }

    /// Beside the path, beyond the board, at each of the offsets to either side.
    void surveyAlong(const Path& path, std::initializer_list<float> offsets, bool offRivers = false)
    {
        const float narrowest = *offsets.begin();
        float next = 0;
        for (const Pose pose : path.poses(1)) {
            const float out = country_.rings().beyond(pose.position);
            if (out < 0 || (next -= 1) > 0)
                continue;
            const float spacing = std::min(spacingAt(out), 2 * narrowest);
            for (const float offset : offsets)
                for (const float side : {-offset, offset})
                    if (const Vec3 point = pose.moved(0, side).position;
                        !offRivers || !country_.isByARiver(point, 1))
                        add(point, spacing * 0.4f);
            next = spacing;
        }
    }

    void surveyRings()
    {
        constexpr std::array kRings{4.f,   9.f,   16.f,  25.f,  36.f,  50.f,  70.f,  95.f,   130.f,
                                    175.f, 235.f, 310.f, 400.f, 520.f, 680.f, 880.f, 1150.f, 1500.f};
        const Vec2 half = country_.rings().half;
        for (const float out : kRings) {
            const float x = half.x + out;
            const float z = half.y + out;
            const float spacing = spacingAt(out);
            const std::array<Vec3, 4> corners{{{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}}};
            for (std::size_t side = 0; side < corners.size(); ++side) {
                const Vec3 from = corners[side];
                const Vec3 to = corners[(side + 1) % corners.size()];
                const int steps = std::max(1, truncateToInt(planDistance(from, to) / spacing));
                // A little off even steps, so that no edge of the facets runs along one of the board's middle
                // lines.
                constexpr float kOffset = 0.37f;
                for (int i = 0; i < steps; ++i)
                    add(lerp(from, to, (static_cast<float>(i) + kOffset) / static_cast<float>(steps)),
                        spacing * 0.45f);
            }
        }
    }

    const Country& country_;
    std::vector<Vec3> points_;
};

/// The Delaunay facets of the near country, which hold the board's outline and leave the board itself out.
std::vector<Facet> nearFacets(const Layout& layout, std::vector<Vec3> points)
{
    // The triangulation counts on a fine grid that is exact only for a board; an eighth of the size is exact
    // for the country too, and scales back without a loss.
    constexpr float kScale = 8;
    for (Vec3& point : points) {
        point.x /= kScale;
        point.z /= kScale;
    }
    std::vector<Facet> facets;
    for (Facet facet : triangulate(points)) {
        for (Vec3& corner : facet) {
            corner.x *= kScale;
            corner.z *= kScale;
        }
        if (!layout.isOnBoard((facet[0] + facet[1] + facet[2]) / 3, 0))
            facets.push_back(facet);
    }
    return facets;
}

/// More country round the board, on every side, far into the fog. It continues the board's ground from the
/// edge, so neither the edge nor the sky shows below the horizon.
void addCountry(LevelScene& scene, const Level& level, Country& country)
{
    const std::vector<Vec3> outline = boardOutline(level);
    if (outline.size() < 3)
        return;
    const std::vector<std::size_t> sparse = sparseCorners(level.layout, outline);
    const auto ringPoint = [&](std::size_t ring, std::size_t i) {
        const Vec3 place = country.rings().outwards(outline[sparse[i % sparse.size()]], kFarRings[ring]);
        return atHeight(place, country.shapeAt(place));
    };
    std::vector<Vec3> outerRing;
    for (std::size_t i = 0; i < sparse.size(); ++i)
        outerRing.push_back(ringPoint(0, i));

    country.lay(nearFacets(level.layout, CountrySurvey(country, outline, outerRing).points()));
    const Landscape& landscape = level.layout.landscape;
    MeshBuilder mesh;
    Dice dice;
    for (const Facet& facet : country.facets())
        mesh.triangle(facet[0], facet[1], facet[2],
                      shade(groundColour(landscape, facet), dice.between(0.98f, 1.02f)));
    // Beyond, each ring is the one inside it moved out by as much on every side.
    for (std::size_t ring = 0; ring + 1 < kFarRings.size(); ++ring)
        for (std::size_t i = 0; i < sparse.size(); ++i) {
            const std::array quad{ringPoint(ring, i), ringPoint(ring, i + 1), ringPoint(ring + 1, i + 1),
                                  ringPoint(ring + 1, i)};
            const Colour32 colour =
                shade(groundColour(landscape, {quad[0], quad[1], quad[2]}), dice.between(0.98f, 1.02f));
            // Upwards, however the outline runs.
            if (cross(quad[1] - quad[0], quad[2] - quad[0]).y >= 0)
                mesh.quad(quad[0], quad[1], quad[2], quad[3], colour);
            else
                mesh.quad(quad[0], quad[3], quad[2], quad[1], colour);
        }
    // It stops the camera, which would otherwise see the sky from below it.
    scene.addMesh(Package::kRoot, "ms:country", mesh, {.picked = false, .shadow = false});

    MeshBuilder roads;
    for (const Path& road : country.roadsOnwards())
        paveRoad(roads, road.frames(), kRoadTop);
    scene.addMesh(Package::kRoot, "ms:country_roads", roads, kFlat);
}

} // namespace

void addSurroundings(LevelScene& scene, const Level& level)
{
    addCamera(scene, level.layout);
    addSun(scene);
    addSky(scene);
    Country country(level);
    addCountry(scene, level, country);
    addCountryWoods(scene, level, country);
}

} // namespace ferrovane::packer
