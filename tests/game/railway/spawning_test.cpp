/*
 * Checks when, where and with which trains the game modes send traffic into a level. Most tests
 * load three parallel lines; where the schedule matters, watchArrivals() turns it into a list that
 * can be compared. Time adds up within a test, so each watch carries on from the second at which
 * the one before it stopped. The last tests cover refused trains and the menu request after a long
 * time without a click.
 */
#include "game/railway/icon_manager.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/trains/wagon.h"
#include "game/railway/yards.h"

#include <random>

namespace ferrovane::test {
namespace {

/// Three lines side by side, which a train crosses in about half a minute. Only the last has wires.
void loadThreeLines(Layout& yard, SpawnMode mode, const std::string& params,
                    const std::string& trains = "local\nshunter\n")
{
    std::string portals = "[io_defs]\n";
    std::string pairs = "[io_pairs]\n";
    for (const std::string line : {"1", "2", "3"}) {
        const float z = 10 * std::stof(line);
        const std::string in = "railIn" + line;
        const std::string out = "railOut" + line;
        yard.addRail(in, {0, z}, {100, z}).setElectrified(line == "3");
        yard.addRail("rail" + line, {100, z}, {200, z}).setElectrified(line == "3");
        yard.addRail(out, {200, z}, {300, z}).setElectrified(line == "3");
        portals += in + " io\n" + out + " o\n";
        pairs += in + " " + out + "\n";
    }
    // The params text is pasted straight before the [io_defs] header, so each of its lines has to
    // end in a newline.
    yard.load("[params]\n" + params + portals + pairs + "[predef_trains]\n" + trains, mode);
}

struct Arrival {
    long second;
    std::string entry;
    std::string leader;
    std::size_t wagons;

