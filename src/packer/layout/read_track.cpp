#include "packer/layout/read_track.h"

#include "packer/layout/read_values.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace ferrovane::packer {

namespace {

constexpr float kPortalApproach = 16;
constexpr float kPointsLength = 28;
constexpr float kTrackSpacing = 12;

/// The track behind a portal runs straight in, then winds down below the baseboard as a model railway's
/// hidden sidings do. So a small hill covers any length of it. Answers it from the far end to the mouth.
std::vector<Vec3> hiddenSiding(Pose inwards, float metres)
{
    constexpr float kLevelStart = 10;
    constexpr float kRadius = 11;
    constexpr float kGradient = 0.3f;
    constexpr float kFloor = 2 - kBaseboardDepth;

    const float towardsMiddle = dot(inwards.left(), inwards.position) <= 0 ? 1 : -1;
    const float degrees = (metres - kLevelStart) / kRadius * kDegreesPerRadian;
    std::vector<Vec3> points =
        Path(inwards).straight(kLevelStart).curve(towardsMiddle * degrees, kRadius).points();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float descent = std::max(0.0f, static_cast<float>(i) - kLevelStart) * kGradient;
        points[i].y = std::max(kFloor, kRailHeight - descent);
    }
    return {points.rbegin(), points.rend() - 1};
}

/// The heading of a direction on the map, in degrees from 0 up to 360: 0 is east, 90 north.
float headingOf(Vec3 direction)
{
    const float degrees = std::atan2(direction.z, direction.x) * kDegreesPerRadian;
    return degrees < 0 ? degrees + 360 : degrees;
}

std::string describe(Vec3 point)
{
    return fmt::format("[{:.1f}, {:.1f}]", point.x, point.z);
}

/// Of a named end: what laid it, so that a message can say what to turn.
struct EndMaker {
    enum class Kind { Portal, Points, Line };
    Kind kind = Kind::Line;
    /// The portal's, points' or line's.
    std::string name;
    /// The piece that was set down by a pose of its own (a portal, or one laid from a pose), and that pose.
    /// The end moves with it as one piece.
    std::string anchor;
    Pose anchorPose;
    /// Of points: their toe, and how far their branches reach.
    Pose toe;
    float length = 0;
    /// Their toe was set down by a pose, not laid from an end.
    bool setDown = false;
};

/// Away from the middle of the board, towards an edge.
bool facesOutOfTheBoard(Pose mouth)
{
    return dot(atHeight(mouth.position, 0), mouth.forward) > 0;
}

/// The angle between two level directions, in degrees.
float degreesBetween(Vec3 a, Vec3 b)
{
    const float cosine = dot(normalizeVec3(atHeight(a, 0)), normalizeVec3(atHeight(b, 0)));
    return std::acos(clampFloat(cosine, -1, 1)) * kDegreesPerRadian;
}

/// Turned about a point on the map; a positive angle turns to the left, as headings grow.
Pose turnedAbout(Pose pose, Vec3 pivot, float degrees)
{
    const Pose arm = Pose{pivot, pose.position - pivot}.turned(degrees);
    return {pivot + arm.forward, pose.turned(degrees).forward};
}

struct Branch {
    std::string name;
    Path path;
    /// The names of its ends, where they differ from "toe" and its name.
    std::string toe = "toe";
    std::string farEnd = name;
};

class TrackReader {
public:
    explicit TrackReader(Layout& layout) : layout_(layout) {}

    void read(const TomlValue& item)
    {
        if (item.find("portal"))
            readPortal(item);
        else if (item.find("points"))
            readPoints(item);
        else if (item.find("line"))
            readLine(item);
        else
            item.fail("a piece of track is a 'portal', 'points' or a 'line'");
    }

private:
    std::string claimName(const TomlValue& value)
    {
        std::string name = readName(value);
        if (!names_.insert(name).second)
            value.fail(fmt::format("the name '{}' is taken", name));
        return name;
    }

    /// Facing away from the track whose end it names.
    Pose namedEnd(const TomlValue& value) const
    {
        const auto found = ends_.find(value.text());
        if (found == ends_.end())
            value.fail(fmt::format("no track above this line has an end '{}'", value.text()));
        return found->second;
    }

    Pose departure(const TomlValue& value) const
    {
        return value.isText() ? namedEnd(value) : readPose(value);
    }
    Pose arrival(const TomlValue& value) const
    {
        return value.isText() ? namedEnd(value).reversed() : readPose(value);
    }

