#include "game/app/observer_camera.h"
#include "game/core/key_binder.h"
#include "game/core/sound_listener.h"
#include "game/railway/level/level.h"
#include "support/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace ferrovane::test {
namespace {

constexpr Vec3 kStart{0, 7000, 0};
constexpr float kArrivalPitch = 0.94247783f;

/// A straight line at z = 10 m, a wall at z = 1 km, and the camera 70 m above the origin.
struct FreeCamera : testing::Test, Layout {
    KeyBinder keys;
    ObserverCamera camera{onlooker};
    const CameraPose& pose = camera.pose();

    FreeCamera()
    {
        addLine({0, 10}, {{"railIn", 200}, {"railA", 300}, {"railB", 1000}, {"railOut", 200}});
        addBox("ms:wall", {-50000, 0, 100000}, {50000, 20000, 101000});
        load("[io_defs]\nrailIn i\nrailOut o\n");
        transformOfNode(findNode("tr:camera"))->setMatrix(makeTranslation(kStart));
        engine.registerCvar("v_mouse_reverse", CvarRecord::ofInt(0));
        keys.registerKeyBinder();
        camera.activate();
        onTick = [this] {
            camera.update();
            updateLevel();
        };
        run(1s); // until the camera's clock has settled at 1/60 s
    }

    void putAt(const CameraPose& place)
    {
        camera.stop();
        run(3s);
        camera.setPose(place.matrix());
    }

    void hold(const std::string& stem) { play(stem + "_down\nwait 0.3\n" + stem + "_up"); }
    int arrivals() { return onlooker.events[TutorialEvent::FastSpot]; }

