#include "packer/layout/read_track.h"

#include "packer/layout/read_values.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <set>

namespace ferrovane::packer {

namespace {

constexpr float kPortalApproach = 16;
constexpr float kPortalLength = 140;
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
        ends_[name] = path.end();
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
        path.curve(piece[hand].number(1, 360) * (left ? 1.0f : -1.0f), piece["radius"].number(1, kFarthest));
    }

    void readLine(const TomlValue& item)
    {
        item.allowKeys({"line", "from", "lay", "to", "kind", "wired", "buffer"});
        const std::string name = claimName(item["line"]);
        Path path(departure(item["from"]));
        for (const TomlValue& piece : item.itemsOrNone("lay"))
            layPiece(piece, path);
        if (const auto to = item.find("to"))
            path.join(arrival(*to));
        ends_[name] = path.end();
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

    Layout& layout_;
    std::set<std::string> names_;
    std::map<std::string, Pose> ends_;
};

} // namespace

void readTrack(const TomlValue& list, Layout& layout)
{
    TrackReader reader(layout);
    for (const TomlValue& item : list.items())
        reader.read(item);
}

} // namespace ferrovane::packer
