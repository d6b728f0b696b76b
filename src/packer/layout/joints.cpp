/*
 * Finds which ends of track touch by comparing their positions, not from any stored links. The
 * searches rest on poseOf: endsMeeting compares the places it gives, endTowards looks among the
 * ends met for a certain segment, and signalAt uses that to match a signal to an end.
 */
#include "packer/layout/joints.h"

namespace ferrovane::packer {

namespace {

// Half of what the game tolerates.
constexpr float kSamePlace = 0.05f;

} // namespace

std::array<TrackEnd, 2> endsOf(std::size_t segment)
{
    return {{{segment, 0}, {segment, 1}}};
}

std::optional<Pose> poseOf(const Layout& layout, TrackEnd end)
{
    const Segment& segment = layout.segments[end.segment];
    if (end.end == 1)
        return segment.path.end();
    if (segment.kind == Segment::Kind::Portal)
        return std::nullopt;
    return segment.path.start().reversed();
}

std::vector<TrackEnd> endsMeeting(const Layout& layout, TrackEnd end)
{
    std::vector<TrackEnd> met;
    const auto here = poseOf(layout, end);
    for (std::size_t i = 0; here && i < layout.segments.size(); ++i) {
        // Also passes over the segment itself, so its own two ends never meet.
        if (layout.segments[i].owner == layout.segments[end.segment].owner)
            continue;
        for (const TrackEnd other : endsOf(i))
            if (const auto there = poseOf(layout, other);
                there && planDistance(here->position, there->position) < kSamePlace)
                met.push_back(other);
    }
    return met;
}

std::optional<TrackEnd> endTowards(const Layout& layout, std::size_t from, std::size_t to)
{
    // If both ends meet the other segment, end 0 is returned, and signalAt then finds the signal
    // there and not at end 1.
    for (const TrackEnd end : endsOf(from))
        for (const TrackEnd other : endsMeeting(layout, end))
            if (other.segment == to)
                return end;
    return std::nullopt;
}

const Signal* signalAt(const Layout& layout, TrackEnd end)
{
    for (const Signal& signal : layout.signals)
        if (signal.from == end.segment && endTowards(layout, signal.from, signal.to) == end)
            return &signal;
    return nullptr;
}

} // namespace ferrovane::packer
