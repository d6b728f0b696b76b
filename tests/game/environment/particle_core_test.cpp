/*
 * Tests what the particle emitters have in common: the slot pool, the back to front sort, the
 * cosine and sine of a turn, the quads that face the camera, and the timing, affectors and
 * failures of whole emitters. The early tests call these pieces directly with bare data. The later
 * ones let Stage run a world, so that the engine updates an emitter, the emitter steps its pool,
 * and the test reads the pool back through particles(). Several compare a result with the same one
 * reached another way, such as by std::stable_sort or particleFrame().
 */
#include "game/environment/particles/cloud_emitter.h"
#include "game/environment/particles/depth_sort.h"
#include "game/environment/particles/weather_emitter.h"
#include "game/environment/stage.h"

#include <set>

namespace ferrovane {
namespace {

using testing::ElementsAre;

TEST(ParticlePool, HandsOutItsSlotsInOrderAndReusesThoseOfTheDead)
{
    ParticlePool pool;
    pool.initParticlePool(4);
    // The lives are uneven so that half a second splits them: 0.5, 0, -0.25 and 0.5 s remain. Slot
    // 2 alone falls below zero and is freed.
    for (const float life : {1.0f, 0.5f, 0.25f, 1.0f})
        pool.spawnParticle({.life = life});
    EXPECT_EQ(pool.spawnParticle({}), ParticlePool::kFull);

    pool.growOlder(0.5f);
    pool.removeDead();
    EXPECT_THAT(pool.active(), ElementsAre(0, 1, 3)); // a life of exactly 0 still counts
    // The freed slot is handed out again, with an age that starts from 0 and not from the dead
    // particle's 0.5 s. It joins active() at the end, so that list runs in order of birth and not
    // of slot number.
    EXPECT_EQ(pool.spawnParticle({}), 2);
    EXPECT_EQ(pool.age[2], 0);
    EXPECT_THAT(pool.active(), ElementsAre(0, 1, 3, 2));
}

TEST(DepthSort, AgreesWithAStableSortOfTheDepths)
{
    const Matrix4 camera = makeRotationY(kPi / 2) * makeTranslation({40, 0, 0}); // looks along -X
    // Depths on both sides of the camera, in a narrow band far off (whose high bytes all agree), and all
    // alike
    const std::pair<float, float> spreads[] = {{0, 1.7f}, {-9000, 0.01f}, {-500, 0}};
    // The x of each position is rounded to one of about 200 values for 600 particles, so many
    // depths are equal. Those must keep the order in which they were listed, as must all of them
    // when the step is 0.
    for (const auto& [offset, step] : spreads) {
        std::vector<Vec3> positions;
        std::vector<int> listed;
        for (int i = 0; i < 600; ++i) {
            positions.push_back(
                {offset + std::round(random15::between(-100, 100)) * step, random15::between(-9, 9), 0});
            // Every third particle is left out, as if dead, so the sort must return the numbers it
            // was given and not count from 0 itself.
            if (i % 3 != 0)
                listed.push_back(i);
        }
        std::vector<int> expected = listed;
        // The camera stands at x = 40 and looks along -X, so the smallest x is the farthest and
        // comes first. Ascending x is therefore back to front.
        std::ranges::stable_sort(expected, {}, [&](int i) { return positions[i].x; });
        EXPECT_TRUE(std::ranges::equal(sortBackToFront(listed, positions, camera), expected)) << offset;

        // Both 1 and 200 are in the list, since neither divides by 3. A depth that is not a number
        // has no right place, but the result must still hold each listed particle exactly once, or
        // a later lookup by index would go astray.
        positions[1].x = positions[200].x = NAN;
        EXPECT_TRUE(std::ranges::is_permutation(sortBackToFront(listed, positions, camera), listed));
    }
    EXPECT_TRUE(sortBackToFront({}, {}, camera).empty());
}

TEST(ParticleFrames, TurnByTheCosineAndSineOfTheLibrary)
{
    // The multiples of a quarter turn are where one of the two results passes through zero and
    // signs change. The large angles test the reduction to a single turn; -3e9 is itself beyond a
    // 32-bit int.
    std::vector<float> angles{0,        kPi / 4, kPi / 2, kPi,  -kPi, 3 * kPi / 2,
                              -kPi / 2, 8192,    -8192,   1e5f, -3e9f};
    for (float angle = -100; angle < 100; angle += 0.0137f)
        angles.push_back(angle);
    for (const float angle : angles) {
        const Vec2 turn = cosSinOf(angle);
        // The float is widened before the library call, so the reference is worked out in double
        // for exactly the same angle. The tolerance is less than twice the float epsilon of about
        // 1.2e-7.
        EXPECT_NEAR(turn.x, std::cos(double{angle}), 2e-7) << angle;
        EXPECT_NEAR(turn.y, std::sin(double{angle}), 2e-7) << angle;
    }
    EXPECT_TRUE(std::isnan(cosSinOf(NAN).x));
}

TEST_F(Stage, FacingQuadsLieWhereEachParticlesOwnFrameWouldPutThem)
{
    // A polygon off its plane, so that every axis of the frame counts, and a camera turned every way
    PolygonTemplate polygon = makeFanTemplate();
    polygon.vertices.front().position = {0.3f, -0.2f, 0.7f};
    const Matrix4 camera =
        makeRotationX(0.4f) * makeRotationY(-1.1f) * makeRotationZ(0.3f) * makeTranslation({120, -40, 900});

    ParticlePool particles;
    particles.initParticlePool(50);
    for (int i = 0; i < 50; ++i)
        particles.spawnParticle({.life = 1,
                                 .position = {random15::between(-500, 500), random15::between(0, 300), 0},
                                 .size = {random15::between(1, 40), 0},
                                 .rotation = {random15::between(-20, 20), 0}});
    SceneNode& holder = bed.addNode("holder", ClassId::SceneNode);
    ParticleMesh mesh(polygon, createParticleMaterial("puff.png", BlendMode::Alpha, ObjectLayer::Level), 50,
                      holder);
    // Five of the fifty slots, out of order: the vertices must follow this list and not the slot
    // numbers.
    const std::vector<int> order{7, 3, 41, 0, 29};
    mesh.buildFacingQuads(order, particles, particles.position, camera);

    const auto& written = static_cast<engine::Geometry*>(meshOfNode(holder.child(0))->subset(0)->geometry())
                              ->vertices()
                              .positions;
    ASSERT_EQ(written.size(), order.size() * polygon.vertices.size());
    auto out = written.begin();
    // The quads lie end to end, one template's worth of vertices for each entry in the list, so a
    // single iterator runs through them all. Each vertex is compared with the template's own,
    // moved by the frame of that particle.
    for (const int i : order) {
        const Matrix4 frame = particleFrame(camera, particles.position[i], particles.size[i].value,
                                            particles.rotation[i].value);
        for (const PolygonTemplate::Vertex& vertex : polygon.vertices)
            EXPECT_LT(length((out++)->xyz() - transformPoint(frame, vertex.position)), 1e-3) << i;
    }
}

using Emitters = Stage;

TEST_F(Emitters, RunInWholeStepsAndCarryTheRestOver)
{
    // At 100 cm/s without drag, the distance covered shows the time simulated: 0.06 s puts the
    // puff at 6 cm.
    SmokeEmitter& smoke = createSinglePuff({.velocity = {100, 0}});
    const ParticlePool& particles = smoke.particles();
    // This first frame does not count towards a step. The next two give 11 + 19.5 = 30.5 ms, which
    // is one step of 20 ms and the 10.5 ms noted below. With these 7.8 ms added, the later
    // remainders would be too large and the last step would come a frame early.
    frame(0.5 / 64);
    frame(0.011);
    EXPECT_EQ(particles.liveCount(), 0);
    frame(0.0195); // one step, and 10.5 ms over
    ASSERT_EQ(particles.liveCount(), 1);

    // 10.5 + 55 = 65.5 ms. The puff was born with age 0 in the step before, so these three steps
    // make it 0.06 s old.
    frame(0.055); // three steps, and 5.5 ms over
    EXPECT_FLOAT_EQ(particles.age[0], 0.06f);
    EXPECT_FLOAT_EQ(particles.position[0].z, 6);
    // 5.5 + 14 = 19.5 ms falls just short of a step, so nothing may move. The millisecond after it
    // completes one.
    frame(0.014);
    EXPECT_FLOAT_EQ(particles.age[0], 0.06f);
    frame(0.001);
    EXPECT_FLOAT_EQ(particles.age[0], 0.08f);
}

TEST_F(Emitters, ApplyEachAffectorOnceAndOutliveIt)
{
    auto& growth = createResizeAffector(nullptr, ObjectLayer::Level);
    auto& spin = createRotationAffector(nullptr, ObjectLayer::Level);
    SmokeEmitter& smoke = createSinglePuff({.size = {10, 0}, .resizeSpeed = {5, 0}, .rotationSpeed = {2, 0}});
    // Adding an affector again must have no effect. Applied twice, the growth would give 10 + 10 *
    // age instead of 10 + 5 * age, and the spin likewise.
    for (int twice = 0; twice < 2; ++twice) {
        smoke.addAffector(growth);
        addGlobalAffector(spin);
    }
    const ParticlePool& particles = smoke.particles();
    run(1);
    const float age = particles.age[0];
    EXPECT_NEAR(particles.size[0].value, 10 + 5 * age, 1e-3);
    EXPECT_NEAR(particles.rotation[0].value, 2 * age, 1e-3);

    // One affector is destroyed while the emitter still lists it, the other merely switched off.
    // The puff lives 1000 s and keeps ageing, so a size and rotation that stay at the values of
    // the earlier age show that neither acts any more.
    removeSceneObject(growth);
    spin.setDisabled(true);
    run(1);
    EXPECT_NEAR(particles.size[0].value, 10 + 5 * age, 1e-3);
    EXPECT_NEAR(particles.rotation[0].value, 2 * age, 1e-3);
}

TEST_F(Emitters, DriftWithTheWindAtTheSpeedWhereDragMatchesIt)
{
    addGravity();
    auto& wind = createWindAffector(nullptr, ObjectLayer::Level);
    // Half a turn about Y points the wind along -Z, hence the negative speeds below.
    wind.setPlacement(makeRotationY(kPi));
    wind.setGusts({400, 200}, {2, 0});
    addGlobalAffector(wind);
    SmokeEmitter& smoke = createSinglePuff({});

    // Each gust of 200 to 600 cm/s² meets a drag of 10 a second.
    std::set<float> speeds;
    // A gust lasts 2 s. Starting at 1.5 s and then going on by 2 s reads each of four gusts late,
    // about 15 times the 0.1 s in which drag settles the speed.
    run(1.5);
    for (int gust = 0; gust < 4; ++gust) {
        const Vec3 velocity = smoke.particles().velocity[0];
        EXPECT_NEAR(velocity.z, -40, 20.01);
        EXPECT_NEAR(velocity.y, 0, 1e-3); // as light as air
        // Kept in tenths of a cm/s, so that the small remainder of settling does not pass for a
        // new gust, while four different strengths give four entries.
        speeds.insert(std::round(velocity.z * 10));
        run(2);
    }
    EXPECT_EQ(speeds.size(), 4u);
}

TEST_F(Emitters, ThatTheEngineRefusesAMaterialLogItOnceAndDrawNothing)
{
    // Stage has no camera of its own. With this one the engine draws the emitters by itself during
    // the run.
    bed.addCamera("camera:eye", makeTranslation({0, 0, -3000}));
    addGravity();
    SmokeEmitter& smoke = createSmokeEmitter(nullptr, ObjectLayer::Level);
    WeatherEmitter& rain = createWeatherEmitter(100, ObjectLayer::Level, nullptr);
    rain.setStreakMode(true);
    auto& cloud = ParticleEmitter::create<CloudEmitter>(nullptr, ObjectLayer::Level);
    cloud.place(std::vector<CloudPuff>{{{0, 0, 0}, 50}, {{0, 0, 100}, 50}});
    // Such as after a level of tens of thousands of materials.
    while (!hostObjects().create(ClassId::Material, ObjectLayer::Level).isNull()) {
    }

    // The emitters exist already but take their materials only now, when the table is full. Two
    // seconds hold many frames, yet the log gets one line for each of the three emitters, even for
    // the rain with its streaks.
    run(2); // the engine's own update and draw, which nothing may be thrown out of
    EXPECT_EQ(bed.logged("a particle emitter draws nothing: the engine's table of materials in the level "
                         "layer is full"),
              3);
    for (const ParticleEmitter* emitter :
         std::initializer_list<const ParticleEmitter*>{&smoke, &rain, &cloud}) {
        // The particles go on living without a material; it is the drawing alone that is given up.
        EXPECT_GT(emitter->particles().liveCount(), 0);
        const SceneNode& meshes = *emitter->meshParent();
        for (int i = 0; i < meshes.childCount(); ++i)
            EXPECT_FALSE(meshOfNode(meshes.child(i))->isDrawn());
    }
}

/// Meets a fault of its own at every call that the engine makes. Its init never gets through, so each
/// update tries it again.
struct FaultyEmitter final : ParticleEmitter {
    void init() override { throw std::runtime_error("no pool for the smoke"); }
    void emit(float /*dt*/, const Matrix4& /*world*/) override {}
    void drawParticles(const Matrix4& /*world*/, const Matrix4& /*camera*/) override
    {
        throw std::runtime_error("no drawing");
    }
    bool measureBounds(BoundingBox& /*box*/) override { throw std::runtime_error("no bounds"); }
};

struct FaultyAffector final : Affector {
    void advance(const Matrix4& /*world*/) override { throw std::runtime_error("no direction"); }
    void affect(float /*dt*/, ParticlePool& /*particles*/) override {}
};

TEST_F(Emitters, AndAffectorsThatFailAtEveryCallEndTheGameWithOneLine)
{
    FaultyEmitter emitter;
    emitter.setMeshParent(&bed.addTransform("PTCL_MSH_INV_TRANSFORM"));
    FaultyAffector affector;
    // As the engine calls them, frame after frame.
    for (int frame = 0; frame < 10; ++frame)
        for (NodeInstance* instance : std::initializer_list<NodeInstance*>{&affector, &emitter}) {
            // Starts as true, so that a false below can only come from the call.
            BoundingBox box;
            bool hasBounds = true;
            EXPECT_NO_THROW(instance->update(Matrix4{}));
            EXPECT_NO_THROW(hasBounds = instance->bounds(box));
            EXPECT_FALSE(hasBounds); // so the engine draws it, and meets the next fault
            EXPECT_NO_THROW(instance->draw(Matrix4{}, Matrix4{}));
        }
    EXPECT_FALSE(moduleRunning);
    // Both instances fail at several calls in each of ten frames, but the first fault stops the
    // module and the rest stay silent. The affector comes first in the list and update() is its
    // first call, so the line carries the text from advance().
    EXPECT_EQ(bed.logged(kModuleGaveUp), 1);
    EXPECT_EQ(bed.logged(std::string(kModuleGaveUp) + ": no direction"), 1);
}

} // namespace
} // namespace ferrovane
