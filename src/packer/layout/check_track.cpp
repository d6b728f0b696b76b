/*
 * Refuses a layout whose track could not be run on or would look wrong, by throwing a PackError at
 * the first breach found. The work is split by what it needs: checkTrack uses the layout alone and
 * looks at single segments, then at their ends, then at pairs, while checkClearances also needs
 * the finished ground. Most of the text goes into telling the author where the trouble is and what
 * may have been meant. Nothing is changed or kept between checks.
 */
#include "packer/layout/check_track.h"

#include "packer/layout/ground.h"
#include "packer/layout/joints.h"

#include <fmt/core.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ferrovane::packer {

namespace {

// A train's locks are sampled up to 7.5 m apart, and would miss a shorter segment.
constexpr float kShortestSegment = 8;
// The height of ground that must lie above hidden track.
constexpr float kVehicleHeight = 4.5f;

// The error points to the place of the segment in the author's input and names its owner, so a
// reason has to read on as the rest of a sentence that begins with that name.
[[noreturn]] void refuse(const Segment& segment, std::string_view reason)
{
    throw PackError(segment.place, fmt::format("'{}' {}", segment.owner, reason));
}

// Gives x and z only, the plan position in which the author lays things out; the height is left
// out.
std::string describe(Vec3 point)
{
    return fmt::format("[{:.1f}, {:.1f}]", point.x, point.z);
}

/// Behind its mouth a portal's track winds down below the board in a loop, which needs board all round it.
std::string whyPortalLeavesTheBoard(const Segment& portal)
{
    const Pose mouth = portal.path.start();
    float behind = 0;
    float beside = 0;
    // Splits the offset of each hidden point from the mouth into a part against the mouth's
    // direction and a part to either side, and keeps the largest of both. A vehicle's width is
    // added later and the sum rounded up, so that a board with the room named is large enough.
    for (const Vec3 point : portal.hidden) {
        behind = std::max(behind, -dot(point - mouth.position, mouth.forward));
        beside = std::max(beside, std::abs(dot(point - mouth.position, mouth.left())));
    }
    return fmt::format(
        ": behind its mouth a portal's track winds down below the board, and needs {:.0f} m "
        "of board behind the mouth and {:.0f} m to the side of it that faces the board's middle",
        std::ceil(behind + kVehicleWidth), std::ceil(beside + kVehicleWidth));
}

void checkShape(const Layout& layout, const Segment& segment)
{
    // Lets through a segment that rounding made a little short: 7.995 passes, 7.98 does not.
    constexpr float kRounding = 0.01f;
    if (segment.length() < kShortestSegment - kRounding)
        refuse(segment,
               fmt::format("is {:.1f} m long; a segment needs {} m", segment.length(), kShortestSegment));
    if (const float radius = segment.path.tightestRadius(); radius < kTightestRadius)
        refuse(segment,
               fmt::format("bends at a radius of {:.1f} m; the least is {} m", radius, kTightestRadius));
    // The whole curve must keep a vehicle's width from the edge. The longer explanation is added
    // only where the point is also among the hidden ones, since the author sees no track there and
    // could not tell what is meant.
    for (const Vec3 point : segment.curve())
        if (!layout.isOnBoard(point, kVehicleWidth))
            refuse(segment, fmt::format("leaves the board at {}{}", describe(point),
                                        std::ranges::count(segment.hidden, point) > 0
                                            ? whyPortalLeavesTheBoard(segment)
                                            : ""));
}

/// For an end that meets nothing: what it was probably meant to meet.
std::string nearestLooseEnd(const Layout& layout, TrackEnd end)
{
    // Read without a test, so the end passed in must have a pose; checkEnd returns early for one
    // that has none.
    const Vec3 here = poseOf(layout, end)->position;
    std::string hint;
    float nearest = FLT_MAX;
    for (std::size_t i = 0; i < layout.segments.size(); ++i)
        for (const TrackEnd other : endsOf(i)) {
            const auto there = poseOf(layout, other);
            // Passes over ends without a pose, ends of the same owner, ends already joined, and
            // those no nearer than the best so far. Of loose ends 12 m and 3 m away the hint names
            // the second; if none is left the hint stays empty.
            if (!there || layout.segments[i].owner == layout.segments[end.segment].owner ||
                !endsMeeting(layout, other).empty() || planDistance(here, there->position) >= nearest)
                continue;
            nearest = planDistance(here, there->position);
            hint = fmt::format("; '{}' ends {:.1f} m away", layout.segments[i].owner, nearest);
        }
    return hint;
}

/// Of an end that belongs to points: which of theirs it is.
std::string whichEndOfPoints(const Segment& segment, TrackEnd end)
{
    // Other kinds add nothing to the message. For points, the end that was joined matters, because
    // taking the toe for a branch turns the whole set round.
    if (segment.kind != Segment::Kind::Branch)
        return {};
    const std::string& name = segment.endNames[end.end];
    return fmt::format(
        ", at '{}.{}', {}; points are laid from their toe, facing their branches", segment.owner, name,
        name.starts_with("toe") ? "the points' toe" : "the far end of their branch '" + name + "'");
}

// Each joint is looked at from both of its ends, since checkTrack passes in every end of every
// segment.
void checkEnd(const Layout& layout, TrackEnd end)
{
    // Poses at a joint face each other, so their directions should give a cosine of -1. This limit
    // allows a bend of about 1.8 degrees; a cosine of -0.9962 is refused and reported as 5
    // degrees.
    constexpr float kInLine = -0.9995f;
    const auto pose = poseOf(layout, end);
    if (!pose)
        return;
    const Segment& segment = layout.segments[end.segment];
    const std::vector<TrackEnd> met = endsMeeting(layout, end);
    // Only end 1 can carry the buffer stop. That end must meet nothing, and an end without a
    // buffer must meet something.
    const bool isBuffer = segment.buffer && end.end == 1;
    if (met.empty() && !isBuffer)
        refuse(segment, fmt::format("has an end at {} that meets no track{}", describe(pose->position),
                                    nearestLooseEnd(layout, end)));

    // An end may meet several others, as at the toe of points, and has to be in line with each of
    // them.
    for (const TrackEnd other : met) {
        const Segment& neighbour = layout.segments[other.segment];
        if (isBuffer)
            refuse(segment, fmt::format("has a buffer stop where it meets '{}'", neighbour.owner));
        if (const float cosine = dot(pose->forward, poseOf(layout, other)->forward); cosine > kInLine)
            refuse(segment, fmt::format("meets '{}' at an angle of {:.1f}°{}", neighbour.owner,
                                        180 - std::acos(std::max(cosine, -1.0f)) * kDegreesPerRadian,
                                        whichEndOfPoints(neighbour, other)));
        // Two segments that are both closed may not join: a tunnel has to be one segment from
        // mouth to mouth.
        if (!segment.isOpen() && !neighbour.isOpen())
            refuse(segment, fmt::format("meets the tunnel '{}'; lay them as one", neighbour.owner));
    }
}

/// The game keeps trains apart by segments. Two that cross are held together only as branches of one set
/// of points.
void checkApart(const Layout& layout, std::size_t first, std::size_t second)
{
    const Segment& a = layout.segments[first];
    const Segment& b = layout.segments[second];
    // Parts of one owner, such as the branches of a set of points, are held together already and
    // may cross.
    if (a.owner == b.owner)
        return;
    // Segments that join must come close near the joint, so points within two vehicle widths of an
    // end of the first that meets the second are excused. Anywhere else the same two are still
    // refused if they touch.
    const auto isAtJoint = [&](Vec3 point) {
        return std::ranges::any_of(endsOf(first), [&](TrackEnd end) {
            const auto pose = poseOf(layout, end);
            return pose && planDistance(point, pose->position) < 2 * kVehicleWidth &&
                   std::ranges::count(endsMeeting(layout, end), second, &TrackEnd::segment) > 0;
        });
    };
    // Walks the points of the first segment and measures to the second. The second is the one
    // refused, which checkTrack makes the later of the two in the layout.
    for (const Vec3 point : a.path.points())
        if (b.path.distanceTo(point) < kVehicleWidth && !isAtJoint(point))
            refuse(b, fmt::format("crosses or fouls '{}' at {} and would not interlock with it; "
                                  "lay points of the kind \"cross\" there",
                                  a.owner, describe(point)));
}

void checkOpenTrack(const Segment& segment, const Ground& ground)
{
    constexpr float kBallastTop = 0.25f;
    constexpr float kLargestGap = 0.6f;
    for (const Pose pose : segment.path.poses(2))
        for (const float side : {-kVehicleWidth / 2, kVehicleWidth / 2}) {
            // Measured at both sides of a vehicle, so a slope that cuts into only one of them is
            // found. The heights are compared with 0, the level of open track: ground at 0.3
            // buries it, and ground at -0.7 calls for a bridge. A bridge is excused from the
            // second test but not from the first.
            const float height = ground.heightAt(pose.moved(0, side).position);
            if (height > kBallastTop)
                refuse(segment, fmt::format("is buried at {}", describe(pose.position)));
            if (height < -kLargestGap && segment.kind != Segment::Kind::Bridge)
                refuse(segment, fmt::format("needs a bridge at {}", describe(pose.position)));
        }
}

void checkHiddenTrack(const Segment& segment, const Ground& ground)
{
    const std::vector<Pose> mouths = segment.mouths();
    // A segment with nothing underground passes without a test, so the caller need not ask which
    // kind it has.
    for (const Vec3 point : segment.underground()) {
        const auto isInWall = [point](Pose mouth) {
            return planDistance(point, mouth.position) < kPortalWall.depth;
        };
        // Points within the depth of a portal's wall are excused, since the opening there cannot
        // be covered. Elsewhere track at -5 needs ground at -0.5 or higher.
        if (std::ranges::none_of(mouths, isInWall) && ground.heightAt(point) < point.y + kVehicleHeight)
            refuse(segment, fmt::format("shows through the ground at {}", describe(point)));
    }
}

} // namespace

