/*
 * Runs the music player on the test host's ticks with one-second tracks and counts the voices that
 * play, to check the order of the tracks and the return to them after a jingle.
 */
#include "game/core/music_player.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace ferrovane::test {
namespace {

struct Music : testing::Test, TestHost {
    MusicPlayer player;

    Music()
    {
        onTick = [this] { player.update(); };
    }

    /// Each lasts a second. The engine goes by a file's contents, the game by its name.
    void install(std::initializer_list<std::string> tracks)
    {
        for (const std::string& track : tracks) {
            data.writeSound("music/" + track, 1);
            std::filesystem::rename(data / ("sounds/music/" + track + ".wav"),
                                    data / ("sounds/music/" + track + ".ogg"));
        }
    }
};

TEST_F(Music, TakesTurnsAmongTheTracksBeforeTheFirstGap)
{
    install({"01", "02", "04"});
    run(1s);
    EXPECT_TRUE(engine.sound().voices().empty());

    player.countMusicTracks();
    // Half a second in, each check falls in the middle of a track and not on a change.
    run(500ms);
    // Either track may come first, so the test takes the one it finds and expects strict turns
    // from there.
    int first = playing("music/01");
    for (int turn = 0; turn < 8; ++turn, first = 1 - first) {
        EXPECT_EQ(playing("music/01"), first);
        EXPECT_EQ(playing("music/02"), 1 - first);
        ASSERT_EQ(engine.sound().voices().size(), 1u);
        EXPECT_EQ(engine.sound().voices().begin()->second.channel, SoundChannel::Music);
        run(1s);
    }
}

TEST_F(Music, ASingleTrackRepeatsAndComesBackAfterAJingle)
{
    install({"01", "level_end"});
    player.countMusicTracks();
    // 2.5 s is the middle of the track's third turn.
    run(2500ms);
    EXPECT_EQ(playing("music/01"), 1);

    player.playMusic("music/level_end", false);
    run(500ms);
    EXPECT_EQ(playing("music/01"), 0);
    EXPECT_EQ(playing("music/level_end"), 1);
    run(1s);
    EXPECT_EQ(playing("music/01"), 1);
}

} // namespace
} // namespace ferrovane::test