    void readPortal(const TomlValue& item)
    {
        item.allowKeys({"portal", "at", "approach", "length", "wired"});
        const std::string name = claimName(item["portal"]);
        const Pose mouth = readPose(item["at"]);
        const float approach = item.numberOr("approach", kPortalApproach, 4, 40);
        const float length = item.numberOr("length", kPortalLength, approach + 20, kFarthest);
        const Path path = Path(mouth).straight(approach);
        refuseAtAnotherPortal(item, name, mouth);
        ends_[name] = path.end();
        makers_[name] = {EndMaker::Kind::Portal, name, name, mouth};
        layout_.segments.push_back({"rail_" + name, name, item.place(), Segment::Kind::Portal,
                                    item.booleanOr("wired", false), false, path,
                                    hiddenSiding(mouth.reversed(), length - approach)});
    }

    static void layPiece(const TomlValue& piece, Path& path)
    {
        if (piece.find("straight")) {
            piece.allowKeys({"straight"});
            path.straight(piece["straight"].number(0.1f, kFarthest));
            return;
        }
        const bool left = piece.find("left").has_value();
        const char* hand = left ? "left" : "right";
        piece.allowKeys({hand, "radius"});
        path.curve(piece[hand].number(1, 360) * (left ? 1.0f : -1.0f),
                   piece["radius"].number(kTightestRadius, kFarthest));
    }

    void readLine(const TomlValue& item)
    {
        item.allowKeys({"line", "from", "lay", "to", "kind", "wired", "buffer"});
        const std::string name = claimName(item["line"]);
        const TomlValue from = item["from"];
        Path path(departure(from));
        const auto lay = item.itemsOrNone("lay");
        for (const TomlValue& piece : lay)
            layPiece(piece, path);
        EndMaker maker{EndMaker::Kind::Line, name};
        std::tie(maker.anchor, maker.anchorPose) = anchorOf(from, name);
        if (const auto to = item.find("to")) {
            const Pose start = path.end();
            // Only a line that the check of its curves would refuse anyway.
            if (path.join(arrival(*to)).tightestRadius() < kTightestRadius)
                checkJoin(name, from, lay.empty(), start, *to);
            std::tie(maker.anchor, maker.anchorPose) = anchorOf(*to, name);
        }
        ends_[name] = path.end();
        makers_[name] = maker;
        const auto kind = item.find("kind");
        layout_.segments.push_back(
            {"rail_" + name, name, item.place(),
             static_cast<Segment::Kind>(kind ? kind->choice({"plain", "bridge", "tunnel"}) : 0),
             item.booleanOr("wired", false), item.booleanOr("buffer", false), path});
    }

    /// In the order that the game needs: it pairs the four branches of double points by their numbers.
    static std::vector<Branch> layBranches(const TomlValue& item, Pose toe)
    {
        enum Kind { Left, Right, ThreeWay, Double, Cross };
        const auto kind = item["kind"].choice({"left", "right", "three-way", "double", "cross"});
        const float length = item.numberOr("length", kPointsLength, 1, 100);
        const float spread = item.numberOr("spread", kTrackSpacing, 4, 50);
        const float turn = item.numberOr("turn", kind == Cross ? 90 : 0, -150, 150);

        const auto diverging = [&](float hand) {
            return Path(toe).join(toe.moved(length, hand * spread).turned(hand * turn));
        };
        const Branch straight{"straight", Path(toe).straight(length)};
        const Pose beside = toe.moved(0, spread);
        switch (kind) {
        case Left:
            return {straight, {"left", diverging(1)}};
        case Right:
            return {straight, {"right", diverging(-1)}};
        case ThreeWay:
            return {straight, {"left", diverging(1)}, {"right", diverging(-1)}};
        case Double:
            return {straight,
                    {"straight2", Path(beside).straight(length), "toe2"},
                    {"", Path(toe).join(beside.moved(length)), "toe", "straight2"},
                    {"", Path(beside).join(toe.moved(length)), "toe2", "straight"}};
        default:
            const Pose across = toe.moved(length / 2).turned(turn).moved(-length / 2);
            return {straight, {"straight2", Path(across).straight(length), "toe2"}};
        }
    }

    static std::vector<Branch>::iterator findBranch(std::vector<Branch>& branches, const TomlValue& name)
    {
        const auto found = std::ranges::find(branches, name.text(), &Branch::name);
        if (found == branches.end() || found->name.empty())
            name.fail(fmt::format("these points have no branch '{}'", name.text()));
        return found;
    }

    /// `wired` is true, false or a list of branches.
    static bool isWired(const TomlValue& item, std::vector<Branch>& branches, const Branch& branch)
    {
        const auto wired = item.find("wired");
        if (!wired || !wired->isArray())
            return item.booleanOr("wired", false);
        bool listed = false;
        for (const TomlValue& name : wired->items())
            listed |= &*findBranch(branches, name) == &branch;
        return listed;
    }

