/*
 * Plans departures with a seeded random generator and hands them out one by one as spawn time
 * reaches them. pop calls build whenever the list is empty, and takes from the back, where the
 * earliest entry stands. updateExitBlink reads the same list, with the spawn time of the last pop,
 * to find the portals where a train is about to appear.
 */
#include "game/railway/level/spawn_schedule.h"

#include "game/core/log.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/trains/train.h"

#include <algorithm>
#include <utility>

namespace ferrovane {
namespace {

/// It is planned 90 minutes at a time.
constexpr float kPlannedSeconds = 5400;
constexpr float kWarningSeconds = 15;
constexpr int kMostWarnings = 12;

} // namespace

std::optional<ScheduleEntry> SpawnSchedule::pop(float spawnTime)
{
    now_ = spawnTime;
    if (entries_.empty())
        build();

    // Goes from the earliest entry to later ones and stops at the first that is not yet due. An
    // entry with a blocked portal stays for a later pop, so a due train behind it can overtake.
    for (auto entry = entries_.end(); entry != entries_.begin() && (--entry)->time <= spawnTime;) {
        if (entry->pair->isEntryFree()) {
            // Copied first, because erase invalidates the iterator.
            const ScheduleEntry due = *entry;
            entries_.erase(entry);
            return due;
        }
    }
    return std::nullopt;
}

void SpawnSchedule::build()
{
    const auto& pairs = rules_->ioPairs;
    const auto& trains = rules_->predefTrains;
    if (pairs.empty() || trains.empty())
        return;

    // At 60 trains an hour the step is 60 seconds, and the loop plans 91 departures, at offsets 0
    // to 5400.
    const auto step = static_cast<float>(kSecondsPerHour / rules_->params.hourTrainFreq);
    const auto base = static_cast<float>(rules_->elapsed());
    for (float offset = 0; offset <= kPlannedSeconds; offset += step) {
        const IoPair& pair = pairs[randomBelow(pairs.size())];
        const PredefTrain* train = findAllowedTrain(trains, randomBelow(trains.size()), pair);
        if (!train) {
            if (!std::exchange(mismatchReported_, true))
                logMessage(LogKind::DataError, "Could not find a compatible train for the IO pair!");
            return;
        }
        entries_.push_back({base + offset, &pair, train});
    }
    std::ranges::reverse(entries_);
}

std::size_t SpawnSchedule::randomBelow(std::size_t limit)
{
    // A limit of 0 or 1 draws no number and so does not advance the random sequence.
    return limit > 1 ? random_.mtNext() % limit : 0;
}

void SpawnSchedule::updateExitBlink() const
{
    // With room for 3 more trains only the 3 earliest entries can cause a warning. A negative room
    // is clamped to 0.
    const int room = rules_->params.concurrentTrains - RailNetwork::instance().activeTrainCount();
    const auto first = entries_.rbegin();
    const auto limit =
        first + std::min<std::ptrdiff_t>(std::clamp(room, 0, kMostWarnings), std::ssize(entries_));
    const auto last = std::find_if_not(
        first, limit, [this](const auto& entry) { return entry.time < now_ + kWarningSeconds; });

    for (const IoRecord& exit : rules_->ioDefinitions.exits()) {
        const Train* occupant = exit.segment->occupant();
        const auto entersHere = [&exit](const ScheduleEntry& entry) {
            return entry.pair->entry == exit.segment;
        };
        if (Icon* icon = IconManager::instance().find(iconKeyOf(&exit)))
            icon->blink = (occupant && !occupant->hasLeftStart()) || std::any_of(first, last, entersHere);
    }
}

} // namespace ferrovane
