/*
 * Shapes the baseboard's surface into facets and measures heights and distances on it. The
 * constructor of Ground has a Survey choose the corners in plan, gives each a height with shapeAt,
 * and only then triangulates. shapeAt combines hills, works, rivers and hidden track, and the
 * order of its steps decides which wins where they overlap. Heights draw from one sequence of
 * dice, so a corner added early changes the irregularities of those after it.
 */
#include "packer/layout/ground.h"

#include "packer/layout/dice.h"

#include <algorithm>
#include <cfloat>

namespace ferrovane::packer {

namespace {

constexpr float kFacetSize = 7;
constexpr float kTrackVerge = 7;
// Inside a portal's wall the ground steps up from the track to the hill, between these two depths.
constexpr float kStepFoot = 1.7f;
constexpr float kStepTop = 2.7f;

/// The earth over a segment's hidden track. Towards a mouth it narrows to the outline of the wall.
float coverAt(const Segment& segment, Vec3 point)
{
    constexpr float kCover = 7.8f;
    constexpr float kHalfTop = 7;
    constexpr float kSlope = 0.75f;
    constexpr float kReachOfMouth = 25;

    float height = kWaterLevel;
    // Level for 7 m to either side of the line, then falling by 0.75 per metre: track at -1 has
    // earth up to 6.8 above it, and up to 0.8 at a distance of 15 m.
    for (const Vec3 below : segment.underground())
        height = std::max(height,
                          below.y + kCover - kSlope * std::max(0.0f, planDistance(point, below) - kHalfTop));
    for (const Pose mouth : segment.mouths()) {
        const Vec3 local = mouth.toLocal(point);
        if (planDistance(point, mouth.position) > kReachOfMouth)
            continue;
        if (local.z < (kStepFoot + kStepTop) / 2)
            return kWaterLevel;
        // At a depth of 2.7, a point 6.2 m to the side is 2 m beyond the wall's top, and its cover
        // is held to 7.8 - 1.8 * 2 = 4.2. Each metre deeper moves this limit a metre outwards.
        const float beyondWall = std::abs(local.x) - kPortalWall.halfTop - (local.z - kStepTop);
        height = std::min(height, kCover - kPortalWall.slope * beyondWall);
    }
    // Cover that does not rise above the board counts as none, or its foot would partly fill a
    // river. Water level is as low as valleysAt digs, so it raises nothing.
    return height > 0 ? height : kWaterLevel;
}

/// The hill behind a tunnel's mouth: it rises over the back of the wall and its wings, so that the wall shows
/// only its face, and falls away gently behind it. Nothing in front of any mouth is raised; -FLT_MAX where
/// there is no such hill.
float moundAt(const Layout& layout, Vec3 point)
{
    constexpr float kAboveCoping = 1.2f;
    constexpr float kCoping = 0.7f;
    constexpr float kHalfCoping = kPortalWall.halfTop + 0.5f;
    constexpr float kWallBack = kPortalWall.depth + 0.3f;
    constexpr float kLevelBehind = 8;
    constexpr float kFall = 0.3f;
    constexpr float kWidening = 1;
    constexpr float kGentlest = 0.7f;
    constexpr float kEasing = 0.12f;
    constexpr float kReach = 60;
    constexpr float kTop = kPortalWall.height + kCoping + kAboveCoping;

    float height = -FLT_MAX;
    for (const Segment& segment : layout.segments)
        for (const Pose mouth : segment.mouths()) {
            if (planDistance(point, mouth.position) > kReach)
                continue;
            const Vec3 local = mouth.toLocal(point);
            // Leaves the whole function, dropping what other mouths have raised, so that the hill
            // behind one tunnel cannot bury the track in front of another.
            if (local.z < kWallBack && std::abs(local.x) < kReach / 2)
                return -FLT_MAX;
            const float behind = local.z - kWallBack;
            // At 5 m behind the wall's back and 12.7 m to the side, this is 12.7 - 4.7 - 5 = 3.
            // The slope there is 1.2, so the mound stands 3.6 below its top of 10.9, at 7.3. A
            // negative value would lift it above the top, hence the limit by along.
            const float aside = std::abs(local.x) - kHalfCoping - kWidening * behind;
            const float along = kTop - kFall * std::max(0.0f, behind - kLevelBehind);
            // As steep as the wings at the wall, and gentler further back.
            const float slope = std::max(kGentlest, kPortalWall.slope - kEasing * behind);
            height = std::max(height, std::min(along, kTop - slope * aside));
        }
    return height;
}

// Works cap the hills at 0.9 of the distance, so ground 4 m away is at most 3.6 high and ground on
// a verge does not rise above 0. Rivers may then cut lower. Cover and mound come after these
// limits because hidden track must stay buried even beside works or under a river.
float shapeAt(const Layout& layout, Vec3 point, Dice& dice)
{
    constexpr float kUnevenness = 0.7f;
    const float room = distanceToWorks(layout, point);
    float height = hillsAt(layout.landscape, point) * dice.between(0.92f, 1.08f);
    height += dice.between(0, std::min(kUnevenness, room / 10));
    height = std::min(height, kCuttingSlope * room);
    height = std::min(height, valleysAt(layout.landscape, point));
    for (const Segment& segment : layout.segments)
        height = std::max(height, coverAt(segment, point));
    return std::max(height, moundAt(layout, point));
}

/// Chooses the corners of the facets: first where the ground has an edge to keep, then all over.
class Survey {
public:
    // The order is one of precedence: add drops a point that comes too near an earlier one, so the
    // lines that shape an edge go first and the scattered filling last.
    explicit Survey(const Layout& layout) : layout_(layout)
    {
        surveyEdge();
        for (const Segment& segment : layout.segments)
            for (const Pose mouth : segment.mouths())
                surveyMouth(mouth);
        for (const Segment& segment : layout.segments)
            for (const Pose mouth : segment.mouths())
                surveyBehindMouth(mouth);
        for (const River& river : layout.landscape.rivers) {
            for (const float offset : {river.width / 2, river.width / 2 + kBankWidth})
                surveyRound(river.path, offset);
        }
        for (const Segment& segment : layout.segments)
            surveyAlong(segment.path, 3.5f);
        for (const Road& road : layout.landscape.roads)
            surveyAlong(road.path, kRoadWidth / 2 + 1);
        for (const Field& field : layout.landscape.fields)
            surveyAlong(Path(field.pose.moved(-field.size.x / 2 - 1)).straight(field.size.x + 2),
                        field.size.y / 2 + 1);
        surveyRest();
    }

