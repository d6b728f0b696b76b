/*
 * Measures a track curve once, answers where its ends meet other segments, and chooses the ridge
 * that shows its state. setCurve caches the length and both end points, and the end tests and
 * distance conversions rely on that cache, so they hold only after it has run. Junctions are added
 * from outside, and their order counts, because the searches return the first match. The setters
 * for occupant, highlight and route store their value and leave the choice of colour to
 * refreshOverlay.
 */
#include "game/railway/track/rail_segment.h"

#include "game/core/handles.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/rail_network.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr Colour32 kFreeBranchColour{85, 170, 51};
constexpr Colour32 kOccupiedBranchColour{255, 85, 51};
constexpr Colour32 kRouteColour{255, 255, 136};
constexpr Colour32 kBarredRouteColour{200, 30, 40};

/// 100 km. Farther out, a float no longer tells one centimetre from the next.
constexpr float kWorldReach = 1e7f;
/// Junctions more than a metre apart lie at different ends.
constexpr float kGapDistanceSq = 100 * 100;

// Compares squares to spare a root. A NaN coordinate fails the comparison and so counts as
// outside.
bool isWithinWorld(Vec3 point)
{
    return lengthSquared(point) <= kWorldReach * kWorldReach;
}

template <typename Test>
Junction* findJunction(const std::vector<Junction*>& junctions, Test test)
{
    const auto found = std::ranges::find_if(junctions, test);
    return found != junctions.end() ? *found : nullptr;
}

} // namespace

ObjectLayer RailSegment::layer() const
{
    return layerOf(*this);
}

void RailSegment::setCurve(Animation* curve)
{
    curve_ = curve;
    // A null or empty curve leaves the end points as they were; the zero length is what makes
    // hasUsableCurve refuse the segment.
    length_ = curve ? curve->length() : 0;
    if (curve && length_ > 0) {
        startPoint_ = curve->pointAt(0).xyz();
        endPoint_ = curve->pointAt(length_).xyz();
    }
}

bool RailSegment::hasUsableCurve() const
{
    return length_ > 0 && length_ <= kWorldReach && isWithinWorld(startPoint_) && isWithinWorld(endPoint_);
}

bool RailSegment::isAtCurveEnd(const Junction& junction) const
{
    // Only the end point is tested, so a junction anywhere else is treated as lying at the start.
    return isSamePlace(endPoint_, junction.point().xyz());
}

float RailSegment::curveDistanceTowards(const Junction& ahead, float distance) const
{
    // On a curve of 1000, a distance of 300 stays 300 towards the junction at the curve's end, and
    // becomes 700 towards the one at its start.
    return isAtCurveEnd(ahead) ? distance : length_ - distance;
}

Junction* RailSegment::junctionTo(const RailSegment& other) const
{
    return findJunction(junctions_, [&](const Junction* j) { return &j->otherSegment(*this) == &other; });
}

Junction* RailSegment::firstForeignJunction() const
{
    return findJunction(junctions_, [](const Junction* j) { return !j->isDeadEnd(); });
}

RailSegment* RailSegment::neighbour() const
{
    const Junction* junction = firstForeignJunction();
    return junction ? &junction->otherSegment(*this) : nullptr;
}

bool RailSegment::hasGap() const
{
    const auto lieApart = [](const Junction* a, const Junction* b) {
        return distanceSquared(a->point().xyz(), b->point().xyz()) > kGapDistanceSq;
    };
    // Comparing neighbours in the list is enough: if both ends have junctions, the list changes
    // ends somewhere. With no junction or just one the answer is false.
    return std::ranges::adjacent_find(junctions_, lieApart) != junctions_.end();
}

bool RailSegment::touches(const RailSegment& other) const
{
    // Linking meets each touching pair from both sides, and the junctionTo test keeps the second
    // meeting from making a second junction.
    if (&other == this || junctionTo(other) || sameSwitch(other))
        return false;
    // Ends exactly 10 cm apart touch, though a junction does not take them for the same place.
    for (const Vec3 mine : {startPoint_, endPoint_})
        for (const Vec3 theirs : {other.startPoint_, other.endPoint_})
            if (distanceSquared(mine, theirs) <= kSamePlaceDistanceSq)
                return true;
    return false;
}

void RailSegment::attachSemaphore(const Junction& place, Semaphore& semaphore)
{
    // Where the segment meets points, one end has a junction for each branch, so the search must
    // not stop at the first match.
    for (Junction* junction : junctions_)
        if (junction->isWithin(place, kSamePlaceDistanceSq))
            junction->setSemaphore(&semaphore);
}

std::string RailSegment::switchWildcard() const
{
    constexpr std::string_view kBranchMarker = "_pth";
    const std::size_t marker = name_.find(kBranchMarker);
    if (!name_.starts_with("vyh") || marker == std::string::npos)
        return {};
    // Replaces the one character after the marker: in "vyh3_pth1" the marker is at 4, so position
    // 8 becomes the star. A name that ends with the marker gets the star appended, and
    // "vyh3_pth12" gives "vyh3_pth*2", a different switch.
    return std::string(name_).replace(marker + kBranchMarker.size(), 1, "*");
}

bool RailSegment::sameSwitch(const RailSegment& other) const
{
    // The null test matters: two plain segments both have no owner, and without it touches would
    // refuse to join them.
    return ownerSwitch_ && ownerSwitch_ == other.ownerSwitch_;
}

void RailSegment::setJunctionsEnabled(bool enabled)
{
    for (Junction* junction : junctions_) {
        // Closing needs no condition, but opening depends on the far side too. A junction that
        // fails the test keeps its present state.
        if (!enabled)
            junction->setEnabled(false);
        else if (junction->nextJunction(*this) && junction->otherSegment(*this).isPathOn())
            junction->setEnabled(true);
    }
}

void RailSegment::setOccupant(const Train* train)
{
    occupant_ = train;
    // The occupant only affects the colour of a selected branch, so otherwise there is nothing to
    // redraw.
    if (highlighted_)
        refreshOverlay();
}

void RailSegment::setHighlight(bool on)
{
    highlighted_ = on;
    refreshOverlay();
}

void RailSegment::setRouteHighlight(bool on)
{
    routeHighlighted_ = on;
    // Stored afresh so that a stretch from an earlier call does not linger.
    routePart_ = wholeCurve();
    refreshOverlay();
}

void RailSegment::setRouteHighlight(CurveSpan part)
{
    routeHighlighted_ = true;
    // On a length of 1000, a stretch from -50 to 1200 becomes 0 to 1000 and then equals
    // wholeCurve.
    routePart_ = {std::clamp(part.from, 0.0f, length_), std::clamp(part.to, 0.0f, length_)};
    refreshOverlay();
}

void RailSegment::setBarsRoute(bool on)
{
    barsRoute_ = on;
    refreshOverlay();
}

// A selected branch keeps its own colour on a route: the player must see whether it can be thrown.
void RailSegment::refreshOverlay()
{
    // The first flag that is set wins. The others stay stored, so clearing a selection brings a
    // route colour back.
    const float alpha = RailNetwork::instance().trackAlpha();
    if (highlighted_)
        overlay_.show(*this, wholeCurve(), occupant_ ? kOccupiedBranchColour : kFreeBranchColour, alpha);
    else if (routeHighlighted_)
        overlay_.show(*this, routePart_, kRouteColour, alpha);
    else if (barsRoute_)
        overlay_.show(*this, wholeCurve(), kBarredRouteColour, alpha);
    else
        overlay_.hide();
}

} // namespace ferrovane
