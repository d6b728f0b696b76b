/*
 * Checks how a CloudEmitter colours, draws and reads its puffs. A test builds its cloud through
 * createCloud, which also sets the ambient colour, then lets frames pass or calls draw, and
 * compares what the emitter holds or what was drawn. Shadows change as frames run, while thinning
 * and depth order show only in what draw puts out.
 */
#include "game/environment/particles/cloud_emitter.h"
#include "game/environment/stage.h"

namespace ferrovane {
namespace {

using testing::ElementsAre;

class Clouds : public Stage {
protected:
    static CloudEmitter& createCloud(const std::vector<CloudPuff>& puffs)
    {
        auto& cloud = ParticleEmitter::create<CloudEmitter>(nullptr, ObjectLayer::Level);
        cloud.place(puffs);
        hostEngine().findCvar(kAmbientColourCvar)->setColour({10, 20, 100, 0});
        return cloud;
    }

    /// Puffs of size 2, each 10 cm on from the last.
    static std::vector<CloudPuff> row(int count, Vec3 direction)
    {
        std::vector<CloudPuff> puffs;
        puffs.reserve(count);
        for (int i = 0; i < count; ++i)
            puffs.push_back({direction * (10.0f * static_cast<float>(i)), 2});
        return puffs;
    }
};

TEST_F(Clouds, ShadowThemselves)
{
    addSun(kPointingDown).light->setColour({200, 200, 200, 255});
    CloudEmitter& cloud = createCloud({{{0, 9, 0}, 2},
                                       {{0, 0, 0}, 0},    // under the core of the first
                                       {{0.6f, 0, 0}, 0}, // under its rim
                                       {{0.8f, 0, 0}, 0}, // beside it
                                       {{0, -9, 0}, 0}}); // under puffs of no size as well
    run(0.1);
    // A puff shows its sunlight plus the ambient colour, held at 255: full sun gives 200 + 100 =
    // 300 in blue, so 255. Alpha is 255 although the ambient alpha is 0.
    const auto lit = [](int sunlight) {
        return Colour32{std::uint8_t(sunlight + 10), std::uint8_t(sunlight + 20),
                        std::uint8_t(std::min(sunlight + 100, 255)), 255};
    };
    EXPECT_THAT(cloud.particles().colour, ElementsAre(lit(200), lit(40), lit(152), lit(200), lit(40)));
}

TEST_F(Clouds, AreUnshadowedWithoutASun)
{
    CloudEmitter& cloud = createCloud({{{0, 0, 0}, 50}, {{0, 0, 1}, 50}, {{0, -1, 0}, 50}});
    run(0.1);
    cloud.draw({}, {});
    // Each of the 3 puffs is drawn with 5 vertices, hence 15 colours.
    EXPECT_EQ(drawingOf(cloud).colours, std::vector(15, kWhite));
}

TEST_F(Clouds, FollowTheSunATwentiethAtATimeAndNeverMove)
{
    addGravity();
    const Sun sun = addSun({});
    const std::vector<CloudPuff> puffs = row(40, kUp);
    CloudEmitter& cloud = createCloud(puffs);
    const auto shadowed = [&] { return 40 - std::ranges::count(cloud.particles().colour, kWhite); };
    frame(0.01);
    frame(0.025);
    EXPECT_EQ(shadowed(), 0);

    sun.transform->setMatrix(kPointingDown);
    frame(0.02);
    // A twentieth of 40 puffs is 2, so the count climbs in twos until it settles at 39: the
    // topmost puff has nothing above it.
    EXPECT_EQ(shadowed(), 4);
    frame(0.02);
    EXPECT_EQ(shadowed(), 6);
    run(1);
    EXPECT_EQ(shadowed(), 39);
    EXPECT_EQ(cloud.exportParticles(), puffs);
}

TEST_F(Clouds, AreThinnedEvenlyAndDrawnFarthestFirst)
{
    CloudEmitter& cloud = createCloud(row(10, {0, 0, 1}));
    const auto drawnAt = [&](float share) {
        hostEngine().findCvar(kCloudCountCvar)->setFloat(share);
        cloud.draw({}, {});
        const std::vector<Vec3> vertices = drawingOf(cloud).positions;
        std::vector<float> depths;
        for (std::size_t centre = 0; centre < vertices.size(); centre += 5)
            depths.push_back(vertices[centre].z);
        return depths;
    };
    // Half of 10 leaves the odd puffs, 9 down to 1, and puff 0 at depth 0 comes on top; at 1e-20
    // it alone is left.
    EXPECT_THAT(drawnAt(0.5f), ElementsAre(90, 70, 50, 30, 10, 0));
    EXPECT_THAT(drawnAt(1e-20f), ElementsAre(0));
    for (const float share : {1.0f, 0.0f, -2.0f, 7.0f})
        EXPECT_EQ(drawnAt(share).size(), 10u) << share;
}

TEST_F(Clouds, AreReadFromTextFiles)
{
    CloudEmitter& cloud = createCloud({});
    cloud.setPlacement(makeTranslation({100, 200, 300}));
    // The count comes first, then that many positions, then the sizes. The nan and the absent
    // second size both become 0, so the placement turns 4, nan, 6 into 104, 200, 306.
    bed.data.write("short.txt", "2\n1, 2.5, -3\n4, nan, 6\n70\n");
    cloud.loadTextFile("short.txt");
    const std::vector<CloudPuff> expected{{{101, 202.5f, 297}, 70}, {{104, 200, 306}, 0}};
    EXPECT_EQ(cloud.exportParticles(), expected);

    bed.data.write("huge.txt", "2000000000\n");
    bed.data.write("negative.txt", "-1\n");
    for (const char* name : {"huge.txt", "negative.txt", "missing.txt"})
        cloud.loadTextFile(name);
    // A refused count or an absent file leaves the puffs of the last good load in place.
    EXPECT_EQ(cloud.exportParticles(), expected);
    EXPECT_TRUE(bed.logged("'huge.txt' counts 2000000000"));
}

} // namespace
} // namespace ferrovane
