/*
 * Writes short demo scripts, has them parsed, and plays them frame by frame against a camera node
 * and the sound listener. In most player tests the script opens with an observer instruction that
 * names the camera, and the instructions after it move that camera's mount. Since each instruction
 * takes a frame of its own, the step counts include one for the observer line. The last test runs
 * a script through the whole application and its main menu instead.
 */
#include "game/app/demo_player.h"
#include "game/core/nodes.h"
#include "game/core/sound_listener.h"
#include "game/screens/main_menu_screen.h"
#include "support/game_host.h"

#include <gtest/gtest.h>

namespace ferrovane::test {
namespace {

const std::string kOpening = "demo 1\n0:00.000 observer camera:cam_A\n";

struct Demo : testing::Test, TestHost {
    DemoPlayer player;
    SceneNode& camera = addCamera("camera:cam_A");

    void load(const std::string& script)
    {
        data.write("demo.dat", script);
        player.loadDemoScript();
    }

    /// The host's timer stands still meanwhile.
    void step(int frames, int ms = 16)
    {
        // The frame time goes straight to the player and the host's clock does not advance, so
        // instructions dated later than 0:00 need a run first.
        while (frames-- > 0)
            player.demoStep(ms);
    }

    Vec3 position() const { return camera.worldMatrix().translation(); }
};

TEST(DemoTimestamp, CountsWhatFollowsThePointAsMilliseconds)
{
    // 2 * 60000 + 5 * 1000 + 250 is 125250. The digits after the point are a whole number, not a
    // fraction, so 5.5 is 5005 and not 5500.
    EXPECT_EQ(parseDemoTimestamp("2:05.250"), 125250);
    EXPECT_EQ(parseDemoTimestamp("0:05.5"), 5005);
    EXPECT_EQ(parseDemoTimestamp("2000000000:0.0"), INT_MAX);
    for (const char* text : {"", "5", "0:05", "5.250", "0.5:1", ":1.0", "0:x.0", "0:1.2.3"})
        EXPECT_EQ(parseDemoTimestamp(text), std::nullopt) << text;
}

TEST_F(Demo, TheScriptsFaultyLinesAreLoggedAndLeftOut)
{
    EXPECT_TRUE(parseDemoScript("demo.dat").empty());
    EXPECT_TRUE(log.empty());

    // Four lines are wrong in themselves: a camera with five numbers, the unknown fly, an observer
    // without a name, and a switch to x. The nop lines before the first heading and under the two
    // refused headings add nothing to that count.
    data.write("demo.dat", "0:0.0 nop\n"
                           "demo 3\n# remark\n\n0:0.0 camera 1 2 3 4 5\n0:0.0 fly\n0:0.0 observer\n"
                           "0:0.0 switch 1 x\n0:1.0  switch 1 2\n0:2.0 move 1 2 3 0.7\n"
                           "demo 17\n0:0.0 nop\ndemo one\n0:0.0 nop\n"
                           "demo 1\n0:0.0 observer a_name_of_more_than_31_characters\n");
    const std::vector<DemoSequence> sequences = parseDemoScript("demo.dat");

    // Sequences are ordered by demo number, not by place in the file: demo 1, written last, is at
    // 0, and the absent demo 2 leaves an empty one at 1.
    ASSERT_EQ(sequences.size(), 3u);
    EXPECT_EQ(sequences[0].at(0).nodeName, "a_name_of_more_than_31_characte");
    EXPECT_TRUE(sequences[1].empty());
    ASSERT_EQ(sequences[2].size(), 2u);
    EXPECT_EQ(sequences[2][1].durationMs, 700);
    EXPECT_EQ(logged("E/TKV unrecognized command or wrong syntax, skipping"), 4);
    EXPECT_EQ(logged("E/TKV demo id out of range"), 1);
    EXPECT_EQ(logged("E/TKV unrecognized demo id, skipping"), 1);
    EXPECT_EQ(logged("I/TKV instructions for 3 demos read"), 1);
}

TEST_F(Demo, CarriesOutOneInstructionAFrameWhenItsTimeHasCome)
{
    load(kOpening + "0:00.000 camera 1 2 3 2 0 0\n0:01.000 camera 4 5 6 0 0 1\n");
    step(1);
    EXPECT_EQ(position(), Vec3{});
    // Five frames are more than enough for both instructions, but the clock stands still, so the
    // one dated 0:01 must wait.
    step(5);
    EXPECT_EQ(position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(camera.worldMatrix().zAxis(), (Vec3{-1, 0, 0})) << "the inverse of the look that is named";
    EXPECT_EQ(listenerMatrix(), camera.worldMatrix());

    run(1.05s);
    step(1);
    EXPECT_EQ(position(), (Vec3{4, 5, 6}));
}

TEST_F(Demo, ACameraInstructionLeavesTheLastColumnOfItsMountAlone)
{
    Transform& mount = *transformOfNode(camera.parent());
    Matrix4 before;
    before.rows[0].w = 0.25f;
    before.rows[1].w = 0.5f;
    before.rows[2].w = 0.75f;
    mount.setMatrix(before);
    load(kOpening + "0:00.000 camera 1 2 3 1 0 0\n");
    step(2);
    EXPECT_EQ(mount.matrix(),
              (Matrix4{{{{0, 0, 1, 0.25f}, {0, 1, 0, 0.5f}, {-1, 0, 0, 0.75f}, {1, 2, 3, 1}}}}));
}

TEST_F(Demo, MovesAndTurnsInItsOwnFrameForWholeFramesOnly)
{
    const std::string script = kOpening + "0:0.0 camera 0 0 0 1 0 0\n0:0.0 move 0 0 1 2\n9:0.0 rewind\n";
    // The move covers 1 unit a millisecond for 2000 ms. Frames of 16 ms fit 125 times and give
    // 2000; frames of 15 ms fit 133 times and give 1995, the last 5 ms being dropped.
    for (const auto& [frameMs, distance] : {std::pair{16, 2000.0f}, {15, 1995.0f}}) {
        load(script);
        step(200, frameMs);
        EXPECT_EQ(position(), (Vec3{-distance, 0, 0}));
    }

    load(kOpening + "0:0.0 camera 7 0 0 0 0 1\n0:0.0 rotate 0 0.09 5 1\n9:0.0 rewind\n");
    // 0.09 degrees a millisecond for 1000 ms is a quarter turn, which takes the axis from +Z to
    // -X.
    step(200, 10);
    EXPECT_LT(length(camera.worldMatrix().zAxis() - Vec3{-1, 0, 0}), 1e-4f);
    EXPECT_EQ(position(), (Vec3{7, 0, 0}));
}

TEST_F(Demo, TakesANumberOfMoreDigitsThanAFloatHoldsForAWrongLine)
{
    // A NaN or an infinity here would go into the camera's matrix and the sound listener.
    const std::string forty = "1234567890123456789012345678901234567890";
    load(kOpening + "0:0.0 camera 1 2 3 0 0 1\n0:0.0 camera 0." + std::string(45, '1') + " 0 0 0 0 1\n" +
         "0:0.0 move " + forty + " 0 0 1\n0:0.0 move 0 0 1 1\n9:0.0 rewind\n");
    EXPECT_EQ(logged("E/TKV unrecognized command or wrong syntax, skipping"), 2);
    step(2);
    EXPECT_EQ(position(), (Vec3{1, 2, 3}));
    step(1);
    EXPECT_EQ(position(), (Vec3{1, 2, 3 + 16})) << "the next good line comes in the next frame";
    EXPECT_EQ(listenerMatrix(), camera.worldMatrix());
}

TEST_F(Demo, StopsAMoveThatWouldCarryTheCameraBeyondTheLargestFloat)
{
    // A speed that a float holds, 10^37 a millisecond, but the third frame of it would not.
    load(kOpening + "0:0.0 camera 0 0 0 0 0 1\n0:0.0 move 0 0 1" + std::string(37, '0') +
         " 1\n9:0.0 rewind\n");
    // Two frames go to the observer and the camera. At 16 ms each move frame adds 1.6e38, so two
    // reach 3.2e38, and a third would pass the float's limit of about 3.4e38.
    step(6);
    EXPECT_EQ(position().x, 0);
    EXPECT_EQ(position().y, 0);
    EXPECT_FLOAT_EQ(position().z, 3.2e38f);
    EXPECT_TRUE(isFinite(camera.worldMatrix()));
    EXPECT_EQ(listenerMatrix(), camera.worldMatrix());
}

TEST_F(Demo, ASequenceEndsAtARewindOrAnUnreadableTimeAndAnotherIsDrawn)
{
    for (const std::string end : {"0:0.0 rewind\n", "soon camera 9 0 0 0 0 1\n"}) {
        load(kOpening + "0:0.0 camera 1 0 0 0 0 1\n" + end + "0:0.0 camera 9 0 0 0 0 1\n" +
             "demo 3\n0:0.0 camera 3 0 0 0 0 1\ndemo 4\n");
        step(2);
        EXPECT_EQ(position().x, 1);
        // Only demos 1 and 3 may turn up: a 9 would mean that playing went on past the end, and
        // the empty demo 4 must not stall the player.
        std::set<float> seen;
        for (int frame = 0; frame < 500; ++frame) {
            step(1);
            seen.insert(position().x);
        }
        EXPECT_EQ(seen, (std::set<float>{1, 3}));
    }
    EXPECT_EQ(logged("E/TKV unrecognized timestamp, demo will stop"), 1);
}

TEST(MenuScene, RunsTheDemoAndForgetsItsCameraWhenItEnds)
{
    GameHost host;
    writeBareGame(host.data, {});
    host.data.write("demo.dat", "demo 1\n0:02.0 observer camera:cam_A\n0:02.0 move 1 0 0 60\n9:0.0 rewind\n");
    host.start();
    host.await<MainMenuScreen>();
    const SceneNode& camera = host.addCamera("camera:cam_A");
    host.run(2s);
    const Vec3 moved = camera.worldMatrix().translation();
    EXPECT_GT(moved.x, 0);

    // The move is still pending, and the restarted sequence has not named a camera yet.
    host.app().endScene();
    host.app().onPackageLoaded("intro.pkg");
    // One second stays short of 0:02.0, when the observer line would name the camera again.
    host.run(1s);
    EXPECT_EQ(camera.worldMatrix().translation(), moved);
}

} // namespace
} // namespace ferrovane::test