    Train& trainInTheOpen()
    {
        Train& train = spawn("diesel coach", "railIn", "railOut");
        runUntil([&] { return train.hasLeftStart(); }, 1min);
        run(8s);
        return train;
    }
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance)
{
    EXPECT_LE(length(actual - expected), tolerance) << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(FreeCamera, MovesEachWayRelativeToWhereItLooks)
{
    // It looks along -X, 30 degrees down, so its right is +Z.
    const std::pair<std::string, Vec3> cases[] = {
        {"step_forward", {-1, 0, 0}},     {"up", {-1, 0, 0}},
        {"step_backward", {1, 0, 0}},     {"down", {1, 0, 0}},
        {"step_left", {0, 0, -1}},        {"left", {0, 0, -1}},
        {"step_right", {0, 0, 1}},        {"right", {0, 0, 1}},
        {"step_higher", {0, 1, 0}},       {"step_lower", {0, -1, 0}},
        {"step_in", {-0.866f, -0.5f, 0}}, {"step_out", {0.866f, 0.5f, 0}},
    };
    for (const auto& [stem, direction] : cases) {
        SCOPED_TRACE(stem);
        putAt({kStart, kPi / 2, kPi / 6});
        hold(stem);
        expectNear(normalizeVec3(pose.position - kStart), direction, 0.001f);
        EXPECT_EQ(findNode("ob:cam")->worldMatrix().translation(), pose.position);
        EXPECT_EQ(listenerMatrix(), findNode("ob:cam")->worldMatrix());
    }
}

TEST_F(FreeCamera, TurnsAndTiltsWithinItsLimits)
{
    struct Case {
        std::string stem;
        int yawSign;
        int pitchSign;
    };
    const auto sign = [](float change) { return (change > 0.05f) - (change < -0.05f); };
    engine.execute("look_md_down");
    for (const auto& [stem, yawSign, pitchSign] : {Case{"rot_left", 1, 0},
                                                   {"rot_right", -1, 0},
                                                   {"left", 1, 0},
                                                   {"right", -1, 0},
                                                   {"elev_higher", 0, -1},
                                                   {"elev_lower", 0, 1}}) {
        SCOPED_TRACE(stem);
        camera.setPose(CameraPose{kStart, 3, 0}.matrix());
        hold(stem);
        run(3s);
        EXPECT_EQ(sign(pose.yaw - 3), yawSign);
        EXPECT_EQ(sign(pose.pitch), pitchSign);
        EXPECT_EQ(pose.position, kStart);
    }

    play("rot_right_down\nelev_lower_down");
    EXPECT_FALSE(runUntil([&] { return pose.yaw < 0 || pose.yaw >= 2 * kPi; }, 6s));
    EXPECT_FLOAT_EQ(pose.pitch, 1.4922565f);
}

TEST_F(FreeCamera, StartsGentlyAndGlidesToRest)
{
    // The keys ask for 44 cm a frame at this height: a third of it at first, on top of 11/12 of the last
    // move.
    engine.execute("step_forward_down");
    frame();
    EXPECT_NEAR(pose.position.z, 14.93f, 0.02f);
    frame();
    EXPECT_NEAR(pose.position.z, 14.93f + 28.89f, 0.04f);

    play("wait 1\nstep_forward_up");
    const float released = pose.position.z;
    run(1s);
    const float rested = pose.position.z;
    EXPECT_GT(rested, released + 1000);
    run(1s);
    EXPECT_EQ(pose.position.z, rested);
}

TEST_F(FreeCamera, TheWheelGivesOnePushWhoseStrengthTheConsoleSets)
{
    // 70 cm, and 21 frames of gliding.
    play("wheel 3\nwait 1");
    EXPECT_NEAR(pose.position.y, 7000 - 716, 1);

    putAt({kStart});
    play("ob_speed 120\nob_speed fast\nob_sl_factor 100\nwheel -1\nwait 1");
    EXPECT_NEAR(pose.position.y, 7000 + 140 + 70 + 35 + 17.5f, 1);

    play("ob_speed 3e38\nob_ang_speed 3e38\nob_sp_factor 3e38\nstep_in_down\nrot_left_down\nwait 0.2");
    EXPECT_TRUE(isFinite(listenerMatrix()));
}

TEST_F(FreeCamera, GoesAsFarInASecondAtAnyFrameRate)
{
    // Each motion goes as far, or turns as far, at any frame rate as it does at 60 frames a second.
    const auto from = [&](Vec3 start) { return length(pose.position - start); };
    const auto holdForASecond = [&](const std::string& stem) {
        engine.execute(stem + "_down");
        run(1s);
        engine.execute(stem + "_up");
    };
    // Where the camera was when the key was released, after it has come to rest.
    const auto glideAfter = [&](const std::string& stem) {
        holdForASecond(stem);
        const CameraPose released = pose;
        run(3s);
        return released;
    };
    const auto turned = [&](float startYaw) {
        return std::abs(std::remainder(pose.yaw - startYaw, 2 * kPi));
    };
    // The pointer comes back to where the drag began after each move: 120 UI units a second, in even moves.
    const auto drag = [&](int units) {
        const int frames = static_cast<int>(framesPerSecond);
        std::string moves = "move 800 600\ndown mbtn_1\n";
        for (int frame = 0; frame < frames; ++frame)
            moves += "move " + std::to_string(800 + units / frames) + " 600\n";
        play(moves + "up mbtn_1");
    };
    struct Motion {
        const char* story;
        std::function<float()> figure;
    };
    const Motion motions[] = {
        {"a key held, cm",
         [&] {
             holdForASecond("step_forward");
             return from(kStart);
         }},
        {"the glide after it, cm", [&] { return from(glideAfter("step_forward").position); }},
        {"a turn, radians",
         [&] {
             holdForASecond("rot_left");
             return turned(0);
         }},
        {"the turn's glide, radians", [&] { return turned(glideAfter("rot_left").yaw); }},
        {"a drag, cm",
         [&] {
             drag(120);
             return from(kStart);
         }},
        {"a notch of the wheel, cm",
         [&] {
             play("wheel 1");
             run(2s);
             return from(kStart);
         }},
        {"a flight's stand-off, cm",
         [&] {
             camera.flyTo({30000, 0, 21000, 1});
             run(3s);
             return std::hypot(pose.position.x - 30000, pose.position.z - 21000);
         }},
    };

    std::map<std::string, float> atSixty;
    for (const double rate : {60, 40, 30, 24, 20}) {
        framesPerSecond = rate;
        run(1s);
        for (const Motion& motion : motions) {
            SCOPED_TRACE(testing::Message() << motion.story << " at " << rate << " frames a second");
            putAt({kStart});
            const float figure = motion.figure();
            const auto [reference, isNew] = atSixty.emplace(motion.story, figure);
            EXPECT_NEAR(figure, reference->second, std::abs(reference->second) * 0.05f);
        }
    }

    // The clock smooths the frame time over several frames; the camera keeps pace with the time itself.
    framesPerSecond = 20;
    putAt({kStart});
    engine.execute("step_forward_down");
    run(0.5s);
    framesPerSecond = 60;
    run(0.5s);
    engine.execute("step_forward_up");
    EXPECT_NEAR(from(kStart), atSixty["a key held, cm"], atSixty["a key held, cm"] * 0.05f)
        << "from 20 frames a second to 60 while the key is held";
}

TEST_F(FreeCamera, GlidesEvenlyFromFrameToFrameAtAnyFrameRate)
{
    // What each frame shows, and hears: the camera's node, which the picture and the pick look through.
    const Transform& shown = *transformOfNode(findNode("tr:camera"));
    const auto framesOf = [&](const std::string& stem, double rate) {
        framesPerSecond = rate;
        putAt({kStart});
        engine.execute(stem + "_down");
        run(2.5s); // past the gentle start
        std::vector<Matrix4> frames;
        for (int frame = 0; frame < rate; ++frame) {
            this->frame();
            frames.push_back(shown.matrix());
            EXPECT_EQ(listenerMatrix(), frames.back());
        }
        engine.execute(stem + "_up");
        for (int frame = 0; frame < rate; ++frame) {
            this->frame();
            frames.push_back(shown.matrix());
        }
        return frames;
    };
    const auto moved = [](const Matrix4& a, const Matrix4& b) {
        return length(b.translation() - a.translation());
    };
    const auto turned = [](const Matrix4& a, const Matrix4& b) {
        return std::atan2(length(cross(a.zAxis(), b.zAxis())), dot(a.zAxis(), b.zAxis()));
    };

    std::map<std::string, float> atSixty;
    for (const double rate : {60, 50, 45, 40}) {
        const auto frames = static_cast<std::size_t>(rate);
        for (const auto& [stem, change] :
             {std::pair{"step_forward", +moved}, std::pair{"rot_left", +turned}}) {
            SCOPED_TRACE(testing::Message() << stem << " at " << rate << " frames a second");
            const std::vector<Matrix4> seen = framesOf(stem, rate);
            for (std::size_t frame = 2; frame < frames; ++frame) {
                const float before = change(seen[frame - 2], seen[frame - 1]);
                ASSERT_NEAR(change(seen[frame - 1], seen[frame]), before, before * 0.1f)
                    << "held, frame " << frame;
            }
            // Let go, it slows down frame by frame.
            for (std::size_t frame = frames + 1; frame < seen.size(); ++frame)
                ASSERT_LE(change(seen[frame - 1], seen[frame]), change(seen[frame - 2], seen[frame - 1]))
                    << "gliding, frame " << frame;

            const float inASecond = change(seen.front(), seen[frames - 1]) * rate / (rate - 1);
            const auto [reference, isNew] = atSixty.emplace(stem, inASecond);
            EXPECT_NEAR(inASecond, reference->second, reference->second * 0.01f);
        }

        // A drag goes by the pointer, not by the clock: each frame shows the whole of its own move.
        putAt({kStart});
        play("move 800 600\ndown mbtn_1");
        for (int frame = 0; frame < 10; ++frame) {
            const Vec3 before = shown.matrix().translation();
            play("move 810 600");
            // 10 UI units, each 4 cm times the height factor, which is 8 at 70 m up.
            ASSERT_NEAR(length(shown.matrix().translation() - before), 10 * 8 * 4, 0.1f)
                << "a drag at " << rate << " frames a second";
        }
        play("up mbtn_1");
    }
}

TEST_F(FreeCamera, DragsPanAndRotateWithThePointerHeldInPlace)
{
    play("move 800 600\ndown mbtn_1\nmove 810 620");
    EXPECT_TRUE(camera.isPanning());
    EXPECT_EQ(engine.pointer().mousePosition(), (Vec3{800, 600, 0}));
    play("move 810 600\nup mbtn_1\nmove 900 900\nwait 1");
    expectNear(pose.position, {640, 7000, -640}, 0.1f); // 32 cm to the unit, and no momentum

    play("move 800 600\ndown mbtn_2\nmove 830 615\nup mbtn_2");
    EXPECT_NEAR(pose.yaw, 2 * kPi - 0.2f, 1e-4f);
    EXPECT_NEAR(pose.pitch, 0.1f, 1e-4f);

    play("set v_mouse_reverse 1\ndown rcontrol\ndown mbtn_1\nmove 740 645");
    EXPECT_TRUE(camera.isRotating());
    EXPECT_NEAR(pose.yaw, 0.2f, 1e-4f);
    EXPECT_NEAR(pose.pitch, -0.2f, 1e-4f);

    play("up mbtn_1\nmove 0 600\ndown mbtn_1\nmove 1500 600");
    EXPECT_NEAR(pose.yaw, 0.2f - 10 + 4 * kPi, 1e-4f) << "more than a full turn in one frame";

    engine.postEvent({.type = HostEventType::StopMotion});
    frame();
    EXPECT_FALSE(camera.isRotating());
}

TEST_F(FreeCamera, FliesToAFarPointAndStopsShortOfItLookingDown)
{
    putAt({{0, 800, 0}, 0.5f, 0});
    camera.flyTo({20000, 0, 0, 1});
    run(0.2s);
    EXPECT_GT(pose.yaw, 5.5f) << "it turns the shorter way, through zero";
    run(1.6s);
    EXPECT_EQ(arrivals(), 0);
    run(1s);

    EXPECT_EQ(arrivals(), 1);
    EXPECT_NEAR(pose.position.x, 19000, 170);
    EXPECT_NEAR(pose.position.y, 990, 5);
    EXPECT_FLOAT_EQ(pose.yaw, 1.5f * kPi);
    EXPECT_NEAR(pose.pitch, kArrivalPitch, 0.02f);
}

TEST_F(FreeCamera, OnlyTiltsTowardsANearPointAndKeepsItsHeadingOnAVerticalFlight)
{
    const Vec3 low{0, 1200, 0};
    putAt({low});
    camera.flyTo({0, 0, 800, 1});
    run(2s);
    EXPECT_EQ(pose.position, low);
    EXPECT_NEAR(pose.pitch, kArrivalPitch, 0.02f);
    EXPECT_EQ(arrivals(), 0);

    putAt({{0, -4000, 0}, 2});
    camera.flyTo({0, 0, 0, 1});
    camera.flyTo({NAN, 0, INFINITY, 1});
    run(3s);
    expectNear(pose.position, {}, 50);
    EXPECT_FLOAT_EQ(pose.yaw, 2);
}

// Where the goal shows on a 4:3 picture: 0 is its middle, 1 the right or the top edge, -1 the left or the
// bottom edge, through the starter data's lens, which is 0.85 radians high; 99 behind the camera. The HUD
// covers the lowest 12 % of the picture.
Vec2 placeInPicture(const CameraPose& pose, Vec3 goal)
{
    const Matrix4 camera = pose.matrix();
    const Vec3 seen = goal - camera.translation();
    const float ahead = dot(seen, camera.zAxis());
    const float halfHeight = std::tan(0.85f / 2);
    if (ahead <= 0)
        return {99, 99};
    return {dot(seen, camera.xAxis()) / ahead / (halfHeight * 4 / 3),
            dot(seen, camera.yAxis()) / ahead / halfHeight};
}

struct Flight {
    const char* story;
    CameraPose from;
    Vec3 goal;
    /// Where it ends, worked out by hand.
    Vec3 end;
};

TEST_F(FreeCamera, EndsEachFlightWithItsGoalInViewAndFromLowDownTenMetresShort)
{
    // From 10 m to 13.8 m above the goal, and from below 10 m over a goal on the ground, a flight stops 10 m
    // short of it, at its own height or at 10 m. From higher up it stops where it looks straight at the goal;
    // from less than 10 m above a goal that stands higher, it climbs to 10 m above it. The ends are worked
    // out by hand from those rules.
    constexpr float kStandOffPerHeight = 0.7265425f; // 1 / tan(54 degrees)
    const Flight cases[] = {
        {"far, 12 m up", {{0, 1200, 0}}, {0, 0, 30000}, {0, 1200, 29000}},
        {"near, 12 m up", {{0, 1200, 0}, 1}, {0, 0, 5000}, {0, 1200, 4000}},
        {"from 4 m up, at the lowest flight", {{0, 400, 0}, 3}, {-8000, 0, 0}, {-7000, 1000, 0}},
        {"16 m above a train", {{0, 1700, 0}}, {0, 100, 30000}, {0, 1700, 30000 - 1600 * kStandOffPerHeight}},
        {"from the opening view",
         {{0, 16400, -16200}, 0, 0.7f},
         {4000, 0, 3000},
         Vec3{4000, 16400, 3000} - Vec3{4000, 0, 19200} / 19612.2f * (16400 * kStandOffPerHeight)},
        {"right above it", {{0, 7000, 0}, 0, 0.3f}, {0, 0, 0}, {0, 7000, -7000 * kStandOffPerHeight}},
        {"near and high", {{0, 7000, 0}}, {0, 0, 2000}, {0, 7000, 2000 - 7000 * kStandOffPerHeight}},
        {"on a hill top, from low down", {{0, 800, 0}}, {0, 500, 20000}, {0, 1465, 19001}},
    };
    for (const Flight& flight : cases) {
        SCOPED_TRACE(flight.story);
        putAt(flight.from);
        camera.flyTo({flight.goal.x, flight.goal.y, flight.goal.z, 1});
        run(3s);

        // A flight's last frame comes to a dead stop short of its end.
        const float lastStep = length(flight.end - flight.from.position) / 120;
        expectNear(pose.position, flight.end, lastStep + 20);
        EXPECT_NEAR(pose.pitch, kArrivalPitch, 0.02f);
        const float shown = placeInPicture(pose, flight.goal).y;
        EXPECT_GT(shown, -0.1f);
        EXPECT_LT(shown, 0.6f);
    }
    EXPECT_EQ(arrivals(), static_cast<int>(std::size(cases)));
}

TEST_F(FreeCamera, TurnsToFaceAGoalThatItsFlightLeftOffTheMiddle)
{
    // At 70 m the flight stops 50.9 m short of its goal; the wall stands at z = 1 km.
    const float standOff = 7000 * 0.7265425f;
    const Flight cases[] = {
        {"a stand-off behind", {{0, 7000, 0}, 0, 0.7f}, {0, 0, -standOff - 300}, {0, 7000, -300}},
        {"a stand-off and a little off to the right",
         {{0, 7000, 0}, 0, 0.7f},
         {standOff + 600, 0, 0},
         {600, 7000, 0}},
        {"near, beside it, low down", {{0, 1200, 0}}, {500, 0, 0}, {0, 1200, 0}},
        {"backing into the wall", {{0, 7000, 99000}, 0, 0.7f}, {0, 0, 98800}, {0, 7000, 100000 - 330}},
    };
    for (const Flight& flight : cases) {
        SCOPED_TRACE(flight.story);
        putAt(flight.from);
        const int before = arrivals();
        camera.flyTo({flight.goal.x, flight.goal.y, flight.goal.z, 1});
        run(3s);

        expectNear(pose.position, flight.end, 50);
        const Vec2 shown = placeInPicture(pose, flight.goal);
        EXPECT_NEAR(shown.x, 0, 0.01f);
        EXPECT_NEAR(shown.y, 0, 0.01f);
        EXPECT_EQ(arrivals(), before + 1);
    }
}

TEST_F(FreeCamera, ASecondFlyToWithinReachEndsTheFirstWhereItStands)
{
    putAt({{0, 7000, 0}, 0, 0.7f});
    camera.flyTo({0, 0, 60000, 1});
    run(0.2s);
    // Ahead, a little short of where a flight would stop.
    const Vec3 goal = pose.position + Vec3{0, -7000, 0.9f * 7000 * 0.7265425f};
    camera.flyTo({goal.x, goal.y, goal.z, 1});
    const Vec3 there = pose.position;
    run(3s);

    expectNear(pose.position, there, 1);
    const Vec2 shown = placeInPicture(pose, goal);
    EXPECT_LT(std::abs(shown.x), 0.01f);
    EXPECT_LT(std::abs(shown.y), 0.2f);
}

TEST_F(FreeCamera, FliesFromAFollowedTrainsCameraUpClearOfTheLine)
{
    onlooker.poseTaker = [this](const Matrix4& matrix) { camera.setPose(matrix); };
    Train& train = trainInTheOpen();
    network.followTrain(&train);
    const Vec3 trainCamera = train.cameraNode()->worldMatrix().translation();
    const Vec3 goal = train.headPosition().xyz();

    camera.flyTo(train.headPosition());
    EXPECT_EQ(network.followedTrain(), nullptr);
    frame();
    expectNear(pose.position, trainCamera, 200);
    run(3s);

    // Its last frame's step is not taken, and the train below slows its first ones: together less than two.
    const float lastStep = (goal.y + 8000 - trainCamera.y) / 120;
    EXPECT_NEAR(pose.position.y, goal.y + 8000, 2 * lastStep) << "it rose 80 m above the head";
    const Vec2 shown = placeInPicture(pose, goal);
    EXPECT_LT(std::abs(shown.x), 1.0f / 3);
    EXPECT_LT(std::abs(shown.y), 0.5f);
}

TEST_F(FreeCamera, AnyInputEndsAFlight)
{
    for (const char* input : {"rot_left_down\nrot_left_up", "wheel 1", "key mbtn_1", "key mbtn_2"}) {
        putAt({kStart});
        camera.flyTo({-40000, 0, 0, 1});
        run(0.2s);
        play(input);
        run(3s);
        EXPECT_EQ(arrivals(), 0) << input;
    }
}

TEST_F(FreeCamera, SlidesAlongAWallUnlessCollisionsAreOff)
{
    putAt({{0, 7000, 98000}, kPi / 4});
    play("ob_toggle_collisions\nob_toggle_collisions\nstep_forward_down\nwait 1");
    EXPECT_NEAR(pose.position.z, 100000 - 315, 15) << "its radius, and a small gap";
    EXPECT_LT(pose.position.x, -4000);

    play("ob_toggle_collisions\nwait 1");
    EXPECT_GT(pose.position.z, 101000);
}

TEST_F(FreeCamera, RisesOverATrainThatComesItsWay)
{
    putAt({{25000, 300, 1000}});
    trainInTheOpen();
    EXPECT_GT(pose.position.y, 700);
}

TEST_F(FreeCamera, LeavesTheViewToAFollowedTrainUntilAKeyTakesItBack)
{
    Train& first = trainInTheOpen();
    run(10s);
    Train& second = trainInTheOpen();
    network.followTrain(&first);

    play("down mbtn_1");
    EXPECT_FALSE(camera.isPanning());
    play("up mbtn_1\nwheel 1\nwait 0.1");
    EXPECT_EQ(network.followedTrain(), &second);
    EXPECT_EQ(pose.position, kStart);
    camera.update();
    EXPECT_EQ(listenerMatrix(), second.cameraNode()->worldMatrix());

    engine.execute("step_left_down");
    EXPECT_EQ(network.followedTrain(), nullptr);
}

TEST_F(FreeCamera, NeedsNoCameraNodeAndHearsNothingOnceDeactivated)
{
    camera.deactivate();
    play("step_forward_down\nwheel 1\nwait 0.2");
    EXPECT_EQ(pose.position, kStart);

    deleteNode(*findNode("tr:camera"));
    camera.activate();
    hold("step_forward");
    EXPECT_GT(pose.position.z, 0);
}

} // namespace
} // namespace ferrovane::test
