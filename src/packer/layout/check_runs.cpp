#include "packer/layout/check_runs.h"

#include "packer/layout/joints.h"

#include <fmt/core.h>
#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace ferrovane::packer {

namespace {

using Run = TrackDefinition::Run;
using Train = TrackDefinition::Train;

/// The game keeps 5 m clear at either end of a train.
float withMargins(const Train& train)
{
    return train.length + 10;
}

bool mayMake(const Layout& layout, const Train& train, const Run& run, std::size_t runIndex)
{
    return (train.runs.empty() || std::ranges::count(train.runs, runIndex) > 0) &&
           (!train.electric || (layout.segments[run.entry].wired && layout.segments[run.exit].wired));
}

/// A train on a segment, and the end that it is moving towards.
struct Movement {
    TrackEnd towards;
    bool backwards = false;

    friend auto operator<=>(const Movement&, const Movement&) = default;
};

bool isLine(const Segment& segment)
{
    return segment.kind != Segment::Kind::Branch && segment.kind != Segment::Kind::Portal;
}

/// Whether the train can stand clear of all points before it comes to this end, so that they can be thrown
/// behind it.
bool hasRoomToReverse(const Layout& layout, const Train& train, TrackEnd towards)
{
    float room = 0;
    std::vector<TrackEnd> behind{towards};
    while (room < withMargins(train) && !behind.empty() && isLine(layout.segments[behind[0].segment])) {
        room += layout.segments[behind[0].segment].length();
        behind = endsMeeting(layout, behind[0].opposite());
    }
    return room >= withMargins(train);
}

/// All that the train can do from its entry. Reversing does not turn it round, and a biohazard train is not
/// to reverse at all.
std::set<Movement> reach(const Layout& layout, const Train& train, std::size_t entry)
{
    std::set<Movement> reached;
    std::vector<Movement> open{{{entry, 1}}};
    while (!open.empty()) {
        const Movement now = open.back();
        open.pop_back();
        if ((train.electric && !layout.segments[now.towards.segment].wired) || !reached.insert(now).second)
            continue;
        for (const TrackEnd ahead : endsMeeting(layout, now.towards))
            open.push_back({ahead.opposite(), now.backwards});
        if (!train.biohazard && hasRoomToReverse(layout, train, now.towards))
            open.push_back({now.towards.opposite(), !now.backwards});
    }
    return reached;
}

void checkStop(const Layout& layout, const TrackDefinition::Station& station, const Train& train,
               const Run& run)
{
    bool canStop = false;
    for (const auto& [towards, backwards] : reach(layout, train, run.entry)) {
        const Segment& segment = layout.segments[towards.segment];
        if (std::ranges::count(station.segments, towards.segment) == 0)
            continue;
        if (segment.length() < withMargins(train))
            throw PackError(run.place, fmt::format("the platform '{}' is too short: a train needs {:.0f} m",
                                                   segment.owner, withMargins(train)));
        canStop |= signalAt(layout, towards) || endsMeeting(layout, towards).empty();
    }
    if (!canStop)
        throw PackError(run.place, fmt::format("a train reaches no platform of '{}' that ends at a signal",
                                               station.name));
}

void checkTrainOnRun(const Layout& layout, const TrackDefinition& definition, const Train& train,
                     const Run& run)
{
    // A train appears at the middle of its entry, and must have vanished before it is taken off at its exit.
    for (const std::size_t portal : {run.entry, run.exit})
        if (const Segment& segment = layout.segments[portal]; segment.length() <= 2 * withMargins(train))
            throw PackError(
                run.place,
                fmt::format(
                    "'{}' is too short for its trains: it needs over {:.0f} m for '{}' of line {}, and "
                    "is {:.0f} m long: the 'length' of the portal '{}' ({}) sets it, {:g} when it is "
                    "left out; '{}' is {:.1f} m long, and its longest vehicle, '{}', {:.1f} m, of {} and {} "
                    "in {}",
                    segment.name, 2 * withMargins(train), train.composition, train.place.line,
                    segment.length(), segment.owner, segment.place.text(), kPortalLength, train.composition,
                    train.length, train.longest.name(),
                    (train.longest.definition.d1 + train.longest.definition.d3) / kCentimetresPerMetre,
                    train.longest.given("d1"), train.longest.given("d3"), train.longest.file.string()));
    if (!reach(layout, train, run.entry).contains({{run.exit, 0}}))
        throw PackError(run.place, fmt::format("{} cannot reach '{}' head first",
                                               train.electric ? "an electric train" : "a train",
                                               layout.segments[run.exit].name));
    if (train.biohazard) {
        // It must not stop, and its exit would refuse it until it had called at them.
        if (!run.stops.empty())
            throw PackError(
                train.place,
                fmt::format("'{}' carries dangerous goods, which call at no station, and may make "
                            "the run of line {}, which calls at '{}': list only runs without "
                            "stations before its '|'",
                            train.composition, run.place.line, run.stops.front()));
        return;
    }
    for (const std::string& stop : run.stops)
        checkStop(layout, *definition.stationNamed(stop), train, run);
}

void checkNames(const Layout& layout, const TrackDefinition& definition, const Run& run)
{
    if (const auto* gate = definition.gateAt(run.entry); !gate || !gate->entry)
        throw PackError(run.place, fmt::format("'{}' is no entry", layout.segments[run.entry].name));
    if (const auto* gate = definition.gateAt(run.exit); !gate || !gate->exit)
        throw PackError(run.place, fmt::format("'{}' is no exit", layout.segments[run.exit].name));
    for (const std::string& stop : run.stops)
        if (!definition.stationNamed(stop))
            throw PackError(run.place, fmt::format("there is no station '{}'", stop));
}

/// Of a run that no train may make: which train would make it but for wires, or why none is meant to.
std::string whyNoTrain(const Layout& layout, const TrackDefinition& definition, std::size_t runIndex)
{
    constexpr std::string_view kNoTrain = "no train may make this run";
    if (definition.trains.empty())
        return fmt::format("{}: [predef_trains] lists none", kNoTrain);
    const Run& run = definition.runs[runIndex];
    for (const Train& train : definition.trains) {
        if (!train.runs.empty() && std::ranges::count(train.runs, runIndex) == 0)
            continue;
        // Only the wires at its ends keep a train off a run that it is meant for.
        std::vector<std::string> bare;
        for (const std::size_t portal : {run.entry, run.exit})
            if (const Segment& segment = layout.segments[portal];
                !segment.wired && (bare.empty() || run.entry != run.exit))
                bare.push_back(fmt::format("'{}'", segment.owner));
        return fmt::format(
            "{}: '{}' of line {} is electric, and {} {} no wires; give {} wired = true in the layout",
            kNoTrain, train.composition, train.place.line, fmt::join(bare, " and "),
            bare.size() > 1 ? "have" : "has", bare.size() > 1 ? "them" : "it");
    }
    return fmt::format("{}: no line of [predef_trains] lists its number, {}, and each of them lists others",
                       kNoTrain, runIndex);
}

} // namespace

void checkRuns(const Layout& layout, const TrackDefinition& definition)
{
    for (std::size_t i = 0; i < definition.runs.size(); ++i) {
        const Run& run = definition.runs[i];
        checkNames(layout, definition, run);
        bool hasTrain = false;
        for (const Train& train : definition.trains) {
            if (!mayMake(layout, train, run, i))
                continue;
            hasTrain = true;
            checkTrainOnRun(layout, definition, train, run);
        }
        if (!hasTrain)
            throw PackError(run.place, whyNoTrain(layout, definition, i));
    }
}

} // namespace ferrovane::packer
