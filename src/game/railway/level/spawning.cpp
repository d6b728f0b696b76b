// How LevelRules decides, by the level's mode, when a train comes and when the round is over.

#include "game/railway/level/level_rules.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"

#include <algorithm>

namespace ferrovane {
namespace {

/// A train appears with its head in the middle of its entry.
constexpr float kSpawnFraction = 0.5f;

} // namespace

void LevelRules::updateSpawning()
{
    const auto now = static_cast<float>(elapsed());
    if (pauseBits != 0)
        spawnOffset += frameTime();

    switch (spawnMode) {
    case SpawnMode::FreeRun:
        if (hasRoomForTrain() && spawnedCount * kSecondsPerHour / params.hourTrainFreq + spawnOffset < now)
            spawnOnFreePair();
        break;
    case SpawnMode::TimeAttack:
        finished = finished || score >= params.passmark;
        spawnBySchedule(now);
        break;
    case SpawnMode::CheckPoint:
        finished = finished || countdownEnd - elapsed() <= 0;
        spawnBySchedule(now);
        break;
    case SpawnMode::NewFreeRun:
        if (RailNetwork::instance().activeTrainCount() == 0)
            spawnOnFreePair();
        break;
    }
}

bool LevelRules::hasRoomForTrain() const
{
    return RailNetwork::instance().trainCount() < params.concurrentTrains;
}

void LevelRules::spawnBySchedule(float now)
{
    if (finished || !hasRoomForTrain())
        return;
    if (const auto due = schedule_.pop(static_cast<float>(now - spawnOffset)))
        spawnFromPair(*due->pair, *due->train);
}

void LevelRules::spawnOnFreePair()
{
    if (const IoPair* pair = choosePair())
        spawnWithRandomTrain(*pair);
}

// A level lists its easy pairs first. The search starts among more of them as the score grows, and among
// all from half the passmark on.
const IoPair* LevelRules::choosePair() const
{
    const std::int64_t count = std::ssize(ioPairs);
    const std::int64_t earned = count * std::max(score, 0) * 2 / params.passmark;
    const std::int64_t range = std::min(std::max<std::int64_t>(earned, params.minSpawnRange), count);
    const std::int64_t start = range == 0 ? 0 : random15::rand() % range;
    for (std::int64_t i = 0; i < count; ++i)
        if (const IoPair& pair = ioPairs[(start + i) % count]; pair.isEntryFree())
            return &pair;
    return nullptr;
}

void LevelRules::spawnWithRandomTrain(const IoPair& pair)
{
    if (const PredefTrain* train = findAllowedTrain(predefTrains, random15::rand(), pair))
        spawnFromPair(pair, *train);
}

void LevelRules::spawnFromPair(const IoPair& pair, const PredefTrain& train)
{
    RailNetwork::instance().spawnTrain(pair.entry->name(), train.composition, pair.entry->neighbour()->name(),
                                       kSpawnFraction, pair.exit->name() + " " + pair.options);
    ++spawnedCount;
}

} // namespace ferrovane
