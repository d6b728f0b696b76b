#pragma once

#include "packer/layout/layout.h"

#include <array>
#include <compare>

namespace ferrovane::packer {

/// One end of a segment: 0 is where its curve starts, 1 where it ends.
struct TrackEnd {
    std::size_t segment = 0;
    std::size_t end = 0;

    TrackEnd opposite() const { return {segment, 1 - end}; }
    friend auto operator<=>(const TrackEnd&, const TrackEnd&) = default;
};

std::array<TrackEnd, 2> endsOf(std::size_t segment);

/// Facing out of the segment. A portal's dead end lies hidden, and has none.
std::optional<Pose> poseOf(const Layout& layout, TrackEnd end);

/// The ends that the game links with this one: those at the same place, but for branches of the same points.
std::vector<TrackEnd> endsMeeting(const Layout& layout, TrackEnd end);

/// The end of `from` at which it meets `to`.
std::optional<TrackEnd> endTowards(const Layout& layout, std::size_t from, std::size_t to);

/// The signal that holds trains which leave by this end.
const Signal* signalAt(const Layout& layout, TrackEnd end);

} // namespace ferrovane::packer