    std::vector<Vec3> points() && { return std::move(points_); }

private:
    void add(Vec3 point, float room)
    {
        const auto isNear = [&](const Vec3& other) {
            return std::abs(other.x - point.x) < room && planDistance(other, point) < room;
        };
        if (layout_.isOnBoard(point, 0) && std::ranges::none_of(points_, isNear))
            points_.push_back(point);
    }

    void surveyEdge()
    {
        const float x = layout_.board.x / 2;
        const float z = layout_.board.y / 2;
        // Replaces the whole list instead of adding to it, so this has to run before any other
        // part of the survey.
        points_ = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}};
        for (float along = 0; along < std::max(x, z); along += kFacetSize / 2)
            for (const float offset : {-along, along})
                for (const Vec3 point :
                     {Vec3{offset, 0, -z}, {offset, 0, z}, {-x, 0, offset}, {x, 0, offset}})
                    add(point, 2);
    }

    void surveyMouth(Pose mouth)
    {
        constexpr int kPosts = 6;
        constexpr float kSpacing = 1.5f;
        // From 9 m on one side to 9 m on the other, in two rows 1 m apart. The room of 0.6 is
        // small enough to keep both.
        for (int post = -kPosts; post <= kPosts; ++post)
            for (const float depth : {kStepFoot, kStepTop})
                add(mouth.moved(depth, static_cast<float>(post) * kSpacing).position, 0.6f);
    }

    /// Close behind the wall, where the hill is to come right up to its back.
    void surveyBehindMouth(Pose mouth)
    {
        constexpr float kBehindWall = kPortalWall.depth + 0.6f;
        for (const auto& [depth, spacing] : {std::pair{kBehindWall, 1.5f}, {kBehindWall + 3, 3.0f}})
            for (float across = -12; across <= 12; across += spacing)
                add(mouth.moved(depth, across).position, spacing * 0.4f);
    }

    void surveyAlong(const Path& path, float offset)
    {
        for (const Pose pose : path.poses(kFacetSize - 1))
            for (const float side : {-offset, offset})
                add(pose.moved(0, side).position, 2.2f);
    }

    void surveyRound(const Path& path, float offset)
    {
        surveyAlong(path, offset);
        // Both poses face away from the river, so the five points fanned out from each close its
        // outline in an arc.
        for (const Pose end : {path.start().reversed(), path.end()})
            for (const float degrees : {-60.0f, -30.0f, 0.0f, 30.0f, 60.0f})
                add(end.turned(degrees).moved(offset).position, 2);
    }

    void surveyRest()
    {
        constexpr float kStray = kFacetSize * 0.3f;
        Dice dice;
        // A point strays up to 2.1 m from its place in the grid and is dropped within 3.5 m of
        // another. A dropped point still uses up its two throws, so the strays of the rest do not
        // depend on it.
        for (float z = -layout_.board.y / 2; z < layout_.board.y / 2; z += kFacetSize)
            for (float x = -layout_.board.x / 2; x < layout_.board.x / 2; x += kFacetSize)
                add({x + dice.between(-kStray, kStray), 0, z + dice.between(-kStray, kStray)},
                    kFacetSize / 2);
    }

