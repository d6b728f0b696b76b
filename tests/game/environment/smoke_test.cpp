/*
 * Tests the smoke emitter from birth to drawing, and the files that hold its parameters. Most
 * tests create a chimney, set its parameters, let the world run and then read the particles, or
 * call draw() and read the quads back with drawingOf(). Emitters made earlier in a test stay in
 * the world beside the later ones, and each is checked by its own reference. The file tests use no
 * frames: they save or load by the emitter's name, which is also the name of the file in ptcl/.
 */
#include "game/core/key_value_file.h"
#include "game/environment/stage.h"

namespace ferrovane {
namespace {

class Smoke : public Stage {
protected:
    // Without a multiplier the chimney settles at about maxParticles alive once it has run for
    // longer than liveTime, because births and deaths then balance.
    static SmokeEmitter& createChimney(float liveTime, unsigned maxParticles)
    {
        SmokeEmitter& smoke = createSmokeEmitter(nullptr, ObjectLayer::Level);
        smoke.setLiveTime(liveTime);
        smoke.setMaxParticles(maxParticles);
        return smoke;
    }

    // Needs at least one living particle, since it divides by their number.
    static Vec3 centreOf(const ParticlePool& particles)
    {
        Vec3 sum;
        for (const int i : particles.active())
            sum += particles.position[i];
        return sum / static_cast<float>(particles.liveCount());
    }
};

TEST_F(Smoke, RisesAlikeAt30And144FramesASecond)
{
    addGravity();
    // Twice as light as air, it rises at 981 cm/s² against a drag of 10 a second. The average puff is
    // 2.5 s old, and took 0.1 s to gather speed.
    const float expectedHeight = 98.1f * (2.5f - 0.1f);
    std::vector<float> heights;
    for (const double rate : {30, 144}) {
        SmokeEmitter& smoke = createChimney(5, 200);
        smoke.params.mass = {airDensity / 2, 0};
        // Twelve seconds are more than two lives of 5 s, so puffs of every age are present and the
        // average age is half a life.
        run(12, 1 / rate);
        EXPECT_NEAR(smoke.particles().liveCount(), 200, 3) << rate;
        heights.push_back(centreOf(smoke.particles()).y);
    }
    EXPECT_NEAR(heights[0], expectedHeight, 0.03 * expectedHeight);
    EXPECT_NEAR(heights[1], heights[0], 0.01 * expectedHeight);
}

TEST_F(Smoke, LeavesInAConeWithGreysBetweenItsBounds)
{
    SmokeEmitter& smoke = createChimney(5, 500);
    // The placement turns the emitter's axis down and moves its mouth away from the origin. The
    // angles below are therefore measured from -Y, and the paths from {7, 8, 9}.
    smoke.setPlacement(kPointingDown * makeTranslation({7, 8, 9}));
    smoke.params.devAngle = 20 * kRadiansPerDegree;
    smoke.params.velocity = {300, 50};
    // With the colour locked, green and blue repeat the red, so their own spreads of 0 and 0.9
    // must not show. The bounds of 51 and 102 are 0.2 and 0.4 of 255.
    smoke.setColour({.red = {0.2f, 0.2f}, .green = {0.2f, 0}, .blue = {0.2f, 0.9f}, .isLocked = true});
    run(3);

    const ParticlePool& particles = smoke.particles();
    float widest = 0;
    for (const int i : particles.active()) {
        const Vec3 velocity = particles.velocity[i];
        widest = std::max(widest, std::acos(-normalizeVec3(velocity).y) * kDegreesPerRadian);
        EXPECT_NEAR(length(velocity), 300, 50.01);
        // No affector acts here, so a puff keeps its velocity, and its position is the mouth plus
        // velocity times age.
        EXPECT_LT(length(particles.position[i] - velocity * particles.age[i] - Vec3{7, 8, 9}), 0.1);
        const Colour32 colour = particles.colour[i];
        EXPECT_TRUE(colour.red >= 51 && colour.red <= 102 && colour.green == colour.red &&
                    colour.blue == colour.red);
    }
    // Two checks in one: no puff may leave the cone of 20 degrees by more than 0.01, and some puff
    // must come within about a degree of its edge, so the cone is filled.
    EXPECT_NEAR(widest, 19.5, 0.51);
}

TEST_F(Smoke, FadesOverItsLastSecondAndThinsWithTheQuality)
{
    SmokeEmitter& smoke = createChimney(2, 100);
    const ParticlePool& particles = smoke.particles();
    // The multiplier scales the number of puffs: 0.4 of 100 leaves 40.
    hostEngine().execute("set v_ptcl_emitor_max_count_mult 0.4");
    run(5);
    EXPECT_NEAR(particles.liveCount(), 40, 1);
    // Alpha follows the life that is left: 1 s or more gives 255, and half a second about 127. The
    // tolerance of 6 is slightly more than the 5.1 that alpha loses in one step of 20 ms.
    for (const int i : particles.active())
        EXPECT_NEAR(particles.colour[i].alpha, 255 * std::clamp(particles.life[i], 0.0f, 1.0f), 6);

    // A disabled emitter bears no more puffs but must still age those it has. The last of them
    // goes within its 2 s of life.
    smoke.setDisabled(true);
    run(2.1);
    EXPECT_EQ(particles.liveCount(), 0);
}

TEST_F(Smoke, IsDrawnInTheWorldAsQuadsThatFaceTheCameraFarthestFirst)
{
    SmokeEmitter& smoke = createChimney(2, 10);
    smoke.setPlacement(makeRotationY(kPi / 2) * makeTranslation({0, 50, 0})); // blows along -X
    smoke.params = {.size = {10, 0}, .rotation = {kPi / 2, 0}, .velocity = {100, 0}};
    run(1);
    const ParticlePool& particles = smoke.particles();
    ASSERT_GT(particles.liveCount(), 3);

    BoundingBox box;
    EXPECT_TRUE(smoke.bounds(box));
    // The oldest puff has drifted farthest along -X. The box has to reach beyond its centre, since
    // the quad extends 10 cm to each side.
    EXPECT_LT(box.min.x, particles.position[0].x);
    // The world has no camera, so nothing has been drawn yet; the mesh appears only after the call
    // to draw().
    EXPECT_FALSE(meshOf(smoke).isDrawn());

    // The camera looks along +X, so its right is -Z and the newest puff is the farthest.
    smoke.draw({}, makeRotationY(-kPi / 2) * makeTranslation({-1000, 0, 0}));
    EXPECT_TRUE(meshOf(smoke).isDrawn());
    const Drawing drawn = drawingOf(smoke);
    ASSERT_EQ(drawn.positions.size(), 4u * particles.liveCount());
    for (int slot = 0; slot < particles.liveCount(); ++slot) {
        // No puff has died within the first second, so slots are still in order of birth. The
        // newest, which is the farthest, has the highest slot and must be written first.
        const Vec3 centre = particles.position[particles.liveCount() - 1 - slot];
        // A quarter turn takes the bottom left corner to the bottom right.
        EXPECT_LT(length(drawn.positions[4 * slot] - (centre + Vec3{0, -10, -10})), 1e-3);
        // The texture turns with the quad: the first corner keeps its coordinates although it now
        // lies at the bottom right.
        EXPECT_EQ(drawn.texCoords[4 * slot], (Vec2{0, 1}));
        // A quad has 4 vertices and 6 indices, and its second index names its fourth corner. Quad
        // 2, for instance, has 11 at place 13.
        EXPECT_EQ(drawn.indices[6 * slot + 1], 4 * slot + 3);
    }
}

TEST_F(Smoke, DrawsNoMoreThanIndicesCanName)
{
    SmokeEmitter& smoke = createChimney(0.1f, 20000);
    run(0.3);
    // 16384 quads of 4 vertices use up the 65536 values of a 16-bit index. More puffs than that
    // must be alive, or the limit would not be reached.
    ASSERT_GT(smoke.particles().liveCount(), 16384);
    smoke.draw({}, {});
    const Drawing drawn = drawingOf(smoke);
    EXPECT_EQ(drawn.positions.size(), 65536u);
    EXPECT_EQ(std::ranges::max(drawn.indices), 65535);
}

TEST_F(Smoke, StaysFiniteWhateverItsNumbers)
{
    addGravity();
    // Zero or negative life, multiplier or count must give no puffs. The pair of -1 and -1 matters
    // because the signs would cancel in a rate of count over life. Extreme but positive values,
    // and a mass of zero or less, must still emit.
    const struct {
        float liveTime, multiplier, mass;
        unsigned maxParticles;
        bool emits;
    } cases[] = {{0, 1, 1, 50, false},    {-1, 1, 1, 50, false}, {1, 0, 1, 50, false},
                 {-1, -1, 1, 50, false},  {1, 1, 1, 0, false},   {1e-30f, 1, 1, 50, true},
                 {1, 1e30f, 1, 50, true}, {1, 1, 0, 50, true},   {1, 1, -3, 50, true}};
    for (const auto& c : cases) {
        // Names the case by its index in the array when a check fails.
        SCOPED_TRACE(&c - cases);
        // The multiplier belongs to the whole engine and not to the emitter, so every case sets it
        // anew.
        hostEngine().findCvar(kSmokeCountCvar)->setFloat(c.multiplier);
        SmokeEmitter& smoke = createChimney(c.liveTime, c.maxParticles);
        smoke.params.mass = {c.mass, 0};
        run(0.5);
        smoke.draw({}, {});
        EXPECT_EQ(smoke.particles().liveCount() > 0, c.emits);
        EXPECT_TRUE(std::ranges::all_of(smoke.particles().position, [](Vec3 p) { return isFinite(p); }));
    }
}

using ParameterFiles = Smoke;

TEST_F(ParameterFiles, AreWrittenOnceAndReadBack)
{
    SmokeEmitter& original = createChimney(3.5f, 70);
    original.name = "mill";
    original.params = {.devAngle = kPi / 6, .size = {90, 20}, .colour = {.isLocked = true}};
    ASSERT_TRUE(saveParticleParams(original));
    // The second save reports success but leaves the existing file alone, which the size of 90
    // read below confirms.
    original.params.size.mean = 1;
    EXPECT_TRUE(saveParticleParams(original));

    KeyValueFile file("ptcl/");
    ASSERT_TRUE(readKeyValueFile(file, "mill"));
    EXPECT_EQ(file.entries().size(), 22u);
    // Files hold angles in degrees, while the parameters hold radians: pi / 6 is written as 30.
    EXPECT_NEAR(*file.getFloat("dev_angle"), 30, 1e-5);
    EXPECT_EQ(file.getString("size"), "90.000000");

    // Starts with other values for life and count, so that 3.5 and 70 can only come from the file.
    SmokeEmitter& copy = createChimney(1, 1);
    copy.name = "mill";
    ASSERT_TRUE(loadParticleParams(copy));
    EXPECT_FLOAT_EQ(copy.params.devAngle, kPi / 6);
    EXPECT_EQ(copy.params.size, (Spread{90, 20}));
    EXPECT_TRUE(copy.params.colour.isLocked);
    EXPECT_EQ(copy.liveTime(), 3.5f);
    EXPECT_EQ(copy.maxParticles(), 70u);
}

TEST_F(ParameterFiles, ChangeOnlyWhatTheyStateUsably)
{
    KeyValueFile file("ptcl/");
    // A mean without its deviation is usable, and leaves a deviation of 0.
    file.setString("velocity", "30");
    // Numbers that are not finite, and a word that is neither yes nor no, leave the emitter's
    // value as it was. A count that is too large is cut to the pool's limit instead, and logged.
    file.setString("size", "nan");
    file.setString("live_time", "inf");
    file.setString("lock_color_var", "maybe");
    file.setString("max_particles", "2000000000");
    ASSERT_TRUE(writeKeyValueFile(file, "odd", true));

    SmokeEmitter& smoke = createChimney(4, 10);
    smoke.name = "odd";
    ASSERT_TRUE(loadParticleParams(smoke));
    EXPECT_EQ(smoke.params, (SmokeParams{.velocity = {30, 0}}));
    EXPECT_EQ(smoke.liveTime(), 4);
    EXPECT_EQ(smoke.maxParticles(), ParticlePool::kMaxCapacity);
    EXPECT_TRUE(bed.logged("max_particles is 2000000000"));
}

TEST_F(ParameterFiles, StayInTheirFolder)
{
    // This file exists one level above ptcl/, so the refusal to load it comes from the name and
    // not from a missing file. Both kinds of slash are tried.
    ASSERT_TRUE(writeKeyValueFile(KeyValueFile(), "outside", true));
    ASSERT_TRUE(writeKeyValueFile(KeyValueFile("ptcl/"), "inside", true));
    SmokeEmitter& smoke = createChimney(4, 10);
    for (const char* name : {"../outside", "..\\outside", "../fresh"}) {
        smoke.name = name;
        EXPECT_FALSE(loadParticleParams(smoke)) << name;
        EXPECT_FALSE(saveParticleParams(smoke)) << name;
    }
    // A refused save must also leave nothing behind at the place its name pointed to.
    EXPECT_FALSE(hostEngine().fileSystem().exists("fresh.cfg"));
}

} // namespace
} // namespace ferrovane
