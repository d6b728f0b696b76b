/*
 * Checks the icons that float over a train, and the one that a level shows before any train has
 * come. The tests load portals into a small Layout, let time pass or move the listener, and read
 * the mesh:icon nodes back from the scene. The icons turn and scale by the listener's matrix, so
 * updateSoundListener has to come before the yard.frame() that applies it.
 */
#include "game/core/sound_listener.h"
#include "game/railway/yards.h"

namespace ferrovane::test {
namespace {

Material& materialOf(const SceneNode* icon)
{
    return *meshOfNode(icon)->subset(0)->material();
}

/// Each of the train's icons as its picture and its height above the anchor.
std::vector<std::string> iconsAbove(const Train& train)
{
    std::vector<std::string> icons;
    for (const SceneNode* icon : nodesNamed("mesh:icon", *train.ownerNode())) {
        const int texture = materialOf(icon).param(MaterialSlot::Texture).textureRecord().id;
        icons.push_back(hostEngine().resourceNames().nameOf(texture) + " " +
                        std::to_string(std::lround(icon->worldMatrix().translation().y - 600)));
    }
    return icons;
}

TEST(TrainIcons, StackWhatIsLeftOfTheRun)
{
    using testing::UnorderedElementsAre;
    Layout yard;
    loadLineWithRedSignal(yard, "[target_defs]\ntg1 railA\n");
    const Train& train = yard.spawn("diesel", "railIn", "railOut tg1 tm120");
    yard.frame();
    EXPECT_EQ(train.infoView().countdownRemaining(), 120);
    // The countdown of 120 shows as 99, the most that two digits can hold. A single icon takes up
    // 230 of height and a pair of digits 460, so the centre of the pair lies 115 + 230 = 345 above
    // the target's icon, and the exit's icon another 345 above that.
    EXPECT_THAT(iconsAbove(train), UnorderedElementsAre("ico_target_train.dds 0", "ico_9.dds 345",
                                                        "ico_9.dds 345", "ico_exit_train.dds 690"));

    yard.run(73.5s);
    // 120 - 73.5 leaves 46.5, which shows as 47: the count is rounded up, and the half second
    // keeps the check clear of a change of digit. The target has been passed, so the pair is now
    // lowest, at 230 - 115 = 115.
    EXPECT_THAT(iconsAbove(train),
                UnorderedElementsAre("ico_4.dds 115", "ico_7.dds 115", "ico_exit_train.dds 460"));
    yard.run(40s);
    EXPECT_THAT(iconsAbove(train), UnorderedElementsAre("ico_7.dds 0", "ico_exit_train.dds 230"));
    yard.run(10s);
    EXPECT_THAT(iconsAbove(train), UnorderedElementsAre("ico_exit_train.dds 0"));
    EXPECT_EQ(materialOf(nodesNamed("mesh:icon", *train.ownerNode())[0]).param(MaterialSlot::Colour).colour(),
              (Colour32{0, 255, 128, 255}));
}

TEST(TrainIcons, ShowTheTensToTheLeftOfTheUnitsFromEitherSide)
{
    Layout yard;
    addPlainLine(yard);
    yard.load(kLinePortals);
    const Train& train = yard.spawn("diesel", "railIn", "railOut tm50");
    const auto icons = nodesNamed("mesh:icon", *train.ownerNode());
    for (const float side : {1, -1}) {
        // Looking along +Z, +X is to the right.
        updateSoundListener(makeTranslation({10000, 0, -1e6f * side}));
        yard.frame();
        // From so far away the line of sight is almost parallel to Z, so the spacing of 230 falls
        // almost wholly on X. Seen from the other side the digits have to swap places in the
        // world, hence the change of sign.
        EXPECT_NEAR(icons[2]->worldMatrix().translation().x - icons[1]->worldMatrix().translation().x,
                    230 * side, 1);
    }
}

TEST(TrainIcons, GoWithTheirTrainAndLeaveNothingBehind)
{
    Layout yard;
    addPlainLine(yard);
    yard.load(kLinePortals + "[target_defs]\ntg1 railA\n", SpawnMode::NewFreeRun);
    const std::size_t objects = yard.objectCount();
    for (const char* composition : {"diesel coach", "hazard"}) {
        yard.spawn(composition, "railIn", "railOut railOut tg1 tm-7 tm500");
        ASSERT_TRUE(yard.runUntilEmpty());
        // The count was taken before any train, so an icon, digit or wagon that outlives its train
        // shows up here. The options repeat the exit and give a negative time on purpose.
        EXPECT_EQ(yard.objectCount(), objects);
    }
}

TEST(LevelIcons, BobFaceTheCameraGrowWithDistanceAndVanishUpClose)
{
    Layout yard;
    addPlainLine(yard);
    yard.load(kLinePortals);
    // No train has been spawned, so the only icon to find is the level's own.
    const SceneNode& icon = *findNode("mesh:icon");

    updateSoundListener(makeTranslation({25000, 1575, 1000}));
    float lowest = FLT_MAX;
    float highest = 0;
    for (int i = 0; i < 80; ++i) {
        yard.frame();
        lowest = std::min(lowest, icon.worldMatrix().translation().y);
        highest = std::max(highest, icon.worldMatrix().translation().y);
    }
    EXPECT_NEAR(lowest, 1500, 1);
    EXPECT_NEAR(highest, 1650, 1);
    // A pure rotation has axes of length 1, so a component of -1.9 proves that the icon is
    // enlarged as well as turned.
    EXPECT_NEAR(icon.worldMatrix().zAxis().x, -1.9, 0.001);

    updateSoundListener(makeTranslation({40000, 1575, 1500}));
    yard.frame();
    EXPECT_LT(length(icon.worldMatrix().yAxis()), 0.001);
}

} // namespace
} // namespace ferrovane::test