    const Layout& layout_;
    std::vector<Vec3> points_;
};

} // namespace

float hillsAt(const Landscape& landscape, Vec3 point)
{
    float height = 0;
    for (const Hill& hill : landscape.hills) {
        const float inwards = std::max(0.0f, 1 - planDistance(point, hill.centre) / hill.radius);
        // The curve is level at the summit and at the foot; halfway out it gives 0.25 * 2, half
        // the height. Hills that overlap add up.
        height += hill.height * inwards * inwards * (3 - 2 * inwards);
    }
    return height;
}

float valleysAt(const Landscape& landscape, Vec3 point)
{
    // Points along the shore are laid exactly on it, and are to count as water.
    constexpr float kShore = 0.3f;
    float height = FLT_MAX;
    for (const River& river : landscape.rivers) {
        // With a width of 6, a point 3 m from the middle still counts as water, at -2.5. At 6 m
        // this is 2.7 and the limit is 0; further out the limit goes on rising.
        const float ashore = std::max(0.0f, river.path.distanceTo(point) - river.width / 2 - kShore);
        height = std::min(height, kWaterLevel * (1 - ashore / (kBankWidth - kShore)));
    }
    return height;
}

float distanceToRectangle(Pose middle, Vec2 size, Vec3 point)
{
    // For a size of 10 by 6, a point 8 along and 7 across from the middle lies 3 and 4 beyond the
    // sides, so 5 away.
    const Vec3 local = middle.toLocal(point);
    return std::hypot(std::max(0.0f, std::abs(local.z) - size.x / 2),
                      std::max(0.0f, std::abs(local.x) - size.y / 2));
}

bool keepsOffWays(const Layout& layout, Vec3 point, float reach)
{
    constexpr float kRoadShoulder = 0.3f;
    const auto offTrack = [&](const Segment& segment) {
        return !segment.isOpen() || segment.path.distanceTo(point) > kBallastHalfWidth + reach;
    };
    const auto offRoad = [&](const Road& road) {
        return road.path.distanceTo(point) > kRoadWidth / 2 + kRoadShoulder + reach;
    };
    return std::ranges::all_of(layout.segments, offTrack) &&
           std::ranges::all_of(layout.landscape.roads, offRoad);
}

// Verges are subtracted first, so the result is 0 across their whole width. Tunnels do not count.
// Without any works it is FLT_MAX, and shapeAt cuts nothing back.
float distanceToWorks(const Layout& layout, Vec3 point)
{
    constexpr float kVerge = kWorksVerge;
    float nearest = FLT_MAX;
    for (const Segment& segment : layout.segments)
        if (segment.isOpen())
            nearest = std::min(nearest, segment.path.distanceTo(point) - kTrackVerge);
    for (const Road& road : layout.landscape.roads)
        nearest = std::min(nearest, road.path.distanceTo(point) - kRoadWidth / 2 - kVerge);
    for (const Field& field : layout.landscape.fields)
        nearest = std::min(nearest, distanceToRectangle(field.pose, field.size, point) - kVerge);
    for (const Building& building : layout.landscape.buildings)
        nearest = std::min(nearest, distanceToRectangle(building.pose, building.footprint(), point) - kVerge);
    return std::max(0.0f, nearest);
}

Ground::Ground(const Layout& layout)
{
    std::vector<Vec3> points = Survey(layout).points();
    Dice dice;
    for (Vec3& point : points)
        point.y = shapeAt(layout, point, dice);
    facets_ = triangulate(points);
}

float Ground::heightAt(Vec3 point) const
{
    return heightOnFacets(facets_, point);
}

float heightOnFacets(std::span<const Facet> facets, Vec3 point)
{
    constexpr float kOnEdge = -1e-3f;
    const auto area = [&point](const Vec3& a, const Vec3& b) {
        return (a.z - point.z) * (b.x - point.x) - (a.x - point.x) * (b.z - point.z);
    };
    // Each area is twice that of the triangle between the point and one side, and is the weight of
    // the corner opposite: at a itself the other two are 0, which gives a.y.
    for (const auto& [a, b, c] : facets) {
        const float forA = area(b, c);
        if (forA < kOnEdge)
            continue;
        const float forB = area(c, a);
        const float forC = area(a, b);
        // The tolerance keeps a point that rounding puts just outside a side; where two facets
        // share that side, the first wins. The sum is the divisor, so it has to be positive.
        if (forB >= kOnEdge && forC >= kOnEdge && forA + forB + forC > 0)
            return (a.y * forA + b.y * forB + c.y * forC) / (forA + forB + forC);
    }
    return 0;
}

} // namespace ferrovane::packer