void checkTrack(const Layout& layout)
{
    for (const Segment& segment : layout.segments)
        checkShape(layout, segment);
    for (std::size_t i = 0; i < layout.segments.size(); ++i)
        for (const TrackEnd end : endsOf(i))
            checkEnd(layout, end);
    // Takes each pair once, with the earlier segment first: three segments give 0 and 1, 0 and 2,
    // 1 and 2.
    for (std::size_t i = 0; i < layout.segments.size(); ++i)
        for (std::size_t earlier = 0; earlier < i; ++earlier)
            checkApart(layout, earlier, i);
}

void checkClearances(const Layout& layout, const Ground& ground)
{
    // The overview map shows the board alone, and would leave out what stands beyond its edge.
    for (const Building& building : layout.landscape.buildings) {
        // Half the footprint either way from the pose gives the four corners: one of 20 by 10 has
        // them 10 along and 5 across. They are tested with no margin, unlike track, which keeps a
        // vehicle's width from the edge.
        const Vec2 footprint = building.footprint();
        for (const float along : {-0.5f, 0.5f})
            for (const float across : {-0.5f, 0.5f})
                if (const Vec3 corner =
                        building.pose.moved(along * footprint.x, across * footprint.y).position;
                    !layout.isOnBoard(corner, 0))
                    throw PackError(
                        building.place,
                        fmt::format("this stands off the board at {}: the board is {:g} by {:g} m "
                                    "round [0, 0], and the overview map shows it alone",
                                    describe(corner), layout.board.x, layout.board.y));
    }
    for (const Segment& segment : layout.segments) {
        if (segment.isOpen())
            checkOpenTrack(segment, ground);
        checkHiddenTrack(segment, ground);
        // Buildings are held against every segment, open or not, and the error points to the
        // building rather than the track.
        for (const Building& building : layout.landscape.buildings)
            for (const Vec3 point : segment.path.points())
                if (distanceToRectangle(building.pose, building.footprint(), point) < kVehicleWidth)
                    throw PackError(building.place, fmt::format("this stands on '{}'", segment.owner));
    }
}

} // namespace ferrovane::packer