    bool operator==(const Arrival&) const = default;
};

std::vector<Arrival> watchArrivals(Layout& yard, Seconds time)
{
    std::vector<Arrival> arrivals;
    int seen = yard.rules.spawnedCount;
    const auto note = [&] {
        // std::exchange stores the new count and returns the old one, so the condition holds just
        // when the counter has changed. One arrival is noted per change, even if the counter rose
        // by more. Trains spawned before the call are left out, because seen starts at the current
        // count.
        if (std::exchange(seen, yard.rules.spawnedCount) != yard.rules.spawnedCount) {
            const Train& train = *yard.network.trains().back();
            arrivals.push_back({std::lround(yard.rules.elapsed()), train.startSegment()->name(),
                                train.wagons()[0]->name(), train.wagons().size()});
        }
        return false;
    };
    yard.runUntil(note, time);
    return arrivals;
}

std::vector<long> watchArrivalTimes(Layout& yard, Seconds time)
{
    std::vector<long> times;
    for (const Arrival& arrival : watchArrivals(yard, time))
        times.push_back(arrival.second);
    return times;
}

TEST(Spawning, KeepsItsRateAfterTheDelayAndAPause)
{
    Layout yard;
    for (const SpawnMode mode : {SpawnMode::FreeRun, SpawnMode::TimeAttack, SpawnMode::CheckPoint}) {
        yard.startOver();
        loadThreeLines(yard, mode, "hour_train_freq 120\ndelayed_spawn_sec 10\n");
        // 120 trains an hour are one every 30 s, so after the delay of 10 s they come at 10 and
        // 40, and the next is due at 70. The pause begins at 50 with 20 s still to wait and ends
        // at 85; the wait then goes on, which gives 105 and, 30 s later, 135.
        EXPECT_THAT(watchArrivalTimes(yard, 50s), testing::ElementsAre(10, 40));
        yard.rules.setSpawnPause(LevelRules::kTutorialPause, true);
        EXPECT_THAT(watchArrivalTimes(yard, 35s), testing::IsEmpty());
        yard.rules.setSpawnPause(LevelRules::kTutorialPause, false);
        EXPECT_THAT(watchArrivalTimes(yard, 55s), testing::ElementsAre(105, 135));
    }
}

TEST(Spawning, StopsAtTheMostTrainsAllowed)
{
    Layout yard;
    for (const SpawnMode mode : {SpawnMode::FreeRun, SpawnMode::CheckPoint}) {
        yard.startOver();
        loadThreeLines(yard, mode, "hour_train_freq 3600\nconcurrent_trains 2\n");
        // At one train a second twelve could come, but a crossing takes about half a minute, so
        // the first two still fill the limit.
        yard.run(12s);
        EXPECT_EQ(yard.rules.spawnedCount, 2);
    }
}

TEST(Spawning, FreeRunOpensMorePairsAsTheScoreGrowsAndNeverEnds)
{
    Layout yard;
    // A countdown of 1 s would soon end a CheckPoint level; in FreeRun it must have no effect.
    loadThreeLines(yard, SpawnMode::FreeRun, "min_spawn_range 1\npassmark 12\ninit_countdown_sec 1\n");
    random15::srand(1);
    std::set<std::string> entries;
    for (const Arrival& arrival : watchArrivals(yard, 3.5min))
        entries.insert(arrival.entry);
    EXPECT_THAT(entries, testing::ElementsAre("railIn1"));

    for (const Arrival& arrival : watchArrivals(yard, 15min))
        entries.insert(arrival.entry);
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_GT(yard.rules.score, 12);
    EXPECT_FALSE(yard.rules.finished);
}

TEST(Spawning, TimeAttackEndsAtThePassmark)
{
    Layout yard;
    loadThreeLines(yard, SpawnMode::TimeAttack, "passmark 3\n");
    ASSERT_TRUE(yard.runUntil([&] { return yard.rules.score == 3 || yard.rules.finished; }, 4min));
    EXPECT_EQ(yard.rules.score, 3);
    EXPECT_TRUE(yard.rules.finished);

    // This takes the score from 3 to -2, below the passmark again, and the level must stay
    // finished all the same.
    yard.rules.addPoints(-5);
    EXPECT_THAT(watchArrivals(yard, 2min), testing::IsEmpty());
    EXPECT_TRUE(yard.rules.finished);
}

TEST(Spawning, CheckPointEndsWhenTheCountdownAndItsBonusesAreSpent)
{
    Layout yard;
    loadThreeLines(yard, SpawnMode::CheckPoint,
                   "init_countdown_sec 20\ninit_exit_done_sec 25\nmin_exit_done_sec 25\n");
    ASSERT_TRUE(yard.runUntil([&] { return yard.rules.finished; }, 1min));
    // 20 s of countdown and one exit bonus of 25 s make 45. The tolerance is a little more than
    // one frame of 1/60 s.
    EXPECT_NEAR(yard.rules.elapsed(), 45, 0.02);
    EXPECT_THAT(watchArrivals(yard, 1min), testing::IsEmpty());
}

TEST(Spawning, NewFreeRunSendsATrainWhenTheLastHasFinished)
{
    Layout yard;
    loadThreeLines(yard, SpawnMode::NewFreeRun, "");
    yard.frame();
    // A successor has to appear before any check can see a count of 0. Three trains within 25 s,
    // when a crossing takes about half a minute, show that a train counts as finished before it
    // has cleared the line.
    EXPECT_FALSE(yard.runUntil([&] { return yard.network.activeTrainCount() != 1; }, 25s));
    EXPECT_EQ(yard.rules.spawnedCount, 3);
    EXPECT_FALSE(yard.rules.finished);
}

TEST(Spawning, TheScheduleRepeatsAfterARestart)
{
    Layout yard;
    loadThreeLines(yard, SpawnMode::CheckPoint, "hour_train_freq 120\n");
    const auto first = watchArrivals(yard, 285s);
    // One train every 30 s from second 0 to second 270 makes 10; the next would come at 300.
    ASSERT_EQ(first.size(), 10u);

    // Pair and train are drawn in turn from the Mersenne Twister with the seed 999.
    std::mt19937 twister(999);
    for (const Arrival& arrival : first) {
        // Each call advances the twister, so the pair has to be drawn before the train. For the
        // train, a remainder of 0 picks local with its 2 wagons and 1 picks shunter with its
        // single one.
        EXPECT_EQ(arrival.entry, "railIn" + std::to_string(twister() % 3 + 1));
        EXPECT_EQ(arrival.wagons, 2 - twister() % 2);
    }

    yard.startOver();
    loadThreeLines(yard, SpawnMode::TimeAttack, "hour_train_freq 120\npassmark 99\n");
    EXPECT_TRUE(watchArrivals(yard, 285s) == first);
}

TEST(Spawning, TrainsKeepToTheirPairsAndElectricOnesToTheWires)
{
    Layout yard;
    // The number before the bar is the index of a pair, counted from 0: shunter keeps to railIn1
    // and local to railIn2. The tram has no number, but it is electric, and only the third line
    // has wires.
    loadThreeLines(yard, SpawnMode::CheckPoint, "hour_train_freq 240\n", "tram\n0|shunter\n1|local\n");
    std::set<std::string> seen;
    for (const Arrival& arrival : watchArrivals(yard, 4min))
        seen.insert(arrival.entry + " " + arrival.leader + " " + std::to_string(arrival.wagons));
    EXPECT_THAT(seen, testing::ElementsAre("railIn1 diesel 1", "railIn2 diesel 2", "railIn3 electric 1"));
}

TEST(Spawning, AnExitBlinksFromJustBeforeATrainComesOutOfItUntilItIsOut)
{
    Layout yard;
    loadThreeLines(yard, SpawnMode::TimeAttack, "delayed_spawn_sec 20\n");
    const auto blinking = [&] {
        std::string names;
        // iconKeyOf() gets the address of the rules' own record, so the loop has to bind by
        // reference; a copy would have another address.
        for (const IoRecord& exit : yard.rules.ioDefinitions.exits())
            if (IconManager::instance().find(iconKeyOf(&exit))->blink)
                names += exit.segment->name();
        return names;
    };
    const std::string entry = "railIn" + std::to_string(std::mt19937(999)() % 3 + 1);

    // The train is due at 20 s. Nothing blinks at 4.5 s but the entry does at 5.5 s, so the
    // warning starts about 15 s ahead. It is still on at 21.5 s and over by 31.5 s.
    yard.run(4.5s);
    EXPECT_EQ(blinking(), "");
    yard.run(1s);
    EXPECT_EQ(blinking(), entry);
    yard.run(16s);
    EXPECT_THAT(blinking(), testing::StartsWith(entry));
    yard.run(10s);
    EXPECT_EQ(blinking(), "");
}

TEST(Spawning, ALevelWithoutPairsOrFittingTrainsStaysEmpty)
{
    Layout yard;
    for (const SpawnMode mode : {SpawnMode::FreeRun, SpawnMode::TimeAttack, SpawnMode::NewFreeRun}) {
        for (const char* lines : {"[predef_trains]\nlocal\n", "[io_pairs]\nrailIn railOut\n",
                                  "[io_pairs]\nrailIn railOut\n[predef_trains]\ntram\n"}) {
            yard.startOver();
            addPlainLine(yard);
            yard.load(kLinePortals + lines, mode);
            yard.run(1s);
            EXPECT_EQ(yard.network.trainCount(), 0);
        }
    }
    EXPECT_EQ(yard.logged("Could not find a compatible train for the IO pair!"), 1);
}

TEST(Spawning, ATrainThatCannotRunCostsNothingAndIsLoggedOnce)
{
    Layout yard;
    addPlainLine(yard);
    yard.addSignal("sem0|railIn|railA");
    yard.data.writeSigned("wagons/us/ghost.cfg", "");
    yard.addVehicle("oneway", "fw_speed 80\n");
    yard.load(kLinePortals);
    std::string endless = "diesel";
    // Each coach adds 6 characters to the 6 of the diesel, so the loop ends at 2004 with 333
    // coaches, well over the limit of 200 wagons.
    while (endless.size() < 2000)
        endless += " coach";

    for (const auto& [composition, reason] : {std::pair<std::string, const char*>{" ", "it has no wagons"},
                                              {"diesel ghost", "'ghost' has no model"},
                                              {"oneway diesel", "not led by a motor wagon"},
                                              {endless, "more than 200 wagons"},
                                              {"diesel nobody", "'nobody' has no definition"}}) {
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_FALSE(yard.network.spawnTrain("railIn", composition, "railA", 0.5f, "railOut"));
        EXPECT_EQ(yard.logged(reason), 1) << reason;
    }
    EXPECT_EQ(yard.rules.score, 0);
    EXPECT_FALSE(findNode("train"));
    // A successful spawn would have shut this signal at the end of the entry; a refused one must
    // leave it as it was.
    EXPECT_TRUE(yard.network.findSemaphore("sem0")->isOpen());
}

TEST(FreeRun, OpensTheMenuAfterHalfAnHourWithoutAClick)
{
    Layout yard;
    // A low rate keeps the 59 simulated minutes to 17700 frames; 60 a second would need 212400.
    yard.framesPerSecond = 5;
    loadLineWithRedSignal(yard);
    yard.run(20min);
    yard.clickSignal("sem1");
    // By now 49 minutes have passed, but just 29 since the click, which starts the half hour anew.
    // Ten minutes later the limit is well behind, and still there is a single request.
    yard.run(29min);
    EXPECT_EQ(yard.onlooker.menuRequests, 0);
    yard.run(10min);
    EXPECT_EQ(yard.onlooker.menuRequests, 1);
}

} // namespace
} // namespace ferrovane::test
