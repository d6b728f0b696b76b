// Whole rounds in every mode. Which clicks win a level depends on the level, so each round is first rehearsed
// in this process, where the dispatcher can see the trains; the launcher then plays the same input blind.

#include "base/format.h"
#include "base/text.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/track/rail_network.h"
#include "packer/layout/read_layout.h"
#include "playthroughs/dispatcher.h"
#include "playthroughs/playthrough.h"
#include "support/game_host.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using namespace script;

const LevelRules& rules()
{
    return LevelRules::instance();
}

std::string selectPreviousLevel()
{
    return click({796, 312}) + "wait 1\n";
}

class Rehearsal : public GameHost {
public:
    /// It starts from a copy of the player's files.
    explicit Rehearsal(const TempFolder& player) : player_(player)
    {
        data.linkStarterData();
        std::filesystem::copy(player.path(), user.path());
        start();
        play(toMainMenu());
    }

    /// Plays the running level, for ten minutes at most.
    void dispatchUntil(const std::string& level, const std::function<bool()>& isDone)
    {
        constexpr double kSecondsPerRoute = 4; // what a player needs
        const packer::Layout layout =
            packer::readLayout(packer::TomlValue::load(FERROVANE_DATA_SOURCES "/levels/" + level + ".toml"));
        packer::Dispatcher dispatcher(*this, layout);
        for (double nextRoute = 0; !isDone(); play("wait 0.2")) {
            if (rules().elapsed() > 600)
                throw std::runtime_error(
                    formatString("%s is stuck at %d points", level.c_str(), rules().score));
            if (rules().elapsed() >= nextRoute) {
                nextRoute = rules().elapsed() + kSecondsPerRoute;
                dispatcher.act();
            }
            dispatcher.watch();
        }
    }

    /// Starts the first level. The free modes draw their trains by the time of day, which no second run can
    /// repeat, so it gets a timetable that leaves them no choice.
    void startFreeMode(GameMode mode)
    {
        data.writeSigned("level001.dat", "[params]\nconcurrent_trains 3\nhour_train_freq 120\n"
                                         "[io_defs]\nrail_east i\nrail_west o 2F7DF6\n"
                                         "[io_pairs]\nrail_east rail_west\n"
                                         "[predef_trains]\ndiesel boxcar\n");
        play(toLevelSelect(mode) + startLevel());
    }

    void skipTutorial()
    {
        click("IDR_TUT_SKIPALL");
        play("wait 1"); // a double click would move the camera
        click("IDR_TUT_SKIP");
    }

    /// The launcher plays what was played here, on the player's own files.
    void perform() { expectCleanRun(runHeadless(data.path(), player_, played)); }

private:
    const TempFolder& player_;
};

/// The levels with the results that the player's files hold.
std::vector<LevelRecord> keptResults(const TempFolder& player)
{
    TestHost host;
    host.data.linkStarterData();
    std::filesystem::copy(player.path(), host.user.path());
    LevelCatalog levels;
    levels.buildLevelCatalog(LevelCatalog::kNothingUnlocked);
    return levels.records();
}

/// The player's entry; all zeros when there is none.
ScoreEntry best(const ScoreTable& table)
{
    return table.findOwnEntry() ? *table.findOwnEntry() : ScoreEntry{};
}

/// Wins every level, and quits from the menus. Answers the seconds that each took.
std::vector<double> winCampaign(const TempFolder& player)
{
    Rehearsal game(player);
    // The second level is locked: its Start does nothing.
    game.play(toLevelSelect(GameMode::TimeAttack) + selectNextLevel() + startLevel() +
              "expect Time attack\n");
    game.play(selectPreviousLevel() + startLevel());
    game.skipTutorial();

    std::vector<double> times;
    for (const LevelRecord& level : game.app().levels().records()) {
        game.dispatchUntil(level.name, [] { return rules().finished; });
        times.push_back(rules().elapsed());
        const bool isLast = &level == &game.app().levels().records().back();
        game.play(isLast ? "wait 2\nlabels\nexpect new record"
                         : "wait 2\nlabels\nexpect the next level is open");
        game.click(isLast ? "IDR_MAIN_MENU" : "IDR_NEXT_MAP");
        game.play("wait 4");
    }
    game.play("key escape\nwait 2\nkey escape\nwait 2\nkey escape\nwait 2");
    game.click("IDR_YES");
    game.play("wait 1");
    EXPECT_TRUE(game.hasEnded());
    game.perform();
    return times;
}

TEST(Campaign, IsWonLevelByLevelAndStaysWon)
{
    const TempFolder player;
    const std::vector<double> times = winCampaign(player);
    ASSERT_GE(times.size(), 4);

    // A second run can start the last level, and saves the results again.
    playThrough(player, toMainMenu() + toLevelSelect(GameMode::TimeAttack) + selectPreviousLevel() +
                            "expect " + narrowString(keptResults(player).back().displayName) + '\n' +
                            startLevel() + script::pause());

    const std::vector<LevelRecord> levels = keptResults(player);
    for (std::size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE(levels[i].name);
        const double seconds = best(levels[i].timeAttackScores).score / 1000.0;
        RecordProperty(levels[i].name, static_cast<int>(seconds));
        EXPECT_TRUE(levels[i].enabled);
        EXPECT_NEAR(seconds, times[i], 0.5);
        EXPECT_GT(seconds, 180) << "the level is over too soon";
    }
}

TEST(CheckPoint, RunsOutAndShowsItsRecord)
{
    const TempFolder player;
    unlockEveryLevel(player);
    // The first level gives 150 seconds, and nobody earns any more.
    playThrough(player, toMainMenu() + toLevelSelect(GameMode::CheckPoint) + startLevel() +
                            "wait 140\nexpect 00:00:0\nwait 12\nlabels\n"
                            "expect The round is over. You have set a new record: 00:02:30:0\n");
    EXPECT_NEAR(best(keptResults(player)[1].checkPointScores).score, 150'000, 50);
}

TEST(FreeRun, KeepsItsScoreWhenTheGameIsClosedInMidRound)
{
    const TempFolder player;
    unlockEveryLevel(player);
    int score = 0;
    double seconds = 0;
    {
        Rehearsal game(player);
        game.startFreeMode(GameMode::FreeRun);
        game.dispatchUntil("level001", [] { return rules().score > 0; });
        score = rules().score;
        seconds = rules().elapsed();
        game.perform(); // the end of a script closes the game as the window's button does
    }
    const ScoreEntry kept = best(keptResults(player)[1].freeRunScores);
    EXPECT_EQ(kept.score, score);
    EXPECT_NEAR(kept.extra / 1000.0, seconds, 0.1);
}

TEST(NewFreeRun, SendsOneTrainAtATime)
{
    const TempFolder player;
    unlockEveryLevel(player);
    Rehearsal game(player);
    game.startFreeMode(GameMode::NewFreeRun);
    game.dispatchUntil("level001", [] {
        EXPECT_LE(RailNetwork::instance().activeTrainCount(), 1);
        return rules().spawnedCount >= 3 || HasFailure();
    });
    // This mode shows no score and no train table: only the rehearsal can count the trains.
    game.perform();
}

} // namespace
} // namespace ferrovane::test
