#pragma once

#include "game/core/frame_clock.h"
#include "game/railway/level/level_definitions.h"
#include "game/railway/level/spawn_mode.h"
#include "game/railway/level/spawn_schedule.h"

#include <deque>

namespace ferrovane {

class LevelHud;

/// What an event is worth.
struct ScoreEvent {
    int points = 0;
    int seconds = 0;
};

/// The running level: its definitions, its accounts, and the clock by which the whole railway goes.
class LevelRules final : public FrameClock {
public:
    // Who holds spawning back: the bits of pauseBits.
    static constexpr unsigned kTutorialPause = 1;
    static constexpr unsigned kGameScreenPause = 2;

    // What addTimeBonus takes in place of a number of seconds.
    static constexpr int kExitBonus = -1;
    static constexpr int kTargetBonus = -2;

    static LevelRules& instance();

    /// Forgets the level. The clock's total, startTime and wagonset stay.
    void reset();
    void update();

    /// Seconds since the level started; 0 while none runs.
    double elapsed() const { return running ? totalTime() - startTime : 0; }
    void setSpawnPause(unsigned bits, bool on) { pauseBits = on ? pauseBits | bits : pauseBits & ~bits; }
    void markPlayerAction() { lastActionTime = static_cast<float>(elapsed()); }

    // Each change of an account is one popup on the HUD.
    void addPoints(int points);
    void addSeconds(int seconds);
    /// The points, then the seconds.
    void book(ScoreEvent event);
    /// Answers the seconds that it added.
    int addTimeBonus(int seconds);

    IoDefinitions ioDefinitions;
    TargetRegistry targets;
    /// A deque, because the trains point at its elements.
    std::deque<IoPair> ioPairs;
    std::vector<PredefTrain> predefTrains;
    LevelParams params;
    /// The code of the train set, such as "us".
    std::string wagonset;
    SpawnMode spawnMode = SpawnMode::FreeRun;
    /// Null in the intro scene.
    LevelHud* hud = nullptr;

    bool running = false;
    /// The round is over. It stays so until the next reset.
    bool finished = false;
    int score = 0;
    int spawnedCount = 0;
    unsigned pauseBits = 0;
    /// The clock's total when the level started.
    double startTime = 0;
    /// The seconds by which spawning lags behind the level's time.
    double spawnOffset = 0;
    // These two are moments of elapsed time, not spans.
    double countdownEnd = 0;
    float lastActionTime = 0;

private:
    LevelRules() { reset(); }

    int exitBonus() const;
    void applyIdleRule();

    void updateSpawning();
    bool hasRoomForTrain() const;
    void spawnBySchedule(float now);
    void spawnOnFreePair();
    const IoPair* choosePair() const;
    void spawnWithRandomTrain(const IoPair& pair);
    void spawnFromPair(const IoPair& pair, const PredefTrain& train);

    SpawnSchedule schedule_{*this};
};

} // namespace ferrovane