    void readPoints(const TomlValue& item)
    {
        item.allowKeys({"points", "kind", "from", "length", "spread", "turn", "set", "wired"});
        const std::string name = claimName(item["points"]);
        const Pose toe = departure(item["from"]);
        std::vector<Branch> branches = layBranches(item, toe);
        const bool fixed = item["kind"].text() == "cross";
        if (const auto set = item.find("set")) {
            if (fixed || branches.size() == 4)
                set->fail("only left, right and three-way points can be set beforehand");
            std::rotate(branches.begin(), findBranch(branches, *set), branches.end());
        }

        layout_.points.push_back({name, toe, fixed});
        const auto [anchor, anchorPose] = anchorOf(item["from"], name);
        const EndMaker maker{
            EndMaker::Kind::Points, name, anchor, anchorPose, toe, item.numberOr("length", kPointsLength),
            !item["from"].isText()};
        for (const Branch& branch : branches)
            for (const std::string& end : {branch.toe, branch.name})
                makers_[name + '.' + end] = maker;
        ends_[name + ".toe"] = toe.reversed();
        int number = 0;
        for (const Branch& branch : branches) {
            if (!branch.name.empty())
                ends_[name + '.' + branch.name] = branch.path.end();
            if (branch.name == "straight2")
                ends_[name + ".toe2"] = branch.path.start().reversed();
            layout_.segments.push_back({fmt::format("vyh{}{}_pth{}", fixed ? "X" : "", name, ++number),
                                        name,
                                        item.place(),
                                        Segment::Kind::Branch,
                                        isWired(item, branches, branch),
                                        false,
                                        branch.path,
                                        {},
                                        {branch.toe, branch.farEnd}});
        }
    }

    /// Two portals at one place would have their tracks foul each other wherever they lead.
    void refuseAtAnotherPortal(const TomlValue& item, const std::string& name, Pose mouth) const
    {
        for (const Segment& other : layout_.segments)
            if (other.kind == Segment::Kind::Portal &&
                planDistance(other.path.start().position, mouth.position) < kVehicleWidth)
                item["at"].fail(fmt::format("'{}' has its mouth at {}, where '{}' has its own: each portal "
                                            "needs a place of its own",
                                            name, describe(mouth.position), other.owner));
    }

    bool isPortalFacingOut(const std::string& anchor) const
    {
        const auto portal = makers_.find(anchor);
        return portal != makers_.end() && portal->second.kind == EndMaker::Kind::Portal &&
               facesOutOfTheBoard(portal->second.anchorPose);
    }

    /// The rule, and how the portal keeps it.
    static std::string portalRule(const std::string& portal, Pose mouth)
    {
        return fmt::format(
            "a portal's 'at' faces into the board, the way its trains come out, and '{}' faces "
            "{:.0f}°{}",
            portal, headingOf(mouth.forward), facesOutOfTheBoard(mouth) ? ", out of it" : "");
    }

    /// What an end laid from the value moves with: the anchor of the end that it names, or else the piece
    /// itself, set down by the pose.
    std::pair<std::string, Pose> anchorOf(const TomlValue& value, const std::string& piece) const
    {
        if (!value.isText())
            return {piece, readPose(value)};
        const EndMaker& maker = makers_.at(value.text());
        return {maker.anchor, maker.anchorPose};
    }

    /// What to turn, and which way, for a named end that faces away from the place that a line joins it to.
    std::string cure(const std::string& endName, Pose outwards, Vec3 towards) const
    {
        const float wanted = headingOf(towards - outwards.position);
        const float heading = headingOf(outwards.forward);
        const EndMaker& maker = makers_.at(endName);
        if (maker.kind != EndMaker::Kind::Portal && isPortalFacingOut(maker.anchor))
            return fmt::format("it is laid on from '{0}', and {1}; it must face about {2:.0f}°", maker.anchor,
                               portalRule(maker.anchor, maker.anchorPose),
                               headingOf(-maker.anchorPose.forward));
        switch (maker.kind) {
        case EndMaker::Kind::Portal:
            return fmt::format("{}; it must face about {:.0f}°", portalRule(maker.name, maker.anchorPose),
                               wanted);
        case EndMaker::Kind::Points: {
            // Points set down by a pose are most likely turned the wrong way round their toe. Those laid from
            // an end were laid from the wrong one: their straight branch should end where their toe is.
            const bool isToe = endName.substr(maker.name.size() + 1).starts_with("toe");
            const Pose toe = isToe || maker.setDown ? maker.toe : maker.toe.moved(maker.length);
            return fmt::format(
                "points are laid from their toe, facing their branches, and '{}' faces {:.0f}°; "
                "for points that face the other way, set down their toe: from = [{:.0f}, {:.0f}, "
                "{:.0f}]",
                maker.name, headingOf(maker.toe.forward), toe.position.x, toe.position.z,
                headingOf(-maker.toe.forward));
        }
        case EndMaker::Kind::Line:
            break;
        }
        return fmt::format("'{}' ends facing {:.0f}°; it must end facing about {:.0f}°", maker.name, heading,
                           wanted);
    }

