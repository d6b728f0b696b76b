/*
 * Answers what spawning needs to know about a level's definitions: which roles a segment has,
 * whether an entry is clear, and which train may run on a pair. Roles are bits kept beside the
 * list of exits, so one segment can be entry and exit at once. findAllowedTrain puts each
 * candidate through isPairAllowed, which looks up the leading wagon only if the train's own pairs
 * let the pair through.
 */
#include "game/railway/level/level_definitions.h"

#include "base/text.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/trains/wagon_def.h"

#include <algorithm>

namespace ferrovane {
namespace {

// An empty composition or a leader without a definition counts as not electric, so such a train
// needs no wires.
bool hasElectricLeader(const PredefTrain& train)
{
    std::size_t position = 0;
    const std::string_view leader = nextToken(" \t", train.composition, position);
    const WagonDef* definition = leader.empty() ? nullptr : WagonDefRegistry::instance().get(leader);
    return definition && definition->electric;
}

} // namespace

void IoDefinitions::addEntry(RailSegment& segment)
{
    roles_[&segment] |= kEntry;
}

void IoDefinitions::addExit(RailSegment& segment, Colour32 colour)
{
    roles_[&segment] |= kExit;
    exits_.push_back({&segment, colour});
}

Colour32 IoDefinitions::exitColour(const RailSegment* segment) const
{
    const auto found = std::ranges::find(exits_, segment, &IoRecord::segment);
    return found != exits_.end() ? found->colour : kDefaultMarkerColour;
}

unsigned IoDefinitions::rolesOf(const RailSegment* segment) const
{
    const auto found = roles_.find(segment);
    return found != roles_.end() ? found->second : 0;
}

bool IoPair::isEntryFree() const
{
    // The neighbour is used unchecked, because the definition reader admits only joined segments
    // to a pair.
    return !entry->isOccupied() && !entry->neighbour()->isOccupied();
}

bool isPairAllowed(const PredefTrain& train, const IoPair& pair)
{
    if (!train.pairs.empty() && !train.pairs.contains(&pair))
        return false;
    return !hasElectricLeader(train) || (pair.entry->isElectrified() && pair.exit->isElectrified());
}

const PredefTrain* findAllowedTrain(const std::vector<PredefTrain>& trains, std::size_t start,
                                    const IoPair& pair)
{
    // With 3 trains and a start of 7 the order is 1, 2, 0. An empty list never reaches the
    // division.
    for (std::size_t i = 0; i < trains.size(); ++i)
        if (const PredefTrain& train = trains[(start + i) % trains.size()]; isPairAllowed(train, pair))
            return &train;
    return nullptr;
}

void TargetRegistry::add(std::string_view name, Target& target)
{
    byName_.emplace(name, &target);
    list_.push_back(&target);
}

} // namespace ferrovane
