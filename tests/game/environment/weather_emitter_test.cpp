/*
 * Tests rain and snow: the speed and time of their fall, the number of drops, and the way they are
 * drawn around the camera. A shower points down and gets a mass just above that of air, which with
 * the gravity affector decides how fast it falls. The emitter measures its fall time first, and
 * bears drops that live for that long. Drawing then places the drops about the eye, as dots in
 * mesh 0 and streaks in mesh 1.
 */
#include "game/environment/particles/weather_emitter.h"
#include "game/environment/stage.h"

namespace ferrovane {
namespace {

class Showers : public Stage {
protected:
    // The excess over the mass of air is what pulls a drop down; with none it would float. Here 30
    // stands for rain and 3 for snow. The size has no spread, so the drawn lengths can be checked
    // exactly.
    static WeatherEmitter& createShower(unsigned capacity, float excessMass)
    {
        WeatherEmitter& shower = createWeatherEmitter(capacity, ObjectLayer::Level, nullptr);
        shower.setPlacement(kPointingDown);
        shower.setWeatherMass({airDensity + excessMass, 0});
        shower.params.size = {2, 0};
        return shower;
    }
};

TEST_F(Showers, ReachTheTerminalSpeedsOfRainAndSnowAtAnyFrameRate)
{
    addGravity();
    for (const double rate : {30, 144}) {
        for (const float excessMass : {30.0f, 3.0f}) {
            // Weight less buoyancy equals drag.
            const float terminalSpeed = 981 * excessMass / (10 * 1.21f);
            SmokeEmitter& drop = createSinglePuff({.mass = {airDensity + excessMass, 0}});
            run(25, 1 / rate);
            EXPECT_NEAR(drop.particles().velocity[0].y, -terminalSpeed, terminalSpeed / 1000) << rate;
        }
    }
}

TEST_F(Showers, LiveAsLongAsAFallThroughTheCubeAndKeepTheirCount)
{
    addGravity();
    WeatherEmitter& snow = createShower(1000, 3);
    snow.setTargetCount(500);
    // Longer than one fall of about 16.8 s, so the first drops have died and the count has
    // settled.
    run(25);
    // 40 m at 243 cm/s, and a third of a second to gather speed.
    EXPECT_NEAR(snow.fallTime(), 4000 / 243.2 + 0.35, 0.1);
    EXPECT_NEAR(snow.particles().liveCount(), 500, 130);
    // The first in the list is the oldest of the living, and has long reached its final speed.
    EXPECT_NEAR(snow.particles().velocity[snow.particles().active().front()].y, -243.2, 0.1);

    snow.setTargetCount(0);
    // With a target of 0 no drops follow, and 18 s outlast the life of the last one.
    run(18);
    EXPECT_EQ(snow.particles().liveCount(), 0);
}

TEST_F(Showers, FallAlikeAt30And144FramesASecond)
{
    addGravity();
    struct Shower {
        int count;
        float height;
        float speed;
    };
    std::vector<Shower> seen;
    for (const double rate : {30, 144}) {
        WeatherEmitter& rain = createShower(1000, 30);
        rain.setTargetCount(500); // a full pool would drop births by the frame's timing
        run(10, 1 / rate);
        const ParticlePool& drops = rain.particles();
        // The count is filled in first because the loop divides by it. With no drops the loop does
        // not run, so nothing is divided by 0.
        Shower shower{drops.liveCount(), 0, 0};
        for (const int i : drops.active()) {
            shower.height += drops.position[i].y / static_cast<float>(shower.count);
            // Subtracted, so that a downward velocity gives a positive speed.
            shower.speed -= drops.velocity[i].y / static_cast<float>(shower.count);
        }
        seen.push_back(shower);
    }
    // Drops leave the top face at 981 cm/s and fall the whole cube's height during their life. Each batch
    // of births is rounded up from the half, which here gives 3 where 2.8 are due.
    EXPECT_NEAR(seen[0].count, 500 * 3 / 2.8, 15);
    EXPECT_NEAR(seen[1].count, seen[0].count, 15);
    EXPECT_GT(seen[0].speed, 981);
    EXPECT_NEAR(seen[1].speed, seen[0].speed, 0.02 * seen[0].speed);
    EXPECT_NEAR(seen[1].height, seen[0].height, 60);
}

TEST_F(Showers, WaitUntilTheirFallCanBeMeasured)
{
    auto& pull = addGravity();
    pull.transformNode()->setParent(nullptr); // out of the scene, so never ready
    WeatherEmitter& rain = createShower(100, 30);
    // Gravity is registered but not ready, so the emitter must put off both the measurement and
    // the births. Measuring now would find a drop that does not fall, and end as in the test
    // below.
    run(1);
    EXPECT_EQ(rain.particles().liveCount(), 0);

    pull.transformNode()->setParent(&worldRoot());
    run(1);
    EXPECT_GT(rain.particles().liveCount(), 10);
    EXPECT_FALSE(bed.logged("Weather to much passes"));
}

TEST_F(Showers, GiveUpTheMeasurementWhenNothingFalls)
{
    // There is no gravity in this world, so a drop never crosses the cube. The measurement has to
    // stop by itself and return 250. It is made on request, as no frame has run.
    EXPECT_EQ(createShower(100, 30).fallTime(), 250);
    EXPECT_TRUE(bed.logged("Weather to much passes"));
}

TEST_F(Showers, SurroundTheCameraAsDotsAlongTheirFallAndStreaksAcrossIt)
{
    addGravity();
    WeatherEmitter& rain = createShower(600, 30);
    rain.setStreakMode(true);
    run(4);

    // The second eye is far outside the cube in which the drops live, so they must be moved by
    // whole cubes to surround it.
    for (const Vec3 eye : {Vec3{100, 300, -700}, Vec3{-53000, 9000, 25000}}) {
        rain.draw({}, kPointingDown * makeTranslation(eye));
        // Besides returning the angle, this checks that the drop lies within half a cube, 2000 cm,
        // of the eye and below it, where the camera looks. An angle of 0 is straight along the
        // fall.
        const auto angleOffVertical = [&](Vec3 drop) {
            const Vec3 offset = drop - eye;
            EXPECT_LE(std::max(std::abs(offset.x), std::abs(offset.z)), 2000.1);
            EXPECT_TRUE(offset.y <= 0.1 && offset.y >= -2000.1) << "behind the camera or too far";
            return std::acos(-normalizeVec3(offset).y) * kDegreesPerRadian;
        };

        const std::vector<Vec3> dots = drawingOf(rain, 0).positions;
        // Each quad has 4 corners, and the middle of two opposite ones is the place of the drop.
        for (std::size_t i = 0; i < dots.size(); i += 4)
            EXPECT_LT(angleOffVertical((dots[i] + dots[i + 2]) / 2), 50.1);

        const std::vector<Vec3> streaks = drawingOf(rain, 1).positions;
        for (std::size_t i = 0; i < streaks.size(); i += 4) {
            const Vec3 tail = (streaks[i] + streaks[i + 1]) / 2;
            const Vec3 head = (streaks[i + 2] + streaks[i + 3]) / 2;
            // The streak trails straight up behind the drop and is 17 times its size of 2 long.
            EXPECT_LT(length(tail - head - Vec3{0, 17 * 2, 0}), 0.05);
            // The drop itself lies one size above the head. Streaks start at 20 degrees and dots
            // end at 50, so drops between the two are drawn as both.
            EXPECT_GT(angleOffVertical(head + Vec3{0, 2, 0}), 19.9);
            // The width of a streak is at right angles to the line of sight, which turns its broad
            // side to the eye.
            EXPECT_NEAR(dot(streaks[i + 1] - streaks[i], normalizeVec3(head - eye)), 0, 0.05);
        }
        EXPECT_GT(dots.size(), 4u * 20);
        EXPECT_GT(dots.size() + streaks.size(), 4u * rain.particles().liveCount()); // some are both
    }
}

} // namespace
} // namespace ferrovane