    /// The anchor of one end of a joined line that is turned a little off the straight way between its two
    /// ends: with it turned by the answer, in degrees, the line would run straight.
    static std::optional<float> straighteningTurn(const Pose& moving, const Pose& fixed, Vec3 pivot,
                                                  bool movingIsStart)
    {
        constexpr float kLargestTurn = 30;
        constexpr float kStep = 0.01f;
        constexpr float kStraight = 0.2f;
        std::optional<float> best;
        float bestError = kStraight;
        for (float degrees = -kLargestTurn; degrees <= kLargestTurn; degrees += kStep) {
            const Pose turned = turnedAbout(moving, pivot, degrees);
            const Vec3 way =
                movingIsStart ? fixed.position - turned.position : turned.position - fixed.position;
            const float error =
                std::max(degreesBetween(turned.forward, way), degreesBetween(fixed.forward, way));
            if (error < bestError) {
                bestError = error;
                best = degrees;
            }
        }
        return best;
    }

    /// A smooth curve cannot turn back, nor join two ends at one place, and one that bends too tightly on
    /// an almost straight way has an end turned a little off: say which end is wrong, rather than only how
    /// tight the curve would be.
    void checkJoin(std::string_view line, const TomlValue& from, bool setsOffFromIt, Pose start,
                   const TomlValue& to) const
    {
        const Pose end = arrival(to);
        const float radius = Path(start).join(end).tightestRadius();
        if (radius >= kTightestRadius)
            return;
        const std::string target = to.isText() ? "'" + to.text() + "'" : "its 'to' pose";
        const Vec3 way = atHeight(end.position - start.position, 0);
        if (length(way) < kVehicleWidth)
            to.fail(fmt::format("'{}' would join its start at {} to {}, which lies at the same place", line,
                                describe(start.position), target));
        if (dot(way, end.forward) <= 0)
            to.fail(fmt::format("'{}' would have to turn back to reach {}, which faces away from it: {}",
                                line, target,
                                to.isText() ? cure(to.text(), end.reversed(), start.position)
                                            : fmt::format("it heads {:.0f}°, and must head about {:.0f}°",
                                                          headingOf(end.forward), headingOf(way))));
        if (dot(way, start.forward) <= 0 && setsOffFromIt)
            from.fail(fmt::format("'{}' would have to turn back to reach {}, for it sets off facing away: {}",
                                  line, target,
                                  from.isText() ? cure(from.text(), start, end.position)
                                                : fmt::format("its 'from' pose heads {:.0f}°, and must head "
                                                              "about {:.0f}°",
                                                              headingOf(start.forward), headingOf(way))));

        const auto [startAnchor, startPose] = anchorOf(from, std::string(line));
        const auto [endAnchor, endPose] = anchorOf(to, std::string(line));
        if (startAnchor == endAnchor)
            return;
        for (const bool startMoves : {true, false}) {
            const Pose& anchorPose = startMoves ? startPose : endPose;
            if (const auto turn = straighteningTurn(startMoves ? start : end, startMoves ? end : start,
                                                    anchorPose.position, startMoves))
                to.fail(
                    fmt::format("'{}' bends at a radius of {:.1f} m on its way to {}; the least is {} m. "
                                "'{}' is turned {:.1f}° off the way: it faces {:.1f}°, and facing {:.1f}° it "
                                "would lead '{}' straight",
                                line, radius, target, kTightestRadius, startMoves ? startAnchor : endAnchor,
                                std::abs(*turn), headingOf(anchorPose.forward),
                                headingOf(anchorPose.turned(*turn).forward), line));
        }
    }

    Layout& layout_;
    std::set<std::string> names_;
    std::map<std::string, Pose> ends_;
    std::map<std::string, EndMaker> makers_;
};

} // namespace

void readTrack(const TomlValue& list, Layout& layout)
{
    TrackReader reader(layout);
    for (const TomlValue& item : list.items())
        reader.read(item);
}

} // namespace ferrovane::packer
